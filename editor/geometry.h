// The editor's geometry, named once: the window, the cell grid of a level and
// the tile picker's grid. Every file that works out a position, a size or a
// cell index takes its numbers from here.
#pragma once
#include <cstddef>
#include <cstdint>

namespace murro {

// The window, in pixels.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;

// Every level is this many cells wide; its cells are stored row by row.
constexpr int32_t kCellsPerRow = 256;
// Width and height of a cell on screen in pixels, and the step of the scrolling.
constexpr int32_t kCellSize = 32;

// The tile picker: tiles 0 to 63 in a grid of 8 x 8 squares, 32 pixels apart,
// at the window's top left; tile n at column n mod 8, row n div 8.
constexpr int32_t kPickerColumns = 8;
constexpr int32_t kPickerRows = 8;
constexpr int32_t kPickerPitch = 32;

// Elements of each level buffer made at start-up, before the first level is read.
constexpr size_t kStartBufferCells = 6144;

}  // namespace murro
