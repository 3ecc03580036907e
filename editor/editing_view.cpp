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
// anew (an input query of its own, or one counted as made: `Mouse` is the
// platform or a QuietMouse).
constexpr uint64_t kMostHoverQuestions = 4;
template <class Mouse>
bool mouseOver(const TGameObject& cell, Mouse& mouse) {
  return mouse.mouseX() >= cell.X && mouse.mouseX() < cell.X + kCellSize && mouse.mouseY() >= cell.Y &&
         mouse.mouseY() < cell.Y + kCellSize;
}

// The hover test of one cell in the drawing pass. While the mouse cannot move
// (up to the next intake of events) its four questions are answered by
// `mouse`, which counts them; the cell at the intake asks the platform, and
// `mouse` then starts again from the position as it stands.
bool hovered(const TGameObject& cell, QuietMouse& mouse, Platform& platform) {
  if (mouse.hasRoomFor(kMostHoverQuestions)) return mouseOver(cell, mouse);
  platform.countQuietQueries(mouse.asked());
  const bool over = mouseOver(cell, platform);
  mouse = QuietMouse(platform);
  return over;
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
  QuietMouse mouse(platform);
  for (TGameObject& cell : state.GameObjectList) {
    cell.DrawSelf(state, platform);
    if (!hovered(cell, mouse, platform)) continue;
    drawHoverFrame(platform.canvas(), float(cell.X), float(cell.Y), float(cell.X + kCellSize),
                   float(cell.Y + kCellSize));
    // The brush preview: the brush tile as it is, at the cell's own position.
    drawTile(state, platform, state.save_img, float(cell.X), float(cell.Y));
  }
  platform.countQuietQueries(mouse.asked());
}

void scrolling(EditorState& state, Platform& platform) {
  if (platform.keyDown(keys::ViewLeft)) moveAll(state, +kCellSize, 0);
  if (platform.keyDown(keys::ViewRight)) moveAll(state, -kCellSize, 0);
  if (platform.keyDown(keys::ViewUp)) moveAll(state, 0, +kCellSize);
  if (platform.keyDown(keys::ViewDown)) moveAll(state, 0, -kCellSize);
}

}  // namespace murro
