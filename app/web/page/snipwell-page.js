// The page around the game's module: the address's parameters as the run's flags, the saves'
// folder on IndexedDB loaded before the game starts, the loading bar, the browser's back button
// as the game's Back, and what the tests read (the log, the run's events, a saved picture).
'use strict';

(function () {
  // Parameters that are flags of their own, and those that carry a value. Anything else in the
  // address is ignored (with a line), so a link cannot name files or folders of the page.
  var FLAGS = { bot: '--bot', progress: '--progress', quiet: '--quiet' };
  var VALUES = {
    'bot-skill': '--bot-skill', 'bot-consent': '--bot-consent', levels: '--levels', seed: '--seed',
    seconds: '--seconds', frames: '--frames', dt: '--dt', 'start-scene': '--start-scene',
    'clock-start': '--clock-start', 'clock-jump': '--clock-jump', speed: '--speed'
  };
  var SCRIPT_PATH = '/tmp/input-script.txt';

  function argumentsOf(search) {
    var params = new URLSearchParams(search);
    var args = [];
    var script = null;
    params.forEach(function (value, name) {
      if (FLAGS[name]) { if (value === '' || value === '1' || value === 'true') args.push(FLAGS[name]); }
      else if (VALUES[name]) args.push(VALUES[name], value);
      else if (name === 'script') script = value;
      else console.warn('snipwell: the address parameter "' + name + '" is not one of the game\'s; ignored');
    });
    if (script !== null) args.push('--script', SCRIPT_PATH);
    return { args: args, script: script };
  }

  var run = argumentsOf(window.location.search);
  var loading = document.getElementById('loading');
  var statusLine = document.getElementById('status');
  var fill = document.getElementById('fill');
  var page = window.snipwellPage = { log: [], events: [], ended: null, firstFrameMs: null, screenshot: null };

  function line(text) {
    page.log.push(text);
    console.log(text);
  }

  var Module = window.Module = {
    arguments: run.args,
    canvas: document.getElementById('canvas'),
    print: line,
    printErr: function (text) { page.log.push(text); console.warn(text); },
    // emscripten reports the download as "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      if (m) {
        fill.style.width = Math.round(100 * Number(m[1]) / Math.max(1, Number(m[3]))) + '%';
        statusLine.textContent = 'Loading…';
      } else if (text) {
        statusLine.textContent = text;
      }
    },
    preRun: [function () {
      FS.mkdir('/persist');
      FS.mount(IDBFS, {}, '/persist');
      if (run.script !== null) FS.writeFile(SCRIPT_PATH, run.script.replace(/;/g, '\n'));
      // The saves come back from IndexedDB before main opens them.
      Module.addRunDependency('snipwell-saves');
      FS.syncfs(true, function (err) {
        if (err) console.warn('snipwell: the saves could not be read from IndexedDB: ' + err);
        Module.removeRunDependency('snipwell-saves');
      });
    }],
    onSnipwellEvent: function (name, detail) {
      page.events.push(name);
      if (name === 'first-frame') {
        page.firstFrameMs = performance.now();
        fill.style.width = '100%';
        loading.style.display = 'none';
      } else if (name === 'screenshot') {
        var bytes = FS.readFile(detail);
        var text = '';
        for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        page.screenshot = btoa(text);
      } else if (name === 'ended') {
        page.ended = Number(detail);
      }
    },
    onAbort: function (what) {
      loading.className = 'failed';
      loading.style.display = '';
      statusLine.textContent = 'The game stopped: ' + what;
    }
  };

  // The browser's back button is the game's Back: the page keeps one entry of its own in the
  // history, and going back from it presses Back and puts it there again.
  window.history.pushState({ snipwell: true }, '');
  window.addEventListener('popstate', function () {
    if (Module._snipwell_web_back) Module._snipwell_web_back();
    window.history.pushState({ snipwell: true }, '');
  });
  // The canvas takes the keys.
  window.addEventListener('load', function () { Module.canvas.focus(); });

  // For the tests: true once the saves' last copy to IndexedDB has ended.
  page.savesSettled = function () {
    var p = Module.snipwellPersist;
    return !p || (!p.running && !p.again);
  };
})();
