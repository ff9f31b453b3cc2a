'use strict';
// The checks every page gets: html-validate on the markup the page writes itself, axe-core in the
// browser, and screenshots at desktop and phone width kept with the test's results.
//
// The components' fragments follow the markup their interfaces fix; pages mark them with
// <!--component-->...<!--/component--> (left out of html-validate) and data-component (left out of axe).
const { HtmlValidate } = require('html-validate');
const { expect } = require('@playwright/test');

const axeSource = require.resolve('axe-core/axe.min.js');
const validator = new HtmlValidate({
  extends: ['html-validate:recommended'],
  rules: {
    // Layout of the source text, not of the document.
    'no-trailing-whitespace': 'off',
    'void-style': 'off',
    'attribute-boolean-style': 'off',
    'prefer-button': 'off',
    // Browsers supply the tbody of a table written without one.
    'prefer-tbody': 'off',
    // A group of check boxes shares one name, as a group of radio buttons does.
    'form-dup-name': ['error', { shared: ['radio', 'checkbox', 'button', 'submit', 'reset'] }],
  },
});

const phone = { width: 390, height: 844 };
const desktop = { width: 1280, height: 900 };

// The page's own markup: the source with the components' fragments left out.
function ownMarkup(html) {
  return html.replace(/<!--component-->[\s\S]*?<!--\/component-->/g, '');
}

async function validateMarkup(html) {
  const report = await validator.validateString(ownMarkup(html));
  return report.results.flatMap((r) => r.messages.map((m) => `${m.ruleId} line ${m.line}: ${m.message}`));
}

async function axeViolations(page) {
  await page.addScriptTag({ path: axeSource });
  return page.evaluate(async () => {
    const result = await window.axe.run({ exclude: [['[data-component]']] }, { resultTypes: ['violations'] });
    return result.violations
      .filter((v) => v.impact === 'critical' || v.impact === 'serious')
      .map((v) => `${v.impact} ${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

// Loads url in page, checks it, and keeps desktop and phone screenshots under the test's output.
async function checkPage(page, testInfo, url, name) {
  await page.setViewportSize(desktop);
  const response = await page.goto(url);
  expect(response.status(), url).toBe(200);
  expect(await validateMarkup(await response.text()), `html-validate of ${url}`).toEqual([]);
  expect(await axeViolations(page), `axe-core on ${url}`).toEqual([]);
  await page.screenshot({ path: testInfo.outputPath(`${name}-desktop.png`), fullPage: true });
  await page.setViewportSize(phone);
  // Nothing wider than the phone's screen: the page scrolls only downwards.
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  expect(overflow, `horizontal overflow of ${url} at ${phone.width} px`).toBeLessThanOrEqual(0);
  await page.screenshot({ path: testInfo.outputPath(`${name}-phone.png`), fullPage: true });
}

module.exports = { checkPage, validateMarkup, ownMarkup, phone, desktop };
