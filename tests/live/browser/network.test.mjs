// The live panel on an address other than this machine's own (127.0.0.2,
// another loopback address, as a network address would be): the address
// gaugeview prints, with its key, lets the browser in for good, its
// sockets included; a browser without it gets the page saying how to get
// in; a screen let in stays in across a restart with the same key file.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { startServer, stopServer, launchBrowser, openPage, temporaryFolder } from "./harness.mjs";

let folder;
let server;
let browser;
let page;

function serverArguments() {
  return ["--bind", "127.0.0.2", "--key-file", path.join(folder, "key")];
}

before(async () => {
  folder = temporaryFolder();
  server = await startServer(serverArguments());
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await stopServer(server);
  fs.rmSync(folder, { recursive: true, force: true });
});

test("the printed address lets the browser in, and then the page's own address does", async () => {
  assert.match(server.url, /^http:\/\/127\.0\.0\.2:\d+\/\?key=[A-Za-z0-9_-]{43}$/);
  page = await openPage(browser, server.url);
  assert.equal(new URL(page.url()).search, "", "the key left the address bar");
  const cookies = await browser.context.cookies();
  const cookie = cookies.find((c) => c.name.startsWith("gaugeview_key_"));
  assert.ok(cookie, "the key's cookie is kept");
  assert.equal(cookie.httpOnly, true);
  assert.equal(cookie.sameSite, "Strict");
  assert.equal(await page.evaluate(() => document.cookie), "", "no script reads the key");
  await page.reload();
  await page.waitForFunction(() => window.gaugeviewLive.connected && window.gaugeviewLive.frame >= 0);
  assert.deepEqual(page.problems, []);
});

test("a browser without the key is told how to get in", async () => {
  const stranger = await launchBrowser();
  try {
    const other = await stranger.context.newPage();
    const bare = new URL(server.url);
    bare.search = "";
    const response = await other.goto(bare.toString());
    assert.equal(response.status(), 403);
    assert.match(await other.textContent("body"), /needs its key/);
  } finally {
    await stranger.close();
  }
});

test("a screen let in stays in after a restart with the same key file", async () => {
  const connections = await page.evaluate(() => window.gaugeviewLive.connections);
  const port = server.port;
  await stopServer(server);
  server = await startServer(serverArguments(), port);
  await page.waitForFunction((before) => window.gaugeviewLive.connected &&
    window.gaugeviewLive.connections > before, connections, { timeout: 20000 });
});
