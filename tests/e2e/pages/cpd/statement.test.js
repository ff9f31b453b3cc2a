'use strict';
const path = require('path');
const { spawnSync } = require('child_process');
const { test, expect } = require('../../support/fixtures');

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

test('an unknown table format is reported on the page instead of a download', async ({ page }) => {
  await page.goto('/cpd/statement.page?download=1&format=9');
  await expect(page.locator('#result')).toContainText('5: Invalid procedure call or argument: table format 9');
});
