// Tile images: tile n is the picture in "s/<n>.png", loaded once at start-up.
#pragma once
#include <cstdint>
#include <string>

#include "platform/image.h"

namespace murro {

struct EditorState;
class Platform;

// Image flags for every tile load: masked (black is transparent in pictures
// without alpha) and dynamic, not filtered.
void setTileImageFlags(Platform& platform);

// Tries "s/0.png", "s/1.png", ... until the first name that names nothing.
// Every name found counts in max_img; a folder or a file that does not decode
// leaves its tile without an image.
void scanTiles(EditorState& state, Platform& platform);

std::string tileName(int32_t n);

// Draws tile n with its top-left corner at (x, y). A tile number without a
// usable image (outside the loaded tiles, or its file gave none) is drawn as
// the missing-tile picture, so the user sees at once which cells lack an image.
void drawTile(const EditorState& state, Platform& platform, int32_t n, float x, float y);

// The missing-tile picture: a dark square crossed by magenta diagonals.
const Image& missingTileImage();

}  // namespace murro
