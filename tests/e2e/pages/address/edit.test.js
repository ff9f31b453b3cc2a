'use strict';
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');
const db = require('../../support/db');

// The tests change one member's address and e-mail in turn.
test.describe.configure({ mode: 'serial' });

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

// Ms Åkesson (member 4): her main address is in Paris.
const edit = '/address/edit.page?member=4';

async function submit(page) {
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return (await page.textContent('#result')).trim();
}

test('the address form shows the stored address with its country selected in the list', async ({ page }) => {
  await page.goto(edit);
  await expect(page.locator('#title')).toHaveText('Address of Ms Z Åkesson');
  await expect(page.locator('#Cref option:checked')).toHaveText('France');
  await expect(page.locator('#Add1')).toHaveValue('Rue de Rivoli');
  await expect(page.locator('#LocType option:checked')).toHaveText('Home');
});

test('the postcode lookup fills the address and chooses its country in the list', async ({ page }) => {
  await page.goto(edit);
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
  await expect(page.locator('#Cref option:checked')).toHaveText('United Kingdom');
  // The read-only display name is left as it was.
  await expect(page.locator('#DisplayName')).toHaveValue('20 Rue de Rivoli, Paris');
});

test('the form posted back untouched saves nothing and says so', async ({ page }) => {
  await page.goto(edit);
  expect(await submit(page)).toBe('Nothing had changed, so nothing was saved.');
});

test('a changed key or display name is refused and nothing is stored', async ({ page }) => {
  for (const [id, value, named] of [['DisplayName', 'changed in the browser', 'DisplayName'],
                                    ['SysRef', '1', 'SysRef'], ['LocRef', '1', 'LocRef']]) {
    await page.goto(edit);
    await page.fill('#Town', 'Lyon');
    await page.evaluate(([i, v]) => { document.getElementById(i).value = v; }, [id, value]);
    const result = await submit(page);
    expect(result).toMatch(/^The form was refused and nothing was saved/);
    expect(result).toContain(named);
  }
  expect(db.row('SELECT town FROM location WHERE location_ref = 5').town).toBe('Paris');
});

test('a link that is not the member\'s is not found', async ({ page }) => {
  const response = await page.goto('/address/edit.page?member=4&link=1');
  expect(response.status()).toBe(404);
  await expect(page.locator('#result')).toContainText('This address is not one of yours.');
});

test('the e-mail shown with the main address is saved with it, and a bad one keeps the form', async ({ page }) => {
  await page.goto(edit);
  await page.fill('#Email', 'not an address');
  await page.fill('#Town', 'Lyon');
  await submit(page);
  await expect(page.locator('#messages li')).toHaveText(['Email: is not an e-mail address.']);
  await expect(page.locator('#Email')).toHaveValue('not an address');
  await expect(page.locator('#Town')).toHaveValue('Lyon');
  expect(db.row('SELECT town FROM location WHERE location_ref = 5').town).toBe('Paris');

  await page.goto(edit);
  await page.selectOption('#EmailType', '41');
  expect(await submit(page)).toBe('The e-mail address was saved: zoe.akesson@example.fr.');
  expect(db.row('SELECT type, email_address FROM email WHERE email_ref = 4'))
    .toEqual({ type: 41, email_address: 'zoe.akesson@example.fr' });
  await expect(page.locator('#EmailType')).toHaveValue('41');
});
