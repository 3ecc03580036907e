# spine.sh escape|close: the editor started on a "1.gen" of fixed pseudo-random
# bytes and ended at once, by Escape held or by the window's close box, ends
# with exit code 0, writes exactly "Gotowo" CR LF and leaves every byte of
# "1.gen" as it was (level 2, unedited, is not written).
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

how=${1:-}
[[ $how == escape || $how == close ]] || fail "usage: spine.sh escape|close"

dir=$(fixture_folder run)
start_editor "$dir"
if [[ $how == escape ]]; then
  end_with_escape "$dir"
else
  end_with_close_box "$dir"
fi
expect_clean_end "$dir" 'Gotowo\r\n'
expect_file "$dir/1.gen" "$dir/original.gen"
note "passed"
