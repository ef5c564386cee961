// The page around the game: the canvas and its scale, sound through Web Audio, and the hooks the
// browser tests use (window.talvaraTest). `?args=...` passes the game's command line (words split
// at spaces); `?test` waits for talvaraTest.start() instead of starting at once.
(() => {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const status = document.getElementById('status');
  let picture = null;
  let fit = false;

  function placeCanvas() {
    const room = { w: innerWidth, h: innerHeight - canvas.getBoundingClientRect().top - 8 };
    const wanted = Math.min(room.w / 640, room.h / 480);
    const scale = fit ? Math.max(wanted, 0.25) : Math.max(1, Math.floor(wanted));
    canvas.style.width = `${Math.round(640 * scale)}px`;
    canvas.style.height = `${Math.round(480 * scale)}px`;
  }
  addEventListener('resize', placeCanvas);
  document.getElementById('scale').onclick = (e) => {
    fit = !fit;
    e.target.textContent = fit ? 'Whole pixels' : 'Fit';
    placeCanvas();
  };
  document.getElementById('fullscreen').onclick = () => canvas.requestFullscreen();

  // Browsers let sound start only after the player's first key or click.
  let audio = null;
  function startAudio() {
    if (!audio) {
      audio = new AudioContext();
      document.getElementById('sound-note').hidden = true;
    }
    if (audio.state === 'suspended') audio.resume();
    if (piece && pieceWanted && piece.paused) piece.play().catch(() => {});
  }

  // The fight's music: one piece at a time, fetched when the fight opens it, played once.
  let piece = null, pieceWanted = false;
  function music(call, name) {
    if (call === 'open') {
      piece = new Audio(name);
      piece.preload = 'auto';
      piece.addEventListener('loadedmetadata', () => test.musicLoaded.push(name));
      piece.addEventListener('error', () => test.musicErrors.push(name));
    } else if (call === 'play' || call === 'resume') {
      pieceWanted = true;
      piece.play().catch(() => {});  // before the first key or click: startAudio() plays it
    } else {
      pieceWanted = false;
      piece.pause();
      if (call === 'stop') piece.currentTime = 0;
      if (call === 'close') piece = null;
    }
  }
  addEventListener('keydown', startAudio, { capture: true });
  addEventListener('pointerdown', startAudio, { capture: true });

  // Whatever waits for input or time wakes at the next key.
  let wake = null;
  addEventListener('keydown', () => wake && wake());

  // Each connection of a pad is a new instance, as on the desktop.
  const padInstances = new Map();
  let nextPadInstance = 1;
  addEventListener('gamepadconnected', (e) => padInstances.set(e.gamepad.index, nextPadInstance++));
  addEventListener('gamepaddisconnected', (e) => padInstances.delete(e.gamepad.index));
  function padsNow() {
    const pads = [];
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
      if (!pad || !pad.connected) continue;
      if (!padInstances.has(pad.index)) padInstances.set(pad.index, nextPadInstance++);
      pads.push({ instance: padInstances.get(pad.index), pad });
    }
    return pads;
  }

  // Where the trace named by talvaraTest.soundTrace stood: the tests find the line of the effect or
  // music command that made a sound call right about it.
  function traceBytes() {
    return test.soundTrace && Module.FS.analyzePath(test.soundTrace).exists ? Module.FS.stat(test.soundTrace).size : null;
  }

  const sounds = new Map();
  let nextSound = 1;
  const test = {
    started: false, exitCode: null, firstFrameMs: null, pendingShot: null, messages: [], soundStarts: [], stderr: [],
    launches: [], companions: [], musicCalls: [], musicLoaded: [], musicErrors: [],
    start(args, files = {}) {
      if (test.started) return;
      test.started = true;
      Module.FS.mkdirTree('/work');  // the tests' working folder
      for (const [path, text] of Object.entries(files)) {
        Module.FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
        Module.FS.writeFile(path, text);
      }
      Module.callMain(args);
    },
    readFile(path) { return Module.FS.analyzePath(path).exists ? Module.FS.readFile(path, { encoding: 'utf8' }) : null; },
  };
  window.talvaraTest = test;

  window.talvaraPage = {
    showPicture(rgba, width, height) {
      if (!picture || picture.width !== width || picture.height !== height) picture = new ImageData(width, height);
      picture.data.set(rgba);
      context.putImageData(picture, 0, 0);
      if (test.firstFrameMs === null) test.firstFrameMs = performance.now();
    },
    inputOrTime(ms) {
      return new Promise((resolve) => {
        const timer = setTimeout(done, ms);
        function done() { clearTimeout(timer); wake = null; resolve(); }
        wake = done;
      });
    },
    shotShown(name) {
      if (!query.has('test')) return Promise.resolve();
      return new Promise((resolve) => { test.pendingShot = { name, resume() { test.pendingShot = null; resolve(); } }; });
    },
    showMessage(title, text) {
      test.messages.push({ title, text });
      const box = document.getElementById('message');
      box.textContent = `${title}: ${text}`;
      box.hidden = false;
    },
    startCompanion(program) { test.launches.push(program); },
    // A companion's show on the page began or ended ("over", "key" or "replaced"), on the game's clock.
    companion(program, event, ms) { test.companions.push({ program, event, ms }); },
    exited(code) {
      test.exitCode = code;
      status.textContent = code === 0 ? 'The game has ended. Reload the page to play again.' : `The game ended (code ${code}).`;
    },
    padsConnected() {
      return padsNow().map(({ instance, pad }) => `${instance}\t${pad.id.replace(/[\t\n]/g, ' ')}\n`).join('');
    },
    padRead(instance) {
      const found = padsNow().find((p) => p.instance === instance);
      return found ? found.pad : null;
    },
    createSound(samples, channels, frames, rate) {
      const id = nextSound++;
      sounds.set(id, { samples, channels, frames, rate, buffer: null });
      return id;
    },
    music(call, name) {
      test.musicCalls.push({ call, piece: name, traceBytes: traceBytes() });
      music(call, name);
    },
    playSound(id, nowMs) {
      const sound = sounds.get(id);
      if (!sound) return;
      test.soundStarts.push({ ms: nowMs, traceBytes: traceBytes() });
      if (!audio || audio.state !== 'running') return;
      if (!sound.buffer) {
        sound.buffer = audio.createBuffer(sound.channels, sound.frames, sound.rate);
        for (let c = 0; c < sound.channels; ++c)
          sound.buffer.copyToChannel(sound.samples.subarray(c * sound.frames, (c + 1) * sound.frames), c);
      }
      const source = audio.createBufferSource();
      source.buffer = sound.buffer;
      source.connect(audio.destination);
      source.start();
    },
    // A buffer the game lets go of still plays to its end: its source node holds the samples.
    freeSound(id) { sounds.delete(id); },
  };

  // The settings file and the training slots live in the browser's storage (IndexedDB), read
  // before the game starts and written back while it runs and when the page is left. A test's page
  // starts from none.
  function keepSettings() {
    FS.mkdir('/settings');
    if (query.has('test')) return;
    FS.mount(IDBFS, {}, '/settings');
    addRunDependency('settings');
    FS.syncfs(true, (error) => {
      if (error) console.warn(`talvara: the settings kept in this browser cannot be read (${error}); using the defaults`);
      removeRunDependency('settings');
    });
    let saving = false;
    const save = () => {
      if (saving) return;
      saving = true;
      FS.syncfs(false, () => { saving = false; });
    };
    setInterval(save, 2000);
    addEventListener('visibilitychange', () => document.visibilityState === 'hidden' && save());
  }

  window.Module = {
    canvas,
    arguments: [],
    preRun: [() => {
      ENV.TALVARA_DATA_DIR = '/game';
      ENV.TALVARA_CONFIG_DIR = '/settings';
      keepSettings();
    }],
    print: (text) => console.log(text),
    // What the desktop game says on stderr (a damaged settings file, say) the player reads here.
    printErr: (text) => {
      console.warn(text);
      test.stderr.push(text);
      const notes = document.getElementById('notes');
      notes.hidden = false;
      notes.textContent += `${text}\n`;
    },
    setStatus: (text) => { if (text) status.textContent = text; },
    onRuntimeInitialized() {
      status.textContent = 'Keys below the picture.';
      placeCanvas();
      if (!query.has('test')) test.start((query.get('args') || '').split(' ').filter(Boolean));
    },
  };
})();
