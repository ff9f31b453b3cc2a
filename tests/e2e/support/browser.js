'use strict';
// Finds the chromium the tests drive: CHROMIUM when set, else the first one on PATH.
const fs = require('fs');
const path = require('path');

function findBrowser() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (_) { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH; set CHROMIUM to its path');
}

module.exports = { findBrowser };
