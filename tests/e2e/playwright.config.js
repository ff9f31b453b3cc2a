// Browser tests of the demo site: one test file per site page under pages/. A global set-up creates a
// fresh demo database and starts `tamberlo257 serve` on a free loopback port; the tests drive Debian's
// chromium (found on PATH or named by CHROMIUM) against it.
'use strict';

const { defineConfig } = require('@playwright/test');
const { findBrowser } = require('./support/browser');

module.exports = defineConfig({
  testDir: './pages',
  globalSetup: require.resolve('./support/global-setup'),
  fullyParallel: true,
  workers: process.env.E2E_WORKERS ? Number(process.env.E2E_WORKERS) : 4,
  timeout: 30000,
  // No second try: a test that fails once fails the run, so a flaky page is found, not passed.
  retries: 0,
  reporter: [['list']],
  outputDir: './test-results',
  use: {
    browserName: 'chromium',
    headless: true,
    launchOptions: { executablePath: findBrowser() },
    screenshot: 'only-on-failure',
    trace: 'retain-on-failure',
  },
});
