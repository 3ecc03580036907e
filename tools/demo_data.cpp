// Demo and fixture data. Everything here is a pure function of fixed seeds and
// tables, so every run on every machine writes the same bytes.
#include "tools/demo_data.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace murro::demo {
namespace {

// ---------------------------------------------------------------------------
// Level areas inside "1.gen": 256 columns of one-byte cells, `rows` rows each.

constexpr int kLevelColumns = 256;
constexpr int kTileCount = 64;
constexpr int kTileSide = 32;

struct LevelArea {
  size_t offset;
  int rows;
};

// Each area spans rows x 256 bytes from its offset. For example, level 2's 24 rows are 0x1800
// bytes, from 0x77700 to 0x78EFF, just before level 3. Level 7's 23 rows are 0x1700 bytes from
// 0x7E900, ending exactly at 0x80000, the data file's size.
constexpr LevelArea kLevelAreas[7] = {
    {0x76E00, 8}, {0x77700, 24}, {0x78F00, 32}, {0x7AF00, 10},
    {0x7B900, 16}, {0x7C900, 31}, {0x7E900, 23},
};

// The fill outside the level areas: any fixed seed would do.
constexpr uint64_t kFillSeed = 0x6d75'7272'6f31'2e67ULL;

// One SplitMix64 step: it advances `state` by a fixed increment, then mixes the result into a
// 64-bit word. The same seed always gives the same sequence of words.
uint64_t splitmix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// 3 x 5 glyphs for "0".."9" and "L", '#' = ink.
const char* const kDigitGlyphs[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
};
// Every glyph is 3 columns by 5 rows. LevelPainter::glyph reads only those 15 characters.
const char* const kLetterL[5] = {"#..", "#..", "#..", "#..", "###"};

// The tiles each level is drawn with, and the layout it gets.
struct LevelLook {
  // Each field is a tile number, drawn by demoTile and below kTileCount. paintLevel lays floor,
  // then stripe and accent, then border; the label puts ink on plate.
  uint8_t border, floor, stripe, accent, plate, ink;
};

// Indexed by level - 1 in paintLevel. Every level uses tile 48 for the label plate.
constexpr LevelLook kLevelLooks[7] = {
    // border floor stripe accent plate ink
    {49, 16, 6, 35, 48, 40},   // 1: "/" stripes
    {12, 53, 40, 15, 48, 0},   // 2: wide "\" stripes, pillars between them
    {4, 57, 34, 39, 48, 44},   // 3: walled rooms with open doors
    {28, 54, 10, 3, 48, 33},   // 4: a zigzag band
    {8, 62, 37, 29, 48, 32},   // 5: nested frames
    {14, 60, 44, 27, 48, 2},   // 6: a diagonal lattice
    {1, 32, 50, 7, 48, 36},    // 7: brickwork crossed by a diagonal
};

// Draws into a cell array owned by the caller, stored row by row with 256 cells per row.
class LevelPainter {
 public:
  LevelPainter(uint8_t* cells, int rows) : cells_(cells), rows_(rows) {}

  int rows() const { return rows_; }
  // Cells outside the area are skipped silently, so patterns and glyphs may run over an edge
  // without harm. Cell (c, r) lives at r * 256 + c.
  void set(int c, int r, uint8_t tile) {
    if (c >= 0 && c < kLevelColumns && r >= 0 && r < rows_) cells_[size_t(r) * kLevelColumns + size_t(c)] = tile;
  }
  // Leaves the outermost ring of cells alone for border() to fill.
  void fillInside(uint8_t tile) {
    for (int r = 1; r < rows_ - 1; ++r)
      for (int c = 1; c < kLevelColumns - 1; ++c) set(c, r, tile);
  }
  void border(uint8_t tile) {
    for (int c = 0; c < kLevelColumns; ++c) set(c, 0, tile), set(c, rows_ - 1, tile);
    for (int r = 0; r < rows_; ++r) set(0, r, tile), set(kLevelColumns - 1, r, tile);
  }
  void rect(int c0, int r0, int w, int h, uint8_t tile) {
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c) set(c, r, tile);
  }
  // Each '#' becomes a scale x scale block, so a glyph covers 3 * scale columns by 5 * scale rows.
  void glyph(const char* const rowsOfGlyph[5], int c0, int r0, int scale, uint8_t tile) {
    for (int gy = 0; gy < 5; ++gy)
      for (int gx = 0; gx < 3; ++gx)
        if (rowsOfGlyph[gy][gx] == '#') rect(c0 + gx * scale, r0 + gy * scale, scale, scale, tile);
  }

 private:
  uint8_t* cells_;
  int rows_;
};

// "L<n>" in big tile letters on a plate near the top-left corner.
void paintLevelLabel(LevelPainter& p, int level, const LevelLook& look) {
  // Letters are doubled only when the level is at least 14 rows tall. Levels 1 (8 rows) and 4 (10
  // rows) get scale 1; the other levels get scale 2.
  const int scale = p.rows() >= 14 ? 2 : 1;
  const int glyphW = 3 * scale, glyphH = 5 * scale, gap = scale;
  // A plate cell on every side of the letters, except above and below them in
  // levels too short to hold it.
  const int mx = 1, my = p.rows() - 2 >= glyphH + 2 ? 1 : 0;
  // For level 1 (scale 1, 8 rows): 6 rows are free, fewer than 7, so my is 0. The plate is 2 * 3 +
  // 1 + 2 = 9 wide and 5 tall, covering rows 1 to 5 between border rows 0 and 7. For level 5
  // (scale 2, 16 rows): my is 1, so the plate is 16 x 12, covering rows 2 to 13.
  const int plateW = 2 * glyphW + gap + 2 * mx, plateH = glyphH + 2 * my;
  const int c0 = 2, r0 = scale == 2 ? 2 : 1;
  p.rect(c0, r0, plateW, plateH, look.plate);
  p.glyph(kLetterL, c0 + mx, r0 + my, scale, look.ink);
  // Levels run from 1 to 7, so level % 10 is the level's own digit.
  p.glyph(kDigitGlyphs[level % 10], c0 + mx + glyphW + gap, r0 + my, scale, look.ink);
}

// `level` must be 1 to 7 because it indexes kLevelLooks. The pattern loop touches only the
// interior. The border is drawn afterwards, and the label goes last so that nothing draws over it.
void paintLevel(uint8_t* cells, int rows, int level) {
  const LevelLook& look = kLevelLooks[level - 1];
  LevelPainter p(cells, rows);
  p.fillInside(look.floor);
  for (int r = 1; r < rows - 1; ++r) {
    for (int c = 1; c < kLevelColumns - 1; ++c) {
      switch (level) {
        case 1:  // "/" stripes
          if ((c + r) % 6 == 0) p.set(c, r, look.stripe);
          if ((c + r) % 6 == 3 && c % 12 < 6) p.set(c, r, look.accent);
          break;
        case 2:  // wide "\" stripes with pillars between them
          // In C++, % keeps the sign of a negative left side, so it is shifted into 0..9. For
          // example, c = 1 and r = 5 give -4 % 10 = -4, which becomes 6.
          if (((c - r) % 10 + 10) % 10 < 2) p.set(c, r, look.stripe);
          else if (c % 10 == 7 && r % 6 == 3) p.set(c, r, look.accent);
          break;
        case 3: {  // rooms: walls every 8 cells with doors, a stripe inside each room
          const bool wall = c % 8 == 0 || r % 8 == 0;
          const bool door = (c % 8 == 0 && r % 8 == 4) || (r % 8 == 0 && c % 8 == 4);
          if (wall && !door) p.set(c, r, look.border);
          else if (!wall && (c % 8) == (r % 8)) p.set(c, r, look.stripe);
          else if (!wall && (c % 8) + (r % 8) == 8) p.set(c, r, look.accent);
          break;
        }
        case 4: {  // a zigzag band along the level
          // Over c % 8 = 0..7, height runs 0,1,2,3,4,3,2,1. The two-row band therefore sits
          // between rows 2 and 7.
          const int phase = c % 8, height = phase < 4 ? phase : 8 - phase;
          if (r == 2 + height || r == 3 + height) p.set(c, r, look.stripe);
          else if (r > 3 + height && (c + r) % 4 == 0) p.set(c, r, look.accent);
          break;
        }
        case 5: {  // nested frames repeating every 16 columns
          // ring is the distance to the nearest side of a 16-column by (rows - 2)-row box. Row 1
          // is y = 0, so the frames nest inside the border.
          const int x = c % 16, y = r - 1, h = rows - 2;
          const int ring = std::min(std::min(x, 15 - x), std::min(y, h - 1 - y));
          if (ring % 3 == 1) p.set(c, r, look.stripe);
          else if (ring % 3 == 2 && (c + r) % 2 == 0) p.set(c, r, look.accent);
          break;
        }
        case 6:  // a diagonal lattice, accents in the diamonds
          if ((c + r) % 7 == 0 || ((c - r) % 7 + 7) % 7 == 0) p.set(c, r, look.stripe);
          else if ((c + r) % 7 == 3 && ((c - r) % 7 + 7) % 7 == 4) p.set(c, r, look.accent);
          break;
        case 7: {  // bricks two rows high in staggered courses, a diagonal through them
          const int course = r / 3, joint = (c + (course % 2) * 3) % 6;
          if (r % 3 == 0 || joint == 0) p.set(c, r, look.stripe);
          // A negative non-multiple of 13 leaves a nonzero remainder here, so no sign fix is
          // needed. The accent is set after the stripe, so it wins where the two meet.
          if ((c - r) % 13 == 0) p.set(c, r, look.accent);
          break;
        }
      }
    }
  }
  p.border(look.border);
  paintLevelLabel(p, level, look);
}

// ---------------------------------------------------------------------------
// Tiles.

struct Rgb {
  double r, g, b;
};

// Converts a hue in degrees and s, v in 0..1 into RGB with one case per 60-degree sector. For
// example, hue 120, s 1, v 1 gives h = 2, c = 1, x = 0 and m = 0, which is pure green (0, 1, 0).
Rgb hsv(double hueDegrees, double s, double v) {
  const double h = std::fmod(hueDegrees, 360.0) / 60.0;
  const double c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - c;
  Rgb out{0, 0, 0};
  switch (int(h)) {
    case 0: out = {c, x, 0}; break;
    case 1: out = {x, c, 0}; break;
    case 2: out = {0, c, x}; break;
    case 3: out = {0, x, c}; break;
    case 4: out = {x, 0, c}; break;
    default: out = {c, 0, x}; break;
  }
  return {out.r + m, out.g + m, out.b + m};
}

Rgb scaled(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }
// Moves each channel toward 1 by the fraction f; scaled() moves it toward 0 instead.
Rgb lighter(Rgb c, double f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f}; }

// A visible pixel: never (0, 0, 0), which the loader's mask turns transparent.
uint32_t opaque(Rgb c) {
  // Rounds to the nearest of 0..255 and clamps anything out of range.
  auto channel = [](double v) { return uint8_t(std::clamp(int(std::lround(v * 255)), 0, 255)); };
  uint8_t r = channel(c.r), g = channel(c.g), b = channel(c.b);
  // Pure black would be masked out on load, so it is bumped to (1, 1, 1).
  if (r == 0 && g == 0 && b == 0) r = g = b = 1;
  return makeArgb(255, r, g, b);
}

constexpr uint32_t kTransparent = 0;  // alpha 0 over black, so an RGB file keeps it black

// ---------------------------------------------------------------------------
// PNG writing. libpng reports errors by longjmp, so the function that calls
// setjmp holds only plain C data; the caller owns every C++ object.

struct PngErrorSink {
  // snprintf truncates longer libpng messages to fit this buffer.
  char message[200];
};

// libpng requires that its error callback does not return. The text is copied into the sink, and
// the jump lands at the setjmp in writePngRows.
void pngError(png_structp png, png_const_charp text) {
  auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", text ? text : "libpng error");
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Holds only C data between setjmp and longjmp, because a longjmp skips C++ destructors. The file
// is left open; writePng checks and closes it.
bool writePngRows(std::FILE* file, png_bytepp rows, int width, int height, bool withAlpha, PngErrorSink* sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, pngError, pngWarning);
  if (!png) {
    std::snprintf(sink->message, sizeof sink->message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(sink->message, sizeof sink->message, "out of memory");
    return false;
  }
  // This returns nonzero when pngError jumps back. Both libpng structs are then freed, and the
  // message is already in the sink.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// A null `error` means the caller wants only the bool.
void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

// Draws one 64-bit word per 8 bytes and hands out its bytes lowest first. A count of 10 therefore
// draws two words, and bytes 8 and 9 are the low two bytes of the second word. A count of 0 gives
// an empty vector.
std::vector<uint8_t> randomBytes(size_t count, uint64_t seed) {
  std::vector<uint8_t> out(count);
  uint64_t state = seed, word = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i % 8 == 0) word = splitmix64(state);
    out[i] = uint8_t(word >> (8 * (i % 8)));
  }
  return out;
}

// Paints over the fill area by area, and every area ends within kDataFileSize. All other bytes
// depend only on kFillSeed.
std::vector<uint8_t> demoDataFile() {
  std::vector<uint8_t> data = randomBytes(kDataFileSize, kFillSeed);
  for (int level = 1; level <= 7; ++level) {
    const LevelArea& area = kLevelAreas[level - 1];
    paintLevel(data.data() + area.offset, area.rows, level);
  }
  return data;
}

Image demoTile(int n) {
  Image image;
  image.width = image.height = kTileSide;
  image.pixels.assign(size_t(kTileSide) * kTileSide, kTransparent);
  // Wraps any n into 0..63; for example, -1 becomes 63 and 64 becomes 0.
  n = ((n % kTileCount) + kTileCount) % kTileCount;

  // 16 hues in four bands: bright, deep, pastel, muted.
  static const double kSaturation[4] = {0.80, 0.85, 0.40, 0.45};
  static const double kValue[4] = {0.92, 0.58, 0.96, 0.45};
  const int hueIndex = n % 16, band = n / 16, kind = n % 4;
  // For example, n = 37 gives hueIndex 5, band 2 (pastel) and kind 1 (hatching). Its hue is 5 *
  // 22.5 + 12 = 124.5, with s 0.40 and v 0.96.
  const Rgb base = hsv(hueIndex * 22.5 + band * 6.0, kSaturation[band], kValue[band]);
  const Rgb light = lighter(base, 0.45), dark = scaled(base, 0.6), edge = scaled(base, 0.45);

  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      // fromEdge 0 is the outermost ring, which gets the edge colour; rings 1 and 2 form the bevel
      // of kind 0.
      const int fromEdge = std::min(std::min(x, y), std::min(kTileSide - 1 - x, kTileSide - 1 - y));
      // The centre of an even 32-pixel side lies between pixels 15 and 16.
      const double dx = x - 15.5, dy = y - 15.5, radius = std::sqrt(dx * dx + dy * dy);
      Rgb c = base;
      bool hole = false;
      switch (kind) {
        case 0:  // a bevelled block: light top-left, dark bottom-right
          if (fromEdge >= 1 && fromEdge <= 2) c = (x + y < kTileSide - 1) ? light : dark;
          break;
        case 1:  // diagonal hatching
          if ((x + y) % 8 < 2) c = light;
          break;
        case 2:  // a grid of dots
          if (x % 8 >= 3 && x % 8 <= 4 && y % 8 >= 3 && y % 8 <= 4) c = dark;
          break;
        default:
          // Kind 3 splits on n % 8: n = 3, 11, 19, ... get a round hole, while n = 7, 15, ... get
          // triangular corner cut-outs.
          if (n % 8 == 3) {  // a round hole with a light ring around it
            hole = radius < 7;
            if (!hole && radius < 10) c = light;
          } else {  // corner cut-outs and a cross
            hole = std::min(x, kTileSide - 1 - x) + std::min(y, kTileSide - 1 - y) < 7;
            if (std::abs(x - 15.5) < 2 || std::abs(y - 15.5) < 2) c = light;
          }
          break;
      }
      // Hole pixels keep kTransparent and skip the edge colour, so cut-outs open the outline.
      if (hole) continue;
      if (fromEdge == 0) c = edge;
      image.pixels[size_t(y) * kTileSide + size_t(x)] = opaque(c);
    }
  }
  return image;
}

// Splits each ARGB pixel into R, G, B bytes, plus A when `withAlpha`. Without alpha, kTransparent
// pixels come out black.
bool writePng(const std::string& path, const Image& image, bool withAlpha, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    setError(error, "cannot write " + path + ": the image is empty or inconsistent");
    return false;
  }
  // For example, a 32-pixel-wide RGB image has rows of 96 bytes.
  const size_t channels = withAlpha ? 4 : 3, stride = size_t(image.width) * channels;
  std::vector<uint8_t> bytes(stride * size_t(image.height));
  std::vector<png_bytep> rows(size_t(image.height));
  for (int y = 0; y < image.height; ++y) {
    uint8_t* row = bytes.data() + stride * size_t(y);
    rows[size_t(y)] = row;
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.at(x, y);
      uint8_t* out = row + size_t(x) * channels;
      out[0] = uint8_t(p >> 16), out[1] = uint8_t(p >> 8), out[2] = uint8_t(p);
      if (withAlpha) out[3] = alphaOf(p);
    }
  }

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    setError(error, "cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  PngErrorSink sink{};
  bool ok = writePngRows(file, rows.data(), image.width, image.height, withAlpha, &sink);
  // ferror must be read before fclose, because the stream is gone after closing. A libpng error
  // takes precedence because it carries its own message.
  const bool writeFailed = std::ferror(file) != 0;
  const bool closeFailed = std::fclose(file) != 0;
  if (!ok) {
    setError(error, "cannot write " + path + ": " + sink.message);
  } else if (writeFailed || closeFailed) {
    setError(error, "cannot write " + path + ": " + std::strerror(errno));
    ok = false;
  }
  return ok;
}

// An empty vector skips fwrite. errno is saved right after writing because fclose may change it,
// and the message uses the errno of whichever step failed first.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    setError(error, "cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    setError(error, "cannot write " + path + ": " + std::strerror(written ? errno : writeErrno));
    return false;
  }
  return true;
}

// An open failure returns an empty vector, the same as an empty file. A read error ends the loop
// and keeps the bytes read so far, in 64 KiB chunks.
std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  uint8_t buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(file);
  return bytes;
}

// Creates the folder and its "s" folder first. It then writes "1.gen" only when asked or when it
// is absent, then all 64 tiles as RGB PNGs. It stops at the first failure, leaving any files
// already written.
bool writeDemoFolder(const std::string& folder, bool replaceDataFile, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path root(folder), tiles = root / "s";
  std::error_code ec;
  fs::create_directories(tiles, ec);
  if (ec) {
    setError(error, "cannot create " + tiles.string() + ": " + ec.message());
    return false;
  }
  const fs::path dataFile = root / "1.gen";
  // exists() returns false when its check fails, so an error here leads to writing a fresh
  // "1.gen".
  if (replaceDataFile || !fs::exists(dataFile, ec)) {
    if (!writeFile(dataFile.string(), demoDataFile(), error)) return false;
  }
  for (int n = 0; n < kTileCount; ++n) {
    if (!writePng((tiles / (std::to_string(n) + ".png")).string(), demoTile(n), false, error)) return false;
  }
  return true;
}

}  // namespace murro::demo
