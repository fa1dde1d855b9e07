// The web build in headless Chromium: the page loads and the bot plays the first level, a reload
// resumes at the saved level (IndexedDB), a frame matches the desktop's picture of it, touch
// is the game's finger (a tap starts the level, a drag cuts hair), and the engine's web requests
// through the browser's fetch keep their limits.
//
//   node tests/web/browser_tests.mjs PAGE_DIR DESKTOP_SNIPWELL [--report FILE]
//
// PAGE_DIR holds index.html, snipwell.js/.wasm/.data (build/web/app/web); DESKTOP_SNIPWELL is a
// desktop build's executable, for the reference picture (run with SDL's offscreen driver).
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
let failed = 0;

async function test(name, body) {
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
