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
