'use strict';
const crypto = require('crypto');
const { test, expect } = require('../../support/fixtures');

test('the utilities page shows the MD5 digest of a typed text', async ({ page }) => {
  const text = 'The quick brown fox';
  await page.goto('/tools/utilities.page');
  await page.fill('#Text', text);
  await Promise.all([page.waitForNavigation(), page.click('#digest-submit')]);
  const expected = crypto.createHash('md5').update(text, 'latin1').digest('hex');
  await expect(page.locator('#md5')).toHaveText(expected);
});

test('a value saved in the settings editor reads back, and deleting it restores the default', async ({ page }) => {
  const key = `Key${Date.now()}${Math.floor(Math.random() * 1000)}`;
  await page.goto('/tools/utilities.page');
  await page.fill('#Section', 'Demo');
  await page.fill('#SettingKey', key);
  await page.fill('#SettingValue', 'caf\u00e9 & <b>bold</b>');
  await Promise.all([page.waitForNavigation(), page.click('#setting-save')]);
  await page.fill('#SettingValue', '');
  await Promise.all([page.waitForNavigation(), page.click('#setting-read')]);
  await expect(page.locator('#setting-result')).toHaveText('caf\u00e9 & <b>bold</b>');
  await Promise.all([page.waitForNavigation(), page.click('#setting-delete')]);
  await expect(page.locator('#setting-result')).toHaveText('(not set)');
});

test('component information shows the registered server and its version', async ({ page }) => {
  await page.goto('/tools/utilities.page');
  await page.selectOption('#ClassName', 'address');
  await Promise.all([page.waitForNavigation(), page.click('#class-submit')]);
  // The program is recorded as the local server, which wins over the library (the in-process one).
  await expect(page.locator('#dll-path')).toHaveText(process.env.TAMBERLO257_PROGRAM_PATH);
  await expect(page.locator('#version-info')).toHaveText(/^\d+\.\d+\.\d+$/);
});

test('the pattern test, a bad pattern, the order number and the week code', async ({ page }) => {
  await page.goto('/tools/utilities.page');
  await expect(page.locator('#order-id')).toHaveText(/^[0-9A-F]{5}\d{14}$/);
  await expect(page.locator('#week-code')).toHaveText(/^.{4}$/);
  await page.fill('#Pattern', 'abc');
  await page.fill('#CheckMe', 'xABCx');
  await Promise.all([page.waitForNavigation(), page.click('#pattern-submit')]);
  await expect(page.locator('#pattern-result')).toHaveText('1');
  await page.fill('#Pattern', '(unclosed');
  await Promise.all([page.waitForNavigation(), page.click('#pattern-submit')]);
  await expect(page.locator('#utility-error')).toContainText('Error 5017');
});

test('a text the cipher cannot take shows the component error in the page', async ({ page }) => {
  await page.goto('/tools/utilities.page');
  await page.fill('#Text', 'caf\u00e9');
  await Promise.all([page.waitForNavigation(), page.click('#digest-submit')]);
  await expect(page.locator('#text-error')).toContainText('Error 5: ');
  await expect(page.locator('#text-error')).toContainText('Invalid procedure call or argument');
  await expect(page.locator('#text-results')).toHaveCount(0);
  // The rest of the page still renders.
  await expect(page.locator('#order-id')).toHaveText(/^[0-9A-F]{5}\d{14}$/);
});
