'use strict';
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

// Each test saves a different owner of the demo data, so the tests can run side by side.

async function save(page) {
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
}

// The links of an owner as the links page lists them.
async function linksOf(page, member) {
  await page.goto(`/address/links.page?member=${member}`);
  return page.locator('#links tr.Link').evaluateAll((rows) => rows.map((r) => ({
    link: r.dataset.link,
    location: r.dataset.location,
    text: r.cells[0].textContent.trim(),
    main: r.querySelector('.main').textContent.trim(),
    validTo: r.querySelector('.valid-to').textContent.trim(),
  })));
}

test('a changed town is saved in place: the same link and the same location', async ({ page }) => {
  // Mrs O'Brien's home address; the site updates home addresses in place.
  const before = await linksOf(page, 2);
  expect(before).toHaveLength(1);
  await page.goto('/address/edit.page?member=2&link=3');
  await page.fill('#Town', 'Kensington');
  await save(page);
  await expect(page.locator('#result')).toHaveText("The address was saved: Flat 3, 45 King's Road, Kensington SW3 4ND, United Kingdom.");

  const after = await linksOf(page, 2);
  expect(after).toHaveLength(1);
  expect(after[0]).toMatchObject({ link: before[0].link, location: before[0].location, main: 'Yes', validTo: '' });
  expect(after[0].text).toContain('Kensington');
});

test('three changed fields end the old link and link a new address as main', async ({ page }) => {
  // Northern Trust's work address: three changes reach the site's threshold for a new address.
  const before = await linksOf(page, 7);
  expect(before).toHaveLength(1);
  await page.goto('/address/edit.page?member=7&link=2');
  await page.fill('#Add1', "2 Bishop's Wharf");
  await page.fill('#Town', 'Whitby');
  await page.fill('#PostCode', 'yo21 1aa');
  await save(page);
  await expect(page.locator('#result')).toHaveText("The address was saved: 2 Bishop's Wharf, Whitby YO21 1AA, United Kingdom.");

  const after = await linksOf(page, 7);
  expect(after).toHaveLength(2);
  const old = after.find((l) => l.link === before[0].link);
  const added = after.find((l) => l.link !== before[0].link);
  expect(old).toMatchObject({ location: before[0].location, main: 'No' });
  expect(old.validTo).not.toBe('');
  expect(added).toMatchObject({ main: 'Yes', validTo: '' });
  expect(added.location).not.toBe(before[0].location);
  expect(added.text).toBe("2 Bishop's Wharf, Whitby, NORTH YORKSHIRE");
});

test('empty mandatory fields are reported and nothing is stored', async ({ page }) => {
  // Miss Jones has no address yet: a new one without town and postcode.
  await page.goto('/address/edit.page?member=5&link=0');
  await page.fill('#Add1', '7 Quay Street');
  await save(page);
  await expect(page.locator('#result')).toContainText('The address was not saved.');
  await expect(page.locator('#Add1')).toHaveValue('7 Quay Street');
  await expect(page.locator('#title')).toHaveText('New address for Miss E Jones');
  await expect(page.locator('#messages li')).toHaveText([
    'Town: is a mandatory field.',
    'Postcode: is a mandatory field.',
  ]);
  expect(await linksOf(page, 5)).toHaveLength(0);
});

test('an address line longer than its column is refused by name and nothing is stored', async ({ page }) => {
  // Acme Widgets (Scotland) gets a new address whose first line is 32,768 characters long.
  const before = await linksOf(page, 8);
  await page.goto('/address/edit.page?member=8&link=0');
  await page.evaluate(() => { document.getElementById('Add1').value = 'x'.repeat(32768); });
  await page.fill('#Town', 'Glasgow');
  await page.fill('#PostCode', 'G1 1AA');
  const [response] = await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  expect(response.status()).toBe(500);
  // The display name built from the line is the first column past its width.
  await expect(page.locator('body')).toContainText('8152');
  await expect(page.locator('body')).toContainText('String or binary data would be truncated: ' +
    'location.display_name (varchar(200)) takes at most 200 characters');
  expect(await linksOf(page, 8)).toEqual(before);
});
