'use strict';
// Creates a fresh demo database and starts `serve` on a free loopback port for the whole run. The
// address reaches the tests through TAMBERLO257_BASE_URL; the returned function stops the server.
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const repo = path.resolve(__dirname, '..', '..', '..');

function programPath() {
  const program = process.env.TAMBERLO257_PROGRAM || path.join(repo, 'build', 'tamberlo257');
  if (!fs.existsSync(program)) throw new Error(`no tamberlo257 program at ${program}; set TAMBERLO257_PROGRAM`);
  return path.resolve(program);
}

function startServer(program, connection) {
  const server = spawn(program, ['serve', '--root', path.join(repo, 'site'), '--listen', '127.0.0.1:0',
    '--connection', connection, '--threads', '4'], { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  const address = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`serve did not start:\n${log}`)), 15000);
    server.stderr.on('data', (chunk) => {
      log += chunk;
      if (process.env.E2E_SERVER_LOG) process.stderr.write(chunk);
      const m = /listening on (http:\/\/[^/\s]+\/)/.exec(log);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    server.on('exit', (code) => reject(new Error(`serve ended (exit ${code}):\n${log}`)));
  });
  return { server, address };
}

module.exports = async () => {
  const program = programPath();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tamberlo257-e2e-'));
  const database = path.join(work, 'site.db');
  const connection = `Provider=SQLite;Data Source=${database}`;
  const made = spawnSync(program, ['init-db', '--connection', connection, '--seed', 'demo'], { encoding: 'utf8' });
  if (made.status !== 0) throw new Error(`init-db failed (exit ${made.status}): ${made.stderr || made.stdout}`);

  const registered = spawnSync(program, ['register'], { encoding: 'utf8' });
  if (registered.status !== 0) throw new Error(`register failed (exit ${registered.status}): ${registered.stderr}`);
  process.env.TAMBERLO257_PROGRAM_PATH = fs.realpathSync(program);

  const { server, address } = startServer(program, connection);
  process.env.TAMBERLO257_BASE_URL = await address;
  process.env.TAMBERLO257_DATABASE = database;
  return async () => {
    if (server.exitCode === null) server.kill('SIGTERM');
    fs.rmSync(work, { recursive: true, force: true });
  };
};
