// The protected form page as a Node site would write it: N cluster workers (node http), each with
// one better-sqlite3 connection and its statements prepared once; the HTML of the page host's
// forms/protected.page (FORM_TEMPLATE, made by bench/peer_bench.sh) with a fresh form identifier and
// the values HTML-encoded, and the form's read-only values stored as that page stores them (one
// FormValidator row, five FormValidatorData rows, BEGIN IMMEDIATE ... COMMIT), WAL and
// synchronous=NORMAL.
//
// usage: FORM_DB=FILE FORM_TEMPLATE=FILE node protected_form.js WORKERS   (listens on a free port,
// printed on stderr)
'use strict';
const cluster = require('node:cluster');
const crypto = require('node:crypto');
const http = require('node:http');

const readonly = [
  ['MemberNumber', 'M-10442'],
  ['MemberName', "Ann O'Neill & Co"],
  ['Grade_radio', 'Full'],
  ['Newsletter_checkbox', 'Y'],
  ['MemberRef', '10442'],
];
const escapes = {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'};
const e = (v) => String(v).replace(/[&<>"]/g, (c) => escapes[c]);

// The page host's answer with {{guid}} and {{0}}..{{4}} where the identifier and the five values go,
// cut once into its pieces; an answer joins them with the values HTML-encoded.
const pieces = require('node:fs').readFileSync(process.env.FORM_TEMPLATE, 'utf8').split(/\{\{(guid|\d)\}\}/);

function page(guid) {
  let out = '';
  for (let i = 0; i < pieces.length; ++i) {
    if (i % 2 === 0) out += pieces[i];
    else out += pieces[i] === 'guid' ? guid : e(readonly[Number(pieces[i])][1]);
  }
  return out;
}

// Local time as the library's SQLite dates are written: 'YYYY-MM-DD hh:mm:ss.fff'.
function localNow() {
  const d = new Date();
  const p = (n, w = 2) => String(n).padStart(w, '0');
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())} ${p(d.getHours())}:${p(d.getMinutes())}:` +
         `${p(d.getSeconds())}.${p(d.getMilliseconds(), 3)}`;
}

if (cluster.isPrimary) {
  const workers = Number(process.argv[2] || 1);
  // The primary listens first so that the workers share its free port.
  const probe = http.createServer();
  probe.listen(0, '127.0.0.1', () => {
    const port = probe.address().port;
    probe.close(() => {
      let ready = 0;
      for (let i = 0; i < workers; ++i) {
        cluster.fork({FORM_PORT: String(port)}).on('listening', () => {
          if (++ready === workers) {
            process.stderr.write(`node peer: listening on http://127.0.0.1:${port}/ (${workers} workers)\n`);
          }
        });
      }
    });
  });
  process.on('SIGTERM', () => {
    for (const id in cluster.workers) cluster.workers[id].kill();
    process.exit(0);
  });
} else {
  const Database = require('better-sqlite3');
  const db = new Database(process.env.FORM_DB, {timeout: 10000});
  db.pragma('journal_mode = WAL');
  db.pragma('synchronous = NORMAL');
  db.pragma('foreign_keys = ON');
  const form = db.prepare(
      'INSERT INTO FormValidator (FormGuid, Securita, InsertedDateTime, PagePath) VALUES (?, ?, ?, ?)');
  const data =
      db.prepare('INSERT INTO FormValidatorData (FormGuid, Name, Value, InsertedDateTime) VALUES (?, ?, ?, ?)');
  const store = db.transaction((guid) => {
    const now = localNow();
    form.run(guid, 1, now, '/forms/protected.page');
    for (const [name, value] of readonly) data.run(guid, name, value, now);
  });
  http.createServer((req, res) => {
    const guid = crypto.randomUUID().toUpperCase();
    store.immediate(guid);
    const body = page(guid);
    res.writeHead(200, {'Content-Type': 'text/html; charset=utf-8', 'Content-Length': Buffer.byteLength(body)});
    res.end(body);
  }).listen(Number(process.env.FORM_PORT), '127.0.0.1');
}
