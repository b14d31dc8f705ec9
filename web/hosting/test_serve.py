#!/usr/bin/env python3
"""Tests of serve.py as a host: each starts it (the script itself, in its own process) on a
free port of 127.0.0.1 over a temporary site folder, and talks to it with http.client and
raw sockets, every wait bounded. Python's standard library only.
    python3 web/hosting/test_serve.py [-v]"""
import gzip
import http.client
import os
import pathlib
import re
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = pathlib.Path(__file__).resolve().with_name("serve.py")
IDLE = 1.0  # seconds: serve.py's --idle for these tests
HEADERS = 2.0  # seconds: its --headers
LIFETIME = 3.0  # seconds: its --lifetime
CONNECTIONS = 4  # serve.py's --connections for these tests

FILES = {
    "index.html": b"<!DOCTYPE html><title>page</title>" + b" " * 2000,
    "main.js": b"console.log('main');\n" * 100,
    "vessmar.css": b"body { color: black; }\n" * 100,
    "manifest.webmanifest": b'{"name": "vessmar"}' + b" " * 1000,
    "icon.svg": b"<svg xmlns='http://www.w3.org/2000/svg'/>" + b" " * 1000,
    "NOTICES.txt": b"notices\n" * 200,
    "vessmar.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 8,
    "icon-192.png": b"\x89PNG\r\n\x1a\n" + bytes(range(256)) * 8,
    "sw.js": b"// worker\n" * 100,
    "_headers": b"/*\n  X-Secret: yes\n",
    ".hidden": b"hidden\n",
    ".git/config": b"[core]\n",
    "plain/a.txt": b"a\n",  # a folder without a page
    "paged/index.html": b"<!DOCTYPE html><title>paged</title>",
    "ж mapp?/index.html": b"<!DOCTYPE html><title>named</title>",  # not Latin-1
}


def closedByServer(s):
    """Whether the server has closed the connection `s` (an end of file waits to be read)."""
    s.setblocking(False)
    try:
        return s.recv(1) == b""
    except BlockingIOError:
        return False
    except OSError:  # reset by the server
        return True
    finally:
        s.setblocking(True)


class Served(unittest.TestCase):
    """serve.py over a site folder with FILES, symlinks to outside it and one inside it."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        work = pathlib.Path(cls.work.name)
        cls.site = work / "site"
        for name, content in FILES.items():
            (cls.site / name).parent.mkdir(parents=True, exist_ok=True)
            (cls.site / name).write_bytes(content)
        outside = work / "outside"
        outside.mkdir()
        (outside / "secret.txt").write_bytes(b"secret\n")
        (cls.site / "secret.txt").symlink_to(outside / "secret.txt")
        (cls.site / "elsewhere").symlink_to(outside, target_is_directory=True)
        (cls.site / "alias.js").symlink_to("main.js")  # inside: served
        # Inside, to hidden names: not served.
        (cls.site / "git").symlink_to(".git", target_is_directory=True)
        (cls.site / "headers.txt").symlink_to("_headers")
        (cls.site / "shown.txt").symlink_to(".hidden")
        cls.process = subprocess.Popen(
            [
                sys.executable,
                str(SERVE),
                "--quiet",
                "--idle",
                str(IDLE),
                "--headers",
                str(HEADERS),
                "--lifetime",
                str(LIFETIME),
                "--connections",
                str(CONNECTIONS),
                str(cls.site),
                "0",
            ],
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            text=True,
        )
        line = cls.process.stdout.readline()
        found = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not found:
            cls.process.kill()
            raise RuntimeError(f"serve.py did not start: {line!r}")
        cls.port = int(found[1])

    @classmethod
    def tearDownClass(cls):
        cls.process.terminate()
        try:
            cls.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            cls.process.kill()
            cls.process.wait(timeout=5)
        cls.process.stdout.close()
        cls.work.cleanup()

    def request(self, path, headers=None, method="GET"):
        """(status, {lower-case name: value}, body) of one request on a connection of its own."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
        try:
            connection.request(method, path, headers=headers or {})
            response = connection.getresponse()
            body = response.read()
            return response.status, {k.lower(): v for k, v in response.getheaders()}, body
        finally:
            connection.close()

    def raw(self, data, timeout=5):
        """What the server answers to `data` sent as it stands, until it closes."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=timeout) as s:
            s.sendall(data)
            answer = b""
            while chunk := s.recv(65536):
                answer += chunk
            return answer

    def waitForSlot(self):
        """Until a request is answered 200 (the server frees a closed connection's slot
        on its own time), for at most 5 s."""
        deadline = time.monotonic() + 5
        while True:
            try:
                if self.request("/")[0] == 200:
                    return
            except (ConnectionError, http.client.HTTPException):
                pass
            if time.monotonic() > deadline:
                self.fail("no connection answered within 5 s")
            time.sleep(0.05)

    def test_hostHeadersOnEveryPathAsNormalised(self):
        # Every file carries the host's headers; no-cache is the page's and the worker's
        # by their normalised path, however the request spells it.
        expected = {
            "cross-origin-opener-policy": "same-origin",
            "cross-origin-resource-policy": "same-origin",
            "referrer-policy": "no-referrer",
            "x-content-type-options": "nosniff",
        }
        cases = [
            ("/", True),
            ("/index.html", True),
            ("/./index.html", True),
            ("//index.html", True),
            ("/plain/../index.html", True),
            ("/index.html?v=2", True),
            ("/%69ndex.html", True),
            ("/sw.js", True),
            ("/./sw.js", True),
            ("/main.js", False),
            ("/vessmar.wasm", False),
            ("/paged/", False),
            ("/missing.js", False),
        ]
        for path, noCache in cases:
            with self.subTest(path=path):
                status, headers, _ = self.request(path)
                self.assertEqual(status, 404 if path == "/missing.js" else 200)
                for name, value in expected.items():
                    self.assertEqual(headers.get(name), value, name)
                self.assertIn(
                    "require-trusted-types-for 'script'", headers["content-security-policy"]
                )
                self.assertIn("frame-ancestors 'none'", headers["content-security-policy"])
                features = headers["permissions-policy"].split(", ")
                self.assertIn("camera=()", features)
                self.assertTrue(
                    all(f.endswith("=()") or f == "clipboard-write=(self)" for f in features),
                    features,
                )
                self.assertEqual(headers.get("cache-control") == "no-cache", noCache)

    def test_typesAndGzip(self):
        # Text and the module are gzip-compressed for a browser that takes gzip, never the
        # images; every compressible file says it varies with Accept-Encoding.
        cases = [
            ("/index.html", "text/html; charset=utf-8", True),
            ("/main.js", "text/javascript; charset=utf-8", True),
            ("/vessmar.css", "text/css; charset=utf-8", True),
            ("/manifest.webmanifest", "application/manifest+json", True),
            ("/icon.svg", "image/svg+xml", True),
            ("/NOTICES.txt", "text/plain; charset=utf-8", True),
            ("/vessmar.wasm", "application/wasm", True),
            ("/icon-192.png", "image/png", False),
        ]
        accepts = [
            ("gzip, deflate, br", True),
            ("br;q=1.0, gzip;q=0.8", True),
            ("GZIP", True),
            ("gzip;q=0", False),
            ("deflate", False),
            ("", False),
        ]
        for path, kind, compressible in cases:
            original = FILES[path[1:]]
            for accept, takesGzip in accepts:
                with self.subTest(path=path, accept=accept):
                    status, headers, body = self.request(path, {"Accept-Encoding": accept})
                    self.assertEqual(status, 200)
                    self.assertEqual(headers["content-type"], kind)
                    self.assertEqual(
                        headers.get("vary"), "Accept-Encoding" if compressible else None
                    )
                    if compressible and takesGzip:
                        self.assertEqual(headers.get("content-encoding"), "gzip")
                        self.assertLess(len(body), len(original))
                        self.assertEqual(gzip.decompress(body), original)
                    else:
                        self.assertNotIn("content-encoding", headers)
                        self.assertEqual(body, original)
                    self.assertEqual(int(headers["content-length"]), len(body))
            # HEAD: the same headers, no body.
            with self.subTest(path=path, method="HEAD"):
                status, headers, body = self.request(path, {"Accept-Encoding": "gzip"}, "HEAD")
                get = self.request(path, {"Accept-Encoding": "gzip"})[1]
                self.assertEqual((status, body), (200, b""))
                for name in ("content-type", "content-length", "content-encoding", "etag"):
                    self.assertEqual(headers.get(name), get.get(name), name)

    def test_etagFromContentNeverTime(self):
        file = self.site / "release.js"
        file.write_bytes(b"// release 2\n")
        try:
            status, headers, _ = self.request("/release.js")
            self.assertEqual(status, 200)
            self.assertNotIn("last-modified", headers)
            tag = headers["etag"]
            self.assertRegex(tag, r'^"[0-9a-f]{32}"$')
            zippedTag = self.request("/release.js", {"Accept-Encoding": "gzip"})[1]["etag"]
            self.assertNotEqual(zippedTag, tag, "each coding a tag of its own")
            later = "Thu, 01 Jan 2099 00:00:00 GMT"
            cases = [  # (If-None-Match, If-Modified-Since, status)
                (tag, None, 304),
                (f"W/{tag}", None, 304),
                (zippedTag, None, 304),
                (f'"other", {tag}', None, 304),
                ("*", None, 304),
                ('"other"', None, 200),
                (None, later, 200),  # a time alone never answers 304
                ('"other"', later, 200),
            ]
            for ifNoneMatch, ifModifiedSince, expected in cases:
                with self.subTest(ifNoneMatch=ifNoneMatch, ifModifiedSince=ifModifiedSince):
                    headers = {}
                    if ifNoneMatch:
                        headers["If-None-Match"] = ifNoneMatch
                    if ifModifiedSince:
                        headers["If-Modified-Since"] = ifModifiedSince
                    status, answer, body = self.request("/release.js", headers)
                    self.assertEqual(status, expected)
                    self.assertEqual(body, b"" if expected == 304 else b"// release 2\n")
                    if expected == 304:
                        self.assertIn(answer["etag"], (tag, zippedTag))
            # A rollback: older content of the same length, with an older time, under the
            # same name. The browser's tag and time are both of the newer file: answered
            # with the older file, never 304.
            stat = file.stat()
            file.write_bytes(b"// release 1\n")
            os.utime(file, ns=(stat.st_atime_ns - 10**12, stat.st_mtime_ns - 10**12))
            status, headers, body = self.request(
                "/release.js", {"If-None-Match": tag, "If-Modified-Since": later}
            )
            self.assertEqual((status, body), (200, b"// release 1\n"))
            self.assertNotEqual(headers["etag"], tag)
        finally:
            file.unlink()

    def test_oddPathsAre400AtOnce(self):
        # Each on a raw connection, answered 400 and closed within a second, and the
        # server answers the next request as before.
        paths = [
            b"/a%00b",
            b"/index.html%00.png",
            b"/a\x00b",
            b"/%",
            b"/%2",
            b"/%zz",
            b"/%C3%28",
            b"/%FF",
            b"/a\\b",
            b"/%5C..%5Cx",
            b"/..",
            b"/../etc/passwd",
            b"/%2e%2e/etc",
            b"/plain/../../x",
            b"/..%2f..%2fetc",
            b"/a\x01b",
            b"/a%0Ab",
            b"/a%7Fb",
            b"/a\xffb",
            b"*",
            b"http://example.com/",
            b"index.html",
        ]
        for path in paths:
            with self.subTest(path=path):
                start = time.monotonic()
                answer = self.raw(b"GET " + path + b" HTTP/1.1\r\nHost: x\r\n\r\n", timeout=2)
                self.assertLess(time.monotonic() - start, IDLE, "answered at once")
                self.assertTrue(answer.startswith(b"HTTP/1.1 400 "), answer[:80])
                self.assertIn(
                    b"\r\ncross-origin-resource-policy: same-origin",
                    answer.lower(),
                    "the headers of every path",
                )
        self.assertEqual(self.request("/")[0], 200)

    def test_noListingsHiddenFilesOrOutside(self):
        cases = [
            ("/plain/", 404),
            ("/plain", 404),
            ("/plain/a.txt", 200),
            ("/paged/", 200),
            ("/paged/index.html", 200),
            ("/secret.txt", 404),
            ("/elsewhere/secret.txt", 404),
            ("/elsewhere/", 404),
            ("/elsewhere", 404),
            ("/alias.js", 200),
            ("/_headers", 404),
            ("/.hidden", 404),
            ("/plain/../_headers", 404),
            ("/.git/config", 404),
            ("/git/config", 404),
            ("/headers.txt", 404),
            ("/shown.txt", 404),
            # A file asked for as a folder.
            ("/sw.js/", 404),
            ("/index.html/", 404),
            ("/main.js/.", 404),
            ("/alias.js/", 404),
            ("/plain/a.txt/", 404),
        ]
        for path, expected in cases:
            with self.subTest(path=path):
                status, _, body = self.request(path)
                self.assertEqual(status, expected)
                self.assertNotIn(b"secret", body)
                self.assertNotIn(b"a.txt", body)
                self.assertNotIn(b"[core]", body)
                self.assertNotIn(b"X-Secret", body)
        # A folder with a page is answered at its address with a "/", percent-encoded.
        for path, location in [("/paged", "/paged/"), ("/%D0%B6%20mapp%3F", "/%D0%B6%20mapp%3F/")]:
            with self.subTest(path=path):
                status, headers, _ = self.request(path)
                self.assertEqual((status, headers["location"]), (301, location))
                self.assertEqual(self.request(location)[0], 200)

    def test_idleConnectionsClosed(self):
        # A connection that sends nothing, one that stops halfway through its request, and
        # one kept open after an answer: each closed by the server after --idle seconds.
        for sent in [b"", b"GET / HTTP/1.1\r\nHost:", b"GET /main.js HTTP/1.1\r\nHost: x\r\n\r\n"]:
            with self.subTest(sent=sent):
                start = time.monotonic()
                answer = self.raw(sent, timeout=IDLE + 4)  # raises if not closed by then
                waited = time.monotonic() - start
                self.assertGreaterEqual(waited, IDLE * 0.9)
                self.assertLess(waited, IDLE + 3)
                if sent.endswith(b"\r\n\r\n"):
                    self.assertTrue(answer.startswith(b"HTTP/1.1 200 "), answer[:80])

    def test_connectionsCapped(self):
        # CONNECTIONS connections each halfway through a request hold every slot: one more
        # is answered 503 and closed at once. Once they are gone, requests are answered.
        # On a loaded machine the server may close a held connection after --idle before
        # the extra one comes; that try proves nothing either way and is made again.
        for _ in range(3):
            self.waitForSlot()
            held = []
            try:
                for _ in range(CONNECTIONS):
                    s = socket.create_connection(("127.0.0.1", self.port), timeout=5)
                    held.append(s)
                    s.sendall(b"GET / HTTP/1.1\r\n")
                time.sleep(0.2)  # every one taken by the server
                start = time.monotonic()
                answer = self.raw(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n", timeout=2)
                waited = time.monotonic() - start
                if answer.startswith(b"HTTP/1.1 503 ") or not any(map(closedByServer, held)):
                    break
            finally:
                for s in held:
                    s.close()
        self.assertTrue(answer.startswith(b"HTTP/1.1 503 "), answer[:80])
        self.assertLess(waited, IDLE)
        self.waitForSlot()

    def test_slowHeadersClosed(self):
        # CONNECTIONS connections that each send a header line well within --idle hold
        # every slot, but only until --headers after they began: each is closed then, and
        # requests are answered again.
        self.waitForSlot()
        held = []
        try:
            start = time.monotonic()
            for _ in range(CONNECTIONS):
                s = socket.create_connection(("127.0.0.1", self.port), timeout=5)
                s.sendall(b"GET / HTTP/1.1\r\n")
                held.append(s)
            closedAfter = {}
            while len(closedAfter) < len(held) and time.monotonic() - start < HEADERS + 3:
                time.sleep(IDLE / 4)
                for i, s in enumerate(held):
                    if i in closedAfter:
                        continue
                    try:
                        s.sendall(b"X-Slow: 1\r\n")
                        s.setblocking(False)
                        try:
                            closed = s.recv(1) == b""
                        except BlockingIOError:
                            closed = False
                        finally:
                            s.setblocking(True)
                    except OSError:  # reset by the server
                        closed = True
                    if closed:
                        closedAfter[i] = time.monotonic() - start
                if time.monotonic() - start < HEADERS * 0.75 and not closedAfter:
                    answer = self.raw(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n", timeout=2)
                    self.assertTrue(answer.startswith(b"HTTP/1.1 503 "), "every slot held")
            self.assertEqual(len(closedAfter), len(held), "every slow connection closed")
            for waited in closedAfter.values():
                self.assertGreaterEqual(waited, HEADERS * 0.9)
                self.assertLess(waited, HEADERS + 2)
        finally:
            for s in held:
                s.close()
        self.waitForSlot()

    def test_connectionLifetime(self):
        # A connection that keeps asking is answered until --lifetime, then closed: after
        # an answer that says so, or while it waits for the next request (which a client
        # sends again on a new connection, as after any keep-alive connection closed).
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
        try:
            start = time.monotonic()
            while True:
                try:
                    connection.request("GET", "/main.js")
                    response = connection.getresponse()
                except (http.client.RemoteDisconnected, ConnectionError):
                    break
                response.read()
                self.assertEqual(response.status, 200)
                if response.getheader("Connection") == "close":
                    break
                self.assertLess(time.monotonic() - start, LIFETIME + 1, "never closed")
                time.sleep(IDLE / 4)
            self.assertGreaterEqual(time.monotonic() - start, LIFETIME * 0.9)
        finally:
            connection.close()


if __name__ == "__main__":
    unittest.main()
