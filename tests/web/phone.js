// The game in a phone's browser, played by touch: headless Chromium with
// WebGL 2 (SwiftShader), a phone-sized touch screen, and the page served by
// the development server beside the services it calls. It confirms consent,
// waits out the splash, presses Play, closes the objective, looks at the stand,
// picks the scissors, uses them until the task bar is full, taps the bell and
// sees 100 coins; then it reloads the page and sees the 100 coins again, and
// the splash with no consent panel, now in landscape; a store page opens in a
// new tab, and in the shop a mouse click and the W key play too. A page of its
// own (HttpCheck.cpp) then runs the engine's HTTP client through the browser's
// fetch against the same server.
//
// On the way it holds the page to a phone app's promises: full screen at the
// first touch with a way out, installable, an offline start, one writer of the
// save across two tabs, a refused save shown and retried without losing what
// was stored, the menu's vibration, pause and resume as the page is hidden,
// shown, frozen and resumed, a crafted link that moves no service, a
// full-screen ad that ignores taps in its first 0.6 s, a readable end screen
// with "Play again", and first and repeat visits on a throttled network. Held
// upright, no control the game draws is under 44 CSS px tall and no text under
// 12 CSS px, on every panel it passes.
//
// Every action but that last click and key is a touch event of the DevTools
// protocol (several fingers at once where the game allows it); the page's
// `barbershop` object only tells where things are and what they show.
//
//   node tests/web/phone.js DIST DEVSERVER [SCREENSHOT_DIR]
//
// Exit 0 passed, 1 failed, 77 skipped (no Chromium or no playwright-core: the
// message says what to install).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, execFileSync } = require('child_process');

const SKIP = 77;
const [dist, devserver, shots] = process.argv.slice(2);
const PORTRAIT = { width: 390, height: 844 };
const LANDSCAPE = { width: 844, height: 390 };
// Upright, every control the game draws is a fingertip tall and every text readable (CSS pixels).
const SMALLEST_CONTROL = 44;
const SMALLEST_TEXT = 12;

function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}

// The browser: BARBER_CHROMIUM, else chromium (or chromium-browser) on PATH.
function findChromium() {
  if (process.env.BARBER_CHROMIUM) return process.env.BARBER_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) {
        // not here
      }
    }
  }
  return null;
}

const chromiumPath = findChromium();
if (!chromiumPath) skip('no Chromium on PATH (nor BARBER_CHROMIUM): scripts/install-deps installs Debian\'s chromium');
let chromium;
try {
  ({ chromium } = require(path.join(__dirname, 'node_modules', 'playwright-core')));
} catch (e) {
  skip('playwright-core is not installed in tests/web: scripts/install-deps runs npm ci there');
}
if (!dist || !fs.existsSync(path.join(dist, 'barbershop.wasm')))
  skip(`no browser build in ${dist}: make web builds it (Emscripten: scripts/install-deps installs it)`);

// ---------------------------------------------------------------- the run

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'barber-web-'));
const servers = [];
const served = { text: '' };  // what the page's server answered, a line each
const browsers = [];

function fail(message) {
  throw new Error(message);
}

// A development server on a free loopback port; its answers are kept a line each in `log.text`.
function startServer(extra, log, collect = 'collected') {
  const child = spawn(devserver, ['--port', '0', '--config', path.join(scratch, 'remote.json'),
                                  '--collect', path.join(scratch, collect), '--log-requests', ...extra],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  servers.push(child);
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      log.text += chunk;
      const m = log.text.match(/listening on (http:\/\/[^\s]+)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`a development server stopped (${code})`)));
  });
}

async function main() {
  fs.writeFileSync(path.join(scratch, 'remote.json'), JSON.stringify({ adson: false, someKey: 'from the test' }));
  const origin = await startServer(['--web', dist], served);
  const asRoot = process.getuid && process.getuid() === 0;
  const launch = {
    executablePath: chromiumPath,
    // Chromium refuses to start as root inside its sandbox; everyone else keeps the sandbox.
    chromiumSandbox: !asRoot,
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required'],
  };
  const phone = { viewport: PORTRAIT, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  // A profile of its own, as a phone's browser has: only such a context can be asked whether the page installs.
  const context = await chromium.launchPersistentContext(path.join(scratch, 'profile'), { ...launch, ...phone });
  browsers.push(context);
  const page = context.pages()[0] || await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  const cdp = await context.newCDPSession(page);
  const game = new Game(page, cdp);

  // The page's services are its own server's (config/web-settings.json), reached through fetch.
  await page.goto(`${origin}/`);
  await game.started();

  // First visit: consent, then the splash, then the menu.
  await game.until('the consent panel', async () => (await game.find('AdsConsentFirstController.consentad_untickpanel')).active, 20);
  await game.expectSizes('the consent panel');
  await game.tap('control:AdsConsentFirstController.On_tickbutton');
  const fullscreen = await checkFullscreen(page);
  await game.expectSizes('the consent panel, ticked');
  await game.tap('control:AdsConsentFirstController.Okbutton');
  await game.until('the splash', async () => (await game.find('AdsConsentFirstController.UserSplash')).active, 5);
  await game.expectSizes('the splash');
  await game.until('the main menu after the splash', async () => (await game.state()).scene === 'ShaveMainMenu', 15);
  game.expectText(await game.find('ShaveMenuManager.CoinText'), '0', 'coins in the menu on a first visit');
  await game.expectSizes('the main menu');
  await game.tap('control:ShaveMenuManager.Play');
  await game.until('the shop', async () => (await game.state()).scene === 'ShaveGamePlay', 20);
  await game.until('the objective', async () => (await game.find('MissionManager.ObjectivePanel')).active, 90);
  await game.expectSizes('the objective');
  await game.tap('control:MissionManager.Objectiveok');

  // Two fingers at once: facing the stand, one holds the stick forward while the other drags the view
  // round to the right; the player both walks and turns.
  await game.aim('name:scissor0');
  const before = (await game.state()).view;
  await game.walkAndTurn(60);
  const after = (await game.state()).view;
  const walked = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
  const turned = ((after.heading - before.heading + 540) % 360) - 180;
  if (process.env.BARBER_TRACE) console.log(`walked ${walked} m and turned ${turned} degrees at once`);
  if (!(walked > 0.05) || !(turned > 5))
    fail(`walking and looking at once: the view went from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
  // To the stand, the stick's finger walking while another steers.
  await game.walkTo('name:scissor0', 1.3);
  await game.aim('name:scissor0');
  await game.until('Pick', async () => (await game.find('ShaveSystem.PickButton')).active, 5);
  await game.expectSizes('Pick on the stand');
  await game.tap('ShaveSystem.PickButton');
  await game.until('Use', async () => (await game.find('ShaveSystem.UseButton')).active, 5);
  await game.expectSizes('Use and Throw');
  await game.tap('ShaveSystem.UseButton');
  await game.aim('tag:Beard');
  await game.until('the task bar', async () => (await game.find('ShaveSystem.TaskFillObject')).active, 10);
  // The frame rate while the scissors work, at the phone's size.
  await game.frames(30);
  const busy = await game.state();
  await game.until('half the job', async () => parseInt((await game.find('ShaveSystem.taskfillText')).text, 10) >= 50, 15);
  if (shots) await page.screenshot({ path: path.join(shots, 'web-portrait.png') });
  await game.until('a full bar: the scissors back on the stand', async () => (await game.find('name:scissor0')).active, 15);

  // The bell on the counter finishes the customer (from where the job left the player: the game
  // keeps the stick away after Use); the coins come 3 seconds later.
  await game.aim('name:Finish');
  await game.tapObject('name:Finish');
  await game.until('the complete panel', async () => (await game.find('MissionManager.CompletePanel')).active, 8);
  game.expectText(await game.find('ShaveSystem.cointtext'), '100', 'coins after the first customer');
  await game.expectSizes('the complete panel');
  await game.until('the save in IndexedDB', async () => (await game.state()).stored, 10);

  const installed = await checkInstallable(page, cdp);
  await checkOfflineStart(context, page, game);
  const takeover = await checkTwoTabs(context, page, game, origin);
  const refused = await checkRefusedSave(page, game, cdp, origin, log);
  const controls = await checkVibrationAndSizes(page, game);
  await checkLifeCycle(page, game, cdp);

  // Second visit, in landscape, from a crafted link that names another server for every service: the
  // page keeps its own. The splash straight away, no consent panel, and the coins kept.
  const linked = { text: '' };
  const elsewhere = await startServer([], linked, 'elsewhere');
  const crafted = ['collector_url=/collect', 'remote_config_url=/config', 'internet_check_url=/check']
                      .map((s) => `setting=${encodeURIComponent(s.replace('=/', `=${elsewhere}/`))}`).join('&');
  await page.setViewportSize(LANDSCAPE);
  await page.goto(`${origin}/?${crafted}`);
  await game.started();
  await game.until('the splash', async () => (await game.find('AdsConsentFirstController.UserSplash')).active, 10);
  if ((await game.find('AdsConsentFirstController.consentad_untickpanel')).active)
    fail('the consent panel shows again on the second visit');
  await game.until('the main menu', async () => (await game.state()).scene === 'ShaveMainMenu', 15);
  game.expectText(await game.find('ShaveMenuManager.CoinText'), '100', 'coins in the menu after a reload');
  await game.frames(30);
  const menu = await game.state();
  // A store page opens in a new tab (answered here: the machine reaches no store).
  await context.route('https://store.example.com/**', (route) => route.fulfill({ body: 'the store' }));
  const [tab] = await Promise.all([page.waitForEvent('popup', { timeout: 10000 }),
                                   game.tap('control:ShaveMenuManager.GameInstall(0)')]);
  await tab.waitForLoadState();
  if (tab.url() !== 'https://store.example.com/apps/barber-shop-two')
    fail(`the store page opened as ${tab.url()}`);
  if (await tab.evaluate(() => window.opener !== null)) fail('the store page can reach the game\'s page');
  await tab.close();
  // The shop laid out sideways: the next customer's objective.
  await game.tap('control:ShaveMenuManager.Play');
  await game.until('the shop', async () => (await game.state()).scene === 'ShaveGamePlay', 20);
  await game.until('the objective', async () => (await game.find('MissionManager.ObjectivePanel')).active, 90);
  game.expectText(await game.find('ShaveSystem.cointtext'), '100', 'coins in the shop after a reload');
  await game.frames(60);
  if (shots) await page.screenshot({ path: path.join(shots, 'web-landscape.png') });
  // A mouse and a keyboard play too: a click on OK, then W walks.
  const ok = await game.find('control:MissionManager.Objectiveok');
  await page.mouse.click(ok.rect[0] + ok.rect[2] / 2, ok.rect[1] + ok.rect[3] / 2);
  await game.until('the objective closed by a click', async () => !(await game.find('MissionManager.ObjectivePanel')).active, 5);
  const standing = (await game.state()).view;
  await page.keyboard.down('KeyW');
  await game.frames(20);
  await page.keyboard.up('KeyW');
  const moved = (await game.state()).view;
  if (!(Math.hypot(moved.position[0] - standing.position[0], moved.position[2] - standing.position[2]) > 0.05))
    fail(`W did not walk: from ${JSON.stringify(standing)} to ${JSON.stringify(moved)}`);

  const guard = await checkAdClickGuard(context, page, game, origin);
  const ending = await checkEndScreen(page, game, shots);

  const errors = log.filter((line) => line.startsWith('page error'));
  if (errors.length) fail(`the page threw: ${errors.join('; ')}`);

  // The page fetched its remote configuration and checked the internet on both visits, and the
  // collector has the game's reports, all from the page's own server.
  await game.until('the reports delivered', async () => /^POST \/collect\/\w+ 200$/m.test(served.text), 30);
  for (const [line, least] of [['GET /config 200', 2], ['GET /check 200', 2]]) {
    const count = served.text.split('\n').filter((l) => l === line).length;
    if (count < least) fail(`the server answered "${line}" ${count} times, not ${least}:\n${served.text}`);
  }
  const reports = fs.readdirSync(path.join(scratch, 'collected'))
                      .flatMap((f) => fs.readFileSync(path.join(scratch, 'collected', f), 'utf8').trim().split('\n'))
                      .filter((line) => line);
  if (!reports.length || !reports.every((line) => JSON.parse(line).id))
    fail(`no report of the game collected: ${reports}`);
  const asked = linked.text.split('\n').filter((line) => /^(GET|POST) /.test(line));
  if (asked.length) fail(`the crafted link's server was asked:\n${asked.join('\n')}`);
  await checkHttp(context, origin);
  const download = await checkThrottledVisits(launch, phone, origin);

  console.log(`frame rate at ${PORTRAIT.width}x${PORTRAIT.height} CSS pixels (${busy.size.join('x')} laid out, ` +
              `${busy.drawn.join('x')} drawn), ` +
              `the scissors at work: ${busy.fps} fps, the page's own work ${busy.frame_work_ms} ms a frame`);
  console.log(`frame rate at ${LANDSCAPE.width}x${LANDSCAPE.height} (${menu.drawn.join('x')} drawn), ` +
              `the main menu: ${menu.fps} fps, the page's own work ${menu.frame_work_ms} ms a frame`);
  console.log(`download: ${downloadSize(dist)}`);
  console.log(`installable: Chromium reports ${installed.errors} installability errors; manifest ` +
              `"${installed.name}", display ${installed.display}, icons ${installed.icons}`);
  console.log('offline: a reload with no network started the game from the service worker\'s copy, 100 coins kept');
  for (const v of download)
    console.log(`${v.profile}, ${v.visit} visit: consent panel after ${v.ms} ms ` +
                `${v.goal ? `(goal ${v.goal} ms: ${v.ms <= v.goal ? 'met' : 'MISSED'})` : '(no goal)'}, ` +
                `${v.wire} on the wire, the game's files ${v.encoding}`);
  console.log(`full screen at the first touch: ${fullscreen}`);
  console.log(`vibrate once: navigator.vibrate called; at 390x844 the menu's controls are ${controls}`);
  console.log(`upright at 390x844, the smallest control and text (goals ${SMALLEST_CONTROL} and ${SMALLEST_TEXT} ` +
              `CSS px):\n  ${game.sizes.join('\n  ')}`);
  console.log(`two tabs: the second tab wrote nothing and took the game over by "Play here" in ${takeover} ms, ` +
              '100 coins kept');
  console.log(`a refused save: "Progress could not be saved" ${refused.noticeMs} ms after the cap ` +
              `(${refused.toggles} changes: Chromium applies a new quota when it next counts), stored again ` +
              `${refused.recoveredMs} ms after the quota was lifted; a reload under the cap kept consent and coins`);
  console.log('a crafted link naming another server for the collector, remote configuration and internet check: ' +
              'that server was asked nothing');
  console.log('hidden: no frame and no sound; shown: frames and sound again; frozen and resumed: frames again');
  console.log(`full-screen ad: a tap ${guard.earlyMs} ms after it showed did nothing, one at ${guard.lateMs} ms ` +
              'opened the store');
  console.log(`end screen: "${ending.text}" with "${ending.action}", contrast ${ending.contrast}:1; Play again restarts`);
  console.log('PASSED: consent, splash, Play, the first customer by touch, 100 coins, kept across a reload');
}

// The page's own panel over the game: its text and its button, as the person sees them.
function pageMessage(page) {
  return page.evaluate(() => {
    const box = document.getElementById('message');
    const action = document.getElementById('action');
    return { shown: !box.hidden, text: document.getElementById('message-text').textContent,
             action: action.hidden ? '' : action.textContent };
  });
}

async function untilOn(page, what, check, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await check()) return;
    if (Date.now() > end) fail(`no ${what} within ${seconds} s`);
    await page.waitForTimeout(100);
  }
}

// One save, one writer: a second tab opened beside the playing one starts no game and writes nothing; its
// "Play here" stops the first tab once that has written, and plays on with the first tab's progress; the
// first then offers the same and takes it back. Returns the milliseconds from the tap to the second tab's game.
async function checkTwoTabs(context, page, game, origin) {
  const other = await context.newPage();
  await other.goto(`${origin}/`);
  await untilOn(other, 'notice of the game open elsewhere',
                async () => (await pageMessage(other)).text === 'The game is open in another tab', 10);
  const notice = await pageMessage(other);
  if (notice.action !== 'Play here') fail(`the second tab offers ${JSON.stringify(notice)}`);
  if (await other.evaluate(() => !!window.barbershop)) fail('the second tab started a game beside the first');
  const frames = (await game.state()).frames;
  await game.frames(5);
  if (!((await game.state()).frames > frames)) fail('the first tab stopped when the second opened');

  const tapped = Date.now();
  await other.locator('#action').tap();
  await other.waitForFunction(() => window.barbershop && window.barbershop.state().frames > 2, null, { timeout: 30000 });
  const took = Date.now() - tapped;
  const there = new Game(other, await context.newCDPSession(other));
  await there.until('the menu in the tab that took over', async () => (await there.state()).scene === 'ShaveMainMenu', 20);
  there.expectText(await there.find('ShaveMenuManager.CoinText'), '100', 'coins in the tab that took over');
  const left = await pageMessage(page);
  if (left.text !== 'The game is open in another tab' || left.action !== 'Play here')
    fail(`the first tab, taken over, shows ${JSON.stringify(left)}`);
  if ((await game.state()).stored) fail('the stopped tab still counts as the save\'s writer');

  // And back: the first tab's "Play here" reloads it as the owner.
  await Promise.all([page.waitForNavigation(), page.locator('#action').tap()]);
  await game.started();
  await untilOn(other, 'the second tab letting go',
                async () => (await pageMessage(other)).text === 'The game is open in another tab', 10);
  await other.close();
  await game.until('the menu again in the first tab', async () => (await game.state()).scene === 'ShaveMainMenu', 20);
  return took;
}

// A site whose storage is full: the save is refused, the page says so at once and warns on the console,
// the game plays on, and what IndexedDB held is kept (a reload under the cap finds it); once there is room
// the page stores everything again by itself.
async function checkRefusedSave(page, game, cdp, origin, log) {
  await game.until('the save in IndexedDB', async () => (await game.state()).stored, 10);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  const capped = Date.now();
  // Changes to the save: the music switch in the settings panel, until one is refused.
  await game.tap('control:ShaveMenuManager.SettingOnoff(0)');
  const notice = async () => page.evaluate(() => {
    const n = document.getElementById('notice');
    return n.hidden ? '' : n.textContent;
  });
  const toggleMusic = async () => {
    const on = (await game.find('ShaveMenuManager.MusicOn')).active;
    await game.tap(on ? 'ShaveMenuManager.MusicOn' : 'ShaveMenuManager.MusicOff');
  };
  let toggles = 0;
  await game.until('the notice of a refused save', async () => {
    if ((await notice()) === 'Progress could not be saved') return true;
    await toggleMusic();
    ++toggles;
    await page.waitForTimeout(400);
    return false;
  }, 60);
  const noticeMs = Date.now() - capped;
  if (!log.some((line) => line.startsWith('storage: IndexedDB refused')))
    fail(`no console warning of the refused save: ${log.join('\n')}`);
  await game.tap('control:ShaveMenuManager.SettingOnoff(1)');
  if ((await game.state()).scene !== 'ShaveMainMenu') fail('the game stopped at a refused save');

  // What was stored before the cap is all there after a reload under it.
  await page.reload();
  await game.started();
  await game.until('the splash', async () => (await game.find('AdsConsentFirstController.UserSplash')).active, 10);
  if ((await game.find('AdsConsentFirstController.consentad_untickpanel')).active)
    fail('consent was lost to a refused save');
  await game.until('the main menu', async () => (await game.state()).scene === 'ShaveMainMenu', 15);
  game.expectText(await game.find('ShaveMenuManager.CoinText'), '100', 'coins after a reload under a full quota');
  await game.tap('control:ShaveMenuManager.SettingOnoff(0)');
  await game.until('the save refused again', async () => {
    if ((await game.state()).storage_failing) return true;
    await toggleMusic();
    await page.waitForTimeout(400);
    return false;
  }, 15);
  await game.tap('control:ShaveMenuManager.SettingOnoff(1)');

  // Room again: the next try, after its back-off, stores what waited.
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });
  const lifted = Date.now();
  await game.until('the save stored once there is room', async () => (await game.state()).stored, 40);
  const recoveredMs = Date.now() - lifted;
  if (await notice()) fail('the notice of a refused save stays after the save was stored');
  return { noticeMs, recoveredMs, toggles };
}

// A phone's life: a hidden page pauses the game (no frames, no sound) and a shown one resumes; a page the
// browser froze and resumed plays on.
async function checkLifeCycle(page, game, cdp) {
  // Headless Chromium cannot hide a tab, so the page is told it is hidden as the browser would tell it.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await game.frames(5);
  const sounding = (await game.state()).sound;
  await setHidden(true);
  const hidden = await game.state();
  await page.waitForTimeout(500);
  const later = await game.state();
  if (!hidden.hidden) fail('the game was not paused when the page was hidden');
  if (later.frames !== hidden.frames) fail(`${later.frames - hidden.frames} frames ran while the page was hidden`);
  if (later.sound) fail('the sound played on while the page was hidden');
  await setHidden(false);
  await game.frames(5);
  const shown = await game.state();
  if (shown.hidden || !(shown.frames > later.frames)) fail(`no frames once the page showed again: ${JSON.stringify(shown)}`);
  if (sounding) await game.until('the sound back', async () => (await game.state()).sound, 5);
  await page.evaluate(() => { delete document.hidden; delete document.visibilityState; });

  await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
  await new Promise((resolve) => setTimeout(resolve, 300));
  await cdp.send('Page.setWebLifecycleState', { state: 'active' });
  const thawed = (await game.state()).frames;
  await game.frames(5);
  if (!((await game.state()).frames > thawed)) fail('no frames after the page was frozen and resumed');
}

// A full-screen ad that comes up under a finger: a tap in its first 0.6 s does nothing, a later one is a click
// that opens the store. The exit panel asks for an interstitial; the simulated network may not fill one, so
// the panel is opened again until one shows.
async function checkAdClickGuard(context, page, game, origin) {
  fs.writeFileSync(path.join(scratch, 'remote.json'), JSON.stringify({ adson: true, someKey: 'from the test' }));
  await page.goto(`${origin}/`);
  await game.started();
  await game.until('the main menu', async () => (await game.state()).scene === 'ShaveMainMenu', 20);
  let ad = null;
  for (let attempt = 0; attempt < 5 && !ad; ++attempt) {
    await game.tap('control:ShaveMenuManager.ExitOn(0)');
    const end = Date.now() + 8000;
    while (!ad && Date.now() < end) {
      const s = await game.state();
      if (s.fullscreen_ad) ad = s.fullscreen_ad;
      else await page.waitForTimeout(20);
    }
    if (!ad) await game.tap('control:ShaveMenuManager.ExitOn(1)');
  }
  if (!ad) fail('no interstitial showed on the exit panel in five tries');
  let popups = 0;
  const counted = () => ++popups;
  context.on('page', counted);
  const size = page.viewportSize();
  const early = (await game.state()).fullscreen_ad.shown_for;
  await game.tapAt(size.width / 2, size.height / 2);
  await page.waitForTimeout(300);
  if (popups) fail(`a tap ${early} s into the ad opened a page`);
  if (!(await game.state()).fullscreen_ad) fail('a tap in the ad\'s first moments closed it');
  await game.until('0.6 s of the ad', async () => (await game.state()).fullscreen_ad.shown_for > 0.7, 3);
  const late = (await game.state()).fullscreen_ad.shown_for;
  const [tab] = await Promise.all([page.waitForEvent('popup', { timeout: 10000 }),
                                   game.tapAt(size.width / 2, size.height / 2)]);
  context.off('page', counted);
  await tab.close();
  // The click took the player out of the app, as on a phone; a headless page is never hidden, so the
  // player's next touch is the way back, and the ad goes on from where it stood.
  if (!(await game.state()).fullscreen_ad) fail('the ad was gone while the player was on its page');
  await game.tapAt(size.width / 2, size.height / 2);
  await game.until('the ad gone', async () => !(await game.state()).fullscreen_ad, 15);
  fs.writeFileSync(path.join(scratch, 'remote.json'), JSON.stringify({ adson: false, someKey: 'from the test' }));
  return { earlyMs: Math.round(early * 1000), lateMs: Math.round(late * 1000) };
}

// Quit: Yes on the exit panel ends the game with a readable panel of its own and "Play again", which starts
// the game afresh.
async function checkEndScreen(page, game, shots) {
  if (!(await game.find('ShaveMenuManager.Exitpanel')).active) await game.tap('control:ShaveMenuManager.ExitOn(0)');
  await game.tap('control:ShaveMenuManager.ExitYes');
  await untilOn(page, 'the end screen', async () => (await pageMessage(page)).text === 'The game has ended.', 5);
  const shown = await pageMessage(page);
  if (shown.action !== 'Play again') fail(`the end screen offers ${JSON.stringify(shown)}`);
  const contrast = await page.evaluate(() => {
    const rgb = (text) => text.match(/[\d.]+/g).map(Number);
    const light = ([r, g, b]) => {
      const c = [r, g, b].map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
      return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    };
    const text = light(rgb(getComputedStyle(document.getElementById('message-text')).color));
    const back = rgb(getComputedStyle(document.getElementById('message')).backgroundColor);
    if (back.length > 3 && back[3] < 0.9) return 0;  // a see-through panel shows whatever the game drew last
    const [hi, lo] = [Math.max(text, light(back)), Math.min(text, light(back))];
    return Math.round(((hi + 0.05) / (lo + 0.05)) * 10) / 10;
  });
  if (!(contrast >= 7)) fail(`the end screen's text has a contrast of ${contrast}:1`);
  await Promise.all([page.waitForNavigation(), page.locator('#action').tap()]);
  await game.started();
  return { ...shown, contrast };
}

// Chromium's own verdict on installing the page (its install prompt's checks), once the service worker runs.
async function checkInstallable(page, cdp) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  let errors = [];
  for (let attempt = 0; attempt < 20; ++attempt) {
    ({ installabilityErrors: errors } = await cdp.send('Page.getInstallabilityErrors'));
    if (!errors.length) break;
    await page.waitForTimeout(250);
  }
  if (errors.length) fail(`the page is not installable: ${JSON.stringify(errors)}`);
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  const icons = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).join(', ');
  if (!manifest.icons.some((i) => i.purpose === 'maskable')) fail(`no maskable icon: ${icons}`);
  return { errors: errors.length, name: manifest.name, display: manifest.display, icons };
}

// A second visit with no network: the service worker's copy starts the game, with the save as it was.
async function checkOfflineStart(context, page, game) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await context.setOffline(true);
  try {
    await page.reload();
    await game.started();
    await game.until('the main menu offline', async () => (await game.state()).scene === 'ShaveMainMenu', 30);
    game.expectText(await game.find('ShaveMenuManager.CoinText'), '100', 'coins in the menu offline');
  } finally {
    await context.setOffline(false);
  }
}

// A first and a repeat visit on a throttled phone network (the DevTools profiles), in a browser that has
// never seen the page: how long until the consent panel shows, and what went over the wire.
async function checkThrottledVisits(launch, phone, origin) {
  // The DevTools profiles: latency in ms, throughput in bytes a second.
  const profiles = [
    ['Fast 3G', { latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 }, [['first', 8000], ['repeat', 1000]]],
    ['Slow 3G', { latency: 2000, downloadThroughput: 50000, uploadThroughput: 50000 }, [['first', null]]],
  ];
  const browser = await chromium.launch(launch);
  browsers.push(browser);
  const results = [];
  for (const [profile, conditions, visits] of profiles) {
    // Each profile starts as a browser that has never seen the page.
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const game = new Game(page, cdp);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, ...conditions });
    for (const [visit, goal] of visits) {
      let wire = 0;
      const encodings = new Set();
      const counted = (e) => { wire += e.encodedDataLength; };
      const answered = (e) => {
        if (/barbershop\.[0-9a-f]+\.(wasm|data|js)$/.test(e.response.url)) {
          const h = e.response.headers;
          encodings.add(`${h['content-encoding'] || h['Content-Encoding'] || 'none'}` +
                        `${e.response.fromServiceWorker ? ' from the service worker' : ''}`);
        }
      };
      cdp.on('Network.loadingFinished', counted);
      cdp.on('Network.responseReceived', answered);
      const start = Date.now();
      if (visit === 'first') await page.goto(`${origin}/`);
      else await page.reload();
      await game.until(`the consent panel on the ${visit} visit`, async () => {
        const found = await page.evaluate(() => window.barbershop &&
                                                window.barbershop.find('AdsConsentFirstController.consentad_untickpanel'));
        return found && found.active;
      }, 90);
      const ms = Date.now() - start;
      cdp.off('Network.loadingFinished', counted);
      cdp.off('Network.responseReceived', answered);
      results.push({ profile, visit, ms, goal, wire: `${(wire / 1e6).toFixed(2)} MB`,
                     encoding: [...encodings].join(', ') || 'none fetched' });
      if (visit === 'first') await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    }
    await context.close();
  }
  const first = results.find((r) => r.visit === 'first');
  if (!/^br/.test(first.encoding)) fail(`the first visit's game files came as ${first.encoding}, not Brotli`);
  await browser.close();
  return results;
}

// The first touch asks for full screen; where the browser grants it, the tab on the left edge leaves it.
async function checkFullscreen(page) {
  await page.waitForTimeout(300);
  if (!(await page.evaluate(() => !!document.fullscreenElement))) return 'not granted by this browser';
  const leave = page.locator('#leave-fullscreen');
  if (!(await leave.isVisible())) fail('full screen with no way out shown');
  await leave.tap();
  await untilOn(page, 'full screen left, its tab gone', async () =>
    page.evaluate(() => !document.fullscreenElement && document.getElementById('leave-fullscreen').hidden), 5);
  return 'granted, and left by its tab';
}

// The menu's "vibrate once" reaches the browser's vibration; and the sizes of the menu's controls on a phone.
async function checkVibrationAndSizes(page, game) {
  await page.evaluate(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  await game.tap('control:ShaveMenuManager.SettingOnoff(0)');
  const sizes = [];
  for (const name of ['ShaveMenuManager.MusicOn', 'ShaveMenuManager.MusicOff', 'ShaveMenuManager.VibrationOn',
                      'ShaveMenuManager.VibrationOff']) {
    const found = await game.find(name);
    if (found.active && found.rect) sizes.push(game.expectTall(name, found));
  }
  await game.expectSizes('the settings panel');
  // Switching vibration on vibrates once; switching it off does not.
  for (let press = 0; press < 2 && !(await page.evaluate(() => window.vibrations.length)); ++press) {
    const on = (await game.find('ShaveMenuManager.VibrationOn')).active;
    await game.tap(on ? 'ShaveMenuManager.VibrationOn' : 'ShaveMenuManager.VibrationOff');
    await game.frames(5);
  }
  await game.until('a vibration', async () => (await page.evaluate(() => window.vibrations.length)) === 1, 3);
  await game.tap('control:ShaveMenuManager.SettingOnoff(1)');
  for (const name of ['control:ShaveMenuManager.Play', 'control:ShaveMenuManager.SettingOnoff(0)']) {
    sizes.push(game.expectTall(name, await game.find(name)));
  }
  return sizes.join(', ');
}

// The engine's HTTP through the browser's fetch, on a page of its own beside the game's (HttpCheck.cpp):
// answers, errors, limits and a POST to the collector, which keeps the record it was sent.
async function checkHttp(context, origin) {
  const slow = await startServer(['--slow', '3'], { text: '' });
  const page = await context.newPage();
  await page.goto(`${origin}/http-check.html?slow=${encodeURIComponent(slow)}`);
  await page.waitForFunction(() => window.httpCheck && window.httpCheck.done, null, { timeout: 60000 });
  const result = await page.evaluate(() => window.httpCheck);
  await page.close();
  if (result.failures.length) fail(`HTTP through fetch: ${result.failures.join('; ')}`);
  const collected = fs.readFileSync(path.join(scratch, 'collected', 'analytics.jsonl'), 'utf8');
  if (!collected.includes('"page-check-1"')) fail(`the collector did not keep the page's record: ${collected}`);
}

// What a phone downloads: the page and the game's hashed files, as built and as the build compressed them.
function downloadSize(dir) {
  const files = fs.readdirSync(dir).filter((n) => n === 'index.html' || /^barbershop\.[0-9a-f]+\.(js|wasm|data)$/.test(n));
  const size = (name) => (fs.existsSync(path.join(dir, name)) ? fs.statSync(path.join(dir, name)).size : NaN);
  const sum = (suffix) => files.reduce((total, name) => total + size(name + suffix), 0);
  const mb = (n) => (n / 1e6).toFixed(2);
  return `${mb(sum(''))} MB, ${mb(sum('.br'))} MB as Brotli, ${mb(sum('.gz'))} MB as gzip`;
}

// ---------------------------------------------------------------- the player's hands

class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  async started() {
    await this.page.waitForFunction(() => window.barbershop && window.barbershop.state().frames > 2, null,
                                    { timeout: 60000 });
  }

  find(reference) {
    return this.page.evaluate((r) => window.barbershop.find(r), reference);
  }

  state() {
    return this.page.evaluate(() => window.barbershop.state());
  }

  hit(x, y) {
    return this.page.evaluate(([px, py]) => window.barbershop.hit(px, py), [x, y]);
  }

  frames(n) {
    return this.page.evaluate((count) => new Promise((resolve) => {
      const next = (left) => (left <= 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
      next(count);
    }), n);
  }

  async until(what, check, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      if (await check()) return;
      if (Date.now() > end) fail(`no ${what} within ${seconds} s`);
      await this.page.waitForTimeout(100);
    }
  }

  expectText(found, want, what) {
    if (!found.found || found.text !== want) fail(`${what}: expected "${want}", found ${JSON.stringify(found)}`);
  }

  // No control on the screen now is less than a fingertip tall and no text less than readable; what was
  // smallest is kept in `sizes` for the report.
  async expectSizes(moment) {
    const { smallest_control: control, smallest_text: text } = await this.state();
    if (control && control.px < SMALLEST_CONTROL)
      fail(`${moment}: ${control.path} is ${control.px} CSS px tall, under ${SMALLEST_CONTROL}`);
    if (text && text.px < SMALLEST_TEXT) fail(`${moment}: ${text.path} is ${text.px} CSS px, under ${SMALLEST_TEXT}`);
    (this.sizes = this.sizes || []).push(`${moment}: ${control ? `${control.path} ${control.px} px tall` : 'no control'}, ` +
                                         `${text ? `${text.path} ${text.px} px text` : 'no text'}`);
  }

  // A control found on the screen is a fingertip tall; returns how tall, for the report.
  expectTall(name, found) {
    if (!found.rect) fail(`${name} is not on the screen: ${JSON.stringify(found)}`);
    const tall = found.rect[3];
    if (tall < SMALLEST_CONTROL) fail(`${name} is ${tall} CSS px tall, under ${SMALLEST_CONTROL}`);
    return `${name.split('.')[1]} ${Math.round(tall)} px tall`;
  }

  // Fingers: [{id, x, y}] in CSS pixels; the protocol lists the fingers still down with each event.
  async touch(type, fingers) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: fingers.map((f) => ({ x: f.x, y: f.y, id: f.id, radiusX: 5, radiusY: 5, force: 1 })),
    });
  }

  async tapAt(x, y) {
    await this.touch('touchStart', [{ id: 1, x, y }]);
    await this.frames(2);
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  // A control: its rectangle's centre, which must be shown and reach it.
  async tap(reference) {
    const found = await this.find(reference);
    if (!found.found || !found.active || !found.rect) fail(`${reference} is not on the screen: ${JSON.stringify(found)}`);
    const [x, y, w, h] = found.rect;
    await this.tapAt(x + w / 2, y + h / 2);
  }

  // A thing in the shop: a spot of it that shows on the screen, with nothing in front of it and no control
  // over it, as a player taps the part they see.
  async tapObject(reference) {
    const found = await this.find(reference);
    if (!found.on_screen || !found.box) fail(`${reference} is not in view: ${JSON.stringify(found)}`);
    const [bx, by, bw, bh] = found.box;
    const spots = [[0.5, 0.5]];
    for (let i = 1; i < 8; ++i) for (let j = 1; j < 8; ++j) spots.push([i / 8, j / 8]);
    for (const [fx, fy] of spots) {
      const x = bx + bw * fx;
      const y = by + bh * fy;
      const over = await this.hit(x, y);
      if (!over.ui && over.object === found.path) return this.tapAt(x, y);
    }
    fail(`no spot of ${reference} shows for a tap: ${JSON.stringify(found)}`);
  }

  // A place on the view that no control covers, for a finger that looks around.
  async emptySpot() {
    const size = this.page.viewportSize();
    for (const [fx, fy] of [[0.5, 0.35], [0.5, 0.5], [0.65, 0.3], [0.35, 0.3], [0.5, 0.2], [0.7, 0.55]]) {
      const x = size.width * fx;
      const y = size.height * fy;
      if (!(await this.hit(x, y)).ui) return { x, y };
    }
    fail('no spot of the view is free of controls');
  }

  // One finger drags from `from` by (dx, dy) over a few frames; `others` stay down meanwhile.
  async drag(id, from, dx, dy, others = []) {
    const steps = Math.max(4, Math.ceil(Math.hypot(dx, dy) / 12));
    if (process.env.BARBER_TRACE) console.log(`drag ${id} from ${JSON.stringify(from)} by ${dx},${dy} with ${others.length} more: ${JSON.stringify(await this.hit(from.x, from.y))}`);
    await this.touch('touchStart', [...others, { id, ...from }]);
    await this.frames(1);
    for (let i = 1; i <= steps; ++i) {
      await this.touch('touchMove', [...others, { id, x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps }]);
      await this.frames(1);
    }
    await this.touch('touchEnd', others);
    await this.frames(2);
  }

  // Turns the view by dragging on it until the object sits at the screen's centre, where the game aims.
  async aim(reference, others = []) {
    const size = this.page.viewportSize();
    let gain = 3;  // CSS pixels of drag per degree of turn; learnt from each drag
    for (let attempt = 0; attempt < 12; ++attempt) {
      const found = await this.find(reference);
      if (!found.found || found.bearing === undefined) fail(`${reference} cannot be aimed at: ${JSON.stringify(found)}`);
      if (process.env.BARBER_TRACE) console.log(`aim ${reference}: ${JSON.stringify(found)} gain ${gain}`);
      const turn = Math.hypot(found.bearing, found.elevation);
      if (turn < 1 && found.on_screen) return;
      const limit = size.width * 0.3;
      const dx = Math.max(-limit, Math.min(limit, found.bearing * gain));
      const dy = Math.max(-limit, Math.min(limit, found.elevation * gain));
      await this.drag(7, await this.emptySpot(), dx, dy, others);
      const after = await this.find(reference);
      const turned = Math.hypot(after.bearing - found.bearing, after.elevation - found.elevation);
      if (turned > 0.5) gain = Math.min(20, Math.max(0.5, (Math.hypot(dx, dy) / turned) * 0.95));
    }
    fail(`could not aim at ${reference}: ${JSON.stringify(await this.find(reference))}`);
  }

  // Holds the stick forward with one finger while another drags `dx` CSS pixels across the view.
  async walkAndTurn(dx) {
    const stick = await this.find('ShaveSystem.PlayerJoyStick');
    if (!stick.active || !stick.rect) fail(`no stick to walk with: ${JSON.stringify(stick)}`);
    const [sx, sy, sw, sh] = stick.rect;
    const held = { id: 3, x: sx + sw / 2, y: sy + sh / 2 };
    await this.touch('touchStart', [held]);
    await this.frames(1);
    held.y -= sh * 0.45;  // full forward
    await this.touch('touchMove', [held]);
    await this.drag(7, await this.emptySpot(), dx, 0, [held]);
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  // Walks with one finger on the stick while another steers the view towards the object: both fingers
  // are down at once, in short steps, until it is within reach.
  async walkTo(reference, reach) {
    if ((await this.find(reference)).distance <= reach) return;
    const stick = await this.find('ShaveSystem.PlayerJoyStick');
    if (!stick.active || !stick.rect)
      fail(`no stick to walk to ${reference} with: ${JSON.stringify(stick)}, ${JSON.stringify(await this.find(reference))}`);
    const [sx, sy, sw, sh] = stick.rect;
    const centre = { x: sx + sw / 2, y: sy + sh / 2 };
    for (let step = 0; step < 40; ++step) {
      const found = await this.find(reference);
      if (process.env.BARBER_TRACE) console.log(`walk to ${reference}: ${JSON.stringify(found)}`);
      if (found.distance <= reach) return;
      const held = { id: 3, x: centre.x, y: centre.y };
      await this.touch('touchStart', [held]);
      await this.frames(1);
      held.y = centre.y - sh * 0.3;  // forward, not at full speed
      await this.touch('touchMove', [held]);
      if (Math.abs(found.bearing) > 2)
        await this.drag(7, await this.emptySpot(), found.bearing * 3, 0, [held]);
      else
        await this.frames(4);
      await this.touch('touchEnd', []);
      await this.frames(2);
    }
    fail(`could not walk to ${reference}: ${JSON.stringify(await this.find(reference))}`);
  }
}

main()
  .then(() => 0, (error) => {
    console.log(`FAILED: ${error.message}`);
    return 1;
  })
  .then(async (code) => {
    for (const b of browsers) await b.close().catch(() => {});
    for (const child of servers) child.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
    process.exit(code);
  });
