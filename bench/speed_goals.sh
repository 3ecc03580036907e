#!/usr/bin/env bash
# speed_goals.sh [BUILD_DIR]: every speed goal of the editor, each measured
# beside its reference in the same run, printed as measured / reference / ratio.
#
#   frames (headless, murro_bench): a frame where only the mouse moved and a
#     full redraw (a scroll) on level 3, beside the floor (clear + present of
#     an empty frame); the fastest of 15 repetitions taken in random turns;
#   real-window frames (murro_bench under Xvfb): the same beside the floor of
#     sending a whole frame to the X server;
#   start-up to the first presented frame (startup_probe) beside a bare SDL2
#     program that opens the same window and sends one frame (bare_sdl_window),
#     both timed from the same outside start point; the fastest of 7 runs
#     each, taken in turns;
#   CPU share of one core (from /proc/PID/schedstat) of the editor idle and
#     with the mouse moving over level 3, each beside the bare program taking
#     in its events 60 times a second in the same conditions, the X server's
#     beside it; the move rate is counted, not assumed;
#   peak memory (VmHWM) of the editor after all that, beside the bare program's;
#   and, beside their floors, writing level 3 back and loading one tile.
#
# BUILD_DIR (default build-rel) must hold a Release build:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel -j8
# Needs xvfb-run and xdotool (the packages tools/test.sh installs).
set -euo pipefail
build=$(cd "${1:-build-rel}" && pwd)
if [[ -z ${MURRO_IN_XVFB:-} ]]; then
  export MURRO_IN_XVFB=1 SDL_VIDEODRIVER=x11
  exec xvfb-run -a -s '-screen 0 1280x1024x24' bash "$0" "$build"
fi

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
xserver=$(pgrep -P "$PPID" Xvfb | head -n 1 || true)

rows=()
# row GOAL MEASURED REFERENCE RATIO LIMIT: one line of the table.
row() { rows+=("$(printf '| %s | %s | %s | %s | %s |' "$@")"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
holds() { awk -v r="$1" -v l="$2" 'BEGIN { print (r <= l ? "yes" : "NO") }'; }

# --- frames
# The fastest of the repetitions: on a shared machine the least disturbed one
# is the best estimate of what a figure costs, for the floors as for the rest.
bench_least() {  # bench_least OUTPUT NAME: the least time (µs) of benchmark NAME's repetitions
  awk -v n="$2" '$1 == n && (!seen || $2 < least) { least = $2; seen = 1 } END { print least }' "$1"
}
bench_blocks() {  # bench_blocks OUTPUT NAME: the blocks sent per frame by NAME
  awk -v n="$2" '$1 == n { for (i = 1; i <= NF; i++) if ($i ~ /^blocks=/) { sub("blocks=", "", $i); printf "%.1f\n", $i; exit } }' "$1"
}
echo "measuring frames..." >&2
# Repetitions in random turns, so that a busy moment of a shared machine falls
# on the floor as often as on the frames measured against it.
"$build/bench/murro_bench" --benchmark_filter='Floor|HoverFrame|FullRedraw|IdleFrame|WriteBack|TileBytes|LoadTile' \
  --benchmark_repetitions=15 \
  --benchmark_min_time=0.1 --benchmark_enable_random_interleaving=true >"$work/frames.txt" 2>/dev/null
floor=$(bench_least "$work/frames.txt" BM_FloorHeadless)
hover=$(bench_least "$work/frames.txt" BM_HoverFrameLevel3Headless)
full=$(bench_least "$work/frames.txt" BM_FullRedrawLevel3Headless)
idle=$(bench_least "$work/frames.txt" BM_IdleFrameLevel3Headless)
r=$(ratio "$hover" "$floor")
row "frame where only the mouse moved, level 3, headless ($(bench_blocks "$work/frames.txt" BM_HoverFrameLevel3Headless) blocks of 768 sent)" \
  "$hover µs" "floor $floor µs" "$r" "≤ 0.5: $(holds "$r" 0.5)"
r=$(ratio "$full" "$floor")
row "full redraw (a scroll), level 3, headless ($(bench_blocks "$work/frames.txt" BM_FullRedrawLevel3Headless) blocks sent)" "$full µs" "floor $floor µs" "$r" "≤ 1.5: $(holds "$r" 1.5)"
row "idle frame, level 3, headless (nothing sent)" "$idle µs" "floor $floor µs" "$(ratio "$idle" "$floor")" ""
sdlFloor=$(bench_least "$work/frames.txt" BM_FloorSdl)
sdlHover=$(bench_least "$work/frames.txt" BM_HoverFrameLevel3Sdl)
sdlIdle=$(bench_least "$work/frames.txt" BM_IdleFrameLevel3Sdl)
row "frame where only the mouse moved, level 3, real window" "$sdlHover µs" \
  "floor, a whole frame sent: $sdlFloor µs" "$(ratio "$sdlHover" "$sdlFloor")" ""
row "idle frame, level 3, real window" "$sdlIdle µs" "floor, a whole frame sent: $sdlFloor µs" \
  "$(ratio "$sdlIdle" "$sdlFloor")" ""
writeBack=$(bench_least "$work/frames.txt" BM_WriteBackLevel3)
bareWrite=$(bench_least "$work/frames.txt" BM_FloorWriteAndSyncLevel3)
row "writing level 3 back after one edit, synced, in ${TMPDIR:-/tmp}" "$writeBack µs" \
  "a bare write + sync of the same bytes $bareWrite µs" "$(ratio "$writeBack" "$bareWrite")" ""
loadTile=$(bench_least "$work/frames.txt" BM_LoadTile)
readTile=$(bench_least "$work/frames.txt" BM_ReadTileBytes)
row "loading one 32 × 32 tile" "$loadTile µs" "reading its file's bytes $readTile µs" "$(ratio "$loadTile" "$readTile")" ""

# --- start-up
folder() {  # folder NAME: demo data with the 64 demo tiles
  local dir=$work/$1
  "$build/make_demo_data" "$dir" >/dev/null
  echo "$dir"
}
demo=$(folder demo)
echo "measuring start-up..." >&2
editor_start() { MURRO_T0_NS=$(date +%s%N) "$build/bench/startup_probe" "$demo" | awk '{print $1}' >>"$work/editor_start.txt"; }
bare_start() { MURRO_T0_NS=$(date +%s%N) "$build/bench/bare_sdl_window" >>"$work/bare.txt"; }
for round in 1 2 3 4 5 6 7; do  # each goes first in every other round
  if ((round % 2)); then editor_start; sleep 0.2; bare_start; else bare_start; sleep 0.2; editor_start; fi
  sleep 0.2
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
least() { sort -n | head -n 1; }
editorStart=$(least <"$work/editor_start.txt")
bareStart=$(awk '{print $1}' "$work/bare.txt" | least)
barePeak=$(awk '{print $(NF - 1)}' "$work/bare.txt" | median)
r=$(ratio "$editorStart" "$bareStart")
row "start to the first presented frame, 64 tiles" "$editorStart ms" "bare SDL2 program $bareStart ms" "$r" \
  "≤ 1.15: $(holds "$r" 1.15)"

# --- CPU and memory of the editor in its window
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }
now_ns() { date +%s%N; }
share() { awk -v c="$1" -v w="$2" 'BEGIN { printf "%.2f", 100 * c / w }'; }

# cpu_share PID: PID's share of one core over 5 s, and the X server's beside it.
cpu_share() {
  local t0 c0 x0 t1 c1 x1
  t0=$(now_ns) c0=$(cpu_ns "$1") x0=$(cpu_ns "$xserver")
  sleep 5
  t1=$(now_ns) c1=$(cpu_ns "$1") x1=$(cpu_ns "$xserver")
  echo "$(share $((c1 - c0)) $((t1 - t0))) $(share $((x1 - x0)) $((t1 - t0)))"
}

# mouse_path WINDOW: xdotool's arguments for 250 moves over WINDOW, about 50 a second.
moves=250
mouse_path() {
  local i
  for ((i = 0; i < moves; i++)); do
    printf '%s\n' mousemove --window "$1" $((100 + (i * 37) % 800)) $((100 + (i * 23) % 500)) sleep 0.0195
  done
}
# cpu_moving PID WINDOW: PID's share of one core while the mouse moves over
# WINDOW, the X server's, and the moves per second reached.
cpu_moving() {
  local t0 c0 x0 t1 c1 x1 path
  mapfile -t path < <(mouse_path "$2")
  t0=$(now_ns) c0=$(cpu_ns "$1") x0=$(cpu_ns "$xserver")
  xdotool "${path[@]}"
  t1=$(now_ns) c1=$(cpu_ns "$1") x1=$(cpu_ns "$xserver")
  echo "$(share $((c1 - c0)) $((t1 - t0))) $(share $((x1 - x0)) $((t1 - t0)))" \
    "$(awk -v n="$moves" -v w=$((t1 - t0)) 'BEGIN { printf "%.1f", n / (w / 1e9) }')"
}

echo "measuring CPU, bare SDL2 program..." >&2
"$build/bench/bare_sdl_window" --idle >/dev/null &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Murro World editor$' | head -n 1)
sleep 1
read -r bareIdleCpu _ < <(cpu_share "$pid")
read -r bareMovingCpu _ _ < <(cpu_moving "$pid" "$wid")
kill "$pid" && wait "$pid" || true
pid=

run=$(folder run)
cp "$build/murro_open" "$run/"
"$run/murro_open" >/dev/null &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Murro World editor$' | head -n 1)
sleep 1

echo "measuring CPU, idle..." >&2
read -r idleCpu xIdleCpu < <(cpu_share "$pid")
row "CPU, editing screen idle (X server $xIdleCpu %)" "$idleCpu % of a core" \
  "bare SDL2 program idling at 60 frames/s: $bareIdleCpu %" "$(ratio "$idleCpu" "$bareIdleCpu")" \
  "≤ 0.5 %: $(holds "$idleCpu" 0.5)"

echo "measuring CPU, mouse moving..." >&2
xdotool keydown 3 && sleep 0.1 && xdotool keyup 3 && sleep 0.3
read -r movingCpu xMovingCpu rate < <(cpu_moving "$pid" "$wid")
row "CPU, mouse moving over level 3 at $rate moves/s (X server $xMovingCpu %)" "$movingCpu % of a core" \
  "bare SDL2 program, the mouse moving over it: $bareMovingCpu %" "$(ratio "$movingCpu" "$bareMovingCpu")" \
  "≤ 1.5 %: $(holds "$movingCpu" 1.5)"

editorPeak=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
r=$(ratio "$editorPeak" "$barePeak")
row "peak memory (VmHWM)" "$editorPeak MB" "bare SDL2 program $barePeak MB" "$r" "≤ 1.2: $(holds "$r" 1.2)"

xdotool keydown Escape && sleep 0.3
wait "$pid" || true
xdotool keyup Escape
pid=

echo "| goal | measured | reference | ratio | limit: holds |"
echo "|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
