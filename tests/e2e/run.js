#!/usr/bin/env node
// Browser tests of the demo site: node run.js PATH_TO_TAMBERLO257
// Creates a fresh demo database, starts `serve` on a free loopback port, drives Debian's chromium
// through playwright-core, and always stops the server. Exits non-zero when a test fails.
'use strict';

const { spawn, spawnSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const repo = path.resolve(__dirname, '..', '..');

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (_) { /* not here */ }
    }
  }
  return null;
}

// A fresh database with the demo data.
function createDatabase(program, connection) {
  const made = spawnSync(program, ['init-db', '--connection', connection, '--seed', 'demo'], { encoding: 'utf8' });
  if (made.status !== 0) throw new Error(`init-db failed (exit ${made.status}): ${made.stderr || made.stdout}`);
}

// Starts the server on a free port and resolves with its address once it listens.
function startServer(program, connection) {
  const server = spawn(program, ['serve', '--root', path.join(repo, 'site'), '--listen', '127.0.0.1:0',
    '--connection', connection, '--threads', '4'], { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  const address = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`serve did not start:\n${log}`)), 15000);
    server.stderr.on('data', (chunk) => {
      log += chunk;
      const m = /listening on (http:\/\/[^/\s]+\/)/.exec(log);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    server.on('exit', (code) => reject(new Error(`serve ended (exit ${code}):\n${log}`)));
  });
  return { server, address, log: () => log };
}

async function submitProtectedForm(page, base, change) {
  await page.goto(base + 'forms/protected.page');
  if (change) await page.evaluate(change);
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return (await page.textContent('#result')).trim();
}

const tests = [
  ['the protected form submitted untouched is accepted', async (page, base) => {
    const result = await submitProtectedForm(page, base, null);
    if (result !== 'The form was accepted.') throw new Error(`result: ${result}`);
  }],
  ['a read-only field changed in the page is refused with its name', async (page, base) => {
    for (const field of ['MemberName', 'MemberRef']) {
      const result = await submitProtectedForm(page, base,
        `document.getElementById(${JSON.stringify(field)}).value = 'changed in the browser'`);
      if (!result.startsWith('The form was refused') || !result.includes(field))
        throw new Error(`changing ${field} gave: ${result}`);
    }
  }],
  ['the utilities page shows the MD5 digest of a typed text', async (page, base) => {
    const text = 'The quick brown fox';
    await page.goto(base + 'tools/utilities.page');
    await page.fill('#Text', text);
    await Promise.all([page.waitForNavigation(), page.click('#digest-submit')]);
    const shown = (await page.textContent('#md5')).trim();
    const expected = crypto.createHash('md5').update(text, 'latin1').digest('hex');
    if (shown !== expected) throw new Error(`digest shown ${shown}, expected ${expected}`);
  }],
];

async function main() {
  if (!process.argv[2]) throw new Error('usage: node run.js PATH_TO_TAMBERLO257');
  const program = path.resolve(process.argv[2]);
  const browserPath = findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
  if (!browserPath) throw new Error('no chromium on PATH');

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tamberlo257-e2e-'));
  const connection = `Provider=SQLite;Data Source=${path.join(work, 'site.db')}`;
  createDatabase(program, connection);
  const started = startServer(program, connection);
  const stop = () => { if (started.server.exitCode === null) started.server.kill('SIGTERM'); };
  process.on('exit', stop);
  let browser;
  let failed = 0;
  try {
    const base = await started.address;
    const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    browser = await chromium.launch({ executablePath: browserPath, headless: true, args });
    for (const [name, run] of tests) {
      const page = await browser.newPage();
      try {
        await run(page, base);
        console.log(`ok - ${name}`);
      } catch (e) {
        failed++;
        console.log(`not ok - ${name}: ${e.message}`);
      } finally {
        await page.close();
      }
    }
  } finally {
    if (browser) await browser.close();
    stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  if (failed) console.log(`server log:\n${started.log()}`);
  console.log(`e2e: ${tests.length - failed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error(`e2e: ${e.stack || e.message}`);
  process.exit(1);
});
