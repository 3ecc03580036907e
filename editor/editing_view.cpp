#include "editor/editing_view.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

// One cell of the drawing pass: its own tile; over it, if the mouse is, a
// white frame and the brush tile.
void drawCell(TGameObject& cell, EditorState& state, Platform& platform, QuietMouse& mouse) {
  cell.DrawSelf(state, platform);
  if (!hovered(cell, mouse, platform)) return;
  drawHoverFrame(platform.canvas(), float(cell.X), float(cell.Y), float(cell.X + kCellSize),
                 float(cell.Y + kCellSize));
  // The brush preview: the brush tile as it is, at the cell's own position.
  drawTile(state, platform, state.save_img, float(cell.X), float(cell.Y));
}

// The quick way over cells that draw nothing, four at a time with AVX2: cells
// beyond `limits`, where whatever drawCell draws (their tiles, and the hover
// frame and brush tile of one under the mouse) lies beyond the canvas too. For
// each it does what drawCell would do with the mouse standing still: sets
// Image as DrawSelf does, and counts the hover test's questions. Stops before
// four cells of which one may draw, or whose questions (four at most each) may
// not all fit before the next intake. Returns how many cells it went over.
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("avx2"))) size_t sweepFourAtATime(TGameObject* cells, size_t count, const int32_t* map,
                                                         int32_t maxImg, CellDrawLimits limits, QuietMouse& mouse) {
  typedef double Doubles __attribute__((vector_size(32)));
  typedef int64_t Masks __attribute__((vector_size(32)));  // all ones where a comparison holds
  const double mx = mouse.x(), my = mouse.y(), size = kCellSize;
  const Doubles mouseX = {mx, mx, mx, mx}, mouseY = {my, my, my, my}, cellSize = {size, size, size, size};
  const Doubles right = {limits.right, limits.right, limits.right, limits.right};
  const Doubles bottom = {limits.bottom, limits.bottom, limits.bottom, limits.bottom};
  const size_t end = std::min<uint64_t>(count, mouse.room() / kMostHoverQuestions) / 4 * 4;
  Masks questionsAfterTheFirst = {0, 0, 0, 0};  // per lane, negated
  size_t i = 0;
  for (; i < end; i += 4) {
    const TGameObject* c = cells + i;
    const Doubles x = {c[0].X, c[1].X, c[2].X, c[3].X}, y = {c[0].Y, c[1].Y, c[2].Y, c[3].Y};
    const Masks mayDraw = ~((x >= right) | (y >= bottom));
    if ((mayDraw[0] | mayDraw[1] | mayDraw[2] | mayDraw[3]) != 0) break;
    // The hover test asks its second, third and fourth question only when
    // the one before held: mouse x >= X, mouse x < X + size, mouse y >= Y.
    const Masks askedSecond = mouseX >= x;
    const Masks askedThird = askedSecond & (mouseX < x + cellSize);
    const Masks askedFourth = askedThird & (mouseY >= y);
    questionsAfterTheFirst += askedSecond + askedThird + askedFourth;
    // Image is written only where it changes: most frames leave the memory of
    // thousands of cells as it was, instead of dirtying all of it again.
    for (int k = 0; k < 4; ++k) {
      const int32_t image = TGameObject::imageFor(map[size_t(cells[i + k].id)], maxImg);
      if (cells[i + k].Image != image) cells[i + k].Image = image;
    }
  }
  const Masks& q = questionsAfterTheFirst;
  mouse.countReads(i - uint64_t(q[0] + q[1] + q[2] + q[3]));
  return i;
}
#endif

// The cells from `first` on that the quick way goes over (none where AVX2 is not there).
size_t sweepCellsThatDrawNothing(std::vector<TGameObject>& cells, size_t first, const EditorState& state,
                                 CellDrawLimits limits, QuietMouse& mouse) {
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2)
    return sweepFourAtATime(cells.data() + first, cells.size() - first, state.MapArea->data(), state.max_img, limits,
                            mouse);
#endif
  (void)cells, (void)first, (void)state, (void)limits, (void)mouse;
  return 0;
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
  std::vector<TGameObject>& cells = state.GameObjectList;
  const CellDrawLimits limits = cellDrawLimits(state, platform.canvas());
  QuietMouse mouse(platform);
  for (size_t i = 0; i < cells.size();) {
    i += sweepCellsThatDrawNothing(cells, i, state, limits, mouse);
    if (i == cells.size()) break;
    // From here the cells go one by one, up to the next that draws nothing.
    do {
      drawCell(cells[i++], state, platform, mouse);
    } while (i < cells.size() && !cells[i].beyond(limits));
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
