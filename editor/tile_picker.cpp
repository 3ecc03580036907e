#include "editor/tile_picker.h"

#include "editor/editing_view.h"
#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "editor/keys.h"
#include "editor/tiles.h"
#include "platform/platform.h"

namespace murro {

PickerFrame tilePickerSpaceTest(Platform& platform) {
  return platform.keyHit(keys::TilePicker) == 1 ? PickerFrame::BackToEditing : PickerFrame::Continue;
}

PickerFrame tilePickerGrid(EditorState& state, Platform& platform) {
  int32_t i0 = 0;
  // i1 runs over the rows' top edges, i2 over the columns' left edges.
  for (int32_t i1 = 0; i1 < kPickerRows * kPickerPitch; i1 += kPickerPitch) {
    for (int32_t i2 = 0; i2 < kPickerColumns * kPickerPitch; i2 += kPickerPitch) {
      ++i0;
      drawTile(state, platform, i0 - 1, float(i2), float(i1));
      // The hover test reads the outer value against x and the inner against y,
      // so it is about the square at (i1, i2) while the tile went to (i2, i1); the
      // frame of a square below the diagonal is partly covered by later tiles.
      if (!(platform.mouseX() >= i1 && platform.mouseX() < i1 + kPickerPitch && platform.mouseY() >= i2 &&
            platform.mouseY() < i2 + kPickerPitch))
        continue;
      drawHoverFrame(platform.canvas(), float(i1), float(i2), float(i1 + kPickerPitch), float(i2 + kPickerPitch));
      if (platform.mouseDown(button::Left)) {
        state.save_img = kPickerColumns * (i2 / kPickerPitch) + i1 / kPickerPitch;
        platform.waitWhileMouseDown(button::Left);
        return PickerFrame::BackToEditing;
      }
    }
  }
  return PickerFrame::Continue;
}

}  // namespace murro
