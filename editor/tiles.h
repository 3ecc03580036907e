// Tile images: tile n is the picture in "s/<n>.png", loaded once at start-up.
#pragma once
#include <cstdint>
#include <string>

#include "editor/editor_state.h"
#include "platform/image.h"
#include "platform/platform.h"

namespace murro {

// Image flags for every tile load: masked (black is transparent in pictures
// without alpha) and dynamic, not filtered.
void setTileImageFlags(Platform& platform);

// Tries "s/0.png", "s/1.png", ... until the first name that names nothing
// (or a FIFO, a device: anything neither a file nor a folder; never waited on).
// Every name found counts in max_img; a folder or a file that does not decode
// leaves its tile without an image, and so does a picture beyond the platform's
// image limits, which is also reported in one line on standard error.
void scanTiles(EditorState& state, Platform& platform);

std::string tileName(int32_t n);

// The missing-tile picture: a dark square crossed by magenta diagonals.
const Image& missingTileImage();

// The picture of tile n: its own image, or the missing-tile picture for a tile
// number without a usable image (outside the loaded tiles, or its file gave none).
inline const Image& tileImage(const EditorState& state, int32_t n) {
  if (n >= 0 && n < state.max_img && state.tiles[size_t(n)].has_value()) return *state.tiles[size_t(n)];
  return missingTileImage();
}

// Draws tile n with its top-left corner at (x, y), the missing-tile picture
// where it has no image, so the user sees at once which cells lack one.
// Inline: a cell off screen costs a few comparisons, no call.
inline void drawTile(const EditorState& state, Platform& platform, int32_t n, float x, float y) {
  platform.canvas().drawImage(tileImage(state, n), x, y);
}

}  // namespace murro
