'use strict';
// The test object of every test file: Playwright's own, with baseURL taken from the server the global
// set-up started, so page.goto('/forms/protected.page') reaches it.
const base = require('@playwright/test');

const test = base.test.extend({
  baseURL: async ({}, use) => {
    await use(process.env.TAMBERLO257_BASE_URL);
  },
});

module.exports = { test, expect: base.expect };
