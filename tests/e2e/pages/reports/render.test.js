'use strict';
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

// The render link of the demo report's page instance 2, as the report page shows it. Other tests may
// save the report meanwhile, which can change the order of its parameters: rows are found by name.
async function renderLink(page) {
  await page.goto('/reports/index.page');
  return page.getAttribute('#page-2-render', 'href');
}

test('the render link of a page instance verifies on the render page', async ({ page }) => {
  const link = await renderLink(page);
  expect(link).not.toContain('s3cret');
  await page.goto(link);
  await expect(page.locator('#result')).toHaveText('Every value of the link is intact.');
  await expect(page.locator('#check-pTown .Value')).toHaveText('York');
  await expect(page.locator('#check-pJoinedD .Value')).toHaveText('5');
  await expect(page.locator('#check-pJoinedD .Verdict')).toHaveText('intact');
  await expect(page.locator('#date-checks')).toContainText('day, month and year sent');
  await expect(page.locator('#param-count')).toHaveText('5');
});

test('a value edited in the query string of the link is reported as changed', async ({ page }) => {
  const link = await renderLink(page);
  const cases = [
    { edit: (l) => l.replace('pTown=York', 'pTown=Hull'), changed: '#check-pTown' },
    { edit: (l) => l.replace('pJoinedD=5', 'pJoinedD=6'), changed: '#check-pJoinedD' },
    // A value stripped of its checksum pair, and a value added without one.
    { edit: (l) => l.replace(/(pTown=[^&]*)&PCheckSum\d+=[0-9a-f]+/, '$1'), changed: '#check-pTown' },
    { edit: (l) => l.replace('&ParamCount=', '&pExtra=1&ParamCount='), changed: '#check-pExtra' },
  ];
  for (const c of cases) {
    await page.goto(c.edit(link));
    await expect(page.locator('#result')).toHaveText('Some values of the link were changed.');
    await expect(page.locator(`${c.changed} .Verdict`)).toHaveText('changed');
    await expect(page.locator('#check-pPoints .Verdict')).toHaveText('intact');
  }
});
