// Starts the system's Chromium headless for the tests: a fresh profile, and nothing it would reach
// on its own (updates, sync, QUIC), so that it talks to the page on 127.0.0.1 alone.
import puppeteer from 'puppeteer-core';

export async function openBrowser(profile) {
  const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
  try {
    return await puppeteer.launch({
      executablePath,
      headless: true,
      userDataDir: profile,
      args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
             '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run',
             '--autoplay-policy=no-user-gesture-required', '--force-device-scale-factor=1'],
    });
  } catch (error) {
    console.log(`skipped: Chromium (${executablePath}) cannot start here: ${error.message.split('\n')[0]}`);
    // 77 is CTest's mark of a skipped test; in CI the browser tests must run.
    process.exit(process.env.CI === 'true' ? 1 : 77);
  }
}
