/*
 * Tile images are loaded by number, starting from the current max_img. Each name that exists adds
 * exactly one entry to tiles, so tiles[n] stays tile n. The missing-tile picture is built on its
 * first use.
 */
#include "editor/tiles.h"

#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "platform/platform.h"

namespace murro {

void setTileImageFlags(Platform& platform) { platform.setImageFlags(kImageMasked | kImageDynamic); }

std::string tileName(int32_t n) { return "s/" + std::to_string(n) + ".png"; }

void scanTiles(EditorState& state, Platform& platform) {
  for (;;) {
    // max_img is both the next name to try and the count of tiles found so far.
    std::string name = tileName(state.max_img);
    if (platform.pathKind(name) == PathKind::Nothing) return;
    // A folder gives no image from the loader, like a file that does not decode.
    std::string refusal;
    // The entry is pushed even when loading is refused, so the numbers of later tiles stay
    // aligned.
    state.tiles.push_back(platform.loadImage(name, &refusal));
    if (!refusal.empty())
      platform.reportError("murro_open: cannot load the tile " + platform.resolve(name) + ": " + refusal +
                           "; it is drawn as the missing-tile picture");
    ++state.max_img;
  }
}

const Image& missingTileImage() {
  static const Image image = [] {
    constexpr int side = kCellSize;
    Image im;
    im.width = im.height = side;
    im.pixels.assign(size_t(side * side), makeArgb(255, 0x1C, 0x1C, 0x24));
    // Pixels (i, i) and (i, side-1-i) make up the two diagonals.
    for (int i = 0; i < side; ++i) {
      im.pixels[size_t(i * side + i)] = makeArgb(255, 0xFF, 0x00, 0xFF);
      im.pixels[size_t(i * side + side - 1 - i)] = makeArgb(255, 0xFF, 0x00, 0xFF);
    }
    finishImage(im);
    return im;
  }();
  return image;
}

}  // namespace murro
