#!/bin/sh
# Records the golden outputs' hashes: runs every script of tests/scenarios/golden/ with the
# given program, in a fresh directory holding the given title picture, and writes the SHA-256
# of each file the run leaves to tests/scenarios/golden/expected.sha256, which the Golden.*
# tests then hold every later build to.
#
#   tools/record_golden_hashes.sh PROGRAM PICTURE
#
# Record with the program as it was before a change that must leave the output alone, e.g.
#   tools/record_golden_hashes.sh /work/baseline/tangleroo /work/baseline/tangl102.pic
# Needs cmake (the runner is tests/scenarios/golden/golden_run.cmake, shared with the tests).
set -eu
if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM PICTURE" >&2
  exit 2
fi
program=$(realpath "$1")
picture=$(realpath "$2")
golden=$(cd "$(dirname "$0")/../tests/scenarios/golden" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hashes="$work/expected.sha256"
: > "$hashes"
for script in "$golden"/*.script; do
  name=$(basename "$script" .script)
  cmake -DPROGRAM="$program" -DPICTURE="$picture" -DSCRIPT="$script" \
        -DWORK_DIR="$work/$name" -DRECORD="$hashes" -P "$golden/golden_run.cmake"
done
cp "$hashes" "$golden/expected.sha256"
echo "recorded $(wc -l < "$hashes") outputs of $(ls "$golden"/*.script | wc -l) scripts in $golden/expected.sha256"
