# journey_close.sh: a short run that ends by the window's close box: one cell of
# level 2 painted with the right button (tile 5); the close request ends the
# editor through the shut-down, which writes the edit back.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

dir=$(fixture_folder run)
at=$((0x77700 + 256 * 5 + 6)) # level 2, column 6, row 5
cp "$dir/original.gen" "$dir/expected.gen"
"$MURRO_FIXTURE_BYTES" set "$dir/expected.gen" $at 5
cmp -s "$dir/original.gen" "$dir/expected.gen" && fail "the fixture already holds 5 at the painted cell"

start_editor "$dir"
click_cell 6 5 3
end_with_close_box "$dir"
expect_clean_end "$dir" 'Gotowo\r\n'
expect_file "$dir/1.gen" "$dir/expected.gen"
note "passed"
