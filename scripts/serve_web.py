#!/usr/bin/python3
"""Serves the browser build (dist/web) on this machine, sending the .br or .gz file the build
wrote beside each file, with its Content-Encoding, to a browser that takes that encoding.

    python3 scripts/serve_web.py [--port 8000] [--bind 127.0.0.1] [FOLDER]

Python's standard library only. Imported by scripts/web_test.py, which serves the page with it.
"""
import argparse
import functools
import http.server
import os
import re
import sys
import threading

# Release files named by their contents (name.0123456789abcdef.ext) never change: a browser may
# keep them for good. Everything else is checked with the server on each use.
CONTENT_NAMED = re.compile(r'\.[0-9a-f]{16}\.[a-z0-9]+$')


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
        '.ogg': 'audio/ogg', '.wav': 'audio/wav', '.webmanifest': 'application/manifest+json',
        '': 'application/octet-stream',
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        accepted = [e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')]
        for encoding, suffix in (('br', '.br'), ('gzip', '.gz')):
            if encoding in accepted and os.path.isfile(path + suffix) and not path.endswith('.png'):
                f = open(path + suffix, 'rb')
                self.send_response(200)
                self.send_header('Content-Type', self.guess_type(path))
                self.send_header('Content-Encoding', encoding)
                self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
                self.send_header('Vary', 'Accept-Encoding')
                self.end_headers()
                return f
        return super().send_head()

    def end_headers(self):
        path = self.path.split('?')[0]
        immutable = CONTENT_NAMED.search(path)
        self.send_header('Cache-Control', 'public, max-age=31536000, immutable' if immutable else 'no-cache')
        super().end_headers()

    def log_message(self, *args):
        if self.server.verbose:
            super().log_message(*args)


def start(folder, port=0, bind='127.0.0.1', verbose=False):
    """A server of FOLDER running in a thread of its own; port 0 picks a free one."""
    server = http.server.ThreadingHTTPServer((bind, port), functools.partial(Handler, directory=folder))
    server.verbose = verbose
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stop(server):
    server.shutdown()
    server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('folder', nargs='?', default='dist/web')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('--bind', default='127.0.0.1')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, 'index.html')):
        print('serve_web: %s has no index.html (build it with scripts/build-web.sh)' % args.folder, file=sys.stderr)
        return 1
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port),
                                                 functools.partial(Handler, directory=args.folder))
    except OSError as e:
        print('serve_web: cannot listen on %s:%d: %s' % (args.bind, args.port, e.strerror), file=sys.stderr)
        return 1
    server.verbose = True
    print('serve_web: serving %s at http://%s:%d/ (Ctrl+C stops)' % (args.folder, args.bind, args.port))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
