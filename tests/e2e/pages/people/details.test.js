'use strict';
const { test, expect } = require('../../support/fixtures');
const db = require('../../support/db');
const { signIn } = require('../../support/session');

// The tests change one member's record in turn.
test.describe.configure({ mode: 'serial' });

async function submit(page) {
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return (await page.textContent('#result')).trim();
}

test('changed details are stored, named, and shown again from the database', async ({ page }) => {
  // The office changes Miss Jones (member 5), who has no date of birth yet.
  await signIn(page, 'staff');
  await page.goto('/people/details.page?member=5');
  await expect(page.locator('#Forename')).toHaveValue('Emily');
  await page.fill('#Forename', 'Emma Jane');
  await page.fill('#DOB', '06/04/1991');
  expect(await submit(page)).toBe('Saved: Forename(s), Date of Birth.');
  expect(db.row('SELECT forenames, initials, date_of_birth, label_name FROM individual WHERE individual_ref = 5'))
    .toEqual({ forenames: 'Emma Jane', initials: 'E J', date_of_birth: '1991-04-06 00:00:00.000',
               label_name: 'Miss E Jones' });
  await expect(page.locator('#Forename')).toHaveValue('Emma Jane');
  // The salutation and label name follow a changed title, as they followed the names before.
  await page.fill('#Title', 'Ms');
  expect(await submit(page)).toBe('Saved: Title.');
  expect(db.row('SELECT salutation, label_name FROM individual WHERE individual_ref = 5'))
    .toEqual({ salutation: 'Ms Jones', label_name: 'Ms E Jones' });
  await page.goto('/people/details.page?member=5');
  await expect(page.locator('#DOB')).toHaveValue('06/04/1991');
  expect(await submit(page)).toBe('Nothing had changed, so nothing was saved.');
});

test('a changed number and NI number are stored on the member\'s own rows', async ({ page }) => {
  await signIn(page, 'member');
  await page.goto('/people/details.page');
  await expect(page.locator('#Telephone1')).toHaveValue('0113 496 0001');
  await page.fill('#NINumber', 'QQ654321C');
  await page.fill('#Telephone1', '0113 496 0999');
  await page.fill('#TelephoneExt1', '12');
  expect(await submit(page)).toBe('Saved: NI Number, Telephone.');
  expect(db.row('SELECT ni_number FROM individual WHERE individual_ref = 1').ni_number).toBe('QQ654321C');
  expect(db.row('SELECT individual_ref, std_code, number, extension, main_number FROM telephone WHERE telephone_ref = 1'))
    .toEqual({ individual_ref: 1, std_code: '0113', number: '496 0999', extension: '12', main_number: 'Y' });
  await expect(page.locator('#Telephone1')).toHaveValue('0113 496 0999');
});

test('a required field left empty or a bad date keeps what was typed, names the field and saves nothing', async ({ page }) => {
  await signIn(page, 'member');
  await page.goto('/people/details.page');
  const before = db.row('SELECT title, forenames, date_of_birth FROM individual WHERE individual_ref = 1');
  await page.fill('#Title', '');
  await page.fill('#DOB', '31/02/1970');
  await page.fill('#NINumber', 'QQ999999C');
  await page.fill('#Telephone3', '0113 496 7777');
  await submit(page);
  await expect(page.locator('#missing li')).toHaveText(['Title is required.',
    'Date of Birth must be a date written as dd/mm/yyyy.']);
  await expect(page.locator('#NINumber')).toHaveValue('QQ999999C');
  await expect(page.locator('#DOB')).toHaveValue('31/02/1970');
  await expect(page.locator('#Telephone3')).toHaveValue('0113 496 7777');
  expect(db.row('SELECT title, forenames, date_of_birth FROM individual WHERE individual_ref = 1')).toEqual(before);
  expect(db.row('SELECT ni_number FROM individual WHERE individual_ref = 1').ni_number).not.toBe('QQ999999C');
  expect(db.row('SELECT number FROM telephone WHERE telephone_ref = 3').number).toBe('496 0002');
});

test('a locked surname changed in the browser is refused', async ({ page }) => {
  await signIn(page, 'member');
  await page.goto('/people/details.page');
  await page.evaluate(() => { document.getElementById('Surname').removeAttribute('readonly');
                              document.getElementById('Surname').value = 'Jones'; });
  const result = await submit(page);
  expect(result).toMatch(/^The form was refused and nothing was saved/);
  expect(result).toContain('Surname');
  expect(db.row('SELECT surname FROM individual WHERE individual_ref = 1').surname).toBe('Smith');
});
