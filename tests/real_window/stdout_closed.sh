# stdout_closed.sh: the editor started with its standard output closed runs
# and ends as usual, and "Gotowo" never lands in "1.gen" (nor in any other file
# the editor opens): the closed descriptor is taken by /dev/null at once, so no
# file the editor opens later can get its number, and "1.gen" holds just the
# edit made.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

dir=$(fixture_folder run)
# The editor finds "1.gen" beside its own executable, not beside the script
# that starts it with standard output closed.
mv "$dir/murro_open" "$dir/murro_open.editor"
printf '#!/bin/sh\nexec "$(dirname "$0")/murro_open.editor" >&-\n' >"$dir/murro_open"
chmod +x "$dir/murro_open"

expect_right_button_paint "$dir" 6 5 # so that the level written back differs from the file
start_editor "$dir"
taken_by=$(readlink "/proc/$EDITOR_PID/fd/1") || fail "cannot see the editor's standard output"
[[ $taken_by == /dev/null ]] || fail "the editor's closed standard output is now $taken_by, not /dev/null"
click_cell 6 5 3
end_with_escape "$dir"
expect_clean_end "$dir" ''
expect_file "$dir/1.gen" "$dir/expected.gen"
note "passed"
