// Cell objects: one per cell of the current level, holding where the cell
// stands on screen and which level-buffer element it shows.
#pragma once
#include <cstdint>

namespace murro {

struct EditorState;
class Platform;
class Canvas;

// The edges right of and below which a cell draws nothing, whatever its tile:
// the canvas's where the drawing scale is 1 or more (rounding down and
// scaling cannot bring such a cell back), infinitely far otherwise.
struct CellDrawLimits {
  double right, bottom;
};
CellDrawLimits cellDrawLimits(const EditorState& state, const Canvas& canvas);

class TGameObject {
 public:
  double X = 0.0;     // left edge in window pixels, before the drawing scale
  double Y = 0.0;     // top edge, likewise
  int32_t Image = 0;  // one more than the tile shown; recomputed before each draw
  int32_t id = 0;     // index of the cell's element in the level buffer

  // Makes a cell at (xstart, ystart) showing tile `imagestart`, with the next id,
  // and appends it to the cell-object list.
  static void Create(EditorState& state, int32_t xstart, int32_t ystart, int32_t imagestart);

  // Draws the tile of the cell's element, limited to the loaded tiles, at the
  // cell's position rounded down and scaled.
  void DrawSelf(EditorState& state, Platform& platform);

  // What DrawSelf sets Image to for a cell whose element is `element`: one
  // more than it, limited first to at most `maxImg`, then to at least 1.
  static int32_t imageFor(int32_t element, int32_t maxImg) {
    const int32_t limited = element < maxImg ? element + 1 : maxImg;  // element + 1 cannot overflow here
    return limited > 0 ? limited : 1;
  }
  // Whether DrawSelf draws nothing for the cell, whatever its tile.
  bool beyond(const CellDrawLimits& limits) const { return X >= limits.right || Y >= limits.bottom; }

  // Draws the cell's element as a decimal number at the cell's scaled position.
  void DrawFigures(EditorState& state, Platform& platform) const;
};

// Creates the cells of a level just read: `ly` rows of `lx` cells, row by row,
// at kCellSize x column, kCellSize x row, each showing its element of the level buffer.
void CreateLevel(EditorState& state, int32_t lx, int32_t ly);

}  // namespace murro
