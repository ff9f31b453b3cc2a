'use strict';
const { test, expect } = require('../../support/fixtures');

// Both tests save the whole report (SaveReport writes every page instance it loaded), so they take turns.
test.describe.configure({ mode: 'serial' });

// Page instance 1 of the demo report; the render page's tests use page instance 2.
test('a value saved on the report page shows when the page is loaded again', async ({ page }) => {
  const town = `O'Brien & Sons = 100% + caf\u00e9 ${Date.now()}`;
  await page.goto('/reports/index.page');
  await page.fill('#page-1-value-1', town);
  await page.fill('#page-1-name', "Leeds's Members");
  await Promise.all([page.waitForNavigation(), page.click('#page-1-save')]);
  await expect(page.locator('#result')).toHaveText('Page instance 1 was saved.');

  await page.goto('/reports/index.page');
  await expect(page.locator('#page-1-value-1')).toHaveValue(town);
  await expect(page.locator('#page-1-name')).toHaveValue("Leeds's Members");
  await expect(page.locator('#page-1-render')).toHaveAttribute('href', /pTown=O%27Brien\+%26\+Sons\+%3D\+100%25\+%2B\+caf%E9\+/);
});

test('a new page instance is added with the default values', async ({ page }) => {
  const name = `Hull ${Date.now()}`;
  await page.goto('/reports/index.page');
  await page.fill('#NewPageName', name);
  await Promise.all([page.waitForNavigation(), page.click('#add-page-submit')]);
  const added = /Page instance (\d+) was added\./.exec(await page.textContent('#result'));
  expect(added).not.toBeNull();
  await expect(page.locator(`#page-${added[1]}-name`)).toHaveValue(name);
  await expect(page.locator(`#page-${added[1]}-value-1`)).toHaveValue('Leeds');
});
