#include "editor/cell_objects.h"

#include <cmath>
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
  if (lx > 0 && ly > 0) state.GameObjectList.reserve(state.GameObjectList.size() + size_t(lx) * size_t(ly));
  for (int32_t jj = 0; jj < ly; ++jj)
    for (int32_t ii = 0; ii < lx; ++ii)
      TGameObject::Create(state, kCellSize * ii, kCellSize * jj, map[size_t(ii) + size_t(jj) * size_t(lx)]);
}

void TGameObject::DrawSelf(EditorState& state, Platform& platform) {
  int64_t image = int64_t((*state.MapArea)[size_t(id)]) + 1;
  if (image > state.max_img) image = state.max_img;
  if (image <= 0) image = 1;
  Image = int32_t(image);
  // A cell right of or below the canvas draws nothing, whatever its tile: at a
  // scale of 1 or more rounding down and scaling cannot bring it back. Most
  // cells of a level are there, so they skip that work.
  const Canvas& canvas = platform.canvas();
  if ((X >= canvas.width() && state.zoomX >= 1.0f) || (Y >= canvas.height() && state.zoomY >= 1.0f)) return;
  float x = float(std::floor(X) * double(state.zoomX));
  float y = float(std::floor(Y) * double(state.zoomY));
  drawTile(state, platform, Image - 1, x, y);
}

void TGameObject::DrawFigures(EditorState& state, Platform& platform) const {
  std::string text = std::to_string((*state.MapArea)[size_t(id)]);
  platform.canvas().drawText(float(X * double(state.zoomX)), float(Y * double(state.zoomY)), text);
}

}  // namespace murro
