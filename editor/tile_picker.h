// The tile-picker screen: tiles 0 to 63 in an 8 x 8 grid at the top left; a
// click makes the tile under the mouse the brush tile.
#pragma once

namespace murro {

struct EditorState;
class Platform;

enum class PickerFrame {
  Continue,       // present this frame and make the loop's end test
  BackToEditing,  // a pick or Space: leave at once, the frame unpresented
};

// A tile-picker frame's stage, after its clear, is these two in turn.

// Draws tiles 0 to 63 row by row. After each tile comes the hover test of the
// grid square at its mirrored place (column and row swapped): with the mouse
// over that square, a white frame is drawn around it and, while the left button
// is held, that square's tile becomes the brush, the button's release is
// awaited and BackToEditing comes back.
PickerFrame tilePickerGrid(EditorState& state, Platform& platform);
// BackToEditing when Space was pressed exactly once since its last test.
PickerFrame tilePickerSpaceTest(Platform& platform);

}  // namespace murro
