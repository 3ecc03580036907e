# keyboard_layout.sh: on a Dvorak layout the keys labelled ",", "." and "H" act,
# wherever they are: Left Shift + comma lowers cell (7, 2) of level 2 by one,
# Left Shift + period raises cell (9, 4) by one, and H mirrors the level. Left
# Shift and Escape are known by their position, as on any layout.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test
command -v setxkbmap >/dev/null || fail "'setxkbmap' is missing; install x11-xkb-utils"

readonly LEVEL2=0x77700 LEVEL2_SIZE=0x1800
offset() { echo $(($1 + 256 * $3 + $2)); } # level column row -> byte offset
bytes() { "$MURRO_FIXTURE_BYTES" "$@" || fail "fixture_bytes $* failed"; }

dir=$(fixture_folder run)
cp "$dir/original.gen" "$dir/expected.gen"
bytes add "$dir/expected.gen" "$(offset $LEVEL2 7 2)" -1
bytes add "$dir/expected.gen" "$(offset $LEVEL2 9 4)" 1
bytes mirror-rows "$dir/expected.gen" $LEVEL2 $LEVEL2_SIZE

start_editor "$dir"
# Dvorak has ',' and '.' where US has W and E, and H where US has J. (Set while
# the editor is connected: the X server forgets it when its last client leaves.)
setxkbmap -layout us -variant dvorak || fail "setxkbmap could not switch to Dvorak"
[[ $(setxkbmap -query) == *dvorak* ]] || fail "the layout is not Dvorak: $(setxkbmap -query)"
sleep 0.3
mouse_to_cell 7 2
key_down 50
sleep 0.1
press_key comma
key_up 50

mouse_to_cell 9 4
key_down 50
sleep 0.1
press_key period
key_up 50

press_key h
wait_for_output "$dir" Horizontal
sleep 0.6

end_with_escape "$dir"
expect_clean_end "$dir" 'Horizontal --- --- ---\r\nGotowo\r\n'
expect_file "$dir/1.gen" "$dir/expected.gen"
note "passed"
