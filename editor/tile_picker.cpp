#include "editor/tile_picker.h"

#include "editor/editing_view.h"
#include "editor/editor_state.h"
#include "editor/tiles.h"
#include "platform/platform.h"

namespace murro {

PickerFrame tilePickerSpaceTest(Platform& platform) {
  return platform.keyHit(vk::Space) == 1 ? PickerFrame::BackToEditing : PickerFrame::Continue;
}

PickerFrame tilePickerGrid(EditorState& state, Platform& platform) {
  int32_t i0 = 0;
  for (int32_t i1 = 0; i1 <= 224; i1 += 32) {
    for (int32_t i2 = 0; i2 <= 224; i2 += 32) {
      ++i0;
      drawTile(state, platform, i0 - 1, float(i2), float(i1));
      // The hover test reads the outer value against x and the inner against y,
      // so it is about the cell at (i1, i2) while the tile went to (i2, i1); the
      // frame of a cell below the diagonal is partly covered by later tiles.
      if (!(platform.mouseX() >= i1 && platform.mouseX() < i1 + 32 && platform.mouseY() >= i2 &&
            platform.mouseY() < i2 + 32))
        continue;
      drawHoverFrame(platform.canvas(), float(i1), float(i2), float(i1 + 32), float(i2 + 32));
      if (platform.mouseDown(button::Left)) {
        state.save_img = 8 * (i2 / 32) + i1 / 32;
        platform.waitWhileMouseDown(button::Left);
        return PickerFrame::BackToEditing;
      }
    }
  }
  return PickerFrame::Continue;
}

}  // namespace murro
