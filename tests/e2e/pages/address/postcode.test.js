'use strict';
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

test('the postcode lookup lists the addresses of a postcode however it is typed', async ({ page }) => {
  await page.goto('/address/postcode.page?postcode=' + encodeURIComponent('kt1 2nu') + '&form=0');
  await expect(page.locator('a.PafAddress')).toHaveText(['13 The Road, Surbiton KT1 2NU',
                                                         '15 The Road, Surbiton KT1 2NU']);
});

test('a postcode with no address says so, with the postcode shown as text', async ({ page }) => {
  await page.goto('/address/postcode.page?postcode=' + encodeURIComponent('<b>ZZ9</b>') + '&form=0');
  await expect(page.locator('#message')).toHaveText('No address has the postcode <b>ZZ9</b>.');
  await expect(page.locator('a.PafAddress')).toHaveCount(0);
});
