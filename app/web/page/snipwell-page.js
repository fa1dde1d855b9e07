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

  // The game's text input: while a field of the game has the focus, the hidden box is focused
  // over it, so a phone shows its keyboard. A physical keyboard's keys still reach the game
  // directly (the game takes them before the box); what a phone's keyboard puts in the box
  // (typing, its Backspace, a word it corrects or composes) goes to the game as characters
  // erased and typed, and the box is kept equal to the field's text as the game has it.
  var box = document.getElementById('text-box');
  var INPUT_MODES = ['text', 'email', 'numeric', 'text'];
  var textBox = Module.snipwellTextBox = {
    active: false,
    composing: false,
    // What the game was told the box holds.
    told: '',
    area: null,
    start: function (left, top, width, height, text, kind) {
      this.active = true;
      this.area = { left: left, top: top, width: width, height: height };
      box.style.left = left + 'px';
      box.style.top = top + 'px';
      box.style.width = Math.max(1, width) + 'px';
      box.style.height = Math.max(1, height) + 'px';
      box.inputMode = INPUT_MODES[kind] || 'text';
      box.type = kind === 3 ? 'password' : 'text';
      this.reset(text);
      if (document.activeElement !== box) box.focus({ preventScroll: true });
    },
    sync: function (text) {
      if (this.active && !this.composing && box.value !== text) this.reset(text);
    },
    stop: function () {
      this.active = false;
      this.area = null;
      this.reset('');
      if (document.activeElement === box) {
        box.blur();
        Module.canvas.focus({ preventScroll: true });
      }
    },
    reset: function (text) {
      box.value = text;
      this.told = text;
      try { box.setSelectionRange(text.length, text.length); } catch (e) { /* not a text type */ }
    }
  };
  box.addEventListener('compositionstart', function () { textBox.composing = true; });
  box.addEventListener('compositionend', function () { textBox.composing = false; });
  box.addEventListener('input', function () {
    if (!textBox.active) return;
    // Characters (code points), as the game counts them.
    var before = Array.from(textBox.told);
    var now = Array.from(box.value);
    var same = 0;
    while (same < before.length && same < now.length && before[same] === now[same]) ++same;
    var erase = before.length - same;
    // A paste of a book is cut to what a field could ever hold.
    var typed = now.slice(same, same + 4096).join('');
    textBox.told = box.value;
    if ((erase > 0 || typed) && Module._snipwell_web_typed)
      Module.ccall('snipwell_web_typed', null, ['number', 'string'], [erase, typed]);
  });
  // Browsers that open a keyboard only from a touch handler: a tap on the field focuses the box.
  Module.canvas.addEventListener('touchend', function (e) {
    var a = textBox.area;
    if (!a || document.activeElement === box) return;
    for (var i = 0; i < e.changedTouches.length; ++i) {
      var t = e.changedTouches[i];
      if (t.clientX >= a.left && t.clientX < a.left + a.width && t.clientY >= a.top && t.clientY < a.top + a.height) {
        box.focus({ preventScroll: true });
        return;
      }
    }
  });

  // For the tests: true once the saves' last copy to IndexedDB has ended.
  page.savesSettled = function () {
    var p = Module.snipwellPersist;
    return !p || (!p.running && !p.again);
  };
})();
