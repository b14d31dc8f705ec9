#!/usr/bin/env python3
"""Serves the page's site on http://127.0.0.1:8000/ as a host should: the types a browser
insists on and the headers of _headers beside this file (Netlify's format: a path, "/*"
for every path, then its headers indented below it). Python's standard library only.
    serve.py <site folder> [port]   (default 8000; 0 for any free one)"""
import functools
import http.server
import pathlib
import sys


def read_headers(path):
    """[(path pattern, [(name, value), ...]), ...] from a _headers file."""
    rules = []
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if not line[0].isspace():
            rules.append((line.strip(), []))
        else:
            name, _, value = line.strip().partition(":")
            rules[-1][1].append((name.strip(), value.strip()))
    return rules


def matches(pattern, path):
    return path.startswith(pattern[:-1]) if pattern.endswith("*") else path == pattern


class Handler(http.server.SimpleHTTPRequestHandler):
    # Python's own table lacks or misnames some of the types a browser insists on.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml"}
    rules = read_headers(pathlib.Path(__file__).with_name("_headers"))

    def end_headers(self):
        path = self.path.split("?")[0]
        for pattern, headers in self.rules:
            if matches(pattern, path):
                for name, value in headers:
                    self.send_header(name, value)
        super().end_headers()


site, port = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8000
server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                         functools.partial(Handler, directory=site))
# The port as bound (port 0 takes a free one).
print(f"Serving {site} at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C ends)",
      flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
