#!/usr/bin/env python3
"""Serves the browser build (build/web) on 127.0.0.1 with the two headers that make the page
cross-origin isolated, which its threads need; prints the address to open.

  tools/serve-web.py [--port N] [--no-isolation-headers] [DIRECTORY]

Port 0 (the default is 8022) takes any free port. --no-isolation-headers serves as a host that
cannot set headers does: the page then isolates itself through its service worker."""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    isolation_headers = True
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css",
                      ".webmanifest": "application/manifest+json"}

    def end_headers(self):
        if self.isolation_headers:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        # The page is rebuilt in place: never a stale program from the cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8022)
    parser.add_argument("--no-isolation-headers", action="store_true")
    parser.add_argument("directory", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "web"))
    options = parser.parse_args()
    Handler.isolation_headers = not options.no_isolation_headers
    handler = functools.partial(Handler, directory=os.path.abspath(options.directory))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler)
    print(f"The Gloamfiend: open http://127.0.0.1:{server.server_port}/ (Ctrl+C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
