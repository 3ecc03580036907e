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

// One tile-picker frame after its clear: the grid with the hover frame, the
// pick (which waits for the left button's release), then the Space test.
PickerFrame tilePickerStage(EditorState& state, Platform& platform);

}  // namespace murro
