// make web-serve: the page on 127.0.0.1 for a local try.
import { resolve } from 'node:path';
import { serveSite } from './site_server.mjs';

const folder = resolve(process.argv[2] || 'build-web/site');
const port = Number(process.env.PORT || 8031);
const { url } = await serveSite(folder, port);
console.log(`Talvara in the browser: ${url}  (Ctrl+C stops)`);
