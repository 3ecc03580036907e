# screenshot.sh: the real window, shortly after start-up on the demo data with
# the mouse resting over a cell, shows exactly, pixel for pixel, the frame that
# the headless backend draws for the same data and mouse position.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

readonly MOUSE_X=100 MOUSE_Y=40 # column 3, row 1: hover frame and brush preview there

dir=$(new_folder run)
"$MURRO_MAKE_DEMO_DATA" "$dir" || fail "make_demo_data failed"
"$MURRO_HEADLESS_FRAME" "$dir" $MOUSE_X $MOUSE_Y "$dir/expected.png" || fail "headless_frame failed"

start_editor "$dir"
mouse_to $MOUSE_X $MOUSE_Y
# The window shows the hover from the frame after the move on; allow a slow
# machine a few seconds before calling a difference a difference.
same=no
for ((i = 0; i < 25; i++)); do
  sleep 0.2
  timeout 10 xwd -id "$WID" -silent >"$dir/shot.xwd" || fail "xwd could not take a screenshot"
  if differing=$(compare -metric AE "xwd:$dir/shot.xwd" "png:$dir/expected.png" null: 2>&1); then
    same=yes
    break
  fi
done
end_with_escape "$dir"
expect_clean_end "$dir" 'Gotowo\r\n'
if [[ $same != yes ]]; then
  compare "xwd:$dir/shot.xwd" "png:$dir/expected.png" "png:$dir/difference.png" 2>/dev/null || true
  convert "xwd:$dir/shot.xwd" "png:$dir/shot.png" || true
  box=$(convert "png:$dir/shot.png" "png:$dir/expected.png" -compose difference -composite \
    -threshold 0 -trim -format '%wx%h at %X%Y' info: 2>/dev/null || echo '?')
  fail "the window differs from the headless frame in $differing pixel(s), within the box $box" \
    "(shot.png, expected.png and difference.png are kept)"
fi
note "passed"
