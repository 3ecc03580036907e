# journey.sh: one run through every control of the editor in a real window, on a
# "1.gen" of fixed pseudo-random bytes with 64 tiles; then every byte of
# "1.gen" is checked against the original with the same edits applied here.
#   level 2: left button (brush tile 0), right button (tile 5), Left Shift +
#            period pressed twice (+2, one step per press), Left Shift + comma
#            once on another cell (-1);
#   key 3:   level 2 is written back, level 3 read; left button paints tile 0;
#   Space:   the tile picker; a click at (96, 160) picks tile 43, which the left
#            button then paints on level 3;
#   H:       every row of level 3 reversed ("Horizontal --- --- ---", 0.5 s pause);
#   Escape:  level 3 is written back, "Gotowo".
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

readonly LEVEL2=0x77700 LEVEL3=0x78F00 LEVEL3_SIZE=0x2000
offset() { echo $(($1 + 256 * $3 + $2)); } # level column row -> byte offset

dir=$(fixture_folder run)
expected="$dir/expected.gen"
cp "$dir/original.gen" "$expected"
bytes() { "$MURRO_FIXTURE_BYTES" "$@" || fail "fixture_bytes $* failed"; }
# expect_edit OP LEVEL COLUMN ROW VALUE: records the edit in the expected file;
# a cell whose byte the edit would not change could not show a fault.
expect_edit() {
  local op=$1 at
  at=$(offset "$2" "$3" "$4")
  local before after
  before=$(bytes get "$expected" "$at")
  bytes "$op" "$expected" "$at" "$5"
  after=$(bytes get "$expected" "$at")
  ((before != after)) || fail "the fixture already holds $after in level cell ($3, $4): pick another cell"
}

start_editor "$dir"

# Level 2.
click_cell 2 1 1
expect_edit set $LEVEL2 2 1 0
click_cell 5 3 3
expect_edit set $LEVEL2 5 3 5

mouse_to_cell 7 2
key_down 50
sleep 0.1
press_key period
press_key period
key_up 50
expect_edit add $LEVEL2 7 2 2

mouse_to_cell 9 4
key_down 50
sleep 0.1
press_key comma
key_up 50
expect_edit add $LEVEL2 9 4 -1

# Level 3.
press_key 3
click_cell 4 6 1
expect_edit set $LEVEL3 4 6 0

press_key space
wait_for_screen picker
click_at 96 160 1
wait_for_screen editing # back at once after the pick
click_cell 10 8 1
expect_edit set $LEVEL3 10 8 43

press_key h
# The line comes just before the mirror forgets every key held or pressed so
# far; Escape must go down after that, so wait for the line and the pause.
wait_for_output "$dir" Horizontal
sleep 0.6
bytes mirror-rows "$expected" $LEVEL3 $LEVEL3_SIZE

end_with_escape "$dir"
expect_clean_end "$dir" 'Horizontal --- --- ---\r\nGotowo\r\n'
expect_file "$dir/1.gen" "$expected"
note "passed"
