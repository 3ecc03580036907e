# expose.sh: an idle editor whose window is unmapped and mapped again, or
# covered by another window and uncovered, paints its picture again: the window
# then shows exactly what it showed before.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test
command -v xlogo >/dev/null || fail "'xlogo' is missing; install x11-apps"

dir=$(fixture_folder run)
start_editor "$dir"
mouse_to 100 40
sleep 0.5
shot() { timeout 10 xwd -id "$WID" -silent >"$dir/$1.xwd" || fail "xwd could not take a screenshot"; }
shot before

# expect_shown_again WHAT: waits up to 5 s for the window to show the picture of before.
expect_shown_again() {
  local i differing
  for ((i = 0; i < 25; i++)); do
    sleep 0.2
    shot after
    if differing=$(compare -metric AE "xwd:$dir/before.xwd" "xwd:$dir/after.xwd" null: 2>&1); then
      note "$1: painted again"
      return 0
    fi
  done
  convert "xwd:$dir/after.xwd" "png:$dir/after.png" || true
  fail "after $1 the window differs from before in $differing pixel(s) (after.png is kept)"
}

xdo windowunmap --sync "$WID"
sleep 0.3
xdo windowmap --sync "$WID"
expect_shown_again "unmapped and mapped again"

xlogo -geometry 600x400+0+0 &
cover=$!
timeout 10 xdotool search --sync --onlyvisible --class xlogo >/dev/null || fail "no xlogo window"
sleep 0.3
kill "$cover"
wait "$cover" 2>/dev/null || true
expect_shown_again "covered by another window and uncovered"

# Unmapped, the window lost the keyboard focus; Escape needs it.
focus_window "$WID"
end_with_escape "$dir"
expect_clean_end "$dir" 'Gotowo\r\n'
expect_file "$dir/1.gen" "$dir/original.gen"
note "passed"
