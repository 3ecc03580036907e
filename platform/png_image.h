// Loads a PNG file into an Image with libpng.
//
// Promises: every colour type, bit depth and interlacing decodes to 8 bits per
// sample (palette and low depths expanded, a transparency chunk turned into
// alpha, 16-bit samples cut to their high byte), with no gamma or colour-profile
// correction; grey becomes equal red, green and blue. An image without alpha of
// its own is masked when the flags ask for it: alpha 0 exactly where the pixel is
// (0, 0, 0), 255 elsewhere. Anything that does not decode (a folder, an unreadable
// or damaged file, a picture too large to hold) gives no image; it never crashes.
#pragma once
#include <optional>
#include <string>

#include "platform/image.h"

namespace murro {

// Image flags for later loads, as bits.
enum ImageFlag : unsigned {
  kImageMasked = 1,
  kImageFiltered = 2,
  kImageDynamic = 8,
};

// The largest width or height accepted; larger pictures give no image.
constexpr int kMaxImageSide = 8192;

std::optional<Image> loadPngImage(const std::string& path, unsigned imageFlags);

}  // namespace murro
