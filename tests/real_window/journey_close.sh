# journey_close.sh: a short run that ends by the window's close box: one cell of
# level 2 painted with the right button (tile 5); the close request ends the
# editor through the shut-down, which writes the edit back.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

dir=$(fixture_folder run)
expect_right_button_paint "$dir" 6 5

start_editor "$dir"
click_cell 6 5 3
end_with_close_box "$dir"
expect_clean_end "$dir" 'Gotowo\r\n'
expect_file "$dir/1.gen" "$dir/expected.gen"
note "passed"
