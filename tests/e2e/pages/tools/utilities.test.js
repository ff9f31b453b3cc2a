'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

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

test('a text the cipher cannot take still gets its digest, with the error styled beside it', async ({ page }) => {
  await page.goto('/tools/utilities.page');
  await page.fill('#Text', 'caf\u00eb');
  await Promise.all([page.waitForNavigation(), page.click('#digest-submit')]);
  await expect(page.locator('#text-error')).toContainText('Error 5: ');
  await expect(page.locator('#text-error')).toHaveCSS('border-left-color', 'rgb(176, 0, 32)');
  await expect(page.locator('#md5')).toHaveText(crypto.createHash('md5').update('caf\u00eb', 'latin1').digest('hex'));
  await expect(page.locator('#hex')).toHaveCount(0);
  // The rest of the page still renders.
  await expect(page.locator('#order-id')).toHaveText(/^[0-9A-F]{5}\d{14}$/);
});

test('the cipher runs on a key of the page, never the site\'s: forty "A"s do not give the site key back', async ({ page }) => {
  await page.goto('/tools/utilities.page');
  await page.fill('#Text', 'A'.repeat(40));
  await Promise.all([page.waitForNavigation(), page.click('#digest-submit')]);
  await expect(page.locator('#from-hex')).toHaveText('A'.repeat(40));
  const hex = (await page.textContent('#hex')).trim();
  // Undo the shuffle and the shift: what is left is the key the page used.
  const half = Math.ceil(hex.length / 2);
  let digits = '';
  for (let i = 0; i < half; i++) digits += hex[i] + (hex[half + i] || '');
  let key = '';
  for (let i = 0; i < digits.length; i += 2) key += String.fromCharCode(parseInt(digits.substr(i, 2), 16) - 65);
  expect(key).not.toContain('MaplePondVixen');
  expect(key).not.toMatch(/Maple|Pond|Vixen/);
  await expect(page.locator('#scrambled')).toHaveCount(0);
});

test('an empty section or key is refused and writes nothing', async ({ page }) => {
  const settings = path.join(__dirname, '..', '..', '..', '..', 'var', 'demo-settings.ini');
  const before = fs.existsSync(settings) ? fs.readFileSync(settings, 'latin1') : '';
  for (const [section, key] of [['', 'Key'], ['Demo', ''], ['', '']]) {
    await page.goto('/tools/utilities.page');
    await page.fill('#Section', section);
    await page.fill('#SettingKey', key);
    await page.fill('#SettingValue', 'value');
    await Promise.all([page.waitForNavigation(), page.click('#setting-save')]);
    await expect(page.locator('#setting-error')).toHaveText(
      'Section and key are both required: a settings file has no empty section or key.');
  }
  // Posted as a browser's text field cannot: with line breaks.
  for (const [section, key, value, message] of [
    ['Demo', 'a=b', 'value', 'A section or key cannot hold'],
    ['Demo]\r\n[Reports', 'Key', 'value', 'A section or key cannot hold'],
    ['Demo', 'Key', 'x\r\n[Reports]\r\nRenderChecksumKey=1', 'a value cannot hold a line break']]) {
    const response = await page.request.post('/tools/utilities.page', {
      form: { Section: section, SettingKey: key, SettingValue: value, SettingAction: 'save' } });
    expect(await response.text()).toContain(message);
  }
  const after = fs.existsSync(settings) ? fs.readFileSync(settings, 'latin1') : '';
  expect(after).toBe(before);
  expect(after).not.toMatch(/^\[\]|^=value/m);
});
