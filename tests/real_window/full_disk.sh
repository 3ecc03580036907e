# full_disk.sh: "1.gen" on a small tmpfs that is full, with a hole (never
# written, so holding no disk space) where level 2 lies. One cell of level 2
# painted, then Escape: the write-back finds no space for the level, says so
# on standard error and that the file is unchanged, writes no "Gotowo", ends
# with exit code 1, and "1.gen" is byte for byte as before.
# Mounting needs root; where it is not allowed the test is skipped (exit 77).
source "$(dirname "$0")/common.sh"
in_own_x_server "$@"
begin_test

mnt="$WORK/small_disk"
mkdir "$mnt"
if ! mount -t tmpfs -o size=16m murro_full_disk "$mnt" 2>"$WORK/mount_error"; then
  note "skipped: cannot mount a tmpfs here ($(tr -s "\n" " " <"$WORK/mount_error"))"
  exit 77
fi
MOUNTED=$mnt

dir=$(fixture_folder run)
cp -r "$dir" "$mnt/run"
dir="$mnt/run"
out="$WORK/out/"
mkdir -p "$out"
# The pages from 0x77000 to 0x79000 hold level 2 (0x77700 to 0x78F00): a hole.
fallocate --punch-hole --offset $((0x77000)) --length $((0x2000)) "$dir/1.gen"
cp "$dir/1.gen" "$WORK/expected.gen"
dd if=/dev/zero of="$mnt/filler" bs=4096 2>/dev/null || true
[[ $(df --output=avail "$mnt" | tail -1) -eq 0 ]] || fail "the tmpfs is not full: $(df "$mnt")"

start_editor "$dir" "$out"
click_cell 6 5 3
end_with_escape "$dir"
expect_end 1 "$dir" '' "$out"
grep -q "No space left on device; the file is unchanged" "${out}stderr" ||
  fail "standard error does not say that there is no space and that the file is unchanged"
expect_file "$dir/1.gen" "$WORK/expected.gen"
note "passed"
