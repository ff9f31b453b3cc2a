'use strict';
const { test, expect } = require('../../support/fixtures');

// The render link of the demo report's page instance 2, as the report page shows it.
async function renderLink(page) {
  await page.goto('/reports/index.page');
  return page.getAttribute('#page-2-render', 'href');
}

test('the render link of a page instance verifies on the render page', async ({ page }) => {
  const link = await renderLink(page);
  expect(link).not.toContain('s3cret');
  await page.goto(link);
  await expect(page.locator('#result')).toHaveText('Every value of the link is intact.');
  await expect(page.locator('#check-2 .Value')).toHaveText('York');
  await expect(page.locator('#check-3D .Verdict')).toHaveText('intact');
  await expect(page.locator('#date-check-3')).toContainText('day, month and year sent');
  await expect(page.locator('#param-count')).toHaveText('5');
});

test('a value edited in the query string of the link is reported as changed', async ({ page }) => {
  const link = await renderLink(page);
  const cases = [
    { edit: (l) => l.replace('pTown=York', 'pTown=Hull'), changed: '#check-2' },
    { edit: (l) => l.replace('pJoinedD=5', 'pJoinedD=6'), changed: '#check-3D' },
  ];
  for (const c of cases) {
    await page.goto(c.edit(link));
    await expect(page.locator('#result')).toHaveText('Some values of the link were changed.');
    await expect(page.locator(`${c.changed} .Verdict`)).toHaveText('changed');
    await expect(page.locator('#check-4 .Verdict')).toHaveText('intact');
  }
});
