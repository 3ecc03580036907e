# Shared by the real-window test scripts; sourced, never run.
#
# The script that sources this calls `in_own_x_server "$@"` first: it re-runs
# itself under xvfb-run with a new X server of its own, so tests may run side by
# side. Paths come from the environment (see CMakeLists.txt):
#   MURRO_EDITOR MURRO_MAKE_DEMO_DATA MURRO_FIXTURE_BYTES MURRO_SEND_CLOSE
#   MURRO_HEADLESS_FRAME MURRO_LSAN_SUPPRESSIONS
#
# Input goes through the X server with xdotool. The editor takes in events only
# at its input queries, and a key or button that goes down and up between two of
# them is a press but never "held"; so everything that must be seen held is held
# for HOLD seconds, many frames even on a loaded machine. Escape is held until
# the editor has ended.
set -euo pipefail

readonly SCREEN='-screen 0 1280x1024x24'
readonly TITLE='Murro World editor'
HOLD=0.3
TIME_LIMIT=90
EDITOR_PID=""
WID=""
ALL_EDITOR_PIDS=() # every editor started, for the clean-up
ALL_WIDS=()        # every editor window found so far
MOUNTED=""         # a file system the test mounted, unmounted at the end
WORK=""
TEST_NAME=$(basename "$0" .sh)${1:+ $1}

fail() {
  echo "FAIL ($TEST_NAME): $*" >&2
  exit 1
}

note() { echo "($TEST_NAME) $*"; }

in_own_x_server() {
  if [[ -n "${MURRO_IN_XVFB:-}" ]]; then
    return 0
  fi
  local tool
  for tool in xvfb-run xauth Xvfb xdotool xset xwd convert compare cmp od; do
    command -v "$tool" >/dev/null ||
      fail "'$tool' is missing; install xvfb xauth xdotool x11-apps x11-xserver-utils imagemagick"
  done
  local var
  for var in MURRO_EDITOR MURRO_MAKE_DEMO_DATA MURRO_FIXTURE_BYTES MURRO_SEND_CLOSE MURRO_HEADLESS_FRAME \
    MURRO_LSAN_SUPPRESSIONS; do
    [[ -n "${!var:-}" && -e "${!var}" ]] || fail "$var does not name an existing file ('${!var:-}')"
  done
  # A hard bound below CTest's timeout: `timeout` signals its whole process
  # group (xvfb-run, Xvfb, this script, the editor, a stuck xdotool).
  local status=0
  MURRO_IN_XVFB=1 timeout -k 5 "$TIME_LIMIT" xvfb-run -a -s "$SCREEN" bash "$0" "$@" || status=$?
  if ((status == 124 || status == 137)); then
    echo "FAIL ($TEST_NAME): still running after $TIME_LIMIT s; stopped" >&2
  fi
  exit "$status"
}

# Inside the X server: a work folder removed at the end (kept when the test
# failed, for a look), and no editor left running whatever happens.
begin_test() {
  [[ -n "${DISPLAY:-}" ]] || fail "no DISPLAY inside xvfb-run"
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/murro_real_window.XXXXXX")
  trap end_test EXIT
  # The keyboard's auto-repeat stays on: the X server forgets a setting made
  # before a client stays connected, and the editor takes no repeat for a press.
}

end_test() {
  local status=$? pid
  for pid in "${ALL_EDITOR_PIDS[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  [[ -z "$MOUNTED" ]] || umount "$MOUNTED" || echo "($TEST_NAME) could not unmount $MOUNTED" >&2
  if ((status == 0 || status == 77)); then # passed, or skipped
    rm -rf "$WORK"
  else
    echo "($TEST_NAME) files of the failed run kept in $WORK" >&2
  fi
  exit "$status"
}

# new_folder NAME: a folder holding a copy of the editor (it finds "1.gen" and
# s/ beside its executable); prints its path.
new_folder() {
  local dir="$WORK/$1"
  mkdir -p "$dir"
  cp "$MURRO_EDITOR" "$dir/murro_open"
  echo "$dir"
}

# fixture_folder NAME: a new folder with the fixed pseudo-random 0x80000-byte
# "1.gen" and the 64 demo tiles; a copy of the "1.gen" is kept as original.gen.
fixture_folder() {
  local dir
  dir=$(new_folder "$1")
  "$MURRO_FIXTURE_BYTES" random "$dir/1.gen"
  "$MURRO_MAKE_DEMO_DATA" "$dir" # keeps the "1.gen" just written; adds s/0.png ... s/63.png
  [[ -f "$dir/s/63.png" && ! -e "$dir/s/64.png" ]] || fail "make_demo_data did not write tiles 0 to 63"
  cp "$dir/1.gen" "$dir/original.gen"
  echo "$dir"
}

# expect_right_button_paint DIR COLUMN ROW: DIR/expected.gen is DIR/original.gen
# with tile 5, what the right button paints, in that cell of level 2.
expect_right_button_paint() {
  local dir=$1 at=$((0x77700 + 256 * $3 + $2))
  cp "$dir/original.gen" "$dir/expected.gen"
  "$MURRO_FIXTURE_BYTES" set "$dir/expected.gen" $at 5
  cmp -s "$dir/original.gen" "$dir/expected.gen" && fail "the fixture already holds 5 at the painted cell"
  return 0
}

# start_editor DIR [OUTPUT_PREFIX]: runs DIR/murro_open in the background
# (standard output and error to ${OUTPUT_PREFIX}stdout and ${OUTPUT_PREFIX}stderr,
# by default DIR/stdout and DIR/stderr), finds its window (WID; a second editor's
# is the new one), gives it the focus and waits until it shows its first frame.
# EDITOR_PID is its process id.
start_editor() {
  local dir=$1 out=${2:-$1/}
  # SDL would otherwise fall back to a driver without a window.
  (cd "$dir" && exec env SDL_VIDEODRIVER=x11 \
    LSAN_OPTIONS="suppressions=$MURRO_LSAN_SUPPRESSIONS:print_suppressions=0" \
    ./murro_open >"${out}stdout" 2>"${out}stderr") &
  EDITOR_PID=$!
  ALL_EDITOR_PIDS+=("$EDITOR_PID")
  local found i known new=()
  for ((i = 0; i < 100; i++)); do
    found=$(timeout 10 xdotool search --sync --onlyvisible --name "^$TITLE\$") ||
      fail "no visible window titled '$TITLE' within 10 s; editor stderr: $(cat "${out}stderr")"
    new=()
    for WID in $found; do
      for known in "${ALL_WIDS[@]}"; do [[ $WID == "$known" ]] && continue 2; done
      new+=("$WID")
    done
    ((${#new[@]} > 0)) && break
    sleep 0.1
  done
  ((${#new[@]} == 1)) || fail "expected one new window titled '$TITLE', found: ${new[*]:-none}"
  WID=${new[0]}
  ALL_WIDS+=("$WID")
  focus_window "$WID"
  # Input sent before the first frame would pile up and be taken in at one
  # query, where a press and its release cancel out; wait for a picture.
  wait_for_screen editing
}

# focus_window WID: without a window manager a new window takes the focus by
# itself; this makes sure, and gives it back to an older window.
# (`windowfocus --sync` can wait forever, so the check is a bounded loop.)
focus_window() {
  local i
  for ((i = 0; i < 50; i++)); do
    # No window at all has the focus after the focused one was unmapped.
    [[ $(timeout 10 xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
    xdo windowfocus "$1"
    sleep 0.1
  done
  fail "window $1 does not get the keyboard focus"
}

# brightest_sample X Y W H: the largest colour sample (0 = all black) in that
# rectangle of the window, as ImageMagick gives it; empty when the window
# cannot be read.
brightest_sample() {
  timeout 10 xwd -id "$WID" -silent |
    convert xwd:- -crop "$3x$4+$1+$2" +repage -format '%[max]' info: 2>/dev/null || true
}

# wait_for_screen editing|picker: waits up to 10 s until the window shows that
# screen. The editing screen is tiles all over; the tile picker leaves all but
# the 256 x 256 grid at the top left black.
wait_for_screen() {
  local i max
  for ((i = 0; i < 100; i++)); do
    max=$(brightest_sample 300 260 700 500)
    case $1 in
      editing) [[ -n $max && $max != 0 ]] && return 0 ;;
      picker) [[ $max == 0 ]] && return 0 ;;
    esac
    kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor has ended; stderr: $(cat "$WORK"/*/stderr)"
    sleep 0.1
  done
  fail "the window did not show the $1 screen within 10 s"
}

# wait_for_output DIR TEXT: waits up to 10 s for TEXT on the editor's standard output.
wait_for_output() {
  local i
  for ((i = 0; i < 100; i++)); do
    grep -qF -- "$2" "$1/stdout" && return 0
    sleep 0.1
  done
  fail "'$2' did not appear on standard output within 10 s"
}

# xdotool with a bound on its time: it can wait forever on a window that went away.
xdo() {
  timeout 10 xdotool "$@" || fail "xdotool $* failed (status $?)"
}

# Keys are X key names (Escape, space, comma, period, h, 3) or raw X keycodes
# (50 is Left Shift alone; the name Shift_L would press both Shift keys).
key_down() { xdo keydown "$1"; }
key_up() { xdo keyup "$1"; }
press_key() {
  xdo keydown "$1"
  sleep "$HOLD"
  xdo keyup "$1"
  sleep 0.1
}

mouse_to() {
  xdo mousemove --window "$WID" "$1" "$2"
  sleep 0.1
}

# click_at X Y BUTTON: moves there, then holds the button (1 left, 3 right).
click_at() {
  mouse_to "$1" "$2"
  xdo mousedown "$3"
  sleep "$HOLD"
  xdo mouseup "$3"
  sleep 0.1
}

# The centre of a cell (unscrolled, column c and row r) is (32c + 16, 32r + 16);
# edits need the mouse inside a cell, off its first pixel row and column.
mouse_to_cell() { mouse_to $((32 * $1 + 16)) $((32 * $2 + 16)); }
click_cell() { click_at $((32 * $1 + 16)) $((32 * $2 + 16)) "$3"; }

# wait_for_end DIR: waits up to 20 s for the editor to end; sets EXIT_CODE.
wait_for_end() {
  local dir=$1 i
  for ((i = 0; i < 400; i++)); do
    kill -0 "$EDITOR_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$EDITOR_PID" 2>/dev/null && fail "the editor did not end within 20 s; stdout: $(od -c "$dir/stdout")"
  EXIT_CODE=0
  wait "$EDITOR_PID" || EXIT_CODE=$?
  EDITOR_PID=""
}

# Escape must be held at an end test: hold it until the editor has gone.
end_with_escape() {
  key_down Escape
  wait_for_end "$1"
  key_up Escape
}

end_with_close_box() {
  timeout 10 "$MURRO_SEND_CLOSE" "$WID" || fail "send_close could not send the close request"
  wait_for_end "$1"
}

# expect_clean_end DIR 'LINES' [OUTPUT_PREFIX]: exit code 0, standard output
# exactly LINES (a printf format, e.g. 'Gotowo\r\n'), no sanitizer report.
expect_clean_end() {
  expect_end 0 "$@"
}

# expect_end CODE DIR 'LINES' [OUTPUT_PREFIX]: as expect_clean_end, with exit code CODE.
expect_end() {
  local code=$1 lines=$3 out=${4:-$2/}
  if [[ -s "${out}stderr" ]]; then
    note "editor stderr:"
    cat "${out}stderr"
  fi
  grep -q 'Sanitizer' "${out}stderr" && fail "sanitizer report on stderr (above)"
  ((EXIT_CODE == code)) || fail "exit code $EXIT_CODE, expected $code"
  # shellcheck disable=SC2059  # the expected lines are a printf format on purpose
  printf "$lines" >"${out}expected_stdout"
  if ! cmp -s "${out}stdout" "${out}expected_stdout"; then
    echo "standard output:" >&2
    od -c "${out}stdout" >&2
    echo "expected:" >&2
    od -c "${out}expected_stdout" >&2
    fail "standard output differs"
  fi
}

# expect_file ACTUAL EXPECTED: byte for byte; lists the first differences.
expect_file() {
  local actual=$1 expected=$2
  [[ -f "$actual" ]] || fail "$actual is missing"
  local size_a size_e
  size_a=$(stat -c %s "$actual")
  size_e=$(stat -c %s "$expected")
  ((size_a == size_e)) || fail "$actual has $size_a bytes, expected $size_e"
  if ! cmp -s "$actual" "$expected"; then
    echo "bytes of $(basename "$actual") that differ (offset: found, expected):" >&2
    local off a e
    { cmp -l "$actual" "$expected" || true; } | head -20 | while read -r off a e; do
      printf '  0x%05X: %3d, expected %3d\n' $((off - 1)) $((8#$a)) $((8#$e)) >&2
    done
    fail "$({ cmp -l "$actual" "$expected" || true; } | wc -l) byte(s) of $actual differ from what was expected"
  fi
}
