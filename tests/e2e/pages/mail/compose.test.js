'use strict';
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

test('a merged preview shows each recipient their own values', async ({ page }) => {
  await page.goto('/mail/compose.page');
  await page.fill('#Body', 'Dear ');
  await page.selectOption('#MergeField', '[/FORENAME]');
  await page.click('#InsertField');
  await page.selectOption('#MergeField', '[/SURNAME]');
  await page.click('#InsertField');
  await page.type('#Body', ' <member [/MEMBERNO]> of [/COMPANY]');
  await page.check('#Recipient1');
  await page.check('#Recipient2');
  await Promise.all([page.waitForNavigation(), page.click('#Preview')]);

  await expect(page.locator('#Preview1 pre')).toHaveText('Dear John PaulSmith <member 1> of Acme Widgets Ltd');
  await expect(page.locator('#Preview2 pre')).toHaveText("Dear Anne-MarieO'Brien <member 2> of Northern Trust");
  await expect(page.locator('#To option')).toHaveText([
    "Anne-Marie O'Brien (annemarie.obrien@example.org)",
    'John Paul Smith (john.smith@example.com)',
  ]);
});

test('a recipient without a value for a field is flagged, and a group offers only its fields', async ({ page }) => {
  await page.goto('/mail/compose.page');
  await page.fill('#Body', 'Hello [/FORENAME] of [/COMPANY]');
  await page.check('#Recipient4');
  await page.check('#Recipient5');
  await Promise.all([page.waitForNavigation(), page.click('#Preview')]);
  await expect(page.locator('#Preview4 .Refused')).toBeVisible();
  await expect(page.locator('#Preview4 pre')).toHaveText('Hello Zoë of ');

  await Promise.all([page.waitForNavigation(), page.selectOption('#Group', '2')]);
  await expect(page.locator('#MergeField option')).toHaveText(['Forename', 'Surname']);
});

test('a merge field the group lacks is named in a warning', async ({ page }) => {
  await page.goto('/mail/compose.page');
  await Promise.all([page.waitForNavigation(), page.selectOption('#Group', '2')]);
  await page.fill('#Body', 'Dear [/SALUTATION], [/FORENAME] of [/TOWN]');
  await page.check('#Recipient1');
  await Promise.all([page.waitForNavigation(), page.click('#Preview')]);
  await expect(page.locator('#unknown-fields')).toContainText(
    'The group "Volunteers (names only)" has no merge field [/SALUTATION], [/TOWN]: they would be sent as written.');
  await expect(page.locator('#Preview1 pre')).toHaveText('Dear [/SALUTATION], John Paul of [/TOWN]');

  await Promise.all([page.waitForNavigation(), page.selectOption('#Group', '1')]);
  await page.fill('#Body', 'Dear [/SALUTATION]');
  await Promise.all([page.waitForNavigation(), page.click('#Preview')]);
  await expect(page.locator('#unknown-fields')).toHaveCount(0);
});
