#!/usr/bin/env python3
"""The page in headless Chromium against the native gridwitch-sim.

With a fixed seed and size the canvas shows, after the same steps and colour cycles, the
native frame in the native colour table, through either renderer, drawn a changed area at a
time; a picture given by address or dropped on the page lies behind the city as
gridwitch-sim --desktop lays it; the loop keeps the step and cycle intervals and makes up
only a bounded part of a hidden spell; the frame follows the window and its pixel ratio; the
console stays free of errors.
With gridwitch-tsf, a tile-set file given by address or dropped is drawn as gridwitch-sim
--tileset draws it.
usage: page_matches_native.py GRIDWITCH_SIM SITE_DIR [GRIDWITCH_TSF]
"""
import glob
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sim, site = sys.argv[1], sys.argv[2]
tsf = sys.argv[3] if len(sys.argv) > 3 else None
if not os.path.exists(os.path.join(site, "gridwitch.html")):
    print("SKIP: no page at %s (is emscripten installed?)" % site)
    sys.exit(77)
served = tempfile.mkdtemp(prefix="gridwitch-web-test-")  # the files the page fetches, under /extra/
picture = os.path.join(served, "picture.png")  # 320 x 240, 8 bits a channel
shutil.copy(os.path.join(here, "picture.png"), picture)
failures = []


def page(query, size="800x600", scale="1"):
    run = subprocess.run([sys.executable, os.path.join(here, "browser.py"), site, query, "--extra", served,
                          "--size", size, "--scale", scale, "--timeout", "90"], capture_output=True, text=True)
    if run.returncode == 77:
        print("SKIP: " + run.stderr.strip())
        shutil.rmtree(served, ignore_errors=True)
        sys.exit(77)
    if run.returncode != 0:
        failures.append("%s: %s" % (query, run.stderr.strip()))
        return None
    result = json.loads(run.stdout)
    noisy = [line for line in result["console"] if "error" in line.lower() or "uncaught" in line.lower()]
    if result["errors"] or noisy:
        failures.append("%s: errors %s %s" % (query, result["errors"], noisy))
    return result


def native(*args):
    run = subprocess.run([sys.executable, os.path.join(here, "native_frame.py"), sim, *args],
                         capture_output=True, text=True, check=True)
    return run.stdout.strip()


def expect(what, got, wanted):
    if got != wanted:
        failures.append("%s: got %r, wanted %r" % (what, got, wanted))


# Query, then the simulator's arguments for the same city and colours.
frames = [
    ("seed=1&width=640&height=480&test=steps:500", "--width 640 --height 480 --seed 1 --steps 500"),
    ("seed=9&width=333&height=217&zoom=0&test=steps:2000,cycles:37,every:7",
     "--width 333 --height 217 --zoom 0 --seed 9 --steps 2000 --cycle 37"),
    ("seed=9&width=333&height=217&zoom=0&render=webgl&test=steps:2000,cycles:37,every:7",
     "--width 333 --height 217 --zoom 0 --seed 9 --steps 2000 --cycle 37"),
    ("seed=424242&width=1024&height=768&zoom=1&disasters=0&render=webgl&test=steps:3000,cycles:5,every:50",
     "--width 1024 --height 768 --zoom 1 --seed 424242 --disasters 0 --steps 3000 --cycle 5"),
    ("seed=3&width=1000&height=700&zoom=1&test=steps:20000,cycles:3,every:997",
     "--width 1000 --height 700 --zoom 1 --seed 3 --steps 20000 --cycle 3"),
    # A picture smaller than the frame: black beyond it, as in the simulator.
    ("seed=5&width=400&height=300&desktop=/extra/picture.png&test=steps:800,cycles:3,every:9",
     "--width 400 --height 300 --seed 5 --steps 800 --cycle 3 --desktop " + picture),
    ("seed=5&width=320&height=240&desktop=/extra/picture.png&render=webgl&test=steps:800,every:13",
     "--width 320 --height 240 --seed 5 --steps 800 --desktop " + picture),
    # Hide Desktop keeps the plain ground though a picture is given.
    ("seed=5&width=320&height=240&hide=1&desktop=/extra/picture.png&test=steps:800",
     "--width 320 --height 240 --seed 5 --steps 800"),
]
for query, args in frames:
    result = page(query)
    if result:
        expect(query, result["sha256"], native(*args.split()))

# A picture dropped on the page: the city starts again over it.
dropped = page("seed=5&width=320&height=240&drop=/extra/picture.png&test=steps:800")
if dropped:
    over = native("--width", "320", "--height", "240", "--seed", "5", "--steps", "800", "--desktop", picture)
    plain = native("--width", "320", "--height", "240", "--seed", "5", "--steps", "800")
    expect("dropped picture", dropped["sha256"], over)
    if dropped["sha256"] == plain:
        failures.append("dropped picture: the canvas shows the plain ground")

# Speed: step interval in ms. A second of frames runs a step per interval and a colour cycle
# per 100 ms; a minute hidden makes up half a second, not the minute.
for speed, interval in ((0, 75), (1, 50), (2, 25)):
    result = page("speed=%d&test=gap:60000" % speed)
    if result:
        expect("speed %d: steps in a second" % speed, result["steadySteps"], 1008 // interval)
        expect("speed %d: cycles in a second" % speed, result["steadyCycles"], 10)
        expect("speed %d: steps after a minute hidden" % speed, result["gapSteps"], 500 // interval + 1)
        expect("speed %d: cycles after a minute hidden" % speed, result["gapCycles"], 1)


def planned(view, pixel):
    # Rounded half up, as the page's Math.round does.
    device_w = math.floor(view["innerWidth"] * view["ratio"] + 0.5)
    device_h = math.floor(view["innerHeight"] * view["ratio"] + 0.5)
    size = pixel
    if size == 0:
        size = min(4, max(1, math.floor(view["ratio"] + 0.5)))
        while size > 1 and (math.ceil(device_w / size) < 640 or math.ceil(device_h / size) < 480):
            size -= 1
    return math.ceil(device_w / size), math.ceil(device_h / size), size


# The window in CSS pixels, the device pixel ratio, the Pixel Size setting.
for size, scale, pixel in (("1000x700", "1", 0), ("1600x1000", "2", 0), ("600x450", "2", 0),
                           ("1000x700", "2.5", 0), ("1000x700", "1.5", 0), ("1000x700", "1", 3),
                           ("800x600", "5", 0)):
    result = page("test=steps:1&pixel=%d" % pixel, size=size, scale=scale)
    if not result:
        continue
    view = result["view"]
    what = "window %s at %s, pixel size %d" % (size, scale, pixel)
    expect(what, (result["width"], result["height"], result["pixel"]), planned(view, pixel))
    # The canvas covers the window and reaches past it by less than one frame pixel.
    block = result["pixel"] / view["ratio"]
    for side, inner in (("canvasWidth", "innerWidth"), ("canvasHeight", "innerHeight")):
        if not view[inner] <= view[side] + 1e-6 < view[inner] + block + 1e-6:
            failures.append("%s: canvas %s %s for a window of %s" % (what, side, view[side], view[inner]))

# A tile set of the built-in sprites with every large one mirrored: a city that looks otherwise.
if tsf and shutil.which("mogrify"):
    sprites = os.path.join(served, "sprites")
    os.mkdir(sprites)
    subprocess.run([tsf, "unpack", "--builtin", sprites], check=True, capture_output=True)
    subprocess.run(["mogrify", "-flop", *glob.glob(os.path.join(sprites, "1*.png"))], check=True)
    tileset = os.path.join(served, "mirrored.tsf")
    subprocess.run([tsf, "pack", sprites, tileset], check=True, capture_output=True)
    city = ["--width", "320", "--height", "240", "--seed", "5", "--steps", "800"]
    mirrored, plain = native(*city, "--tileset", tileset), native(*city)
    if mirrored == plain:
        failures.append("the mirrored tile set draws the city as the built-in sprites do")
    for query in ("seed=5&width=320&height=240&tileset=/extra/mirrored.tsf&test=steps:800",
                  "seed=5&width=320&height=240&drop=/extra/mirrored.tsf&test=steps:800"):
        result = page(query)
        if result:
            expect(query, result["sha256"], mirrored)
else:
    print("note: no gridwitch-tsf or ImageMagick given; the tile-set cases are left out")

shutil.rmtree(served, ignore_errors=True)
for failure in failures:
    print("FAIL: " + failure)
sys.exit(1 if failures else 0)
