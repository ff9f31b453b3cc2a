'use strict';
// Reads the test run's database directly (Debian's sqlite3 shell), to see what a page really stored.
const { spawnSync } = require('child_process');

// The rows of a query as objects; the SQL is the test's own text.
function rows(sql) {
  const run = spawnSync('sqlite3', ['-json', process.env.TAMBERLO257_DATABASE, sql], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`sqlite3 failed: ${run.stderr}`);
  return run.stdout.trim() === '' ? [] : JSON.parse(run.stdout);
}

function row(sql) {
  const found = rows(sql);
  if (found.length !== 1) throw new Error(`expected one row, got ${found.length}: ${sql}`);
  return found[0];
}

module.exports = { rows, row };
