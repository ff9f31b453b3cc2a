<?php
// The protected form page as a PHP site would write it: a fresh form identifier, the form's
// read-only values stored as the page host's forms/protected.page stores them (one FormValidator row,
// five FormValidatorData rows, one transaction) through a persistent PDO connection with WAL and
// synchronous=NORMAL, and the same HTML, which bench/peer_bench.sh appends to this file from the
// page host's answer with the values and the identifier written in by PHP.
$readonly = [
    ['MemberNumber', 'M-10442'],
    ['MemberName', "Ann O'Neill & Co"],
    ['Grade_radio', 'Full'],
    ['Newsletter_checkbox', 'Y'],
    ['MemberRef', '10442'],
];
function e($v) { return htmlspecialchars($v, ENT_COMPAT | ENT_HTML401, 'UTF-8'); }
$b = random_bytes(16);
$b[6] = chr((ord($b[6]) & 0x0f) | 0x40);
$b[8] = chr((ord($b[8]) & 0x3f) | 0x80);
$guid = strtoupper(vsprintf('%s%s-%s-%s-%s-%s%s%s', str_split(bin2hex($b), 4)));

$db = new PDO('sqlite:' . getenv('FORM_DB'), null, null, [PDO::ATTR_PERSISTENT => true,
    PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION, PDO::ATTR_TIMEOUT => 10]);
$db->exec('PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON');
$now = (new DateTime())->format('Y-m-d H:i:s.v');
$db->exec('BEGIN IMMEDIATE');
$db->prepare('INSERT INTO FormValidator (FormGuid, Securita, InsertedDateTime, PagePath) VALUES (?, ?, ?, ?)')
   ->execute([$guid, 1, $now, '/forms/protected.page']);
$data = $db->prepare('INSERT INTO FormValidatorData (FormGuid, Name, Value, InsertedDateTime) VALUES (?, ?, ?, ?)');
foreach ($readonly as [$name, $value]) $data->execute([$guid, $name, $value, $now]);
$db->exec('COMMIT');
header('Content-Type: text/html; charset=utf-8');
?>
