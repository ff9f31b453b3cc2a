'use strict';
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');
const db = require('../../support/db');

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

// The tests change one member's record in turn.
test.describe.configure({ mode: 'serial' });

async function submit(page) {
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return (await page.textContent('#result')).trim();
}

test('the read-only e-mail address changed in the browser is refused', async ({ page }) => {
  await page.goto('/people/quick.page?member=3');
  await page.evaluate(() => { document.getElementById('Email').value = 'someone@else.example'; });
  const result = await submit(page);
  expect(result).toMatch(/^The form was refused and nothing was saved/);
  expect(result).toContain('Email');
});

test('fields asked for and left empty are named, and what was typed is kept', async ({ page }) => {
  await page.goto('/people/quick.page?member=3');
  await page.fill('#NINumber', 'qq 112233a');
  await submit(page);
  await expect(page.locator('#missing li')).toHaveText(['Gender is required.', 'Telephone is required.']);
  await expect(page.locator('#NINumber')).toHaveValue('qq 112233a');
  await page.check('input[name=Gender][value=F]');
  await page.fill('#NINumber', '');
  await submit(page);
  await expect(page.locator('#missing li')).toHaveText(['NI Number is required.', 'Telephone is required.']);
  await expect(page.locator('input[name=Gender][value=F]')).toBeChecked();
  expect(db.row('SELECT gender, ni_number FROM individual WHERE individual_ref = 3'))
    .toEqual({ gender: null, ni_number: null });
});

test('the quick form stores gender, NI number and telephone, then has nothing left to ask', async ({ page }) => {
  await page.goto('/people/quick.page?member=3');
  await expect(page.locator('#Title')).toHaveCount(0);   // held already
  await expect(page.locator('#DOB')).toHaveCount(0);
  await page.check('input[name=Gender][value=M]');
  await page.fill('#NINumber', 'qq112233a');
  await page.fill('#Telephone', '020 7946 0123');
  await page.selectOption('#TelephoneType', '32');
  expect(await submit(page)).toBe('Thank you. Saved: Gender, NI Number, Telephone.');
  expect(db.row('SELECT gender, ni_number FROM individual WHERE individual_ref = 3'))
    .toEqual({ gender: 'M', ni_number: 'QQ112233A' });
  expect(db.row("SELECT std_code, number, type, main_number FROM telephone WHERE individual_ref = 3"))
    .toEqual({ std_code: '020', number: '7946 0123', type: 32, main_number: 'Y' });
  await expect(page.locator('#complete')).toContainText('We have all the details we need');
  await expect(page.locator('#quick')).toHaveCount(0);
});
