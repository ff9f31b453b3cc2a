'use strict';
const { test, expect } = require('../../support/fixtures');

test('the address form shows the individual\'s country selected in the list', async ({ page }) => {
  await page.goto('/address/edit.page');
  await expect(page.locator('#Cref option:checked')).toHaveText('France');
  // Line 1 as stored (the demo keeps the building number apart).
  await expect(page.locator('#Add1')).toHaveValue('Rue de Rivoli');
  await expect(page.locator('#LocType option:checked')).toHaveText('Home');
});

test('the postcode lookup fills the town and postcode fields', async ({ page }) => {
  await page.goto('/address/edit.page');
  await page.fill('#PostCode', 'ls1 4ab');
  const [lookup] = await Promise.all([page.waitForEvent('popup'), page.click('#PafButton')]);
  await lookup.waitForLoadState();
  await expect(lookup.locator('a.PafAddress')).toHaveCount(3);
  // The window closes itself once the address is chosen, which may end the click before it returns.
  const closed = lookup.waitForEvent('close');
  await lookup.click('text=12 High Street', { noWaitAfter: true }).catch((e) => {
    if (!lookup.isClosed()) throw e;
  });
  await closed;
  await expect(page.locator('#Add1')).toHaveValue('12 High Street');
  await expect(page.locator('#Add2')).toHaveValue('Rose Cottage');
  await expect(page.locator('#Town')).toHaveValue('Leeds');
  await expect(page.locator('#PostCode')).toHaveValue('LS1 4AB');
  // The read-only display name is left as it was.
  await expect(page.locator('#DisplayName')).toHaveValue('20 Rue de Rivoli, Paris');
});

async function submit(page) {
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return (await page.textContent('#result')).trim();
}

test('the address form posted back untouched is accepted', async ({ page }) => {
  await page.goto('/address/edit.page');
  expect(await submit(page)).toBe('The address form was accepted.');
  // Saving it stores nothing: no field differs from the stored address.
  await expect(page.locator('#save-result')).toHaveText('Nothing has changed.');
});

test('a read-only display name changed in the browser is refused on post-back', async ({ page }) => {
  await page.goto('/address/edit.page');
  await page.evaluate(() => { document.getElementById('DisplayName').value = 'changed in the browser'; });
  const result = await submit(page);
  expect(result).toMatch(/^The address form was refused/);
  expect(result).toContain('DisplayName');
});

test('an owner key outside the key range in the query string gives the default form', async ({ page }) => {
  await page.goto('/address/edit.page?owner=99999999999');
  await expect(page.locator('#Add1')).toHaveValue('Rue de Rivoli');
});
