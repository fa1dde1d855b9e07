// The web build in headless Chromium: the page loads and the bot plays the first level, a reload
// resumes at the saved level (IndexedDB), a frame matches the desktop's picture of it, touch
// is the game's finger (a tap starts the level, a drag cuts hair), a phone's screen (pixel ratio
// 2, letterboxed, resized) with a hidden tab, Escape and back, and typing through the page's text
// box, and the engine's web requests through the browser's fetch keep their limits.
//
//   node tests/web/browser_tests.mjs PAGE_DIR DESKTOP_SNIPWELL [--report FILE]
//
// PAGE_DIR holds index.html, snipwell.js/.wasm/.data (build/web/app/web); DESKTOP_SNIPWELL is a
// desktop build's executable, for the reference picture (run with SDL's offscreen driver).
// SNIP_WEB_ONLY=REGEX runs only the tests whose names match.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Browser, serve } from './cdp.mjs';
import { comparePictures, decodePng } from './png.mjs';

const [pageDir, desktop] = process.argv.slice(2);
const reportAt = process.argv.indexOf('--report');
const reportFile = reportAt > 0 ? process.argv[reportAt + 1] : null;
if (!pageDir || !desktop) {
  console.error('usage: browser_tests.mjs PAGE_DIR DESKTOP_SNIPWELL [--report FILE]');
  process.exit(2);
}

// What the request checks (request_checks.cpp) fetch.
const routes = {
  '/test/ok': (req, res) => { res.writeHead(200, { 'Content-Type': 'text/plain' }); res.end('hello'); },
  '/test/missing': (req, res) => { res.writeHead(404, { 'Content-Type': 'text/plain' }); res.end('nope'); },
  '/test/big-declared': (req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain', 'Content-Length': 2000 });
    res.end('x'.repeat(2000));
  },
  '/test/big-streamed': (req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain' });
    let sent = 0;
    const timer = setInterval(() => {
      if (res.destroyed || sent >= 3000) { clearInterval(timer); res.end(); return; }
      res.write('y'.repeat(300));
      sent += 300;
    }, 50);
  },
  '/test/slow': (req, res) => {
    setTimeout(() => { if (!res.destroyed) { res.writeHead(200); res.end('late'); } }, 2000);
  },
  '/test/request_checks.html': (req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end(`<!doctype html><script>
      window.checkLines = [];
      var Module = { print: function (t) { checkLines.push(t); }, printErr: function (t) { checkLines.push(t); } };
      </script><script src="/snipwell_web_request_checks.js"></script>`);
  }
};
const { server, port } = await serve(pageDir, 0, routes);
const base = `http://127.0.0.1:${port}/`;
const report = {};
const only = process.env.SNIP_WEB_ONLY ? new RegExp(process.env.SNIP_WEB_ONLY) : null;
let failed = 0;

async function test(name, body) {
  if (only && !only.test(name)) return;
  const started = Date.now();
  let browser;
  try {
    browser = await Browser.launch();
    await body(browser);
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${name}: ${e.message}`);
    if (e.page) console.log(e.page.console.filter((l) => !l.startsWith('[info]')).slice(-25).map((l) => '      ' + l).join('\n'));
  } finally {
    if (browser) await browser.close();
  }
}

function expect(condition, message, page) {
  if (condition) return;
  const e = new Error(message);
  e.page = page;
  throw e;
}

// Waits for the run to end; the page's log lines (the game's stdout) without the info lines.
async function runToEnd(page, seconds) {
  try {
    await page.waitFor('window.snipwellPage && snipwellPage.ended !== null', seconds, 'the run to end');
  } catch (e) {
    e.page = page;
    throw e;
  }
  return page.evaluate('({ ended: snipwellPage.ended, events: snipwellPage.events, log: snipwellPage.log, firstFrameMs: snipwellPage.firstFrameMs })');
}

const levelLine = (log, level) => log.find((l) => new RegExp(`^level=${level} client=\\S+ verdict=`).test(l));

await test('the page loads, the bot plays level 1 to the next client, and a reload resumes at level 2', async (browser) => {
  const url = `${base}?bot&progress&levels=1&speed=30`;
  const page = await browser.open(url);
  let run = await runToEnd(page, 300);
  expect(run.ended === 0, `the run ended with status ${run.ended}`, page);
  expect(run.events[0] === 'first-frame', 'no first frame was reported before the end', page);
  expect(levelLine(run.log, 1), 'no "level=1 client=... verdict=..." line', page);
  report.firstFrameMs = Math.round(run.firstFrameMs);
  // Every committed write reached IndexedDB once the copies are done; then the page is loaded anew.
  await page.waitFor('snipwellPage.savesSettled()', 30, 'the saves to reach IndexedDB');
  await page.reload(url);
  run = await runToEnd(page, 300);
  expect(run.ended === 0, `the reloaded run ended with status ${run.ended}`, page);
  expect(levelLine(run.log, 2), 'the reloaded game did not play level 2 (the saved level)', page);
  expect(!levelLine(run.log, 1), 'the reloaded game played level 1 again', page);
});

await test('a frame matches the desktop\'s picture of it', async (browser) => {
  // The first client in the chair, the welcome card's button tapped by the script: the hair's
  // strands, the skin and the interface in one picture.
  const frames = 720;
  const script = '7.5 tap 540 730';
  const page = await browser.open(`${base}?frames=${frames}&speed=60&script=${encodeURIComponent(script)}`);
  const run = await runToEnd(page, 120);
  expect(run.ended === 0, `the run ended with status ${run.ended}`, page);
  const shot = await page.evaluate('snipwellPage.screenshot');
  expect(shot, 'the page saved no picture', page);
  const work = mkdtempSync(join(tmpdir(), 'snipwell-web-shot-'));
  try {
    const reference = join(work, 'desktop.png');
    writeFileSync(join(work, 'script.txt'), script + '\n');
    execFileSync(desktop, ['--data-dir', join(work, 'data'), '--frames', String(frames), '--screenshot', reference, '--quiet',
      '--script', join(work, 'script.txt')],
      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
    const web = Buffer.from(shot, 'base64');
    writeFileSync(join(tmpdir(), 'snipwell-web-frame.png'), web);
    const d = comparePictures(decodePng(web), decodePng(readFileSync(reference)));
    report.pictureMean = d.mean;
    report.pictureFarShare = d.farShare;
    // Two software rasterisers (SwiftShader, llvmpipe) differ in the last bits of a few edges.
    expect(d.mean < 2.0 && d.farShare < 0.01,
      `the pictures differ: mean ${d.mean.toFixed(2)}/255, ${(100 * d.farShare).toFixed(2)} % of pixels far off ` +
      `(the page's is in ${join(tmpdir(), 'snipwell-web-frame.png')})`, page);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

// The good-cut bar's first stretch in the HUD (CSS pixels of the 720 x 1280 page): grey until
// some hair is cut well, green after.
async function goodBarIsGreen(page) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  const picture = decodePng(Buffer.from(data, 'base64'));
  const at = (60 * picture.width + 132) * 4;
  const [r, g, b] = picture.pixels.subarray(at, at + 3);
  return g > r + 40 && g > b + 40;
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function touch(page, type, x, y) {
  await page.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

await test('touch is the finger: a tap starts the first level, a held drag over the hair cuts it', async (browser) => {
  const page = await browser.open(`${base}?progress`);
  try {
    await page.waitFor('snipwellPage.log.some(l => / scene=2 \\(Barber\\)/.test(l))', 60, 'the salon');
    await pause(1500);
    // The welcome card's button (logical 540, 730 from the bottom).
    await touch(page, 'touchStart', 360, 793);
    await pause(100);
    await touch(page, 'touchEnd');
    await page.waitFor('snipwellPage.log.some(l => l.startsWith("t=") && / client=\\S+/.test(l))', 30, 'the first client');
    // The client sits down and the tool comes; then the finger is held on the fringe until the
    // tool starts, and drags along it.
    await page.waitFor('snipwellPage.log.some(l => /^t=1[4-9]s /.test(l))', 60, 'game second 14');
    expect(!(await goodBarIsGreen(page)), 'the good-cut bar was green before any cut', page);
    await touch(page, 'touchStart', 360, 547);
    await pause(2000);
    for (const [x, y] of [[333, 547], [267, 533], [333, 520], [433, 533], [467, 547]]) {
      await touch(page, 'touchMove', x, y);
      await pause(300);
    }
    await touch(page, 'touchEnd');
    await pause(1000);
    expect(await goodBarIsGreen(page), 'the good-cut bar stayed grey: the drag cut no hair', page);
  } catch (e) {
    e.page = e.page || page;
    throw e;
  }
});

// Where a logical point (1080 x 1920, y up) is in a page of this CSS size, as the game
// letterboxes its screen there; also the game area's rectangle.
function letterbox(width, height) {
  const scale = Math.min(width / 1080, height / 1920);
  const w = Math.min(width, Math.round(1080 * scale));
  const h = Math.min(height, Math.round(1920 * scale));
  const left = Math.floor((width - w) / 2);
  const top = Math.floor((height - h) / 2);
  return { left, top, width: w, height: h, at: (x, y) => [left + (x * w) / 1080, top + ((1920 - y) * h) / 1920] };
}

async function picture(page) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  return decodePng(Buffer.from(data, 'base64'));
}

// The bars around the game's screen are the renderer's bar colour; the game area is not all of it.
function checkLetterbox(shot, page) {
  const box = letterbox(shot.width, shot.height);
  const isBar = (x, y) => {
    const i = (y * shot.width + x) * 4;
    const [r, g, b] = shot.pixels.subarray(i, i + 3);
    return Math.abs(r - 20) <= 3 && Math.abs(g - 18) <= 3 && Math.abs(b - 23) <= 3;
  };
  const bars = [];
  if (box.top > 2) bars.push([0, 0, shot.width, box.top - 1], [0, box.top + box.height + 1, shot.width, shot.height]);
  if (box.left > 2) bars.push([0, 0, box.left - 1, shot.height], [box.left + box.width + 1, 0, shot.width, shot.height]);
  expect(bars.length > 0, `a ${shot.width} x ${shot.height} picture has no bars to check`, page);
  for (const [x0, y0, x1, y1] of bars) {
    for (let y = y0; y < y1; y += 3) for (let x = x0; x < x1; x += 3) {
      expect(isBar(x, y), `pixel ${x},${y} of the ${shot.width} x ${shot.height} picture lies in a bar but is not bar colour`, page);
    }
  }
  // Each edge of the game area shows the game.
  const edges = [
    Array.from({ length: box.width }, (_, i) => [box.left + i, box.top + 2]),
    Array.from({ length: box.width }, (_, i) => [box.left + i, box.top + box.height - 3]),
    Array.from({ length: box.height }, (_, i) => [box.left + 2, box.top + i]),
    Array.from({ length: box.height }, (_, i) => [box.left + box.width - 3, box.top + i])
  ];
  for (const edge of edges) expect(edge.some(([x, y]) => !isBar(x, y)), 'an edge of the game area is all bar colour', page);
}

// The centre (picture pixels) of the pixels within `tolerance` of a colour, and how many.
function findColour(shot, [r, g, b], tolerance = 10) {
  let n = 0, sx = 0, sy = 0;
  for (let y = 0; y < shot.height; ++y) for (let x = 0; x < shot.width; ++x) {
    const i = (y * shot.width + x) * 4;
    const p = shot.pixels;
    if (Math.abs(p[i] - r) <= tolerance && Math.abs(p[i + 1] - g) <= tolerance && Math.abs(p[i + 2] - b) <= tolerance) {
      ++n; sx += x; sy += y;
    }
  }
  return { count: n, x: n ? sx / n : 0, y: n ? sy / n : 0 };
}

// Mean difference of two pictures inside a rectangle of picture pixels.
function regionDifference(a, b, [x0, y0, x1, y1]) {
  let sum = 0, n = 0;
  for (let y = Math.round(y0); y < y1; y += 2) for (let x = Math.round(x0); x < x1; x += 2) {
    const i = (y * a.width + x) * 4;
    sum += Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) + Math.abs(a.pixels[i + 2] - b.pixels[i + 2]);
    n += 3;
  }
  return sum / n;
}

// The game's clock as its progress lines last told it.
async function clock(page) {
  const last = await page.evaluate('snipwellPage.log.filter(l => l.startsWith("t=")).slice(-1)[0] || ""');
  const m = /^t=(\d+)s frame=(\d+) .*level=(\d+)/.exec(last);
  return m ? { t: Number(m[1]), frame: Number(m[2]), level: Number(m[3]) } : { t: -1, frame: -1, level: -1 };
}

async function tap(page, [x, y]) {
  await touch(page, 'touchStart', x, y);
  await pause(80);
  await touch(page, 'touchEnd');
}

async function key(page, keyName, code, keyCode) {
  for (const type of ['keyDown', 'keyUp']) {
    await page.send('Input.dispatchKeyEvent', { type, key: keyName, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode });
  }
}

await test('on a phone (portrait, pixel ratio 2, touch): the letterbox, a hidden tab, Escape and back, typing on its keyboard, a resize', async (browser) => {
  // A consent country (the region comes from the browser's language), so the settings have their
  // privacy button. The script plays on to the second client's home screen: the consent's Accept,
  // the welcome card's button, Skip, "Tap to continue", Claim.
  const script = '3 tap 540 255;14 tap 540 730;19 tap 937 1590;42 tap 540 1133;50 tap 540 255';
  const phone = { width: 412, height: 870, deviceScaleFactor: 2, mobile: true };
  const page = await browser.open(`${base}?progress&speed=60&script=${encodeURIComponent(script)}`,
    { metrics: phone, touch: true, languages: ['de-DE', 'de'] });
  try {
    await page.waitFor('snipwellPage.log.some(l => /^t=(6[2-9]|[7-9]\d)s .*level=2 /.test(l))', 90, 'the second client\'s home screen');
    const css = letterbox(phone.width, phone.height);

    // The drawing buffer has the screen's pixels, and the picture is letterboxed in it.
    const buffer = await page.evaluate('[Module.canvas.width, Module.canvas.height]');
    expect(buffer[0] === 824 && buffer[1] === 1740, `the canvas draws at ${buffer.join(' x ')} pixels, not 824 x 1740`, page);
    const home = await picture(page);
    expect(home.width === 824 && home.height === 1740, `the screenshot is ${home.width} x ${home.height}`, page);
    checkLetterbox(home, page);

    // A hidden tab: the game is told (its sound is suspended) and its clock stands still.
    await page.setWindowState('minimized');
    await page.waitFor('document.hidden', 10, 'the tab to be hidden');
    await pause(300);
    const hiddenAt = await clock(page);
    expect(await page.evaluate('Module.snipwellAudioPaused === true'), 'the game\'s sound was not paused in the hidden tab', page);
    await pause(1500);
    const stillAt = await clock(page);
    expect(stillAt.frame === hiddenAt.frame, `the game played on in a hidden tab (frame ${hiddenAt.frame}, then ${stillAt.frame})`, page);
    await page.setWindowState('normal');
    await page.waitFor('!document.hidden', 10, 'the tab to be shown');
    await page.waitFor(`snipwellPage.log.some(l => { const m = /^t=\\d+s frame=(\\d+)/.exec(l); return m && Number(m[1]) > ${stillAt.frame}; })`,
      20, 'the game to go on once the tab is shown');
    expect(await page.evaluate('Module.snipwellAudioPaused === false'), 'the game\'s sound stayed paused in the shown tab', page);

    // Escape asks "Quit the game?", the browser's back answers it (Stay), back asks again.
    const card = [(css.left + (130 / 1080) * css.width) * 2, (css.top + (720 / 1920) * css.height) * 2,
      (css.left + (950 / 1080) * css.width) * 2, (css.top + (1200 / 1920) * css.height) * 2];
    await key(page, 'Escape', 'Escape', 27);
    await pause(400);
    const asked = await picture(page);
    expect(regionDifference(asked, home, card) > 20, 'Escape on the home screen did not ask to quit', page);
    await page.evaluate('history.back(), 1');
    await pause(600);
    expect(regionDifference(await picture(page), home, card) < 10, 'the browser\'s back did not close the quit question', page);
    await page.evaluate('history.back(), 1');
    await pause(600);
    expect(regionDifference(await picture(page), asked, card) < 10, 'the browser\'s back on the home screen did not ask to quit', page);
    await key(page, 'Escape', 'Escape', 27);
    await pause(400);

    // The settings, then their privacy button found in the picture and tapped where it shows.
    await tap(page, css.at(97, 1843));
    await pause(600);
    const sky = findColour(await picture(page), [140, 191, 242], 12);
    expect(sky.count > 2000, `no privacy button in the settings' picture (${sky.count} pixels of its colour)`, page);
    await tap(page, [sky.x / 2, sky.y / 2]);
    await pause(600);
    // "Get a copy of my data", then its e-mail field tapped: the page's text box takes the focus.
    await tap(page, css.at(540, 938));
    await pause(600);
    await tap(page, css.at(540, 1088));
    await page.waitFor('document.activeElement && document.activeElement.id === "text-box"', 10, 'the text box to take the focus');
    expect(await page.evaluate('document.getElementById("text-box").inputMode') === 'email', 'the text box does not ask for an e-mail keyboard', page);

    // A phone's keyboard: text goes in through the box, the field keeps only what an address may
    // hold (no space, no umlaut) and the box follows it; the keyboard's Backspace erases in the
    // field (the box's own delete), then more text, where a second dot in a row is refused.
    const box = 'document.getElementById("text-box").value';
    await page.send('Input.insertText', { text: 'jo ä@example.comm' });
    await page.waitFor(`${box} === "jo@example.comm"`, 10, 'the field\'s text "jo@example.comm" in the box');
    await page.evaluate('document.execCommand("delete"), 1');
    await page.send('Input.insertText', { text: '..x' });
    try {
      await page.waitFor(`${box} === "jo@example.com.x"`, 10, 'the field\'s text "jo@example.com.x" in the box');
    } catch (e) {
      e.message += ` (the box holds "${await page.evaluate(box)}")`;
      throw e;
    }
    // Enter ends the typing: the field lets the focus go and the box is blurred.
    await key(page, 'Enter', 'Enter', 13);
    await page.waitFor('document.activeElement && document.activeElement.id !== "text-box"', 10, 'the text box to be blurred after Enter');

    // A resize to a wide page: the buffer follows, the bars move to the sides.
    await page.setMetrics({ ...phone, width: 900, height: 700 });
    await page.waitFor('Module.canvas.width === 1800 && Module.canvas.height === 1400', 10, 'the canvas to follow the resize');
    await pause(300);
    const wide = await picture(page);
    checkLetterbox(wide, page);
  } catch (e) {
    e.page = e.page || page;
    throw e;
  }
});

await test('web requests through the browser\'s fetch keep the time-out and the size limit', async (browser) => {
  const page = await browser.open(`${base}test/request_checks.html`);
  let lines;
  try {
    await page.waitFor('window.checkLines && checkLines.some(l => l.startsWith("request checks:"))', 30, 'the request checks');
  } finally {
    lines = await page.evaluate('window.checkLines || []').catch(() => []);
  }
  const failures = lines.filter((l) => l.startsWith('FAIL'));
  expect(failures.length === 0 && lines.includes('request checks: all passed'), failures.join('; ') || lines.slice(-3).join('; '), page);
});

server.close();
if (reportFile) writeFileSync(reportFile, JSON.stringify(report, null, 2) + '\n');
console.log(failed ? `browser tests: ${failed} failed` : 'browser tests: all passed');
process.exit(failed ? 1 : 0);
