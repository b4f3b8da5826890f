#!/usr/bin/env bash
# The simulator's code compiled to WebAssembly and run by Node writes the same trace, summary,
# grid dump and frame, byte for byte, as the native gridwitch-sim.
# usage: node_matches_native.sh GRIDWITCH_SIM GRIDWITCH_SIM_NODE_JS
set -uo pipefail
native=$1 driver=$2
if ! command -v node >/dev/null; then echo "SKIP: Node.js is not installed" >&2; exit 77; fi
if [[ ! -f $driver ]]; then echo "SKIP: no WebAssembly build at $driver (is emscripten installed?)" >&2; exit 77; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Sizes, zooms, seeds and step counts: odd sizes that leave part of a tile at the edges, the
# smallest screen, seeds at both ends of their range, long runs into fires and floods, and
# colour cycles before the frame.
cases=(
  "--width 640 --height 480 --zoom 2 --seed 1 --steps 600"
  "--width 333 --height 217 --zoom 0 --seed 77 --steps 4000 --cycle 13"
  "--width 1024 --height 768 --zoom 1 --seed 4294967295 --steps 2500 --disasters 0"
  "--width 16 --height 16 --zoom 2 --seed 0 --steps 300"
  "--width 1920 --height 1080 --zoom 0 --seed 12345 --steps 1500 --cycle 1"
  "--width 801 --height 603 --zoom 1 --seed 31337 --steps 12000 --cycle 49"
)
failed=0
for args in "${cases[@]}"; do
  # shellcheck disable=SC2086
  "$native" $args --trace --summary --dump "$work/n.dump" --frame "$work/n.raw" >"$work/n.out" || { echo "FAIL: native run failed: $args"; failed=1; continue; }
  # shellcheck disable=SC2086
  node --no-experimental-fetch "$driver" $args --trace --summary --dump "$work/w.dump" --frame "$work/w.raw" >"$work/w.out" ||
    { echo "FAIL: WebAssembly run failed: $args"; failed=1; continue; }
  for part in out dump raw; do
    if ! cmp -s "$work/n.$part" "$work/w.$part"; then
      echo "FAIL: $args: the $part differs"; cmp "$work/n.$part" "$work/w.$part" | head -3; failed=1
    fi
  done
  [[ -s $work/n.raw ]] || { echo "FAIL: $args: no frame written"; failed=1; }
done
# The driver's option parsing is the simulator's: the same refusal, the same status.
"$native" --zoom 3 >/dev/null 2>"$work/n.err"; nstatus=$?
node --no-experimental-fetch "$driver" --zoom 3 >/dev/null 2>"$work/w.err"; wstatus=$?
if [[ $nstatus != "$wstatus" ]] || [[ $(sed 's/^[^:]*: //' "$work/n.err") != $(sed 's/^[^:]*: //' "$work/w.err") ]]; then
  echo "FAIL: a bad option is refused differently ($nstatus vs $wstatus)"; failed=1
fi
((failed)) && exit 1
echo "node_matches_native: ${#cases[@]} cases byte for byte"
