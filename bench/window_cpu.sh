#!/bin/bash
# The window's processor load, measured as a player would cause it: the real program in a
# 1280 x 960 window on an Xvfb of its own (every present in software), driven by real X input
# (xdotool), its CPU time read from /proc. Three phases of SECONDS each (default 60):
#   menu   the main menu, the pointer circling over it (the driver's arrow follows it)
#   still  the main menu with nothing moving
#   game   a game with invincibility on, the fire button held and the mouse sweeping the
#          shooter from side to side
# usage: bench/window_cpu.sh BUILD_DIR [SECONDS]     (needs Xvfb and xdotool)
set -eu

build=$(cd "${1:?usage: bench/window_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
program="$build/tangleroo"
picture="$build/tangl102.pic"
for need in "$program" "$picture"; do
    [ -e "$need" ] || { echo "window_cpu: $need is missing (build first)" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "window_cpu: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
server=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

mkdir "$work/run"
cp "$picture" "$work/run/"
cd "$work/run"
"$program" --scale 4 >/dev/null 2>"$work/errors" &
game=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Tangleroo$' 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "window_cpu: no window appeared" >&2; cat "$work/errors" >&2; exit 1; }
sleep 1

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
# Window coordinates of the middle of picture pixel (x, y) in the 1280 x 960 picture.
at() { echo $(( $1 * 4 + 2 )) $(( ($2 * 24 + 12) / 5 )); }
click() { xdotool mousemove --window "$window" $(at "$1" "$2"); sleep 0.2; xdotool click 1; sleep 0.5; }
report() {
    awk -v name="$1" -v ticks="$2" -v hz="$ticks_per_second" -v s="$seconds" \
        'BEGIN { printf "%-6s %6.2f s of CPU in %d s: %5.2f%% of one core\n", name, ticks / hz, s, 100 * ticks / hz / s }'
}

end_at() { echo $(( $(date +%s) + seconds )); }

# The menu with the pointer circling over the picture.
start=$(cpu_ticks)
stop=$(end_at)
step=0
while [ "$(date +%s)" -lt "$stop" ]; do
    x=$(( 160 + (step % 40 < 20 ? step % 20 : 20 - step % 20) * 6 - 60 ))
    y=$(( 100 + ((step + 10) % 40 < 20 ? (step + 10) % 20 : 20 - (step + 10) % 20) * 4 - 40 ))
    xdotool mousemove --window "$window" $(at $x $y)
    step=$(( step + 1 ))
    sleep 0.02
done
report menu $(( $(cpu_ticks) - start ))

# The menu with nothing happening.
start=$(cpu_ticks)
sleep "$seconds"
report still $(( $(cpu_ticks) - start ))

# Options: invincibility on, so one game lasts the whole minute; then Play.
click 40 187
click 60 51
click 40 188
click 119 187
sleep 1
start=$(cpu_ticks)
stop=$(end_at)
xdotool mousedown 1
step=0
while [ "$(date +%s)" -lt "$stop" ]; do
    if [ $(( step / 40 % 2 )) -eq 0 ]; then dx=12; else dx=-12; fi
    xdotool mousemove_relative -- $dx $(( step % 7 - 3 ))
    step=$(( step + 1 ))
    sleep 0.02
done
xdotool mouseup 1
report game $(( $(cpu_ticks) - start ))
