'use strict';
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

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
  await expect(page.locator('#match')).toHaveAttribute('href', '/address/edit.page?member=3&link=4');
  await Promise.all([page.waitForNavigation(), page.click('#match')]);
  await expect(page.locator('#PostCode')).toHaveValue('LS1 4AB');
});

test('details that match nobody or several members say so', async ({ page }) => {
  await expect(await find(page, { Surname: "O'Brien", Forenames: 'Anne' })).toContainText('No member matches');
  const several = await find(page, { OtherKey: 'individual.individual_status', OtherValue: '70' });
  await expect(several).toContainText('Several members match');
});

test('a column the search cannot use is named in words, and nothing is searched', async ({ page }) => {
  const cases = [
    [{ Surname: 'Smith', OtherKey: "individual.surname = 'x' OR 1=1 --", OtherValue: 'x' },
     '"individual.surname = \'x\' OR 1=1 --" is not a column: write the table, a full stop and the column, for example individual.known_as.'],
    [{ OtherKey: 'individual.postcode', OtherValue: 'LS1 4AB' }, 'The table individual has no column "postcode".'],
    [{ OtherKey: 'invoice.total', OtherValue: '1' }, 'The search cannot use the table "invoice"; it can use member, individual, individual_loc, organisation, organisation_loc, location and email.'],
    [{ OtherKey: 'individual.individual_status', OtherValue: 'seventy' }, 'The column individual.individual_status holds numbers: give a number to look for.'],
    [{ OtherValue: 'x' }, 'Say which column the other value is for.'],
    [{}, 'Give at least one detail to search for.'],
  ];
  for (const [values, message] of cases) {
    await expect(await find(page, values)).toHaveText(message);
    await expect(page.locator('#statement')).toHaveCount(0);
  }
});

test('a postcode alone finds the member whose main address it is', async ({ page }) => {
  await expect(await find(page, { Postcode: 'yo21 1aa' })).toContainText('No member matches');
  await expect(await find(page, { Postcode: 'sw3 4nd' })).toContainText('One member matches');
  await expect(page.locator('#match')).toHaveText('member 2');
});
