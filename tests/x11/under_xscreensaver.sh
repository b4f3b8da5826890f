#!/usr/bin/env bash
# The saver as a hack of XScreenSaver's own daemon, run as an ordinary user on a private Xvfb
# with a picture on the root window: with Debian's default preferences (no desktop grab, no
# image folder) the city grows on the plain ground, never over getimage's colour-bars test
# card; with grabDesktopImages it grows over the desktop.
# Usage: under_xscreensaver.sh PROGRAM [FOLDER-FOR-SCREENSHOTS]   (exit 77: skipped)
set -euo pipefail
program=$1
keep=${2:-}
skip() { echo "SKIP: $*"; exit 77; }
command -v xscreensaver >/dev/null || skip "xscreensaver is not installed"
command -v xscreensaver-command >/dev/null || skip "xscreensaver-command is not installed"
getimage=/usr/libexec/xscreensaver/xscreensaver-getimage
[[ -x $getimage ]] || skip "xscreensaver-getimage is not installed"
((EUID == 0)) || skip "not root: an ordinary user for the daemon cannot be made"
for tool in Xvfb convert compare display import runuser useradd; do
  command -v $tool >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d /tmp/gridwitch-xss.XXXXXX)
user=gwxss$$
xvfb=""
daemon=""
cleanup() {
  [[ -n $daemon ]] && kill "$daemon" 2>/dev/null && wait "$daemon" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  userdel "$user" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The daemon launches no hack as root: an ordinary user, its home in the work folder.
useradd -M -d "$work/home" -s /bin/sh "$user"
mkdir -p "$work/home"
cp "$program" "$work/gridwitch"
chmod 755 "$work" "$work/gridwitch"

# Xvfb keeps the root's picture only when it does not reset as its clients go.
Xvfb -displayfd 3 -noreset -screen 0 640x480x24 -nolisten tcp 3>"$work/number" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/number ]] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/number")
xhost "+SI:localuser:$user" >/dev/null 2>&1 || true

# A desktop of broad colour fields: nothing like the test card's bars, nothing like the ground.
convert -size 640x480 gradient:'#ff9030-#3050ff' -fill '#f0f0e8' -draw 'rectangle 60,60 300,220' \
  -draw 'rectangle 340,260 600,440' "$work/desktop.png"
display -window root "$work/desktop.png" || true  # it sets the picture, then ends with 1

# Share of the screenshot's pixels within 12 % of the same pixel of a picture.
share_like() {  # shot picture
  local differ
  differ=$(compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true)
  awk -v d="$differ" 'BEGIN { printf "%.3f", 1 - d / (640 * 480) }'
}

run_daemon() {  # name, extra preference lines
  local name=$1 extra=$2
  {
    printf 'mode:\t\tone\nselected:\t0\nlock:\t\tFalse\ntimeout:\t1:00:00\nfade:\t\tFalse\nunfade:\t\tFalse\nsplash:\t\tFalse\n'
    printf '%b' "$extra"
    printf 'programs:\t\t\t\t\t\t\t      \\\n  %s --root --speed 1 --zoom 1\t\t\t      \\n\\\n\n' "$work/gridwitch"
  } >"$work/home/.xscreensaver"
  chown -R "$user" "$work/home"
  runuser -u "$user" -- env DISPLAY="$DISPLAY" HOME="$work/home" xscreensaver -no-splash \
    >"$work/$name.log" 2>&1 &
  daemon=$!
  for _ in $(seq 100); do
    runuser -u "$user" -- env DISPLAY="$DISPLAY" HOME="$work/home" xscreensaver-command -version \
      >/dev/null 2>&1 && break
    sleep 0.1
  done
  runuser -u "$user" -- env DISPLAY="$DISPLAY" HOME="$work/home" xscreensaver-command -activate >/dev/null
  sleep 3
  import -window root -depth 8 "$work/$name.png"
  runuser -u "$user" -- env DISPLAY="$DISPLAY" HOME="$work/home" xscreensaver-command -exit >/dev/null 2>&1 || true
  wait "$daemon" 2>/dev/null || true
  daemon=""
  if [[ -n $keep ]]; then cp "$work/$name.png" "$keep/xscreensaver-$name.png"; fi
}

# The test card as getimage hands it with Debian's defaults, drawn into a window of our own,
# to know it when it shows.
mkdir -p "$work/root-home"
display -geometry 640x480+0+0 -borderwidth 0 -title card "$work/desktop.png" &
viewer=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^card$' 2>/dev/null | head -1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
HOME=$work/root-home "$getimage" "$window" >/dev/null 2>&1 || true
sleep 0.5
import -window "$window" -depth 8 "$work/card.png"
kill "$viewer"; wait "$viewer" 2>/dev/null || true
display -window root "$work/desktop.png" || true  # it sets the picture, then ends with 1
if [[ -n $keep ]]; then cp "$work/card.png" "$keep/xscreensaver-card.png"; fi

failed=0
run_daemon defaults ""
card_share=$(share_like "$work/defaults.png" "$work/card.png")
desktop_share=$(share_like "$work/defaults.png" "$work/desktop.png")
echo "defaults: like the test card $card_share, like the desktop $desktop_share"
if awk -v c="$card_share" -v d="$desktop_share" 'BEGIN { exit !(c > 0.2 || d > 0.2) }'; then
  echo "FAIL: with the default preferences the city is not on the plain ground" >&2
  failed=1
fi
# The ground is one colour where nothing is built yet: the commonest colour covers much.
top=$(convert "$work/defaults.png" -format %c histogram:info:- | sort -rn | head -1 | awk '{print $1}' | tr -d :)
echo "defaults: the commonest colour covers $top pixels"
if ((top < 640 * 480 / 5)); then
  echo "FAIL: no plain ground to be seen" >&2
  failed=1
fi

run_daemon grab 'grabDesktopImages:\tTrue\n'
desktop_share=$(share_like "$work/grab.png" "$work/desktop.png")
echo "grabDesktopImages True: like the desktop $desktop_share"
if awk -v d="$desktop_share" 'BEGIN { exit !(d < 0.4) }'; then
  echo "FAIL: with grabDesktopImages the city is not over the desktop" >&2
  failed=1
fi
exit $failed
