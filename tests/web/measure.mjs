// The figures the README gives for the browser build, measured side by side with the native game:
//   node measure.mjs SITE_FOLDER NATIVE_TALVARA [VIRTUAL_MS]
// download size (as a web host sends it: what the page loads, then the music fetched piece by
// piece as fights open it), time from navigation to the first frame, and the wall time per pass of
// a computer fight in the headless driver (Chromium against native).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { openBrowser } from './browser.mjs';
import { serveSite } from './site_server.mjs';

const [siteArg, native, until = '60000'] = process.argv.slice(2);
const fight = ['--headless', '--fight', 'n', 'm', '--seed', '7', '--until', until];
const passes = Math.floor(Number(until) * 60 / 1000);

const started = process.hrtime.bigint();
const run = spawnSync(resolve(native), fight, { env: { ...process.env, TALVARA_CONFIG_DIR: mkdtempSync(join(tmpdir(), 'tv-web31-')) } });
const nativeMs = Number(process.hrtime.bigint() - started) / 1e6;
if (run.status !== 0) throw new Error(`native run: ${run.stderr}`);

const browser = await openBrowser(mkdtempSync(join(tmpdir(), 'tv-web31-chromium-')));
const { server, stats, url } = await serveSite(resolve(siteArg));
const page = await browser.newPage();
await page.goto(url);
await page.waitForFunction(() => talvaraTest.firstFrameMs !== null, { timeout: 0, polling: 20 });
const firstFrameMs = await page.evaluate(() => talvaraTest.firstFrameMs);
const downloaded = stats.bytesSent;
const musicFolder = join(resolve(siteArg), 'music');
const music = readdirSync(musicFolder).reduce((sum, name) => sum + statSync(join(musicFolder, name)).size, 0);

const test = await browser.newPage();
await test.goto(`${url}?test`);
await test.waitForFunction(() => Module.calledRun, { timeout: 0, polling: 20 });
const pageMs = await test.evaluate(async (args) => {
  const t0 = performance.now();
  talvaraTest.start(args);
  while (talvaraTest.exitCode === null) await new Promise((r) => setTimeout(r, 5));
  return performance.now() - t0;
}, fight);
await browser.close();
server.close();

console.log(`download ${(downloaded / 1e6).toFixed(1)} MB at load and ${(music / 1e6).toFixed(1)} MB of music, ` +
            `${((downloaded + music) / 1e6).toFixed(1)} MB in all; first frame ${Math.round(firstFrameMs)} ms after navigation`);
console.log(`${passes} passes: native ${nativeMs.toFixed(0)} ms (${(nativeMs / passes).toFixed(3)} ms a pass), ` +
            `Chromium ${pageMs.toFixed(0)} ms (${(pageMs / passes).toFixed(3)} ms a pass)`);
