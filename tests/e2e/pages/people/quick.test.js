'use strict';
const { test, expect } = require('../../support/fixtures');

async function submit(page) {
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return (await page.textContent('#result')).trim();
}

test('the quick form asks only for what is missing and stores a telephone number', async ({ page }) => {
  await page.goto('/people/quick.page');
  await expect(page.locator('#Title')).toHaveCount(0);   // held already
  await expect(page.locator('#DOB')).toHaveCount(0);
  await expect(page.locator('#NINumber')).toHaveCount(1);
  await page.fill('#Telephone', '020 7946 0123');
  await page.selectOption('#TelephoneType', '32');
  expect(await submit(page)).toBe('Thank you: the details were accepted.');
  await expect(page.locator('#TelephoneSaved')).toHaveValue('020 7946 0123');
});

test('the read-only e-mail address changed in the browser is refused', async ({ page }) => {
  await page.goto('/people/quick.page');
  await page.evaluate(() => { document.getElementById('Email').value = 'someone@else.example'; });
  const result = await submit(page);
  expect(result).toMatch(/^The details were refused/);
  expect(result).toContain('Email');
});
