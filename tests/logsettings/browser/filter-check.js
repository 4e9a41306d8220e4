// Opens a log file in headless Chromium, chooses each given value in the page's type filter in
// turn, and prints as JSON, per choice, the class letters of the log lines left displayed.
// Usage: node filter-check.js CHROMIUM LOG_FILE VALUE...
'use strict';
const { chromium } = require('playwright-core');
const { pathToFileURL } = require('url');

async function main() {
  const [executablePath, logFile, ...choices] = process.argv.slice(2);
  const browser = await chromium.launch({
    executablePath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(logFile).href);
    const displayed = () => page.$$eval('div', divs => divs
      .filter(d => getComputedStyle(d).display !== 'none' && d.getClientRects().length > 0)
      .map(d => d.className));
    const result = { initial: await displayed(), choices: [] };
    for (const value of choices) {
      await page.selectOption('#typeSelect', value);
      result.choices.push({ value, displayed: await displayed() });
    }
    process.stdout.write(JSON.stringify(result));
  } finally {
    await browser.close();
  }
}

main().catch(error => {
  process.stderr.write(String(error && error.stack || error) + '\n');
  process.exit(1);
});
