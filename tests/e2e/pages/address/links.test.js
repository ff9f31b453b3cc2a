'use strict';
const { test, expect } = require('../../support/fixtures');

// The demo's first individual has a current main home address and an ended one; the first
// organisation has its head office.
test('the links page lists an individual\'s and an organisation\'s address links with edit links', async ({ page }) => {
  await page.goto('/address/links.page?individual=1&organisation=1');
  const individual = page.locator('#individual-links tr.Link');
  await expect(individual).toHaveCount(2);
  const current = individual.filter({ hasText: 'High Street, Leeds' });
  await expect(current.locator('.main')).toHaveText('Yes');
  await expect(current.locator('.edit')).toHaveText('Yes');
  await expect(current.locator('.valid-to')).toHaveText('');
  const ended = individual.filter({ hasText: 'Mill Lane' });
  await expect(ended.locator('.main')).toHaveText('No');
  await expect(ended.locator('.valid-to')).toHaveText('01 May 2019');
  await expect(current.locator('a')).toHaveAttribute('href', 'edit.page?entity=INDIVIDUAL&owner=1&link=1');

  const organisation = page.locator('#organisation-links tr.Link');
  await expect(organisation).toHaveCount(1);
  await expect(organisation.first()).toContainText('Unit 7 Riverside Park');
  await expect(organisation.first().locator('a')).toHaveAttribute('href', 'edit.page?entity=ORGANISATION&owner=1&link=1');
});

test('the links page takes only whole-number owner keys', async ({ page }) => {
  await page.goto("/address/links.page?individual=1%20OR%201=1&organisation=x'");
  // Not a whole number: parseInt reads the leading 1 and the text after it is dropped.
  await expect(page.locator('#individual-links tr.Link')).toHaveCount(2);
  await expect(page.locator('h2').nth(1)).toHaveText('Organisation 1');
});
