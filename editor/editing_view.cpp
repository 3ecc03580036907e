#include "editor/editing_view.h"

#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "editor/keys.h"
#include "editor/tiles.h"
#include "platform/platform.h"

namespace murro {

namespace {

// Half-open on the unscaled position: a mouse on the line between two cells
// belongs to the cell right of it or below it. Each comparison reads the mouse
// anew (an input query of its own).
bool mouseOver(const TGameObject& cell, Platform& platform) {
  return platform.mouseX() >= cell.X && platform.mouseX() < cell.X + kCellSize &&
         platform.mouseY() >= cell.Y && platform.mouseY() < cell.Y + kCellSize;
}

void moveAll(EditorState& state, double dx, double dy) {
  for (TGameObject& cell : state.GameObjectList) {
    cell.X += dx;
    cell.Y += dy;
  }
}

}  // namespace

void drawHoverFrame(Canvas& canvas, float left, float top, float right, float bottom) {
  canvas.drawHorizontalLine(left, right, top, true);
  canvas.drawHorizontalLine(left, right, bottom, true);
  canvas.drawVerticalLine(left, top, bottom, true);
  canvas.drawVerticalLine(right, top, bottom, true);
}

void drawingPass(EditorState& state, Platform& platform) {
  for (TGameObject& cell : state.GameObjectList) {
    cell.DrawSelf(state, platform);
    if (!mouseOver(cell, platform)) continue;
    drawHoverFrame(platform.canvas(), float(cell.X), float(cell.Y), float(cell.X + kCellSize),
                   float(cell.Y + kCellSize));
    // The brush preview: the brush tile as it is, at the cell's own position.
    drawTile(state, platform, state.save_img, float(cell.X), float(cell.Y));
  }
}

void scrolling(EditorState& state, Platform& platform) {
  if (platform.keyDown(keys::ViewLeft)) moveAll(state, +kCellSize, 0);
  if (platform.keyDown(keys::ViewRight)) moveAll(state, -kCellSize, 0);
  if (platform.keyDown(keys::ViewUp)) moveAll(state, 0, +kCellSize);
  if (platform.keyDown(keys::ViewDown)) moveAll(state, 0, -kCellSize);
}

}  // namespace murro
