/*
 * Builds one cell object per element of the current level buffer and draws each cell's tile or
 * element number at its scaled position. CreateLevel walks the buffer row by row and hands each
 * element to Create, which stamps the cell with the next id from state.g_id. DrawSelf reads the
 * element afresh on each draw, so edits to MapArea show without touching the cells.
 */
#include "editor/cell_objects.h"

#include <cmath>
#include <limits>
#include <string>

#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "editor/tiles.h"
#include "platform/platform.h"

namespace murro {

void TGameObject::Create(EditorState& state, int32_t xstart, int32_t ystart, int32_t imagestart) {
  TGameObject cell;
  cell.X = double(xstart);
  cell.Y = double(ystart);
  cell.Image = int32_t(int64_t(imagestart) + 1);  // unclamped; DrawSelf limits it
  cell.id = state.g_id++;
  state.GameObjectList.push_back(cell);
}

void CreateLevel(EditorState& state, int32_t lx, int32_t ly) {
  const std::vector<int32_t>& map = *state.MapArea;
  // One reservation for the whole level avoids regrowing the list cell by cell; with a zero or
  // negative count the loops make no cells, so nothing is reserved.
  if (lx > 0 && ly > 0) state.GameObjectList.reserve(state.GameObjectList.size() + size_t(lx) * size_t(ly));
  // For example, with lx 256, column 3 of row 2 reads element 515 and stands at (96, 64).
  for (int32_t jj = 0; jj < ly; ++jj)
    for (int32_t ii = 0; ii < lx; ++ii)
      TGameObject::Create(state, kCellSize * ii, kCellSize * jj, map[size_t(ii) + size_t(jj) * size_t(lx)]);
}

CellDrawLimits cellDrawLimits(const EditorState& state, const Canvas& canvas) {
  constexpr double kNone = std::numeric_limits<double>::infinity();  // a cell there draws nothing anyway
  // Below scale 1 no edge holds: at zoom 0.5 a cell at X 1500 is drawn at 750, still inside a
  // 1024-wide canvas.
  return {state.zoomX >= 1.0f ? double(canvas.width()) : kNone, state.zoomY >= 1.0f ? double(canvas.height()) : kNone};
}

void TGameObject::DrawSelf(EditorState& state, Platform& platform) {
  Image = imageFor((*state.MapArea)[size_t(id)], state.max_img);
  // Most cells of a level lie right of or below the canvas: they skip the
  // rounding and scaling.
  if (beyond(cellDrawLimits(state, platform.canvas()))) return;
  // The position is rounded down before scaling: X 40.7 at zoom 2 draws at 80, not 81.4.
  float x = float(std::floor(X) * double(state.zoomX));
  float y = float(std::floor(Y) * double(state.zoomY));
  drawTile(state, platform, Image - 1, x, y);
}

void TGameObject::DrawFigures(EditorState& state, Platform& platform) const {
  std::string text = std::to_string((*state.MapArea)[size_t(id)]);
  // Unlike DrawSelf, the position is scaled without rounding down and no canvas limit is checked.
  platform.canvas().drawText(float(X * double(state.zoomX)), float(Y * double(state.zoomY)), text);
}

}  // namespace murro
