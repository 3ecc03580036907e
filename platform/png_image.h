// Loads a PNG file into an Image with libpng.
//
// Promises: every colour type, bit depth and interlacing decodes to 8 bits per
// sample (palette and low depths expanded, a transparency chunk turned into
// alpha, 16-bit samples cut to their high byte), with no gamma or colour-profile
// correction; grey becomes equal red, green and blue. An image without alpha of
// its own is masked when the flags ask for it: alpha 0 exactly where the pixel is
// (0, 0, 0), 255 elsewhere. A picture of any width and height is accepted, as
// long as it fits the limits (ImageLimits). Anything that does not decode (a
// folder, an unreadable or damaged file, a picture beyond the limits or too
// large for the memory there is) gives no image; it never crashes.
#pragma once
#include <cstdint>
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

// What a picture may cost. All are checked before the picture is decoded: the
// file's size as the file system tells it, the picture's size as its header
// tells it, so a file beyond them is neither read through nor decoded.
struct ImageLimits {
  uint64_t fileBytes = uint64_t(256) << 20;
  uint64_t pixelBytes = uint64_t(512) << 20;  // the decoded picture, 4 bytes a pixel
  uint64_t pixelBytesLeft = UINT64_MAX;       // what all pictures together may still take
};

// Decodes the PNG file at `path`. When a picture is refused for going beyond
// `limits`, `refusal` (if given) says why; it is left empty for any other failure.
std::optional<Image> loadPngImage(const std::string& path, unsigned imageFlags, const ImageLimits& limits = {},
                                  std::string* refusal = nullptr);

// A size for people: "4224 bytes" below a MiB, else "512 MiB" or "512.1 MiB".
std::string sizeText(uint64_t bytes);

}  // namespace murro
