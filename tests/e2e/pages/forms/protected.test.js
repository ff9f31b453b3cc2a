'use strict';
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');

async function submitProtectedForm(page, change) {
  await page.goto('/forms/protected.page');
  if (change) await page.evaluate(change);
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  return (await page.textContent('#result')).trim();
}

test('the protected form submitted untouched is accepted', async ({ page }) => {
  expect(await submitProtectedForm(page, null)).toBe('The form was accepted.');
});

for (const field of ['MemberName', 'MemberRef']) {
  test(`a read-only field ${field} changed in the page is refused with its name`, async ({ page }) => {
    const result = await submitProtectedForm(page,
      `document.getElementById(${JSON.stringify(field)}).value = 'changed in the browser'`);
    expect(result).toMatch(/^The form was refused/);
    expect(result).toContain(field);
  });
}

// What the browser would post for a form of a page: its fields as FormData gives them.
async function postedFields(page, path, formId) {
  await page.goto(path);
  return page.evaluate((id) => [...new FormData(document.getElementById(id)).entries()], formId);
}

async function postTo(page, path, fields) {
  const response = await page.request.post(path, {
    data: new URLSearchParams(fields).toString(),
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
  });
  expect(response.status()).toBe(200);
  await page.setContent(await response.text());
  return (await page.textContent('#result')).trim();
}

// The demo member's forms carry the security reference this public form uses (1).
test('the identifier of another page\'s form is refused here', async ({ page }) => {
  await signIn(page, 'member');
  // The address form's identifier and hidden values, with this form's fields of the sender's choice.
  const fields = await postedFields(page, '/address/edit.page', 'address');
  fields.push(['MemberNumber', 'M-1'], ['MemberName', 'Someone Else'], ['MemberRef', '1'], ['Grade_radio', 'Full'],
    ['Newsletter_checkbox', 'Y']);
  expect(await postTo(page, '/forms/protected.page', fields))
    .toBe('The form was refused: FormGuid Of Another Page');
});

test('this form\'s identifier is refused by the address page, which stores nothing', async ({ page }) => {
  await signIn(page, 'member');
  // The post names the member and a new address, with a mandatory list that leaves out town and postcode.
  await page.goto('/address/links.page');
  const links = await page.locator('#links tr.Link').count();
  const fields = await postedFields(page, '/forms/protected.page', 'protected');
  fields.push(['EntityType', 'INDIVIDUAL'], ['SysRef', '1'], ['LocRef', '0'], ['Add1', '1 Forged Street'],
    ['LocType', '20'], ['AddValidate', 'Add1,Address:|']);
  expect(await postTo(page, '/address/edit.page?link=0', fields))
    .toBe('The form was refused and nothing was saved: FormGuid Of Another Page');
  await page.goto('/address/links.page');
  await expect(page.locator('#links tr.Link')).toHaveCount(links);
});
