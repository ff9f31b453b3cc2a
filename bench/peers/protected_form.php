<?php
// The protected form page as a PHP site would write it: the same HTML as the page host's
// forms/protected.page, a fresh form identifier, and the form's read-only values stored as that
// page stores them (one FormValidator row, five FormValidatorData rows, one transaction) through
// a persistent PDO connection with WAL and synchronous=NORMAL.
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
?><!DOCTYPE html>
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
    <td><input type="text" name="MemberNumber" id="MemberNumber" class="AnswerMoney" readonly  value="<?= e($readonly[0][1]) ?>" /></td></tr>
<tr><td class="Text">Name</td>
    <td><input type="text" name="MemberName" id="MemberName" class="AnswerText" readonly  value="<?= e($readonly[1][1]) ?>" /></td></tr>
<tr><td class="Text">Grade</td>
    <td><input type="radio" name="Grade" id="GradeFull" class="AnswerCheckBox" disabled  value="<?= e($readonly[2][1]) ?>"  checked  /><input type="hidden" name="Grade_radio" value="<?= e($readonly[2][1]) ?>"/> Full
        <input type="radio" name="Grade" id="GradeAssociate" class="AnswerCheckBox" disabled  value="Associate"  /> Associate</td></tr>
<tr><td class="Text">Newsletter</td>
    <td><input type="checkbox" name="Newsletter" id="Newsletter" class="AnswerCheckBox" disabled  value="<?= e($readonly[3][1]) ?>"  checked  /><input type="hidden" name="Newsletter_checkbox" value="<?= e($readonly[3][1]) ?>"/> by e-mail</td></tr>
<tr><td class="Text">Comment</td>
    <td><input type="text" name="Comment" id="Comment" class="AnswerText" value="" /></td></tr>
</table>
<input type="hidden" name="MemberRef" id="MemberRef" value="<?= e($readonly[4][1]) ?>"/>
<input type="hidden" name="FormGuid" value="<?= $guid ?>"/>
<p><input type="submit" class="AnswerButton" id="submit" value="Send"></p>
</form>


</main>
</body>
</html>
