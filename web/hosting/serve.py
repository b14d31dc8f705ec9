#!/usr/bin/env python3
"""Serves the page's site on http://127.0.0.1:8000/ as a host should. Python's standard
library only.
    serve.py [--idle SECONDS] [--headers SECONDS] [--lifetime SECONDS] [--connections N]
             <site folder> [port]
        port: 8000 by default, 0 for any free one (printed on start);
        --idle: a connection that sends nothing for this long is closed (default 10);
        --headers: a request's line and headers must all have arrived this long after
        the server began to wait for them, or the connection is closed (default 10);
        --lifetime: a connection is closed after the first answer this long after it
        opened, and while it waits for a request past then (default 60);
        --connections: at most this many connections at once (default 32); one more is
        answered 503 and closed.

What it does, and what a host must do too:
  - the headers of _headers beside this file (Netlify's and Cloudflare Pages' format: a
    path, "/*" for every path, then its headers indented below it), matched on the path
    as normalised below, so that /./index.html is the page as / is;
  - the types a browser insists on (application/wasm, text/javascript, ...);
  - a content-based ETag on every file, and 304 for an If-None-Match that names it; no
    Last-Modified, and If-Modified-Since is ignored: a file's time says nothing of its
    content (a rollback puts older times on newer names);
  - text files and the WebAssembly module gzip-compressed to a browser that takes gzip,
    with Vary: Accept-Encoding;
  - 400 at once for a path it cannot read plainly: a bad or incomplete percent-escape,
    text that is not UTF-8, a control character (NUL included), a backslash, or ".." above
    the site's folder;
  - no folder listings, no hidden files (a name starting with "." or "_", _headers
    included, in the path asked for or in the real path, symlinks resolved), nothing
    whose real path is outside the site's folder, and no file asked for as a folder
    (/sw.js/): all 404;
  - a connection that sends a request's headers slowly, or stays open long, is closed,
    so that a few slow clients cannot hold every connection the server takes."""
import argparse
import gzip
import hashlib
import http.server
import io
import json
import pathlib
import re
import threading
import time
import urllib.parse

HERE = pathlib.Path(__file__).resolve().parent

# The type sent for each file name's ending, read by the page tests' server too
# (web/tests/support/server.mjs).
TYPES = json.loads((HERE / "types.json").read_text(encoding="utf-8"))
# The types sent gzip-compressed: text, and the module (about a third of its size). The
# images are compressed already.
COMPRESSED = {".html", ".css", ".js", ".mjs", ".json", ".txt", ".webmanifest", ".svg", ".wasm"}


def readHeaders(path):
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


class BadPath(ValueError):
    pass


_escape = re.compile(r"%([0-9A-Fa-f]{2})")


def normalisePath(target):
    """The path of a request's target, decoded and normalised ("/a/./b/../c" is "/a/c",
    "//a" is "/a", a final "/" kept), the query dropped; BadPath for anything else than a
    plain path inside the site."""
    if not target.startswith("/"):
        raise BadPath("not a path")  # "*", or a whole URL
    path = target.split("?", 1)[0]
    if "#" in path or any(ord(c) < 0x21 or ord(c) > 0x7E for c in path):
        raise BadPath("a character that must be escaped")
    if "%" in _escape.sub("", path):
        raise BadPath("a bad percent-escape")
    try:
        path = urllib.parse.unquote_to_bytes(path).decode("utf-8")
    except UnicodeDecodeError:
        raise BadPath("not UTF-8") from None
    if "\\" in path or any(ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0 for c in path):
        raise BadPath("a control character or a backslash")
    parts = []
    for part in path.split("/"):
        if part == "..":
            if not parts:
                raise BadPath("above the site")
            parts.pop()
        elif part not in ("", "."):
            parts.append(part)
    last = path.rsplit("/", 1)[1]
    folder = last in ("", ".", "..")
    return "/" + "/".join(parts) + ("/" if folder and parts else "")


class DeadlineReader(io.RawIOBase):
    """The connection's socket as read by the handler: each read waits at most the idle
    time, and none goes past the handler's deadline (`deadline`, a time.monotonic(), or
    None), after which a read raises TimeoutError, which closes the connection."""

    def __init__(self, handler):
        super().__init__()
        self.handler = handler

    def readable(self):
        return True

    def readinto(self, buffer):
        handler = self.handler
        wait = handler.server.idleSeconds
        if handler.deadline is not None:
            wait = min(wait, handler.deadline - time.monotonic())
            if wait <= 0:
                raise TimeoutError("the request's headers came too slowly")
        socket = handler.connection
        socket.settimeout(wait)
        try:
            return socket.recv_into(buffer)
        finally:
            socket.settimeout(handler.server.idleSeconds)  # for the answer's writes


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "vessmar-serve"
    protocol_version = "HTTP/1.1"  # keeps connections open between requests
    rules = readHeaders(HERE / "_headers")
    path_ = None  # the normalised path, once read
    deadline = None  # when the request's headers must have arrived, while they are read

    def setup(self):
        self.timeout = self.server.idleSeconds  # each read and write on the connection
        super().setup()
        self.closesAt = time.monotonic() + self.server.lifetimeSeconds
        self.rfile = io.BufferedReader(DeadlineReader(self))

    def handle_one_request(self):
        # A request's line and headers arrive whole by the deadline, or the connection is
        # closed (a client that sends a line now and then holds a connection no longer);
        # one past its lifetime is not kept waiting for another request.
        self.deadline = min(time.monotonic() + self.server.headerSeconds, self.closesAt)
        super().handle_one_request()

    def end_headers(self):
        # The headers of the request's path; a path that could not be read gets those of
        # every path ("/*").
        for pattern, headers in self.rules:
            if matches(pattern, self.path_) if self.path_ else pattern == "/*":
                for name, value in headers:
                    self.send_header(name, value)
        # A connection past its lifetime ends with this answer.
        if time.monotonic() >= self.closesAt and not self.close_connection:
            self.send_header("Connection", "close")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def serve(self, body):
        self.deadline = None  # the headers are in
        self.path_ = None
        try:
            path = normalisePath(self.path)
        except BadPath as error:
            self.send_error(400, f"Bad path: {error}")
            return
        self.path_ = path
        file = self.server.find(path)
        if file is None:
            self.send_error(404)
            return
        if file.is_dir():
            # A folder with a page is answered at its address with a "/"; a folder
            # without one is not listed.
            if path.endswith("/") or not (file / "index.html").is_file():
                self.send_error(404)
                return
            self.send_response(301)
            # Percent-encoded: a header is Latin-1, the folder's name may be any text.
            self.send_header("Location", urllib.parse.quote(path + "/"))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        content = file.read_bytes()
        digest = hashlib.sha256(content).hexdigest()[:32]
        kind = file.suffix.lower()
        compressible = kind in COMPRESSED
        zipped = compressible and acceptsGzip(self.headers.get("Accept-Encoding", ""))
        # Each coding is a representation of its own, with a tag of its own.
        tag = f'"{digest}-gzip"' if zipped else f'"{digest}"'
        if notModified(self.headers.get("If-None-Match"), digest):
            self.send_response(304)
            self.send_header("ETag", tag)
            if compressible:
                self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        if zipped:
            content = self.server.gzipped(digest, content)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(kind, "application/octet-stream"))
        self.send_header("Content-Length", str(len(content)))
        self.send_header("ETag", tag)
        if compressible:
            self.send_header("Vary", "Accept-Encoding")
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        if body:
            self.wfile.write(content)


def acceptsGzip(accepted):
    """Whether an Accept-Encoding takes gzip: named (or x-gzip), and not with q=0."""
    for item in accepted.split(","):
        coding, *parameters = [part.strip() for part in item.split(";")]
        if coding.lower() in ("gzip", "x-gzip"):
            for parameter in parameters:
                name, _, value = parameter.partition("=")
                if name.strip().lower() == "q":
                    try:
                        return float(value) > 0
                    except ValueError:
                        return False
            return True
    return False


def notModified(ifNoneMatch, digest):
    """Whether an If-None-Match names the file with this content, in either coding (weak
    comparison, as for GET)."""
    if ifNoneMatch is None:
        return False
    tags = [tag.strip() for tag in ifNoneMatch.split(",")]
    if "*" in tags:
        return True
    own = {f'"{digest}"', f'"{digest}-gzip"'}
    return any(tag.removeprefix("W/") in own for tag in tags)


def hidden(names):
    """Whether any of a path's names is never served: "." or "_" first (.git, _headers)."""
    return any(name.startswith((".", "_")) for name in names)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 128  # connections waiting to be taken (and answered 503 if over)

    def __init__(
        self,
        address,
        site,
        idleSeconds=10.0,
        connections=32,
        quiet=False,
        headerSeconds=10.0,
        lifetimeSeconds=60.0,
    ):
        self.root = pathlib.Path(site).resolve(strict=True)
        self.idleSeconds = idleSeconds
        self.headerSeconds = headerSeconds
        self.lifetimeSeconds = lifetimeSeconds
        self.quiet = quiet
        self.slots = threading.BoundedSemaphore(connections)
        self.zipLock = threading.Lock()
        self.zips = {}  # the gzip of each content served, by its digest
        super().__init__(address, Handler)

    def find(self, path):
        """The file or folder at a normalised path, its symlinks resolved, or None when it
        does not exist, is hidden (as asked for or as resolved), is outside the site's
        folder, or is a file asked for as a folder (a path ending in "/")."""
        parts = [part for part in path.split("/") if part]
        if hidden(parts):
            return None
        if not parts or path.endswith("/"):
            parts.append("index.html")
        try:
            file = self.root.joinpath(*parts).resolve(strict=True)
        except (OSError, RuntimeError):  # missing, a symlink loop, a file as a folder
            file = None
        if file is None and path.endswith("/") and path != "/":
            # A folder without its page: found as the folder, which is not listed.
            try:
                file = self.root.joinpath(*parts[:-1]).resolve(strict=True)
            except (OSError, RuntimeError):
                return None
            if not file.is_dir():  # /sw.js/ is not sw.js
                return None
        # A symlink inside the site to a hidden name (.git, _headers) is hidden too.
        if file is None or not file.is_relative_to(self.root):
            return None
        if hidden(file.relative_to(self.root).parts):
            return None
        return file if file.is_file() or file.is_dir() else None

    def gzipped(self, digest, content):
        with self.zipLock:
            zipped = self.zips.get(digest)
        if zipped is None:
            # The same bytes for the same content at every request (no time in the header).
            zipped = gzip.compress(content, compresslevel=9, mtime=0)
            with self.zipLock:
                if len(self.zips) > 256:
                    self.zips.clear()
                self.zips[digest] = zipped
        return zipped

    def process_request(self, request, address):
        # One connection over the cap is told so and closed, from this thread, at once.
        if not self.slots.acquire(blocking=False):
            try:
                request.settimeout(1)
                request.sendall(
                    b"HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\n"
                    b"Content-Length: 0\r\nConnection: close\r\n\r\n"
                )
            except OSError:
                pass
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, address)
        except BaseException:
            self.slots.release()
            raise

    def process_request_thread(self, request, address):
        try:
            super().process_request_thread(request, address)
        finally:
            self.slots.release()


def main():
    parser = argparse.ArgumentParser(description="Serves the page's site on 127.0.0.1.")
    parser.add_argument("site")
    parser.add_argument("port", nargs="?", type=int, default=8000)
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--headers", type=float, default=10.0)
    parser.add_argument("--lifetime", type=float, default=60.0)
    parser.add_argument("--connections", type=int, default=32)
    parser.add_argument("--quiet", action="store_true", help="no line for each request")
    options = parser.parse_args()
    server = Server(
        ("127.0.0.1", options.port),
        options.site,
        options.idle,
        options.connections,
        options.quiet,
        options.headers,
        options.lifetime,
    )
    # The port as bound (port 0 takes a free one).
    print(
        f"Serving {options.site} at http://127.0.0.1:{server.server_address[1]}/ " "(Ctrl+C ends)",
        flush=True,
    )
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
