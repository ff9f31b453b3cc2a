'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { test, expect } = require('../../support/fixtures');
const { signIn } = require('../../support/session');

test.beforeEach(async ({ page }) => { await signIn(page, 'member'); });

// What the downloaded file holds, read by the project's independent package reader.
function readDocx(file) {
  const reader = path.join(__dirname, '..', '..', '..', 'docx', 'read_docx.py');
  const run = spawnSync('python3', [reader, file], { encoding: 'utf8' });
  expect(run.status, run.stdout + run.stderr).toBe(0);
  return JSON.parse(run.stdout);
}

test('the statement page downloads the member\'s CPD statement as a document', async ({ page }, testInfo) => {
  await page.goto('/cpd/statement.page');
  await page.selectOption('#format', '3');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  expect(download.suggestedFilename()).toBe('cpd-statement.docx');
  const file = testInfo.outputPath('statement.docx');
  await download.saveAs(file);

  const doc = readDocx(file);
  expect(doc.bookmarks.member_name).toBe('Mr J Smith');
  expect(doc.bookmarks.HomeAddress.split('\n')[0]).toBe('12 Rose Cottage High Street');
  expect(doc.tables.map((t) => t.rows[0][0][0])).toEqual(['Period Name:', 'Name', 'Period Name:', 'Name']);
  expect(doc.tables[1].rows.map((r) => r[0][0])).toEqual(['Name', 'Reading - Ethics', 'Accounting Standards']);
  expect(doc.tables[1].style).toBe('LightGrid');
});

test('only the table formats offered are accepted, and no file is left behind', async ({ page }) => {
  for (const format of ['9', '-1', '-32768', '1x', '']) {
    await page.goto(`/cpd/statement.page?download=1&format=${encodeURIComponent(format)}`);
    await expect(page.locator('#result')).toHaveText(
      'The statement could not be made: Choose one of the table formats offered.');
  }
  // Every request's file is its own and is removed once the request ends.
  const folder = path.join(__dirname, '..', '..', '..', '..', 'var', 'tmp');
  const left = fs.existsSync(folder) ? fs.readdirSync(folder).filter((f) => f.startsWith('request-')) : [];
  expect(left).toEqual([]);
});
