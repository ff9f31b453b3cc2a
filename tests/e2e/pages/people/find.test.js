'use strict';
const { test, expect } = require('../../support/fixtures');

async function find(page, values) {
  await page.goto('/people/find.page');
  for (const [field, value] of Object.entries(values)) await page.fill(`#${field}`, value);
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return page.locator('#result');
}

test('a demo member typed in other letter case with trailing blanks is found', async ({ page }) => {
  const result = await find(page, { Surname: 'pATEL  ', Postcode: 'ls1 4ab ' });
  await expect(result).toContainText('One member matches');
  await expect(page.locator('#match')).toHaveText('member 3');
  // The match links to that member's own main address.
  await expect(page.locator('#match')).toHaveAttribute('href', '/address/edit.page?entity=INDIVIDUAL&owner=3&link=4');
  await Promise.all([page.waitForNavigation(), page.click('#match')]);
  await expect(page.locator('#PostCode')).toHaveValue('LS1 4AB');
});

test('details that match nobody or several members say so', async ({ page }) => {
  await expect(await find(page, { Surname: "O'Brien", Forenames: 'Anne' })).toContainText('No member matches');
  const several = await find(page, { OtherKey: 'individual.individual_status', OtherValue: '70' });
  await expect(several).toContainText('Several members match');
});

test('a column key with SQL in it is refused with the error shown', async ({ page }) => {
  const result = await find(page, { Surname: 'Smith', OtherKey: "individual.surname = 'x' OR 1=1 --", OtherValue: 'x' });
  await expect(result).toContainText('Error 5:');
  await expect(result).toContainText('letters, digits and underscores');
  await expect(page.locator('#statement')).toHaveCount(0);
});
