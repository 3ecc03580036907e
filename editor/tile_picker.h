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

// The stage of one tile-picker frame after its clear is these two in turn.
// The grid with the hover frame, and the pick (which waits for the left
// button's release); BackToEditing after a pick.
PickerFrame tilePickerGrid(EditorState& state, Platform& platform);
// Space pressed exactly once since its last test: BackToEditing.
PickerFrame tilePickerSpaceTest(Platform& platform);

}  // namespace murro
