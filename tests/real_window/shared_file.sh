# shared_file.sh two_editors|backup: "1.gen" changed by somebody else while an
# editor without edits is open; when it ends, the file keeps that change.
#   two_editors - editors A and B open on the same "1.gen"; A paints one cell
#                 (right button, tile 5) and ends by Escape; then B ends by its
#                 close box: the file holds A's edit.
#   backup      - a different "1.gen" (a backup) is renamed over the file while
#                 the editor is open; it ends by Escape: the file is the backup,
#                 byte for byte.
# Every editor ends with "Gotowo" and exit code 0.
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

how=${1:-}
[[ $how == two_editors || $how == backup ]] || fail "usage: shared_file.sh two_editors|backup"

dir=$(fixture_folder run)
if [[ $how == two_editors ]]; then
  expect_right_button_paint "$dir" 6 5

  start_editor "$dir" "$dir/b."
  pid_b=$EDITOR_PID wid_b=$WID
  start_editor "$dir" "$dir/a."
  click_cell 6 5 3
  end_with_escape "$dir"
  expect_clean_end "$dir" 'Gotowo\r\n' "$dir/a."
  expect_file "$dir/1.gen" "$dir/expected.gen"

  EDITOR_PID=$pid_b WID=$wid_b
  end_with_close_box "$dir"
  expect_clean_end "$dir" 'Gotowo\r\n' "$dir/b."
else
  # The backup differs from the file in every level (a row mirror of each).
  cp "$dir/original.gen" "$dir/expected.gen"
  for level in 0x76E00:0x800 0x77700:0x1800 0x78F00:0x2000 0x7AF00:0xA00 0x7B900:0x1000 0x7C900:0x1F00 \
    0x7E900:0x1700; do
    "$MURRO_FIXTURE_BYTES" mirror-rows "$dir/expected.gen" "${level%:*}" "${level#*:}"
  done
  start_editor "$dir"
  cp "$dir/expected.gen" "$dir/1.gen.backup"
  mv "$dir/1.gen.backup" "$dir/1.gen"
  end_with_escape "$dir"
  expect_clean_end "$dir" 'Gotowo\r\n'
fi
expect_file "$dir/1.gen" "$dir/expected.gen"
note "passed"
