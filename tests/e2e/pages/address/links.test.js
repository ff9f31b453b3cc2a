'use strict';
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

// Mr Smith (member 1) has a current main home address and an ended one.
test('the links page lists a member\'s address links with the current ones editable', async ({ page }) => {
  await page.goto('/address/links.page?member=1');
  const links = page.locator('#links tr.Link');
  await expect(links).toHaveCount(2);
  const current = links.filter({ hasText: 'High Street, Leeds' });
  await expect(current.locator('.main')).toHaveText('Yes');
  await expect(current.locator('.edit')).toHaveText('Yes');
  await expect(current.locator('.valid-to')).toHaveText('');
  await expect(current.locator('a')).toHaveAttribute('href', 'edit.page?member=1&link=1');
  const ended = links.filter({ hasText: 'Mill Lane' });
  await expect(ended.locator('.main')).toHaveText('No');
  await expect(ended.locator('.valid-to')).toHaveText('01/05/2019');
  await expect(ended.locator('a')).toHaveCount(0);
});

test('an organisation member\'s links are its own', async ({ page }) => {
  await page.goto('/address/links.page?member=6');
  await expect(page.locator('#links tr.Link')).toHaveCount(1);
  await expect(page.locator('#links tr.Link').first()).toContainText('Unit 7 Riverside Park');
});
