// The operators' console in Debian's Chromium, headless, driven by puppeteer-core: a table of
// operator journeys and a table of refusals, every page with JavaScript turned off (the console
// needs none), and a screenshot of every page.
//
//   BRISK_SERVER=build/debug/server/brisklane-server node --test console.test.mjs
//
// Screenshots go to BRISK_SCREENSHOTS (default: screenshots/ beside this file).

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { randomBytes } from 'node:crypto';
import { deflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
const serverBin = process.env.BRISK_SERVER;
const chromium = process.env.BRISK_CHROMIUM ?? '/usr/bin/chromium';
const shots = process.env.BRISK_SCREENSHOTS ?? join(here, 'screenshots');
const operator = { email: 'ops@example.com', password: 'a long operator password' };

const dir = mkdtempSync(join(tmpdir(), 'brisk-console-'));
const db = join(dir, 'server.db');
const pictures = join(dir, 'pictures');
const picture = join(dir, 'prize.png');
let server, browser, gameUrl, consoleUrl;

// A small PNG picture: a warm gradient, as a prize's picture might be.
function writePng(path, width = 96, height = 64) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = [];
  for (let y = 0; y < height; y++) {
    rows.push(0);
    for (let x = 0; x < width; x++) rows.push(228, 87 + (x * 100) / width, 46 + (y * 120) / height);
  }
  const png = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.from(rows))), chunk('IEND', Buffer.alloc(0))]);
  writeFileSync(path, png);
}

function admin(...args) {
  return execFileSync(serverBin, ['--time-zone', 'UTC', 'admin', ...args, '--db', db], { encoding: 'utf8' });
}

// Starts the server with its console on free ports and reads both addresses off its output.
function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn(serverBin, ['--time-zone', 'UTC', 'serve', '--listen', '127.0.0.1:0', '--console-listen',
      '127.0.0.1:0', '--db', db, '--pictures', pictures, '--password-cost', 'interactive']);
    let output = '';
    const timer = setTimeout(() => reject(new Error(`the server did not start: ${output}`)), 10000);
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const game = output.match(/listening on (127\.0\.0\.1:\d+)/);
      const console = output.match(/console on (http:\/\/127\.0\.0\.1:\d+)\//);
      if (game && console) {
        clearTimeout(timer);
        gameUrl = `http://${game[1]}`;
        consoleUrl = console[1];
        resolve();
      }
    });
    server.stderr.on('data', (chunk) => { output += chunk; });
  });
}

async function script(path, fields) {
  const response = await fetch(gameUrl + path, {
    method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams(fields).toString(),
  });
  return response.text();
}

async function signUp(name, email) {
  const reply = await script('/Brisklane/ServerPHP/SignUp.php', {
    Namestring: name, Surnamestring: 'Tester', Emailstring: email, Cellstring: '0700000000',
    Passwordstring: 'pass word', ReferralCodestring: '', useridfgastring: '',
  });
  const id = reply.match(/UserID:(\d+)/)?.[1];
  const token = reply.match(/Token:([A-Za-z0-9_-]{43})/)?.[1];
  assert.ok(id && token, reply);
  return { id, token, name, email };
}

// The catalogue's local end date `seconds` from now, in UTC as the server reads it.
function endDateIn(seconds) {
  const d = new Date(Date.now() + seconds * 1000);
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getUTCFullYear()}-${two(d.getUTCMonth() + 1)}-${two(d.getUTCDate())}-${two(d.getUTCHours())}-` +
    `${two(d.getUTCMinutes())}-${two(d.getUTCSeconds())}`;
}

// A page of a browser of its own (no cookie shared with the others), with JavaScript off, as the
// console must work without it.
async function newPage({ javaScript = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setJavaScriptEnabled(javaScript);
  await page.setViewport({ width: 1280, height: 900 });
  return page;
}

async function logIn(page, who = operator) {
  await page.goto(`${consoleUrl}/login`);
  await page.type('#email', who.email);
  await page.type('#password', who.password);
  await Promise.all([page.waitForNavigation(), page.click('button[type=submit]')]);
  return page;
}

// Fills the add-competition form with a valid competition named `name`.
async function fillCompetition(page, name, file = picture) {
  await page.goto(`${consoleUrl}/competitions/new`);
  await page.type('#name', name);
  await page.$eval('#end', (input) => { input.value = '2031-06-01T12:00'; });
  await page.$eval('#tickets', (input) => { input.value = '1'; });
  await page.type('#description', 'A bike added from the browser');
  await page.type('#question', 'Is the bike red?');
  await page.select('#answer', 'True');
  await page.type('#rules', 'One winner, drawn at random.');
  await (await page.$('#picture')).uploadFile(file);
}

async function shoot(page, name) {
  await page.screenshot({ path: join(shots, `${name}.png`), fullPage: true });
  await page.setViewport({ width: 390, height: 844, isMobile: true });
  await page.screenshot({ path: join(shots, `${name}-phone.png`), fullPage: true });
  await page.setViewport({ width: 1280, height: 900 });
}

async function submit(page, selector) {
  const [response] = await Promise.all([page.waitForNavigation(), page.click(selector)]);
  return response;
}

before(async () => {
  assert.ok(serverBin, 'set BRISK_SERVER to the brisklane-server to test');
  mkdirSync(shots, { recursive: true });
  writePng(picture);
  writeFileSync(join(dir, 'operator.password'), `${operator.password}\n`);
  admin('add-operator', '--email', operator.email, '--password-from', join(dir, 'operator.password'));
  await startServer();
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  server?.kill('SIGTERM');
  rmSync(dir, { recursive: true, force: true });
});

describe('operator journeys', () => {
  test('log in and see every page', async () => {
    const page = await newPage();
    await page.goto(`${consoleUrl}/`);
    assert.match(page.url(), /\/login$/);
    await shoot(page, 'login');
    await logIn(page);
    assert.match(await page.content(), /ops@example\.com/);
    for (const [path, name] of [['/', 'overview'], ['/competitions', 'competitions'], ['/players', 'players'],
      ['/audit', 'audit'], ['/competitions/new', 'add-competition'], ['/coming-soon', 'coming-soon'], ['/ads', 'house-ads'],
      ['/notifications', 'notifications']]) {
      const response = await page.goto(consoleUrl + path);
      assert.equal(response.status(), 200, path);
      await shoot(page, name);
    }
    await page.close();
  });

  test('add a competition with a picture and see it in GetComps.php', async () => {
    const page = await logIn(await newPage());
    await fillCompetition(page, 'Browser Bike');
    const response = await submit(page, 'form[action="/competitions/add"] button[type=submit]');
    assert.equal(response.status(), 200);
    assert.match(page.url(), /\/competitions\?done=added$/);
    assert.match(await page.content(), /Browser Bike/);
    await shoot(page, 'competition-added');
    const catalogue = await (await fetch(`${gameUrl}/Brisklane/ServerPHP/GetComps.php`)).text();
    assert.match(catalogue, /Browser Bike/);
    await page.close();
  });

  test('draw a winner', async () => {
    const ann = await signUp('Ann', 'ann@example.com');
    admin('adjust', '--player', ann.id, '--tickets', '2', '--reason', 'browser test');
    const added = admin('add-competition', '--pictures', pictures, '--name', 'Quick Draw', '--end-date',
      endDateIn(3), '--tickets', '1', '--description', 'Ends soon', '--question', 'Soon?', '--answer', 'True',
      '--rules', 'One winner', '--picture', picture);
    const id = added.match(/added competition (\d+)/)[1];
    const entered = await script('/Brisklane/ServerPHP/EnterComp.php', {
      userIDstring: ann.id, userEmailstring: ann.email, userNamestring: ann.name, compNamestring: 'Quick Draw',
      compIDstring: id, answerstring: 'True', requestidstring: randomBytes(16).toString('base64url'),
      tokenstring: ann.token,
    });
    assert.match(entered, /Entry recorded/);
    await new Promise((resolve) => setTimeout(resolve, 3500));
    const page = await logIn(await newPage());
    await page.goto(`${consoleUrl}/competitions`);
    // The server also draws each competition at its end time, on its next round (every 15 s): the
    // button is there until then, and either way the page names the winner.
    const drawButton = `form[action="/competitions/draw"]:has(input[value="${id}"]) button`;
    if (await page.$(drawButton)) await submit(page, drawButton);
    assert.match(await page.content(), /won by Ann/);
    await shoot(page, 'winner-drawn');
    await submit(page, `a[href="/competitions/draw-record?id=${id}"]`);
    const record = await page.content();
    for (const label of ['Commitment', 'Seed', 'Entry list hash', 'Winning line']) {
      assert.match(record, new RegExp(`<th>${label}</th><td>`), label);
    }
    assert.match(record, /<code class="digest">[0-9a-f]{64}<\/code>/);
    assert.match(record, /<bdi>Ann/);
    await shoot(page, 'draw-record');
    await page.close();
  });

  test('find a player, adjust the wallet and end a session', async () => {
    const ben = await signUp('Ben', 'ben@example.com');
    const page = await logIn(await newPage());
    await page.goto(`${consoleUrl}/players`);
    await page.type('#q', 'ben@');
    await submit(page, 'form[action="/players"] button');
    await shoot(page, 'player-search');
    await Promise.all([page.waitForNavigation(), page.click(`a[href="/player?id=${ben.id}"]`)]);
    await page.type('#coins', '15');
    await page.type('#reason', 'goodwill from the browser');
    await submit(page, 'form[action="/player/adjust"] button');
    assert.match(await page.content(), /The wallet is adjusted/);
    await submit(page, 'form[action="/player/end-sessions"] button');
    assert.match(await page.content(), /sessions are ended/);
    await shoot(page, 'player');
    assert.equal(await script('/Brisklane/ServerPHP/Logout.php', { tokenstring: ben.token }), 'Error');
    await page.goto(`${consoleUrl}/audit`);
    const audit = await page.content();
    assert.match(audit, /adjust wallet \(goodwill from the browser\)/);
    assert.match(audit, /end sessions/);
    await shoot(page, 'audit-after');
    await page.close();
  });
});

describe('house ads', () => {
  test('add an ad with its file uploaded and disable it', async () => {
    const page = await logIn(await newPage());
    await page.goto(`${consoleUrl}/ads`);
    await page.select('#placement', 'Banner_Android');
    await page.type('#name', 'Sponsor banner');
    await (await page.$('#file')).uploadFile(picture);
    await submit(page, 'form[action="/ads"] button[type=submit]');
    assert.match(await page.content(), /The house ad is added/);
    const ads = await (await fetch(`${gameUrl}/Brisklane/ServerPHP/GetAdCreatives.php`, {
      method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: 'gameidstring=4817263&placementstring=Banner_Android',
    })).text();
    await submit(page, 'form[action="/ads/active"] button');
    assert.match(await page.content(), /disabled/);
    await shoot(page, 'house-ads-after');
    assert.ok(ads.length > 0);
    await page.close();
  });
});

describe('notifications', () => {
  test('send a notification and see it reach a subscribed test player', async () => {
    const dee = await signUp('Dee', 'dee@example.com');
    // The app's push channel: a stream of server-sent events for as long as it is held open.
    const channel = await fetch(`${gameUrl}/Brisklane/ServerPHP/PushChannel.php`, {
      method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams({ appidstring: '6f1c2b4e-3d5a-4e7b-9c8d-0a1b2c3d4e5f', userIDstring: dee.id,
        userEmailstring: dee.email, tokenstring: dee.token }).toString(),
    });
    assert.equal(channel.headers.get('content-type'), 'text/event-stream');
    const reader = channel.body.getReader();
    const page = await logIn(await newPage());
    await page.goto(`${consoleUrl}/notifications`);
    await page.type('#title', 'Your prize is waiting');
    await page.type('#body', 'Open the app to see it.');
    await page.type('#player', dee.id);
    await submit(page, 'button[value=preview]');
    assert.match(await page.$eval('.notification', (n) => n.textContent), /Your prize is waiting/);
    await shoot(page, 'notification-preview');
    await submit(page, 'button[value=send]');
    assert.match(await page.content(), /The notification is queued/);
    let received = '';
    const decoder = new TextDecoder();
    while (!received.includes('Title:Your prize is waiting')) {
      const { value, done } = await reader.read();
      assert.ok(!done, `the channel closed after: ${received}`);
      received += decoder.decode(value);
    }
    assert.match(received, /Body:Open the app to see it\./);
    await reader.cancel();
    await page.close();
  });
});

describe('the overview', () => {
  test('charts what the journeys did today', async () => {
    const page = await logIn(await newPage());
    const label = await page.$eval('svg[aria-label^="New players"]', (svg) => svg.getAttribute('aria-label'));
    assert.match(label, /New players: 3 in 30 days/);
    assert.equal((await page.$$('svg[aria-label^="Coins"] rect')).length, 1, "today's coins earned; none were spent");
    await shoot(page, 'overview-after');
    await page.close();
  });
});

describe('refusals', () => {
  test('no cookie: pages send the browser to log in, forms are refused', async () => {
    const page = await newPage();
    await page.goto(`${consoleUrl}/audit`);
    assert.match(page.url(), /\/login$/);
    const response = await fetch(`${consoleUrl}/player/adjust`, {
      method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: 'id=1&coins=5&reason=x',
    });
    assert.equal(response.status, 403);
    await page.close();
  });

  test("a player's session token opens nothing", async () => {
    const cid = await signUp('Cid', 'cid@example.com');
    const page = await newPage();
    await page.setCookie({ name: 'brisk_console', value: cid.token, url: consoleUrl });
    await page.goto(`${consoleUrl}/players`);
    assert.match(page.url(), /\/login$/);
    await page.close();
  });

  test('a missing or wrong CSRF token, or a second operator\'s, changes nothing', async () => {
    writeFileSync(join(dir, 'second.password'), 'the second operator password\n');
    admin('add-operator', '--email', 'second@example.com', '--password-from', join(dir, 'second.password'));
    const second = await logIn(await newPage(), { email: 'second@example.com', password: 'the second operator password' });
    const forged = await second.$eval('form[action="/logout"] input[name=csrf]', (input) => input.value);
    const page = await logIn(await newPage());
    for (const [label, csrf] of [['missing', null], ['wrong', 'x'.repeat(43)], ["the second operator's", forged]]) {
      await fillCompetition(page, 'Forged');
      await page.$eval('form[action="/competitions/add"] input[name=csrf]', (input, value) => {
        if (value === null) input.remove(); else input.value = value;
      }, csrf);
      const response = await submit(page, 'form[action="/competitions/add"] button[type=submit]');
      assert.equal(response.status(), 403, label);
      assert.match(await page.content(), /expired/, label);
    }
    await shoot(page, 'refused-csrf');
    const catalogue = await (await fetch(`${gameUrl}/Brisklane/ServerPHP/GetComps.php`)).text();
    assert.doesNotMatch(catalogue, /Forged/);
    await second.close();
    await page.close();
  });

  test('a wrong file type and an oversized upload are refused before they are stored', async () => {
    const page = await logIn(await newPage());
    const notAPicture = join(dir, 'notes.png');
    writeFileSync(notAPicture, 'these are notes, not a picture');
    const huge = join(dir, 'huge.png');
    writeFileSync(huge, Buffer.alloc(25 * 1024 * 1024, 1));
    for (const [label, file, status, shown] of [['a wrong file type', notAPicture, 422, /is not a PNG or JPEG/],
      ['an oversized upload', huge, 413, /too large/]]) {
      await fillCompetition(page, 'Refused Upload', file);
      const response = await submit(page, 'form[action="/competitions/add"] button[type=submit]');
      assert.equal(response.status(), status, label);
      assert.match(await page.content(), shown, label);
      if (status === 422) await shoot(page, 'refused-upload');
    }
    const catalogue = await (await fetch(`${gameUrl}/Brisklane/ServerPHP/GetComps.php`)).text();
    assert.doesNotMatch(catalogue, /Refused Upload/);
    await page.close();
  });

  test('bad input is shown beside its field', async () => {
    const page = await logIn(await newPage());
    await page.goto(`${consoleUrl}/competitions/new`);
    await page.type('#name', 'No Question');
    await page.$eval('#end', (input) => { input.value = '2031-06-01T12:00'; });
    await page.type('#description', 'x');
    await page.type('#rules', 'x');
    await (await page.$('#picture')).uploadFile(picture);
    const response = await submit(page, 'form[action="/competitions/add"] button[type=submit]');
    assert.equal(response.status(), 422);
    const note = await page.$eval('#question + .error', (p) => p.textContent);
    assert.match(note, /the question must not be empty/);
    assert.equal(await page.$eval('#name', (input) => input.value), 'No Question', 'what was typed is kept');
    await shoot(page, 'bad-input');
    await page.close();
  });
});
