#!/usr/bin/env bash
# measure_real_window.sh [BUILD_DIR]: what the editor costs in a real window
# under Xvfb, measured from outside the editor process:
#   start-up to the first presented frame (64 and 1000 tiles),
#   CPU share of one core: editing screen idle, mouse moving over level 3,
#   a release wait (Left Shift + comma held), the tile picker idle,
#   peak memory (VmHWM).
# BUILD_DIR (default build-rel) must hold a Release build:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel -j
set -euo pipefail
build=$(cd "${1:-build-rel}" && pwd)
if [[ -z ${MURRO_IN_XVFB:-} ]]; then
  export MURRO_IN_XVFB=1 SDL_VIDEODRIVER=x11
  exec xvfb-run -a -s '-screen 0 1280x1024x24' bash "$0" "$build"
fi

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
xset r off 2>/dev/null || true

folder() {  # folder NAME TILES: demo data with TILES tiles (copies of the 64 demo tiles)
  local dir=$work/$1
  "$build/make_demo_data" "$dir" >/dev/null
  for ((n = 64; n < $2; n++)); do cp "$dir/s/$((n % 64)).png" "$dir/s/$n.png"; done
  echo "$dir"
}

echo "== start-up to the first presented frame (median of 5)"
for tiles in 64 1000; do
  dir=$(folder "tiles$tiles" "$tiles")
  for _ in 1 2 3 4 5; do
    MURRO_T0_NS=$(date +%s%N) "$build/bench/startup_probe" "$dir"
  done | sort -n | sed -n 3p
done

cpu_ns() { awk '{print $1}' "/proc/$pid/schedstat"; }
share() {  # share LABEL SECONDS: the editor's CPU share over the next SECONDS
  local before after
  before=$(cpu_ns)
  sleep "$2"
  after=$(cpu_ns)
  awk -v a="$before" -v b="$after" -v s="$2" -v l="$1" 'BEGIN { printf "%-42s %5.2f %% of a core\n", l, (b - a) / (s * 1e7) }'
}

dir=$(folder run 64)
cp "$build/murro_open" "$dir/"
"$dir/murro_open" >/dev/null &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Murro World editor$' | head -n 1)
sleep 1

echo "== CPU, measured over 5 s each"
share "editing screen, idle" 5
xdotool keydown 3 && sleep 0.1 && xdotool keyup 3 && sleep 0.3
( for ((i = 0; i < 250; i++)); do xdotool mousemove --window "$wid" $((100 + (i * 7) % 800)) $((100 + (i * 3) % 500)); sleep 0.02; done ) &
mover=$!
sleep 0.2
share "mouse moving over level 3 (~50 moves/s)" 4
wait "$mover"
xdotool mousemove --window "$wid" 300 300 && sleep 0.2
xdotool keydown 50 && xdotool keydown comma && sleep 0.3
share "release wait (Left Shift + comma held)" 5
xdotool keyup comma && xdotool keyup 50 && sleep 0.2
xdotool keydown space && sleep 0.1 && xdotool keyup space && sleep 0.5
share "tile picker, idle" 5

echo "== memory"
awk '/VmHWM/ {printf "peak memory (VmHWM): %.1f MB\n", $2 / 1024}' "/proc/$pid/status"

xdotool keydown Escape && sleep 0.3 && xdotool keydown Escape
wait "$pid" || true
xdotool keyup Escape
pid=
