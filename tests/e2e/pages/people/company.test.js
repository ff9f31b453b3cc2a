'use strict';
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');
const db = require('../../support/db');

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

// The tests change one organisation's record in turn.
test.describe.configure({ mode: 'serial' });

async function submit(page) {
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return (await page.textContent('#result')).trim();
}

test('a changed fax number and status are stored and shown again', async ({ page }) => {
  await page.goto('/people/company.page?member=6');
  await expect(page.locator('#telephonetype_mandatory')).toHaveText('');
  await page.fill('#Telephone', '');
  await page.type('#Telephone', '0114 496 0100');
  await expect(page.locator('#telephonetype_mandatory')).toHaveText('*');
  await page.fill('#Fax', '0114 496 0555');
  await page.selectOption('#OrgStatus', '61');
  expect(await submit(page)).toBe('Saved: Status, Fax.');
  expect(db.row('SELECT std_code, number, organisation_ref FROM telephone WHERE telephone_ref = 5'))
    .toEqual({ std_code: '0114', number: '496 0555', organisation_ref: 1 });
  expect(db.row('SELECT status FROM organisation WHERE organisation_ref = 1').status).toBe(61);
  await page.goto('/people/company.page?member=6');
  await expect(page.locator('#Fax')).toHaveValue('0114 496 0555');
  await expect(page.locator('#Telephone')).toHaveValue('0114 496 0100');
  await expect(page.locator('#OrgStatus')).toHaveValue('61');
});

test('the required telephone left empty is refused by name and the typed fax is kept', async ({ page }) => {
  await page.goto('/people/company.page?member=6');
  await page.fill('#Telephone', '');
  await page.fill('#Fax', '0114 496 0666');
  await submit(page);
  await expect(page.locator('#missing li')).toHaveText(['Telephone is required.']);
  await expect(page.locator('#Fax')).toHaveValue('0114 496 0666');
  expect(db.row('SELECT number FROM telephone WHERE telephone_ref = 4').number).toBe('496 0100');
});

test('a locked company name changed in the browser is refused', async ({ page }) => {
  await page.goto('/people/company.page?member=6');
  await page.evaluate(() => { document.getElementById('CompanyName').value = 'Evil Corp'; });
  const result = await submit(page);
  expect(result).toMatch(/^The form was refused and nothing was saved/);
  expect(result).toContain('CompanyName');
});
