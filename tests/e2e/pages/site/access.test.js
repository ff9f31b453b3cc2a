'use strict';
const { request } = require('@playwright/test');
const { test, expect } = require('../../support/fixtures');
const db = require('../../support/db');
const { accounts, signIn } = require('../../support/session');

const memberPages = ['/people/details.page', '/people/quick.page', '/address/edit.page', '/address/links.page',
                     '/cpd/statement.page'];
const staffPages = ['/people/find.page', '/mail/compose.page', '/reports/index.page', '/reports/render.page',
                    '/tools/utilities.page'];

// Changing a detail after signing in, and reading it back, is in people/details.test.js, whose tests take
// turns on the member's record.
test('a member sent to sign in comes back to the page asked for, showing their own stored details', async ({ page }) => {
  await page.goto('/people/details.page');
  await expect(page).toHaveURL(/\/signin\.page\?next=%2Fpeople%2Fdetails\.page$/);
  await page.fill('#Email', accounts.member.email.toUpperCase());
  await page.fill('#Password', accounts.member.password);
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  await expect(page).toHaveURL(/\/people\/details\.page$/);
  await expect(page.locator('#Surname')).toHaveValue(db.row('SELECT surname FROM individual WHERE individual_ref = 1').surname);
  // A sign-in link that names another site goes to this site's home page instead.
  await page.goto('/signin.page?next=' + encodeURIComponent('//evil.example/'));
  await page.fill('#Email', accounts.member.email);
  await page.fill('#Password', accounts.member.password);
  await Promise.all([page.waitForNavigation(), page.click('#submit')]);
  expect(new URL(page.url()).pathname).toBe('/');
  expect(new URL(page.url()).host).toBe(new URL(process.env.TAMBERLO257_BASE_URL).host);
});

test('a wrong password or an unknown address is refused alike, keeps the address and starts no session',
  async ({ page, context }) => {
    for (const [email, password] of [[accounts.member.email, 'wrong'], ['nobody@example.com', 'member-demo-2027'],
                                     [accounts.member.email, '']]) {
      await page.goto('/signin.page');
      await page.fill('#Email', email);
      await page.fill('#Password', password);
      await page.evaluate(() => document.getElementById('signin').noValidate = true);
      await Promise.all([page.waitForNavigation(), page.click('#submit')]);
      await expect(page.locator('#result')).toHaveText('The e-mail address or the password is not right. Please try again.');
      await expect(page.locator('#Email')).toHaveValue(email);
    }
    const response = await page.goto('/people/details.page');
    expect(response.url()).toContain('/signin.page');
    // The session cookie is HttpOnly.
    const cookies = await context.cookies();
    for (const c of cookies) expect(c.httpOnly).toBe(true);
  });

test('signing in gives the session a new id, and signing out ends it', async ({ page, context }) => {
  await page.goto('/signin.page');
  const session = async () => (await context.cookies()).filter((c) => c.name === 'tamberlo257_session').map((c) => c.value);
  const before = await session();
  await signIn(page, 'member');
  const after = await session();
  expect(after.length).toBeGreaterThan(0);
  for (const value of after) expect(before).not.toContain(value);
  const signedIn = db.rows('SELECT session_id FROM web_session').map((r) => r.session_id);
  for (const value of after) expect(signedIn).toContain(value);

  await Promise.all([page.waitForNavigation(), page.click('#signout')]);
  await expect(page.locator('#result')).toHaveText('You have signed out.');
  const left = db.rows('SELECT session_id FROM web_session').map((r) => r.session_id);
  for (const value of after) expect(left).not.toContain(value);
  // The old cookie, sent again, signs no one in.
  const api = await request.newContext({ baseURL: process.env.TAMBERLO257_BASE_URL });
  const old = after.map((value) => `tamberlo257_session=${value}`).join('; ');
  const response = await api.get('/people/details.page', { headers: { Cookie: old }, maxRedirects: 0 });
  expect(response.status()).toBe(303);
  await api.dispose();
});

test('anonymous requests for member and staff pages are sent to sign in with a 303', async ({ page }) => {
  for (const url of [...memberPages, ...staffPages]) {
    const response = await page.request.get(url, { maxRedirects: 0 });
    expect(response.status(), url).toBe(303);
    expect(response.headers().location, url).toBe(`/signin.page?next=${encodeURIComponent(url).replace(/%20/g, '+')}`);
  }
});

test('a member is refused the office\'s pages and other members\' records, with a sign-in link', async ({ page }) => {
  await signIn(page, 'member');
  for (const url of [...staffPages, '/people/details.page?member=2', '/address/links.page?member=6',
                     '/cpd/statement.page?member=3&download=1&format=1']) {
    const response = await page.goto(url);
    expect(response.status(), url).toBe(403);
    await expect(page.locator('#signin-link')).toHaveAttribute('href', /^\/signin\.page\?next=/);
  }
  // Naming their own key is no refusal.
  expect((await page.goto('/people/details.page?member=1')).status()).toBe(200);
});

test('a member who changes the keys their form carries is refused, and nothing is stored', async ({ page }) => {
  await signIn(page, 'member');
  for (const [id, value] of [['SysRef', '2'], ['LocRef', '3'], ['EntityType', 'ORGANISATION']]) {
    await page.goto('/address/edit.page');
    await page.fill('#Town', 'Harrogate');
    await page.evaluate(([i, v]) => { document.getElementById(i).value = v; }, [id, value]);
    await Promise.all([page.waitForNavigation(), page.click('#submit')]);
    await expect(page.locator('#result')).toContainText('The form was refused and nothing was saved');
  }
  expect(db.row('SELECT town FROM location WHERE location_ref = 1').town).toBe('Leeds');
  expect(db.row('SELECT town FROM location WHERE location_ref = 2').town).not.toBe('Harrogate');
  // Another member's link named in the address is not found among the member's own.
  expect((await page.goto('/address/edit.page?link=3')).status()).toBe(404);
});

test('a form stored for one account is refused to another', async ({ browser }) => {
  const office = await browser.newPage();
  await signIn(office, 'staff');
  await office.goto('/people/details.page?member=1');
  const guid = await office.inputValue('input[name=FormGuid]');
  const member = await browser.newPage();
  await signIn(member, 'member');
  await member.goto('/people/details.page');
  await member.evaluate((g) => { document.querySelector('input[name=FormGuid]').value = g; }, guid);
  await Promise.all([member.waitForNavigation(), member.click('#submit')]);
  await expect(member.locator('#result')).toContainText('FormGuid Not Found');
  await office.close();
  await member.close();
});

test('the office opens any member\'s records by key, and is asked to choose a member without one', async ({ page }) => {
  await signIn(page, 'staff');
  await page.goto('/people/details.page');
  await expect(page.locator('#choose')).toContainText('find the member first');
  await page.goto('/people/details.page?member=3');
  await expect(page.locator('#Surname')).toHaveValue('Patel');
  expect((await page.goto('/people/details.page?member=999')).status()).toBe(404);
  await expect(page.locator('#signed-in-as')).toHaveText('Membership office');
});
