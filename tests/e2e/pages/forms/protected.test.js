'use strict';
const { test, expect } = require('../../support/fixtures');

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
