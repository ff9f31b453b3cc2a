'use strict';
const { test, expect } = require('../../support/fixtures');
const { checkPage } = require('../../support/checks');
const { signIn } = require('../../support/session');

// Every page of the site, as the one it is for sees it (null: before signing in).
const pages = [
  [null, '/', 'home'],
  [null, '/signin.page', 'signin'],
  [null, '/forms/protected.page', 'forms-protected'],
  ['member', '/', 'home-member'],
  ['member', '/people/details.page', 'people-details'],
  ['member', '/address/edit.page', 'address-edit'],
  ['member', '/address/links.page', 'address-links'],
  ['member', '/cpd/statement.page', 'cpd-statement'],
  ['member', '/people/company.page', 'people-company-none'],
  ['member', '/signout.page', 'signout'],
  ['staff', '/people/company.page?member=6', 'people-company'],
  ['staff', '/people/quick.page?member=5', 'people-quick'],
  ['staff', '/people/find.page', 'people-find'],
  ['staff', '/address/postcode.page?postcode=LS1%204AB&form=0', 'address-postcode'],
  ['staff', '/mail/compose.page', 'mail-compose'],
  ['staff', '/reports/index.page', 'reports-index'],
  ['staff', '/reports/render.page?pTown=York&PCheckSum1=0&ParamCount=1', 'reports-render'],
  ['staff', '/tools/utilities.page', 'tools-utilities'],
];

for (const [role, url, name] of pages) {
  test(`${url} (${role || 'anyone'}): valid markup, no serious accessibility fault, usable at phone width`,
    async ({ page }, testInfo) => {
      if (role) await signIn(page, role);
      await checkPage(page, testInfo, url, name);
    });
}

test('the site\'s icon is served, so no first visit meets a 404', async ({ request }) => {
  const response = await request.get('/favicon.ico');
  expect(response.status()).toBe(200);
  expect(response.headers()['content-type']).toBe('image/x-icon');
});
