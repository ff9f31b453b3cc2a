'use strict';
const fs = require('fs');
const path = require('path');
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');

test.beforeEach(async ({ page }) => { await signIn(page, 'staff'); });

// Both tests save the whole report (SaveReport writes every page instance it loaded), so they take turns.
test.describe.configure({ mode: 'serial' });

// Page instance 1 of the demo report; the render page's tests use page instance 2.
test('a value saved on the report page shows when the page is loaded again', async ({ page }) => {
  const town = `O'Brien & Sons = 100% + caf\u00e9 ${Date.now()}`;
  await page.goto('/reports/index.page');
  await page.fill('#page-1-value-1', town);
  await page.fill('#page-1-name', "Leeds's Members");
  await Promise.all([page.waitForNavigation(), page.click('#page-1-save')]);
  await expect(page.locator('#result')).toHaveText("Page instance 1 (Leeds's Members) was saved.");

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
  const added = /Page instance (\d+) \(Hull \d+\) was added\./.exec(await page.textContent('#result'));
  expect(added).not.toBeNull();
  await expect(page.locator(`#page-${added[1]}-name`)).toHaveValue(name);
  await expect(page.locator(`#page-${added[1]}-value-1`)).toHaveValue('Leeds');
});

test('values that do not fit their data type are refused by name, with what was typed kept', async ({ page }) => {
  await page.goto('/reports/index.page');
  const before = await page.inputValue('#page-2-value-4');
  await page.fill('#page-2-value-4', 'ten');
  await page.fill('#page-2-value-2', '15');
  await page.fill('#page-2-value-5', '31/02/2024 09:30');
  await Promise.all([page.waitForNavigation(), page.click('#page-2-save')]);
  await expect(page.locator('#problems li')).toHaveText([
    'Joined After must be a date written as dd/mm/yyyy.',
    'Minimum Points must be a number, for example 10 or 2.5.',
    'Run At must be a date and time written as dd/mm/yyyy hh:mm.',
  ]);
  await expect(page.locator('#page-2-value-4')).toHaveValue('ten');
  await expect(page.locator('#page-2-value-2')).toHaveValue('15');
  await page.goto('/reports/index.page');
  await expect(page.locator('#page-2-value-4')).toHaveValue(before);
});

test('every date shows as dd/mm/yyyy, the parameters keep their order, and the checksum key is bare', async ({ page }) => {
  await page.goto('/reports/index.page');
  // Stored as "05 Mar 2004", "2004-03-05" and "05/03/2004 14:30:00".
  await expect(page.locator('#page-1-value-2')).toHaveValue('05/03/2004');
  await expect(page.locator('#page-2-value-2')).toHaveValue('05/03/2004');
  await expect(page.locator('#page-2-value-5')).toHaveValue('05/03/2004 14:30:00');
  const order = () => page.locator('#page-2 label').allTextContents();
  const first = await order();
  expect(first).toEqual(['Page name', 'Town', 'Joined After', 'Include Lapsed', 'Minimum Points', 'Run At']);
  await page.fill('#page-2-value-2', '6/3/2004');
  await Promise.all([page.waitForNavigation(), page.click('#page-2-save')]);
  expect(await order()).toEqual(first);
  await expect(page.locator('#page-2-value-2')).toHaveValue('06/03/2004');
  const settings = fs.readFileSync(path.join(__dirname, '..', '..', '..', '..', 'var', 'demo-site.ini'), 'latin1');
  expect(settings).toMatch(/^RenderChecksumKey=[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\r?$/m);
});
