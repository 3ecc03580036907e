#include "platform/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>

#include "platform/file_system.h"

namespace murro {
namespace {

// No single ancillary chunk may make libpng allocate more than this; a hostile
// file claiming a giant text or profile chunk is refused instead.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(8) << 20;

constexpr size_t kSignatureBytes = 8;

// libpng must never print or abort: an error jumps back to readPng(), a warning is ignored.
[[noreturn]] void onPngError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void onPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Decodes the whole picture into `info`, its signature already read from `file`.
// libpng reports errors by longjmp into this frame, so it holds nothing with a
// destructor and does nothing after png_read_png() that could still jump.
bool readPng(png_structp png, png_infop info, FILE* file) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_sig_bytes(png, int(kSignatureBytes));
  png_set_user_limits(png, png_uint_32(kMaxImageSide), png_uint_32(kMaxImageSide));
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  // Only IHDR, PLTE, tRNS, IDAT and IEND matter to the picture; every other chunk
  // (gamma, colour profile, text, ...) is skipped unread, so it can neither
  // change the colours nor cost time and memory.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_png(png, info, PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_STRIP_16, nullptr);
  return true;
}

// Copies the decoded rows (8 bits per sample, 1 to 4 channels) into `image`.
bool convertRows(png_structp png, png_infop info, unsigned imageFlags, Image& image) {
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > png_uint_32(kMaxImageSide) ||
      height > png_uint_32(kMaxImageSide))
    return false;
  if (png_get_bit_depth(png, info) != 8) return false;

  const int colorType = png_get_color_type(png, info);
  const int channels = png_get_channels(png, info);
  const bool colorMatches = (colorType == PNG_COLOR_TYPE_GRAY && channels == 1) ||
                            (colorType == PNG_COLOR_TYPE_GRAY_ALPHA && channels == 2) ||
                            (colorType == PNG_COLOR_TYPE_RGB && channels == 3) ||
                            (colorType == PNG_COLOR_TYPE_RGB_ALPHA && channels == 4);
  if (!colorMatches) return false;
  if (png_get_rowbytes(png, info) < size_t(width) * size_t(channels)) return false;
  png_bytepp rows = png_get_rows(png, info);
  if (!rows) return false;

  image.width = int(width);
  image.height = int(height);
  image.hadAlpha = channels == 2 || channels == 4;
  image.pixels.resize(size_t(width) * size_t(height));
  const bool masked = !image.hadAlpha && (imageFlags & kImageMasked) != 0;

  uint32_t* out = image.pixels.data();
  for (png_uint_32 y = 0; y < height; ++y) {
    const png_byte* in = rows[y];
    switch (channels) {
      case 1:
        for (png_uint_32 x = 0; x < width; ++x, ++in) {
          const uint8_t v = in[0];
          const uint8_t a = masked && v == 0 ? 0 : 255;
          *out++ = makeArgb(a, v, v, v);
        }
        break;
      case 2:
        for (png_uint_32 x = 0; x < width; ++x, in += 2) *out++ = makeArgb(in[1], in[0], in[0], in[0]);
        break;
      case 3:
        for (png_uint_32 x = 0; x < width; ++x, in += 3) {
          const uint8_t a = masked && (in[0] | in[1] | in[2]) == 0 ? 0 : 255;
          *out++ = makeArgb(a, in[0], in[1], in[2]);
        }
        break;
      default:
        for (png_uint_32 x = 0; x < width; ++x, in += 4) *out++ = makeArgb(in[3], in[0], in[1], in[2]);
        break;
    }
  }
  return true;
}

// Owns the open file and libpng's structures, releasing them on every path.
struct PngSession {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;

  PngSession() = default;
  PngSession(const PngSession&) = delete;
  PngSession& operator=(const PngSession&) = delete;
  ~PngSession() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

}  // namespace

std::optional<Image> loadPngImage(const std::string& path, unsigned imageFlags) {
  PngSession session;
  session.file = openRegularFileForReading(path);
  if (!session.file) return std::nullopt;

  png_byte signature[kSignatureBytes];
  if (std::fread(signature, 1, kSignatureBytes, session.file) != kSignatureBytes ||
      png_sig_cmp(signature, 0, kSignatureBytes) != 0)
    return std::nullopt;

  session.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
  if (!session.png) return std::nullopt;
  session.info = png_create_info_struct(session.png);
  if (!session.info) return std::nullopt;
  if (!readPng(session.png, session.info, session.file)) return std::nullopt;

  try {
    Image image;
    if (!convertRows(session.png, session.info, imageFlags, image)) return std::nullopt;
    finishImage(image);
    return image;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace murro
