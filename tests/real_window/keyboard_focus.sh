# keyboard_focus.sh: keys and buttons held across a focus change, and the
# keyboard's auto-repeat (on: `xset r on`), in a real window on a "1.gen" of
# fixed pseudo-random bytes. Another X client (xlogo) takes the focus between.
#   level 2, cell (7, 2): Left Shift pressed while xlogo has the focus and held
#       when the editor gets it back reads as up, so comma held over the cell
#       steps it once per frame (many steps), not once;
#   level 2, cell (9, 4): comma pressed while xlogo has the focus and held
#       into the editor's focus stays up through its auto-repeat: no step;
#   level 2, cell (12, 3): the left button pressed on a grid line and held
#       across a focus change stays up when dragged into the cell: no paint;
#   level 3: H held for 1.5 s mirrors once; its auto-repeat adds no press and
#       does not undo the mirror's forgetting of the held keys.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test
command -v xlogo >/dev/null || fail "'xlogo' is missing; install x11-apps"

readonly LEVEL2=0x77700 LEVEL3=0x78F00 LEVEL3_SIZE=0x2000
offset() { echo $(($1 + 256 * $3 + $2)); } # level column row -> byte offset
bytes() { "$MURRO_FIXTURE_BYTES" "$@" || fail "fixture_bytes $* failed"; }

dir=$(fixture_folder run)
(($(bytes get "$dir/1.gen" $(offset $LEVEL2 12 3)) != 0)) ||
  fail "the fixture holds tile 0 in cell (12, 3), so a paint there would not show"
start_editor "$dir"
xlogo -geometry 100x100+1100+10 &
XLOGO_PID=$!
# end_test reads the script's exit status; keep it.
trap 'status=$?; kill "$XLOGO_PID" 2>/dev/null || true; (exit $status); end_test' EXIT
OTHER=$(timeout 10 xdotool search --sync --onlyvisible --class xlogo | head -1) || fail "no xlogo window"
# Set while the editor is connected: the X server forgets it when its last client leaves.
xset r on || fail "xset r on failed"
[[ $(xset q) == *"auto repeat:  on"* ]] || fail "auto-repeat is not on"

# focus_to WINDOW: gives WINDOW the keyboard focus, and the editor time to take in the change.
focus_to() {
  focus_window "$1"
  sleep 0.2
}

# Left Shift held elsewhere, then comma over a cell.
mouse_to_cell 7 2
focus_to "$OTHER"
key_down 50
focus_to "$WID"
key_down comma
sleep 0.5
key_up comma
key_up 50
sleep 0.2

# Comma held from another window into the editor, past the auto-repeat's start.
mouse_to_cell 9 4
focus_to "$OTHER"
key_down comma
focus_to "$WID"
sleep 1.5
key_up comma
sleep 0.2

# The left button held across a focus change, dragged from a grid line into a cell.
mouse_to $((32 * 12)) $((32 * 3 + 16))
xdo mousedown 1
sleep 0.2
focus_to "$OTHER"
focus_to "$WID"
mouse_to $((32 * 12 + 16)) $((32 * 3 + 16))
sleep 0.3
xdo mouseup 1
sleep 0.2

# Level 3, then H held past the auto-repeat's start.
press_key 3
key_down h
sleep 1.5
key_up h
wait_for_output "$dir" Horizontal
sleep 0.6

end_with_escape "$dir"
expect_clean_end "$dir" 'Horizontal --- --- ---\r\nGotowo\r\n'

# Every byte but cell (7, 2) of level 2 as it was, level 3 mirrored once.
shifted=$(offset $LEVEL2 7 2)
before=$(bytes get "$dir/original.gen" "$shifted")
after=$(bytes get "$dir/1.gen" "$shifted")
steps=$(((before - after + 256) % 256))
((steps >= 2)) || fail "comma over cell (7, 2) stepped it $steps time(s): Left Shift, held across the focus change, read as held"
note "comma without a held Left Shift stepped cell (7, 2) $steps times"
cp "$dir/original.gen" "$dir/expected.gen"
bytes set "$dir/expected.gen" "$shifted" "$after"
bytes mirror-rows "$dir/expected.gen" $LEVEL3 $LEVEL3_SIZE
expect_file "$dir/1.gen" "$dir/expected.gen"
note "passed"
