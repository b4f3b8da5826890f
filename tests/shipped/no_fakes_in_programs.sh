#!/usr/bin/env bash
# Fails when a shipped program holds a test fake: any symbol that the fakes define and the real
# layers do not (the hooks that refuse threads, fail allocations or record shrinks).
# Usage: no_fakes_in_programs.sh "<fake objects>" "<real layer objects>" program...
set -euo pipefail
read -r -a fakes <<<"$1"
read -r -a posix <<<"$2"
shift 2
# Only the project's own names: the standard library's inline functions are defined everywhere.
defined() { nm --defined-only --extern-only "$@" 2>/dev/null | awk 'NF == 3 && $3 ~ /^_ZN2gw/ { print $3 }' | sort -u; }
hooks=$(comm -23 <(defined "${fakes[@]}") <(defined "${posix[@]}"))
[[ -n "$hooks" ]] || { echo "no fake hooks found: the check would see nothing"; exit 1; }
status=0
for program in "$@"; do
  found=$(comm -12 <(echo "$hooks") <(defined "$program") || true)
  if [[ -n "$found" ]]; then
    echo "$program holds test fakes:"; echo "$found" | sed 's/^/  /'
    status=1
  else
    echo "$program: no test fake"
  fi
done
exit $status
