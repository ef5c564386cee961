// The page's game in the system's Chromium against the native headless driver:
//   node browser_test.mjs CASE SITE_FOLDER NATIVE_TALVARA WORK_FOLDER
// CASE is one of the scenarios below. Exit 0 passed, 1 failed, 77 skipped (Chromium cannot start;
// never with CI=true).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { scenarios } from './scenarios.mjs';
import { serveSite } from './site_server.mjs';

// In CI the browser tests must run: what would skip them elsewhere fails them there.
const Skip = process.env.CI === 'true' ? 1 : 77;
const [caseName, siteArg, nativeArg, workArg] = process.argv.slice(2);
const site = resolve(siteArg), native = resolve(nativeArg), work = resolve(workArg, caseName);
const modules = join(dirname(fileURLToPath(import.meta.url)), 'node_modules');
if (!existsSync(join(site, 'talvara.wasm')) || !existsSync(modules)) {
  console.log(`skipped: no browser build in ${site} or no ${modules} (make web builds and installs both)`);
  process.exit(Skip);
}
const { PNG } = (await import('pngjs')).default;
const { openBrowser } = await import('./browser.mjs');
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });

const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

function traceLines(text) { return text.split('\n').filter(Boolean).map((line) => JSON.parse(line)); }

function runNative(scenario) {
  writeFileSync(join(work, 'script.txt'), scenario.script);
  const shots = scenario.shots.flatMap((ms) => ['--shot', `${ms}:${join(work, `native-${ms}.png`)}`]);
  const run = spawnSync(native, ['--headless', ...scenario.args, '--script', join(work, 'script.txt'),
                                 '--trace', join(work, 'native.jsonl'), ...shots],
                        { env: { ...process.env, TALVARA_CONFIG_DIR: join(work, 'settings') }, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`native run ended with ${run.status}: ${run.stderr}`);
  return traceLines(readFileSync(join(work, 'native.jsonl'), 'utf8'));
}

function samePixels(screenshot, nativeFile) {
  const page = PNG.sync.read(screenshot), desktop = PNG.sync.read(readFileSync(nativeFile));
  if (page.width !== desktop.width || page.height !== desktop.height) return `size ${page.width}x${page.height}`;
  for (let y = 0; y < page.height; ++y)
    for (let x = 0; x < page.width; ++x) {
      const i = (y * page.width + x) * 4;
      for (let c = 0; c < 3; ++c)
        if (page.data[i + c] !== desktop.data[(y * desktop.width + x) * (desktop.data.length / (desktop.width * desktop.height)) + c])
          return `first difference at (${x}, ${y})`;
    }
  return null;
}

// The scripted scenario in the page, shot by shot, then its pass records against the native run's.
async function sameAsNative(page, scenario) {
  const nativeTrace = runNative(scenario);
  const shots = scenario.shots.flatMap((ms) => ['--shot', `${ms}:/work/page-${ms}.png`]);
  await page.evaluate((args, script) => talvaraTest.start(args, { '/work/script.txt': script }),
                      ['--headless', ...scenario.args, '--script', '/work/script.txt', '--trace', '/work/page.jsonl', ...shots],
                      scenario.script);
  const canvas = await page.$('#screen');
  for (const ms of scenario.shots) {
    const handle = await page.waitForFunction(() => talvaraTest.pendingShot || talvaraTest.exitCode !== null,
                                              { timeout: 0, polling: 50 });
    const name = await handle.evaluate((shot) => shot.name);
    check(name === `/work/page-${ms}.png`, `the page's shot ${name} came where ${ms} ms was due`);
    const screenshot = await canvas.screenshot({ type: 'png' });
    writeFileSync(join(work, `page-${ms}.png`), screenshot);
    const difference = samePixels(screenshot, join(work, `native-${ms}.png`));
    check(difference === null, `the picture at ${ms} ms differs from the native one: ${difference}`);
    await page.evaluate(() => talvaraTest.pendingShot && talvaraTest.pendingShot.resume());
  }
  await page.waitForFunction(() => talvaraTest.exitCode !== null, { timeout: 0, polling: 100 });
  const pageText = await page.evaluate(() => talvaraTest.readFile('/work/page.jsonl'));
  writeFileSync(join(work, 'page.jsonl'), pageText);
  const pageTrace = traceLines(pageText);
  const passes = (trace) => trace.filter((e) => e.ev === 'pass');
  const nativePasses = passes(nativeTrace), pagePasses = passes(pageTrace);
  check(nativePasses.length > 0 && nativePasses.length === pagePasses.length,
        `passes: native ${nativePasses.length}, page ${pagePasses.length}`);
  for (let i = 0; i < Math.min(nativePasses.length, pagePasses.length); ++i) {
    const a = nativePasses[i], b = pagePasses[i];
    const fields = new Set([...Object.keys(a), ...Object.keys(b)]);
    const differing = [...fields].filter((f) => JSON.stringify(a[f]) !== JSON.stringify(b[f]));
    if (differing.length) {
      failures.push(`pass ${a.n}: ${differing.map((f) => `${f} native ${JSON.stringify(a[f])} page ${JSON.stringify(b[f])}`).join(', ')}`);
      break;
    }
  }
  const exits = (trace) => trace.filter((e) => e.ev === 'exit').map((e) => e.code);
  check(JSON.stringify(exits(nativeTrace)) === JSON.stringify(exits(pageTrace)), 'the exit codes differ');
  console.log(`${pagePasses.length} passes and ${scenario.shots.length} pictures equal to the native run's`);
}

async function traceOf(page, path) {
  const [text, exitCode] = await page.evaluate((p) => [talvaraTest.readFile(p), talvaraTest.exitCode], path);
  if (exitCode !== null) throw new Error(`the game ended (code ${exitCode}) before the trace showed what was awaited`);
  return traceLines(text || '');
}

// Waits, however long the machine takes, for the page's trace to show what `found` looks for.
async function awaitTrace(page, path, found) {
  for (;;) {
    const hit = found(await traceOf(page, path));
    if (hit) return hit;
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Real key events, as a player's, move player 1 in a fight on the page's real clock.
async function keysMoveFighters(page) {
  await page.evaluate(() => talvaraTest.start(['--fight', 'n', 'm', '--two-player', '--trace', '/work/keys.jsonl']));
  const lastPass = (trace) => trace.filter((e) => e.ev === 'pass' && e.FightRunning).at(-1);
  const before = await awaitTrace(page, '/work/keys.jsonl', lastPass);
  await page.keyboard.down('KeyA');
  const moved = await awaitTrace(page, '/work/keys.jsonl',
                                 (t) => t.find((e) => e.ev === 'pass' && e.n > before.n && e.Player1X < before.Player1X));
  await page.keyboard.up('KeyA');
  check(moved.Player1Flags.includes('L'), `player 1 moved without holding left: ${moved.Player1Flags}`);
  const keys = (await traceOf(page, '/work/keys.jsonl')).filter((e) => e.ev === 'key' && e.code === 65);
  check(keys.some((e) => e.dir === 'down'), 'no key-down event of A reached the fight');
  console.log(`player 1 went from x ${before.Player1X} to ${moved.Player1X} at pass ${moved.n}`);
}

// Each effect the fight plays starts a Web Audio source at that very moment: the page notes where
// the trace stood at each start, and the trace's next line must be that effect's.
async function effectsReachWebAudio(page) {
  await page.evaluate(() => { talvaraTest.soundTrace = '/work/audio.jsonl'; });
  await page.evaluate(() => talvaraTest.start(['--fight', 'n', 'm', '--seed', '3', '--trace', '/work/audio.jsonl']));
  await awaitTrace(page, '/work/audio.jsonl', (t) => t.filter((e) => e.ev === 'sound').length >= 3);
  const [text, starts] = await page.evaluate(() => [talvaraTest.readFile('/work/audio.jsonl'), talvaraTest.soundStarts]);
  const sounds = traceLines(text).filter((e) => e.ev === 'sound');
  check(starts.length === sounds.length, `${starts.length} Web Audio starts for ${sounds.length} effects`);
  for (const start of starts) {
    const line = JSON.parse(text.substring(start.traceBytes).split('\n')[0]);
    check(line.ev === 'sound', `a Web Audio start (at ${start.ms} ms) is followed by ${JSON.stringify(line)}`);
  }
  console.log(`${starts.length} effects, each started through Web Audio at its moment`);
}

// The fight's music commands reach the page's player at their moments: each call comes right after
// the trace's line of the command that made it, and the piece the fight opened loads and decodes.
async function musicFollowsTheFight(page) {
  const script = 'pass:20 tap P\n+1000 tap P\n+500 tap ESC\n';
  await page.evaluate(() => { talvaraTest.soundTrace = '/work/music.jsonl'; });
  await page.evaluate((s) => talvaraTest.start(['--fight', 'n', 'm', '--two-player', '--script', '/work/script.txt',
                                                '--trace', '/work/music.jsonl'], { '/work/script.txt': s }), script);
  await awaitTrace(page, '/work/music.jsonl', (t) => t.some((e) => e.ev === 'music' && e.command === 'Close'));
  await page.waitForFunction(() => talvaraTest.musicLoaded.length + talvaraTest.musicErrors.length > 0,
                             { timeout: 0, polling: 50 });
  const [text, calls, loaded, errors] = await page.evaluate(
    () => [talvaraTest.readFile('/work/music.jsonl'), talvaraTest.musicCalls, talvaraTest.musicLoaded, talvaraTest.musicErrors]);
  const expected = [['open', 'Open'], ['play', 'Play'], ['pause', 'Pause'], ['resume', 'Play'], ['stop', 'Stop'], ['close', 'Close']];
  check(JSON.stringify(calls.map((c) => c.call)) === JSON.stringify(expected.map(([call]) => call)),
        `the page's music calls were ${calls.map((c) => c.call).join(', ')}`);
  check(calls[0]?.piece === 'music/Music-m.ogg', `the fight opened ${calls[0]?.piece}`);
  calls.forEach((call, i) => {
    const before = traceLines(text.substring(0, call.traceBytes)).at(-1);
    check(before?.ev === 'music' && before.command === expected[i]?.[1],
          `the music call ${call.call} came after ${JSON.stringify(before)}`);
  });
  check(errors.length === 0 && loaded.includes('music/Music-m.ogg'), `the piece did not load: ${errors}`);
  console.log(`music calls ${calls.map((c) => c.call).join(', ')}, each at its command`);
}

// The title program's sequence covers the page's game where the desktop starts the program, for its
// whole length; run again, a key ends it and goes no further, and the next key reaches the menu.
async function titleOverTheGame(page, url) {
  const companionEnded = () => page.waitForFunction(() => talvaraTest.companions.some((c) => c.event !== 'start'),
                                                    { timeout: 0, polling: 50 });
  await page.evaluate(() => talvaraTest.start(['--trace', '/work/title.jsonl']));
  const launch = await awaitTrace(page, '/work/title.jsonl', (t) => t.find((e) => e.ev === 'launch'));
  await page.waitForFunction(() => talvaraTest.companions.length > 0, { timeout: 0, polling: 50 });
  const during = await (await page.$('#screen')).screenshot({ type: 'png' });
  await companionEnded();
  const [start, end] = await page.evaluate(() => talvaraTest.companions);
  check(launch.program === 'Title.exe' && start.program === 'Title.exe' && start.event === 'start' && start.ms >= launch.t,
        `the launch ${JSON.stringify(launch)} started ${JSON.stringify(start)}`);
  check(end.event === 'over' && end.ms - start.ms >= 8000, `the title ended ${JSON.stringify(end)} after ${JSON.stringify(start)}`);
  const after = await (await page.$('#screen')).screenshot({ type: 'png' });
  check(!during.equals(after), 'the title showed the same picture as the menu after it');

  await page.goto(`${url}?test`);
  await page.waitForFunction(() => typeof talvaraTest !== 'undefined' && Module.calledRun, { timeout: 0, polling: 50 });
  await page.evaluate(() => talvaraTest.start(['--trace', '/work/title.jsonl']));
  await page.waitForFunction(() => talvaraTest.companions.length > 0, { timeout: 0, polling: 50 });
  await page.keyboard.press('Enter');
  await companionEnded();
  const ended = (await page.evaluate(() => talvaraTest.companions))[1];
  check(ended.event === 'key', `a key during the title ended it ${JSON.stringify(ended)}`);
  await page.keyboard.press('Enter');
  const trace = await awaitTrace(page, '/work/title.jsonl', (t) => t.some((e) => e.ev === 'open' && e.screen === 'Mode1') && t);
  const downs = trace.filter((e) => e.ev === 'key' && e.dir === 'down' && e.code === 13);
  check(downs.length === 1, `the menu saw ${downs.length} presses of Enter, not just the one after the title`);
  console.log(`the title ran ${end.ms - start.ms} ms over the game; a key ended it and reached nothing`);
}

// The keypad as the browser reports it: its `code` names the key, and its `key` tells whether Num
// Lock is on (a digit or the point) or off (the cursor block), as the desktop reads Num Lock.
async function keypadFollowsNumLock(page) {
  const cases = [
    { code: 'Numpad0', key: '0', vk: 96 }, { code: 'Numpad0', key: 'Insert', vk: 45 },
    { code: 'NumpadDecimal', key: '.', vk: 110 }, { code: 'NumpadDecimal', key: 'Delete', vk: 46 },
    { code: 'Numpad4', key: '4', vk: 100 }, { code: 'Numpad4', key: 'ArrowLeft', vk: 37 },
  ];
  await page.evaluate(() => talvaraTest.start(['--fight', 'n', 'm', '--two-player', '--trace', '/work/keypad.jsonl']));
  await awaitTrace(page, '/work/keypad.jsonl', (t) => t.some((e) => e.ev === 'pass'));
  const cdp = await page.target().createCDPSession();
  for (const { code, key } of cases)
    for (const type of ['rawKeyDown', 'keyUp'])
      await cdp.send('Input.dispatchKeyEvent', { type, code, key, location: 3, ...(key.length === 1 && type === 'rawKeyDown' ? { text: key } : {}) });
  const downs = (t) => t.filter((e) => e.ev === 'key' && e.dir === 'down');
  const seen = downs(await awaitTrace(page, '/work/keypad.jsonl', (t) => downs(t).length >= cases.length && t));
  cases.forEach((c, i) => check(seen[i]?.code === c.vk, `${c.code} with key ${c.key} gave ${seen[i]?.code}, not ${c.vk}`));
  console.log(`keypad codes ${seen.map((e) => e.code).join(' ')}`);
}

// A display at 120 Hz: the page's frames and clock come from a stand-in display whose frames are
// 1/120 s apart, and the fight still makes 60 passes a second of that clock.
async function sixtyPassesAt120Hz(page) {
  await page.evaluate(() => talvaraTest.start(['--fight', 'n', 'm', '--seed', '5', '--trace', '/work/hz.jsonl']));
  const passes = (t) => t.filter((e) => e.ev === 'pass');
  const trace = await awaitTrace(page, '/work/hz.jsonl', (t) => passes(t).length >= 700 && t);
  const frames = await page.evaluate(() => window.displayFrames);
  const within = passes(trace).filter((e) => e.t >= 2000 && e.t < 10000).length;
  check(Math.abs(within - 480) <= 1, `${within} passes in 8 s of a 120 Hz display`);
  check(frames >= 2 * 600, `only ${frames} frames of the display for ${passes(trace).length} passes`);
  console.log(`${within} passes in 8 s at 120 Hz (${frames} frames)`);
}

const display120Hz = () => {
  let now = 0;
  window.displayFrames = 0;
  performance.now = () => now;
  window.requestAnimationFrame = (callback) => setTimeout(() => {
    now += 1000 / 120;
    ++window.displayFrames;
    callback(now);
  }, 0);
};

// A damaged settings file in the browser's storage gives the page the lines the desktop game
// writes on stderr for the same file, and the player sees them below the picture.
async function damagedSettingsReported(page) {
  const damaged = '[display]\nwindow_scale = 9\nscaling = sideways\n[player1]\nleft = NoSuchKey\nthis is no setting\n';
  const settings = join(work, 'settings');
  mkdirSync(settings, { recursive: true });
  writeFileSync(join(settings, 'talvara.ini'), damaged);
  const run = spawnSync(native, ['--headless', '--until', '100'], { env: { ...process.env, TALVARA_CONFIG_DIR: settings }, encoding: 'utf8' });
  const said = (lines, path) => lines.filter((l) => l.startsWith('talvara: ')).map((l) => l.replace(path, 'SETTINGS'));
  const nativeLines = said(run.stderr.split('\n'), join(settings, 'talvara.ini'));
  await page.evaluate((text) => talvaraTest.start(['--headless', '--until', '100'], { '/settings/talvara.ini': text }), damaged);
  await page.waitForFunction(() => talvaraTest.exitCode !== null, { timeout: 0, polling: 50 });
  const [stderr, shown] = await page.evaluate(() => [talvaraTest.stderr, document.getElementById('notes').textContent]);
  const pageLines = said(stderr, '/settings/talvara.ini');
  check(nativeLines.length >= 3, `the native game named only ${nativeLines.length} problems`);
  check(JSON.stringify(pageLines) === JSON.stringify(nativeLines),
        `the page said ${JSON.stringify(pageLines)} where the desktop said ${JSON.stringify(nativeLines)}`);
  check(stderr.every((line) => shown.includes(line)), 'the page does not show every line to the player');
  console.log(`${pageLines.length} problems named as on the desktop`);
}

// A pad through the Gamepad API (a stand-in for navigator.getGamepads with the standard mapping)
// moves player 1 whose device is a pad: its D-pad's left is the desktop's.
async function padMovesPlayer(page) {
  await page.evaluate(() => talvaraTest.start(['--fight', 'n', 'm', '--two-player', '--trace', '/work/pad.jsonl'],
                                              { '/settings/talvara.ini': '[player1]\ndevice = pad\n' }));
  const lastPass = (trace) => trace.filter((e) => e.ev === 'pass').at(-1);
  const before = await awaitTrace(page, '/work/pad.jsonl', lastPass);
  await page.evaluate(() => { window.fakePad.buttons[14].pressed = true; });
  const moved = await awaitTrace(page, '/work/pad.jsonl',
                                 (t) => t.find((e) => e.ev === 'pass' && e.n > before.n && e.Player1X < before.Player1X));
  check(moved.Player1Flags.includes('L'), `player 1 moved without holding left: ${moved.Player1Flags}`);
  console.log(`the pad's D-pad moved player 1 from x ${before.Player1X} to ${moved.Player1X}`);
}

// The page's MODE screen shows ONLINE greyed with a line saying why, and the keys that choose it on
// the desktop choose nothing there: the same script natively closes the screen with online play.
async function onlineRowGreyed(page) {
  const scenario = { args: ['--until', '1500'], script: '500 tap ENTER\n900 tap DOWN\n1000 tap ENTER\n', shots: [800] };
  const nativeTrace = runNative(scenario);
  await page.evaluate((args, script) => talvaraTest.start(args, { '/work/script.txt': script }),
                      ['--headless', ...scenario.args, '--script', '/work/script.txt', '--trace', '/work/page.jsonl',
                       '--shot', '800:/work/page-800.png'], scenario.script);
  await page.waitForFunction(() => talvaraTest.pendingShot, { timeout: 0, polling: 50 });
  const screenshot = await (await page.$('#screen')).screenshot({ type: 'png' });
  writeFileSync(join(work, 'page-800.png'), screenshot);
  const shot = PNG.sync.read(screenshot);
  await page.evaluate(() => talvaraTest.pendingShot.resume());
  await page.waitForFunction(() => talvaraTest.exitCode !== null, { timeout: 0, polling: 100 });
  const desktop = PNG.sync.read(readFileSync(join(work, 'native-800.png')));
  // ONLINE's picture in the MODE window, and below it the line.
  const online = { left: 265, top: 319, right: 395, bottom: 377 };
  const line = { left: 219, top: 377, right: 597, bottom: 399 };
  const inside = (box, x, y) => x >= box.left && x < box.right && y >= box.top && y < box.bottom;
  const rgb = (png, x, y) => [...png.data.subarray((y * png.width + x) * 4, (y * png.width + x) * 4 + 3)];
  const grey = ([r, g, b]) => Math.abs(r - g) <= 8 && Math.abs(r - b) <= 8;
  let elsewhere = null, colouredOnPage = 0, colouredNatively = 0, lineDiffers = 0;
  for (let y = 0; y < 480; ++y)
    for (let x = 0; x < 640; ++x) {
      const a = rgb(shot, x, y), b = rgb(desktop, x, y);
      const same = a.every((v, i) => v === b[i]);
      if (inside(online, x, y)) {
        colouredOnPage += !grey(a);
        colouredNatively += !grey(b);
      } else if (inside(line, x, y)) {
        lineDiffers += !same;
      } else if (!same && !elsewhere) {
        elsewhere = `(${x}, ${y})`;
      }
    }
  check(elsewhere === null, `the page's MODE screen differs from the desktop's outside the ONLINE row, first at ${elsewhere}`);
  check(colouredNatively > 1000 && colouredOnPage === 0,
        `ONLINE is not greyed: ${colouredOnPage} coloured pixels on the page, ${colouredNatively} natively`);
  check(lineDiffers > 100, `no line below ONLINE (${lineDiffers} pixels differ there)`);
  const pageTrace = traceLines(await page.evaluate(() => talvaraTest.readFile('/work/page.jsonl')));
  const closed = (trace) => trace.find((e) => e.ev === 'close' && e.screen === 'Mode1')?.settings.Player2Device;
  check(closed(nativeTrace) === 'Network', `natively the script chose ${closed(nativeTrace)}`);
  check(closed(pageTrace) === 'Computer', `on the page the script chose ${closed(pageTrace)}`);
  check(pageTrace.some((e) => e.ev === 'key' && e.screen === 'Mode1' && e.code === 40), 'Down never reached the MODE screen');
  check(!pageTrace.some((e) => e.ev === 'open' && ['Online1', 'Lobby1'].includes(e.screen)), 'the page opened an online screen');
  console.log(`ONLINE greyed with its line; Down and Enter left player 2 ${closed(pageTrace)}`);
}

const fakePad = () => {
  window.fakePad = { index: 0, id: 'Test pad (STANDARD GAMEPAD)', connected: true, mapping: 'standard',
                     axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  navigator.getGamepads = () => [window.fakePad];
};

const browser = await openBrowser(mkdtempSync(join(tmpdir(), 'tv-web31-chromium-')));
const { server, stats, url } = await serveSite(site);
let code = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 700 });
  page.on('console', (message) => message.type() !== 'error' && console.log(`page: ${message.text()}`));
  page.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
  if (caseName === 'pad') await page.evaluateOnNewDocument(fakePad);
  if (caseName === '120hz') await page.evaluateOnNewDocument(display120Hz);
  await page.goto(`${url}?test`);
  await page.waitForFunction(() => typeof talvaraTest !== 'undefined' && Module.calledRun, { timeout: 0, polling: 50 });
  if (caseName === 'keys') await keysMoveFighters(page);
  else if (caseName === 'audio') await effectsReachWebAudio(page);
  else if (caseName === 'settings') await damagedSettingsReported(page);
  else if (caseName === 'pad') await padMovesPlayer(page);
  else if (caseName === 'online-row') await onlineRowGreyed(page);
  else if (caseName === 'music') await musicFollowsTheFight(page);
  else if (caseName === 'title') await titleOverTheGame(page, url);
  else if (caseName === 'keypad') await keypadFollowsNumLock(page);
  else if (caseName === '120hz') await sixtyPassesAt120Hz(page);
  else await sameAsNative(page, scenarios[caseName]);
  console.log(`${stats.bytesSent} bytes sent by the server`);
} catch (error) {
  failures.push(error.stack || String(error));
} finally {
  await browser.close();
  server.close();
}
for (const failure of failures) console.error(`FAILED: ${failure}`);
if (failures.length) code = 1;
process.exit(code);
