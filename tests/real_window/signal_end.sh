# signal_end.sh SIGNAL WHERE: one cell of level 2 painted with the right button
# (tile 5), then SIGNAL (HUP, TERM or INT) sent to the editor
#   editing    - while the editing screen is shown;
#   picker     - while the tile picker is shown;
#   pick_wait  - while the left button, pressed on tile 43 of the picker, is
#                still held (the pick waits for its release).
# The signal ends the editor through the shut-down: the edit is in "1.gen",
# nothing else changed (no tile 43 painted), "Gotowo", exit code 0.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

signal=${1:-}
where=${2:-}
[[ $signal =~ ^(HUP|TERM|INT)$ && $where =~ ^(editing|picker|pick_wait)$ ]] ||
  fail "usage: signal_end.sh HUP|TERM|INT editing|picker|pick_wait"

dir=$(fixture_folder run)
expect_right_button_paint "$dir" 6 5

start_editor "$dir"
click_cell 6 5 3
if [[ $where != editing ]]; then
  press_key space
  wait_for_screen picker
fi
if [[ $where == pick_wait ]]; then
  mouse_to 96 160
  xdo mousedown 1
  sleep "$HOLD"
fi
kill -s "$signal" "$EDITOR_PID"
wait_for_end "$dir"
[[ $where == pick_wait ]] && xdo mouseup 1
expect_clean_end "$dir" 'Gotowo\r\n'
expect_file "$dir/1.gen" "$dir/expected.gen"
note "passed"
