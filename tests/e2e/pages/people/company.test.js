'use strict';
const { test, expect } = require('../../support/fixtures');

async function submit(page) {
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return (await page.textContent('#result')).trim();
}

test('the company form saves its fax number, and typing a number marks its type', async ({ page }) => {
  await page.goto('/people/company.page');
  await expect(page.locator('#telephonetype_mandatory')).toHaveText('');
  await page.fill('#Telephone', '');
  await page.type('#Telephone', '0114 496 0100');
  await expect(page.locator('#telephonetype_mandatory')).toHaveText('*');
  await page.fill('#Fax', '0114 496 0555');
  await page.selectOption('#FaxType', '33');
  expect(await submit(page)).toBe('The details were accepted and the numbers saved.');
  await expect(page.locator('#TelephoneSavedFax')).toHaveValue('0114 496 0555');
});

test('a locked company name changed in the browser is refused', async ({ page }) => {
  await page.goto('/people/company.page');
  await page.evaluate(() => { document.getElementById('CompanyName').value = 'Evil Corp'; });
  const result = await submit(page);
  expect(result).toMatch(/^The details were refused/);
  expect(result).toContain('CompanyName');
});
