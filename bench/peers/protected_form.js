// The protected form page as a Node site would write it: N cluster workers (node http), each with
// one better-sqlite3 connection and its statements prepared once; the same HTML as the page host's
// forms/protected.page with a fresh form identifier, and the form's read-only values stored as that
// page stores them (one FormValidator row, five FormValidatorData rows, BEGIN IMMEDIATE ... COMMIT),
// WAL and synchronous=NORMAL.
//
// usage: FORM_DB=FILE node protected_form.js WORKERS   (listens on a free port, printed on stderr)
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

function page(guid) {
  const v = readonly.map((r) => e(r[1]));
  return `<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>Protected form</title>
<link rel="stylesheet" href="/site.css">
</head>
<body>
<header><a href="/">Members' site</a></header>
<main>
<h1><img class="Icon" src="/custom/padlock.gif" alt="">Protected form</h1>

<p class="Text">The grey fields are read-only. They are checked against the stored form when it comes back,
so a value changed in the browser is refused.</p>
<form method="post" action="protected.page" id="protected">
<table class="Form">
<tr><td class="Text">Membership number</td>
    <td><input type="text" name="MemberNumber" id="MemberNumber" class="AnswerMoney" readonly  value="${v[0]}" /></td></tr>
<tr><td class="Text">Name</td>
    <td><input type="text" name="MemberName" id="MemberName" class="AnswerText" readonly  value="${v[1]}" /></td></tr>
<tr><td class="Text">Grade</td>
    <td><input type="radio" name="Grade" id="GradeFull" class="AnswerCheckBox" disabled  value="${v[2]}"  checked  /><input type="hidden" name="Grade_radio" value="${v[2]}"/> Full
        <input type="radio" name="Grade" id="GradeAssociate" class="AnswerCheckBox" disabled  value="Associate"  /> Associate</td></tr>
<tr><td class="Text">Newsletter</td>
    <td><input type="checkbox" name="Newsletter" id="Newsletter" class="AnswerCheckBox" disabled  value="${v[3]}"  checked  /><input type="hidden" name="Newsletter_checkbox" value="${v[3]}"/> by e-mail</td></tr>
<tr><td class="Text">Comment</td>
    <td><input type="text" name="Comment" id="Comment" class="AnswerText" value="" /></td></tr>
</table>
<input type="hidden" name="MemberRef" id="MemberRef" value="${v[4]}"/>
<input type="hidden" name="FormGuid" value="${guid}"/>
<p><input type="submit" class="AnswerButton" id="submit" value="Send"></p>
</form>


</main>
</body>
</html>
`;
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
