#!/usr/bin/env python3
"""Opens the page in headless Chromium and prints what it reported.

Serves a folder (the web build) on 127.0.0.1, with the files of --extra under /extra/, loads
gridwitch.html with the given query (plus report=1), and waits for the page to POST its result
to /result. Prints the result as JSON on stdout. Exit 0 with a result, 1 on a timeout, 77 when
no Chromium is found.
usage: browser.py SITE_DIR QUERY [--extra DIR] [--size WxH] [--scale F] [--timeout S]
"""
import argparse
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time


def find_chromium():
    chosen = os.environ.get("GRIDWITCH_CHROMIUM")
    if chosen:
        return chosen
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    return None


def tree_ticks(root):
    """CPU ticks (user and system) of a process and all its descendants, now."""
    parents, ticks = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(entry)] = int(fields[1])
        ticks[int(entry)] = int(fields[11]) + int(fields[12])
    total, todo = 0, [root]
    while todo:
        pid = todo.pop()
        total += ticks.get(pid, 0)
        todo.extend(child for child, parent in parents.items() if parent == pid)
    return total


class Handler(http.server.SimpleHTTPRequestHandler):
    result = None
    arrived = threading.Event()
    extra = None
    browser = None   # the Chromium process, for its CPU time
    begin = None     # (ticks, seconds) when the page began measuring

    def translate_path(self, path):
        if self.extra and path.startswith("/extra/"):
            return os.path.join(self.extra, os.path.basename(path.split("?")[0]))
        return super().translate_path(path)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.send_response(204)
        self.end_headers()
        if self.path == "/begin" and Handler.browser:
            Handler.begin = (tree_ticks(Handler.browser.pid), time.monotonic())
        if self.path == "/result":
            Handler.result = json.loads(body)
            if Handler.begin and Handler.browser:
                ticks, began = Handler.begin
                used = (tree_ticks(Handler.browser.pid) - ticks) / os.sysconf("SC_CLK_TCK")
                # The whole browser: page, compositor, GPU process (software here) and the rest.
                Handler.result["browserCoreShare"] = used / (time.monotonic() - began)
            Handler.arrived.set()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("query")
    parser.add_argument("--extra")
    parser.add_argument("--size", default="800x600")
    parser.add_argument("--scale", default="1")
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("browser.py: no Chromium found (install Debian's chromium, or set GRIDWITCH_CHROMIUM)", file=sys.stderr)
        return 77
    Handler.extra = args.extra
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=args.site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/gridwitch.html?%s&report=1" % (server.server_address[1], args.query)
    profile = tempfile.mkdtemp(prefix="gridwitch-chromium-")
    width, height = args.size.split("x")
    command = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--disable-quic", "--user-data-dir=" + profile,
               "--window-size=%s,%s" % (width, height), "--force-device-scale-factor=" + args.scale,
               "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--enable-logging=stderr", "--v=0"]
    # Chromium refuses to start as root inside its sandbox; ordinary users keep it.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        command.append("--no-sandbox")
    command.append(url)
    log = tempfile.TemporaryFile()
    browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=log)
    Handler.browser = browser
    try:
        arrived = Handler.arrived.wait(args.timeout)
    finally:
        browser.terminate()
        try:
            browser.wait(10)
        except subprocess.TimeoutExpired:
            browser.kill()
            browser.wait()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    log.seek(0)
    console = [line for line in log.read().decode("utf-8", "replace").splitlines() if "CONSOLE" in line]
    if not arrived:
        print("browser.py: the page reported nothing within %g s; console:\n%s" % (args.timeout, "\n".join(console)),
              file=sys.stderr)
        return 1
    result = Handler.result
    result["console"] = console
    print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
