# close_in_picker.sh: one click on the close box while the tile picker is shown
# is one close request: the picker answers it by going back to the editing
# screen, and the editor goes on (a right-button paint on cell (6, 5) of level
# 2 after it reaches "1.gen") until Escape ends it.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

dir=$(fixture_folder run)
expect_right_button_paint "$dir" 6 5

start_editor "$dir"
mouse_to 900 700 # off the picker's grid
press_key space
wait_for_screen picker
timeout 10 "$MURRO_SEND_CLOSE" "$WID" || fail "send_close could not send the close request"
wait_for_screen editing
sleep 1
kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor ended after one close request in the tile picker"
click_cell 6 5 3
end_with_escape "$dir"
expect_clean_end "$dir" 'Gotowo\r\n'
expect_file "$dir/1.gen" "$dir/expected.gen"
note "passed"
