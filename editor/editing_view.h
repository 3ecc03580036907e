// The editing screen's picture and scrolling, two stages of every editing frame.
#pragma once

namespace murro {

struct EditorState;
class Platform;
class Canvas;

// The white frame around a hovered cell: top, bottom, left, right, end pixels included.
void drawHoverFrame(Canvas& canvas, float left, float top, float right, float bottom);

// Draws every cell; over the cell under the mouse, a white frame and the brush tile.
void drawingPass(EditorState& state, Platform& platform);

// Each held arrow key moves every cell by one cell width: Left and Up move the
// level right and down (the view goes left and up), Right and Down the other way.
void scrolling(EditorState& state, Platform& platform);

}  // namespace murro
