#include "editor/cell_editing.h"

#include <algorithm>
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

// The four statements of one cell, each asking its questions as it goes.
void editCell(const TGameObject& cell, EditorState& state, Platform& platform) {
  int32_t& element = (*state.MapArea)[size_t(cell.id)];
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

// With none of its four controls held, a cell asks exactly its four held
// questions, each answered "no", and changes nothing.
constexpr uint64_t kQuestionsOfACellLeftAlone = 4;

// How many of the next `cells` cells are left alone as they stand, their
// questions counted instead of asked: none while a control is held, else as
// many as fit before the next intake of events.
size_t cellsLeftAlone(Platform& platform, size_t cells) {
  const InputState& input = platform.input();
  if (input.buttonHeld(button::Left) || input.buttonHeld(button::Right) || input.keyHeld(keys::StepDown) ||
      input.keyHeld(keys::StepUp))
    return 0;
  const size_t n = size_t(std::min<uint64_t>(cells, platform.quietQueries() / kQuestionsOfACellLeftAlone));
  platform.countQuietQueries(n * kQuestionsOfACellLeftAlone);
  return n;
}

}  // namespace

void cellEditing(EditorState& state, Platform& platform) {
  const std::vector<TGameObject>& cells = state.GameObjectList;
  for (size_t i = 0; i < cells.size();) {
    i += cellsLeftAlone(platform, cells.size() - i);
    if (i < cells.size()) editCell(cells[i++], state, platform);
  }
}

}  // namespace murro
