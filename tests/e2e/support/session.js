'use strict';
// Signing in as one of the demo data's accounts (README lists them).
const { expect } = require('@playwright/test');

const accounts = {
  member: { email: 'john.smith@example.com', password: 'member-demo-2027', name: 'Mr J Smith' },
  staff: { email: 'office@example.com', password: 'office-demo-2027', name: 'Membership office' },
};

async function signIn(page, role) {
  const account = accounts[role];
  await page.goto('/signin.page');
  await page.fill('#Email', account.email);
  await page.fill('#Password', account.password);
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  await expect(page.locator('#signed-in-as')).toHaveText(account.name);
}

module.exports = { accounts, signIn };
