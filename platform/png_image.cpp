#include "platform/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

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

// Reads the picture's header: png_get_image_width() and _height() then tell
// its size. libpng reports errors by longjmp into this frame (and those of
// startDecoding() and readRows()), so they hold nothing with a destructor and
// do nothing after the call that could still jump.
bool readHeader(png_structp png, png_infop info, FILE* file) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_sig_bytes(png, int(kSignatureBytes));
  // Every width and height the format allows; what a picture may cost is
  // decided on its size in bytes, after this.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  // Only IHDR, PLTE, tRNS, IDAT and IEND matter to the picture; every other chunk
  // (gamma, colour profile, text, ...) is skipped unread, so it can neither
  // change the colours nor cost time and memory.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  return true;
}

// Sets up decoding to 8 bits per sample, interlacing undone. libpng allocates
// its row buffers here, so the picture's size must have been checked before.
bool startDecoding(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

// Decodes the picture into `rows` (png_get_rowbytes() bytes each) and reads the file to its end.
bool readRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

// Copies the decoded rows (8 bits per sample, `channels` of them) into `image`.
void convertRows(const png_bytep* rows, png_uint_32 width, png_uint_32 height, int channels, unsigned imageFlags,
                 Image& image) {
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

std::string sizeText(uint64_t bytes) {
  constexpr uint64_t kMiB = uint64_t(1) << 20;
  if (bytes < kMiB) return std::to_string(bytes) + " bytes";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f MiB", bytes % kMiB == 0 ? 0 : 1, double(bytes) / double(kMiB));
  return text;
}

std::optional<Image> loadPngImage(const std::string& path, unsigned imageFlags, const ImageLimits& limits,
                                  std::string* refusal) {
  auto refuse = [&](const std::string& why) -> std::optional<Image> {
    if (refusal) *refusal = why;
    return std::nullopt;
  };
  PngSession session;
  uint64_t fileBytes = 0;
  session.file = openRegularFileForReading(path, &fileBytes);
  if (!session.file) return std::nullopt;
  // Before a byte is read: libpng reads through every chunk, even those it
  // skips, so a huge (or sparse) file would cost its whole size in time.
  if (fileBytes > limits.fileBytes)
    return refuse("the file has " + sizeText(fileBytes) + ", more than the " + sizeText(limits.fileBytes) +
                  " a picture file may have");

  png_byte signature[kSignatureBytes];
  if (std::fread(signature, 1, kSignatureBytes, session.file) != kSignatureBytes ||
      png_sig_cmp(signature, 0, kSignatureBytes) != 0)
    return std::nullopt;

  session.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
  if (!session.png) return std::nullopt;
  session.info = png_create_info_struct(session.png);
  if (!session.info) return std::nullopt;
  if (!readHeader(session.png, session.info, session.file)) return std::nullopt;

  const png_uint_32 width = png_get_image_width(session.png, session.info);
  const png_uint_32 height = png_get_image_height(session.png, session.info);
  if (width == 0 || height == 0) return std::nullopt;
  const uint64_t pixelBytes = uint64_t(width) * uint64_t(height) * sizeof(uint32_t);
  const std::string picture = "its picture of " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels would take " + sizeText(pixelBytes);
  if (pixelBytes > limits.pixelBytes)
    return refuse(picture + ", more than the " + sizeText(limits.pixelBytes) + " one picture may take");
  if (pixelBytes > limits.pixelBytesLeft)
    return refuse(picture + ", more than the " + sizeText(limits.pixelBytesLeft) +
                  " that all pictures together may still take");
  if (!startDecoding(session.png, session.info)) return std::nullopt;

  const int channels = png_get_channels(session.png, session.info);
  const int colorType = png_get_color_type(session.png, session.info);
  const bool colorMatches = (colorType == PNG_COLOR_TYPE_GRAY && channels == 1) ||
                            (colorType == PNG_COLOR_TYPE_GRAY_ALPHA && channels == 2) ||
                            (colorType == PNG_COLOR_TYPE_RGB && channels == 3) ||
                            (colorType == PNG_COLOR_TYPE_RGB_ALPHA && channels == 4);
  const size_t rowBytes = png_get_rowbytes(session.png, session.info);
  if (png_get_bit_depth(session.png, session.info) != 8 || !colorMatches ||
      rowBytes < size_t(width) * size_t(channels))
    return std::nullopt;

  try {
    std::unique_ptr<png_byte[]> decoded(new png_byte[rowBytes * height]);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = decoded.get() + size_t(y) * rowBytes;
    if (!readRows(session.png, session.info, rows.data())) return std::nullopt;
    Image image;
    convertRows(rows.data(), width, height, channels, imageFlags, image);
    finishImage(image);
    return image;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace murro
