#!/usr/bin/env bash
# Builds the Debian package with scripts/package in a scratch folder, unpacks it into a scratch
# root and checks what it holds, its control fields and dependencies, and that the programs
# in it run: the hack on a private Xvfb until SIGTERM, the two tools on a small tile set.
# Usage: package_test.sh SOURCE-DIR SCRATCH-DIR
set -euo pipefail
src=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

log=$work/package.log
if ! deb=$("$src/scripts/package" "$work/build" 2>"$log"); then
  tail -40 "$log" >&2
  echo "FAIL: scripts/package failed" >&2
  exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "gridwitch_${version}_${arch}.deb" ]] ||
  fail "package file $(basename "$deb"), not gridwitch_${version}_${arch}.deb"

# --- Control fields.
[[ $(field Package) == gridwitch ]] || fail "Package is '$(field Package)'"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "Version is '$version'"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
[[ $(field Section) == x11 ]] || fail "Section is '$(field Section)'"
description=$(field Description)
[[ $(head -1 <<<"$description") == *screen\ saver* ]] || fail "Description's summary: $(head -1 <<<"$description")"
(($(wc -l <<<"$description") > 3)) || fail "Description has no long text"
long_lines=$(awk 'length > 80' <<<"$description")
[[ -z $long_lines ]] || fail "Description has lines over 80 columns: $long_lines"
info=$(dpkg-deb -I "$deb")
grep -q '^ Depends: .' <<<"$info" || fail "dpkg-deb -I shows no Depends"

# --- The files, their modes and owners.
root=$work/root
dpkg -x "$deb" "$root"
expected="./usr/bin/gridwitch-sim
./usr/bin/gridwitch-tsf
./usr/libexec/xscreensaver/gridwitch
./usr/share/doc/gridwitch/copyright
./usr/share/man/man6/gridwitch.6.gz
./usr/share/xscreensaver/config/gridwitch.xml"
actual=$(cd "$root" && find . ! -type d | LC_ALL=C sort)
if [[ $actual != "$expected" ]]; then
  fail "the package's files differ from the expected list:"
  diff <(echo "$expected") <(echo "$actual") >&2 || true
fi
empty=$(cd "$root" && find . -type d -empty)
[[ -z $empty ]] || fail "empty folders in the package: $empty"

while read -r mode owner _ _ _ path; do
  case $path in
    */) want=drwxr-xr-x ;;
    ./usr/bin/* | ./usr/libexec/*) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
  esac
  [[ $mode == "$want" ]] || fail "$path has mode $mode, not $want"
  [[ $owner == root/root ]] || fail "$path is owned by $owner"
done < <(dpkg-deb -c "$deb")

programs=(usr/libexec/xscreensaver/gridwitch usr/bin/gridwitch-sim usr/bin/gridwitch-tsf)
for program in "${programs[@]}"; do
  kind=$(file -b "$root/$program")
  [[ $kind == ELF*", stripped"* ]] || fail "$program is not a stripped ELF program: $kind"
done

# --- What the files hold.
cmp -s "$root/usr/share/xscreensaver/config/gridwitch.xml" "$src/platform/x11/gridwitch.xml" ||
  fail "gridwitch.xml differs from platform/x11/gridwitch.xml"
if [[ ! -f $root/usr/share/man/man6/gridwitch.6.gz ]]; then
  fail "gridwitch.6.gz is missing"
elif ! gzip -t "$root/usr/share/man/man6/gridwitch.6.gz" 2>/dev/null; then
  fail "gridwitch.6.gz is not a whole gzip file"
elif ! cmp -s <(gzip -dc "$root/usr/share/man/man6/gridwitch.6.gz") "$src/platform/x11/gridwitch.6"; then
  fail "gridwitch.6.gz does not unpack to platform/x11/gridwitch.6"
fi
copyright=$root/usr/share/doc/gridwitch/copyright
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "copyright is not in Debian's machine-readable form"
grep -q '^Copyright: .*The Gridwitch developers' "$copyright" || fail "copyright names no holder"
grep -q 'MIT licence' "$copyright" || fail "copyright does not name the MIT licence"
# The licence paragraph, unfolded, is the permission text of LICENSE.
licence=$(awk '/^License: Expat$/ { n++ } n == 2 && /^ / { line = substr($0, 2); print (line == "." ? "" : line) }' "$copyright")
grant=$(sed -n '/^Permission is hereby granted/,$p' "$src/LICENSE")
[[ $licence == "$grant" ]] || fail "copyright's licence text differs from LICENSE"

# --- Every library the programs load comes from a package that Depends names.
owner_of() {  # library path -> the package that holds it on this machine
  local path=$1 real candidate
  real=$(readlink -f "$path")
  for candidate in "$path" "$real" "${path#/usr}" "/usr${path}" "${real#/usr}" "/usr${real}"; do
    dpkg -S "$candidate" 2>/dev/null | grep -v '^diversion' | head -1 | cut -d: -f1 && return 0
  done
  return 1
}
libraries=$(ldconfig -p)
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//; s/:any$//')
for program in "${programs[@]}"; do
  while read -r soname; do
    path=$(awk -v lib="$soname" '$1 == lib && /x86-64/ { print $NF; exit }' <<<"$libraries")
    [[ -n $path ]] || { fail "$program needs $soname, which this machine does not have"; continue; }
    package=$(owner_of "$path") || { fail "no package holds $path"; continue; }
    grep -qx "$package" <<<"$depends" || fail "$program needs $soname from $package, which Depends leaves out"
  done < <(readelf -d "$root/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done

# --- The programs run.
hack=$root/usr/libexec/xscreensaver/gridwitch
"$hack" --help >"$work/help.txt" 2>&1 || fail "gridwitch --help exits with $?"
grep -q -- '--root' "$work/help.txt" || fail "gridwitch --help does not list --root"

numberfile=$work/display-number
Xvfb -displayfd 3 -noreset -screen 0 640x480x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
xvfb=$!
number=""
for _ in $(seq 100); do
  number=$(head -1 "$numberfile")
  [[ -n $number ]] && break
  sleep 0.1
done
if [[ -z $number ]]; then
  fail "Xvfb did not start"
else
  DISPLAY=:$number XDG_CONFIG_HOME=$work/config "$hack" --speed 3 2>"$work/hack.log" &
  hack_pid=$!
  window=""
  for _ in $(seq 20); do
    window=$(DISPLAY=:$number xdotool search --name '^Gridwitch$' 2>/dev/null | head -1) || true
    [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || fail "the hack opened no window named Gridwitch"
  sleep 2
  if kill -0 "$hack_pid" 2>/dev/null; then
    kill -TERM "$hack_pid"
    status=0
    wait "$hack_pid" || status=$?
    ((status == 0)) || fail "the hack ended by SIGTERM exits with $status"
  else
    status=0
    wait "$hack_pid" || status=$?
    fail "the hack ended by itself within 2 s, status $status"
  fi
  [[ ! -s $work/hack.log ]] || { echo "the hack's stderr:" >&2; head -20 "$work/hack.log" >&2; }
fi
kill -TERM "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true

# A one-sprite tile set, made and checked with gridwitch-tsf, then grown with gridwitch-sim.
tsf=$root/usr/bin/gridwitch-tsf
sim=$root/usr/bin/gridwitch-sim
if "$tsf" unpack --builtin "$work/tiles" >/dev/null; then
  mkdir -p "$work/one"
  cp "$work/tiles/1180.png" "$work/one/" || fail "gridwitch-tsf unpack --builtin wrote no 1180.png"
  "$tsf" pack "$work/one" "$work/one.tsf" >/dev/null || fail "gridwitch-tsf pack failed"
  "$tsf" check "$work/one.tsf" >/dev/null || fail "gridwitch-tsf check finds its own file bad"
  "$sim" --width 320 --height 240 --steps 500 --tileset "$work/one.tsf" --frame "$work/city.png" ||
    fail "gridwitch-sim --frame failed"
  [[ $(file -b "$work/city.png") == PNG\ image\ data* ]] || fail "gridwitch-sim wrote no PNG picture"
else
  fail "gridwitch-tsf unpack --builtin failed"
fi

if ((failures)); then
  echo "package test: $failures failures (package $deb)" >&2
  exit 1
fi
echo "package test: $(basename "$deb") is sound"
