#include "editor/cell_editing.h"

#include <cmath>
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "editor/keys.h"
#include "platform/platform.h"

namespace murro {

namespace {

constexpr int32_t kRightButtonTile = 5;

// Toward zero, into a 32-bit integer; positions scrolled past its range stick at its ends.
int32_t truncateToInt(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return int32_t(v);
}

// Strict on all four sides and scaled: the 31 x 31 pixels inside the cell's
// grid lines edit it; the cell's first column and row, and the lines between
// cells, edit nothing. The mouse is read anew for each comparison.
bool editTest(const TGameObject& cell, const EditorState& state, Platform& platform) {
  return double(float(platform.mouseX())) > double(truncateToInt(cell.X)) * double(state.zoomX) &&
         double(float(platform.mouseX())) < double(truncateToInt(cell.X + kCellSize)) * double(state.zoomX) &&
         double(float(platform.mouseY())) > double(truncateToInt(cell.Y)) * double(state.zoomY) &&
         double(float(platform.mouseY())) < double(truncateToInt(cell.Y + kCellSize)) * double(state.zoomY);
}

// Values have no bounds; they wrap only where a 32-bit integer would overflow.
void step(int32_t& element, int32_t by) { element = int32_t(uint32_t(element) + uint32_t(by)); }

}  // namespace

void cellEditing(EditorState& state, Platform& platform) {
  std::vector<int32_t>& map = *state.MapArea;
  for (TGameObject& cell : state.GameObjectList) {
    int32_t& element = map[size_t(cell.id)];
    if (platform.mouseDown(button::Left) && editTest(cell, state, platform)) element = state.save_img;
    if (platform.mouseDown(button::Right) && editTest(cell, state, platform)) element = kRightButtonTile;
    if (platform.keyDown(keys::StepDown) && editTest(cell, state, platform)) {
      step(element, -1);
      if (platform.keyDown(keys::OneStepPerPress)) platform.waitWhileKeyDown(keys::StepDown);
    }
    if (platform.keyDown(keys::StepUp) && editTest(cell, state, platform)) {
      step(element, +1);
      if (platform.keyDown(keys::OneStepPerPress)) platform.waitWhileKeyDown(keys::StepUp);
    }
  }
}

}  // namespace murro
