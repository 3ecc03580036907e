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
# Clicks land on cell centres: a cell's first pixel row and column edit nothing.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

readonly LEVEL2=0x77700 LEVEL3=0x78F00 LEVEL3_SIZE=0x2000
centre() { echo $((32 * $1 + 16)) $((32 * $2 + 16)); }     # column row -> x y
offset() { echo $(($1 + 256 * $3 + $2)); }                  # level column row -> byte offset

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
click_at $(centre 2 1) 1
expect_edit set $LEVEL2 2 1 0
click_at $(centre 5 3) 3
expect_edit set $LEVEL2 5 3 5

mouse_to $(centre 7 2)
key_down 50
sleep 0.1
press_key period
press_key period
key_up 50
expect_edit add $LEVEL2 7 2 2

mouse_to $(centre 9 4)
key_down 50
sleep 0.1
press_key comma
key_up 50
expect_edit add $LEVEL2 9 4 -1

# Level 3.
press_key 3
click_at $(centre 4 6) 1
expect_edit set $LEVEL3 4 6 0

press_key space
sleep 0.3 # the picker opens 100 ms after the Space press is taken
click_at 96 160 1
sleep 0.2
click_at $(centre 10 8) 1
expect_edit set $LEVEL3 10 8 43

press_key h
sleep 0.8 # the mirror's 0.5 s pause; a key pressed before its end would be forgotten
bytes mirror-rows "$expected" $LEVEL3 $LEVEL3_SIZE

end_with_escape "$dir"
expect_clean_end "$dir" 'Horizontal --- --- ---\r\nGotowo\r\n'
expect_file "$dir/1.gen" "$expected"
note "passed"
