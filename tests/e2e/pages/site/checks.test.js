'use strict';
const { test } = require('../../support/fixtures');
const { checkPage } = require('../../support/checks');

// Every page of the site, as a member or the office sees it first.
const pages = [
  ['/', 'home'],
  ['/people/details.page', 'people-details'],
  ['/people/company.page?member=6', 'people-company'],
  ['/people/quick.page?member=5', 'people-quick'],
  ['/people/find.page', 'people-find'],
  ['/address/edit.page?member=1', 'address-edit'],
  ['/address/links.page?member=1', 'address-links'],
  ['/address/postcode.page?postcode=LS1%204AB&form=0', 'address-postcode'],
  ['/cpd/statement.page', 'cpd-statement'],
  ['/mail/compose.page', 'mail-compose'],
  ['/reports/index.page', 'reports-index'],
  ['/tools/utilities.page', 'tools-utilities'],
  ['/forms/protected.page', 'forms-protected'],
];

for (const [url, name] of pages) {
  test(`${url}: valid markup, no serious accessibility fault, usable at phone width`, async ({ page }, testInfo) => {
    await checkPage(page, testInfo, url, name);
  });
}
