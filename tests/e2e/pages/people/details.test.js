'use strict';
const { test, expect } = require('../../support/fixtures');

async function submit(page) {
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return (await page.textContent('#result')).trim();
}

test('the personal details save a changed telephone number', async ({ page }) => {
  await page.goto('/people/details.page');
  await expect(page.locator('#Surname')).toHaveValue('Smith');
  await expect(page.locator('#Telephone1')).toHaveValue('0113 496 0001');
  await page.fill('#Telephone1', '0113 496 0999');
  await page.fill('#TelephoneExt1', '12');
  expect(await submit(page)).toBe('The details were accepted and the numbers saved.');
  await expect(page.locator('#TelephoneSaved1')).toHaveValue('0113 496 0999');
  await expect(page.locator('#TelephoneExtSaved1')).toHaveValue('12');
});

test('a locked surname changed in the browser is refused', async ({ page }) => {
  await page.goto('/people/details.page');
  await page.evaluate(() => { document.getElementById('Surname').removeAttribute('readonly');
                              document.getElementById('Surname').value = 'Jones'; });
  const result = await submit(page);
  expect(result).toMatch(/^The details were refused/);
  expect(result).toContain('Surname');
});
