// Serves the built site (build/web) on 127.0.0.1 with the headers the game needs: cross-origin
// isolation for its threads, the wasm type, and no caching (the service worker keeps the offline
// copy). `node app/web/serve.mjs FOLDER [PORT]`; port 0 picks a free one. The browser test
// starts the same server, also without the isolation headers, as a plain static host would.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

export function serve(folder, port = 0, {isolation = true} = {}) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    const headers = {'Cache-Control': 'no-cache'};
    if (isolation) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
      headers['Cross-Origin-Resource-Policy'] = 'same-origin';
    }
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, headers).end();
        return;
      }
      let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      if (name.endsWith('/')) {
        name += 'index.html';
      }
      // Only files inside the site folder, whatever the path says.
      const file = path.resolve(root, '.' + path.posix.normalize(name));
      if (file !== root && !file.startsWith(root + path.sep)) {
        response.writeHead(403, headers).end();
        return;
      }
      if (!(await stat(file)).isFile()) {
        throw new Error('not a file');
      }
      const body = await readFile(file);
      headers['Content-Type'] = types[path.extname(file)] ?? 'application/octet-stream';
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, headers).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const folder = process.argv[2] ?? 'build/web';
  const server = await serve(folder, Number(process.argv[3] ?? 8080));
  console.log(`serving ${folder} on http://127.0.0.1:${server.address().port}/`);
}
