// The PNG tile loader against the PngSuite images, damaged files and small
// fixtures written at test time.
#include "platform/png_image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace murro {
namespace {

namespace fs = std::filesystem;

const fs::path kPngs = fs::path(MURRO_TEST_DATA) / "pngs";

std::string suiteFile(const std::string& name) { return (kPngs / "pngsuite" / name).string(); }

std::string hex(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", unsigned(argb));
  return text;
}

// A fresh folder per test for fixture files, removed afterwards.
class PngFixtureFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "png_image_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  // Writes 8-bit samples (`format` is PNG_FORMAT_GRAY or PNG_FORMAT_RGB) as a PNG.
  std::string writePng(const std::string& name, uint32_t format, uint32_t width, uint32_t height,
                       const std::vector<uint8_t>& samples) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    const std::string file = path(name);
    EXPECT_NE(png_image_write_to_file(&image, file.c_str(), 0, samples.data(), 0, nullptr), 0)
        << image.message;
    return file;
  }

  std::string writeBytes(const std::string& name, const std::vector<char>& bytes) const {
    const std::string file = path(name);
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return file;
  }

  fs::path folder_;
};

std::vector<char> readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- Every colour type and bit depth -----------------------------------------

struct Pixel {
  int x, y;
  uint32_t argb;
};

struct SuiteCase {
  const char* file;
  bool hadAlpha;
  std::vector<Pixel> pixels;
};

// Expected values are what the files hold, cut to 8 bits: low grey depths
// scaled to 0..255, palette entries looked up, 16-bit samples by their high byte.
const std::vector<SuiteCase> kSuiteCases = {
    // Grey, 1 to 16 bits.
    {"basn0g01.png", false, {{0, 0, 0xffffffff}, {31, 0, 0xff000000}}},
    {"basn0g02.png", false, {{0, 0, 0xff000000}, {31, 0, 0xffffffff}, {31, 31, 0xffaaaaaa}}},
    {"basn0g04.png", false, {{31, 0, 0xff777777}, {31, 31, 0xffeeeeee}}},
    {"basn0g08.png", false, {{31, 0, 0xff1f1f1f}, {5, 20, 0xff878787}}},
    // (31,10) is 0x7eff: the high byte 0x7e, not 0x7f as rounding would give.
    {"basn0g16.png", false, {{31, 0, 0xffbababa}, {31, 10, 0xff7e7e7e}}},
    // Truecolour.
    {"basn2c08.png", false, {{15, 15, 0xffff10ff}, {31, 0, 0xffffffe0}}},
    // (24,0) red is 0x39ce: 0x39, not 0x3a.
    {"basn2c16.png", false, {{15, 15, 0xff848400}, {24, 0, 0xff39ff00}}},
    // Palette, 1 to 8 bits.
    {"basn3p01.png", false, {{0, 0, 0xffeeff22}, {31, 0, 0xff2266ff}}},
    {"basn3p02.png", false, {{31, 0, 0xff00ff00}, {0, 31, 0xffff0000}}},
    {"basn3p04.png", false, {{31, 0, 0xff00ff99}, {31, 31, 0xffff00bb}}},
    {"basn3p08.png", false, {{0, 0, 0xff010000}, {5, 20, 0xffffa444}}},
    // Grey with alpha; (2,1) in the 16-bit file is grey 0x11a7, alpha 0x1085.
    {"basn4a08.png", true, {{0, 0, 0x00ffffff}, {1, 0, 0x08ffffff}, {15, 15, 0x7b838383}}},
    {"basn4a16.png", true, {{15, 15, 0xf7000000}, {2, 1, 0x10111111}}},
    // RGBA; (18,1) in the 16-bit file is 0x69ed, 0xffff, 0, alpha 0x1085.
    {"basn6a08.png", true, {{0, 0, 0x00ff0008}, {31, 0, 0xffff0008}, {15, 15, 0x7b20ff04}}},
    {"basn6a16.png", true, {{15, 15, 0xf7ffff00}, {18, 1, 0x1069ff00}}},
    // A transparency chunk becomes alpha, the colour under it kept.
    {"ftbbn0g01.png", true, {{0, 0, 0x00000000}, {15, 15, 0xffffffff}}},
    {"ftbbn0g02.png", true, {{0, 0, 0x00000000}, {15, 15, 0xffaaaaaa}}},
    {"ftbbn0g04.png", true, {{0, 0, 0x00ffffff}, {15, 15, 0xff999999}, {25, 13, 0xff000000}}},
    {"ftbwn0g16.png", true, {{0, 0, 0x00ffffff}, {5, 20, 0xff606060}}},
    {"ftbrn2c08.png", true, {{0, 0, 0x00ffffff}, {5, 20, 0xff00a400}}},
    {"ftbbn2c16.png", true, {{0, 0, 0x00ffffff}, {5, 20, 0xff00a400}}},
    {"ftbbn3p08.png", true, {{0, 0, 0x00ffffff}, {5, 20, 0xff00a400}}},
    {"ftp1n3p08.png", true, {{0, 0, 0x00ffffff}, {15, 15, 0xff9e9e9e}}},
    // The same pictures without a transparency chunk.
    {"ftp0n0g08.png", false, {{0, 0, 0xff7f7f7f}, {5, 20, 0xff606060}}},
    {"ftp0n2c08.png", false, {{0, 0, 0xff7f7f7f}, {5, 20, 0xff00a400}}},
    {"ftp0n3p08.png", false, {{0, 0, 0xff7f7f7f}, {5, 20, 0xff00a400}}},
};

void PrintTo(const SuiteCase& c, std::ostream* os) { *os << c.file; }

class PngSuiteDecode : public ::testing::TestWithParam<SuiteCase> {};

TEST_P(PngSuiteDecode, GivesTheFilesPixels) {
  const SuiteCase& c = GetParam();
  const std::optional<Image> image = loadPngImage(suiteFile(c.file), 0);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 32);
  EXPECT_EQ(image->height, 32);
  ASSERT_EQ(image->pixels.size(), 32u * 32u);
  EXPECT_EQ(image->hadAlpha, c.hadAlpha);
  for (const Pixel& p : c.pixels)
    EXPECT_EQ(hex(image->at(p.x, p.y)), hex(p.argb)) << "at " << p.x << "," << p.y;
  // Unmasked and without alpha of its own, every pixel is opaque.
  if (!c.hadAlpha) {
    for (uint32_t argb : image->pixels) ASSERT_EQ(alphaOf(argb), 255);
    EXPECT_TRUE(image->fullyOpaque);
  }
}

INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteDecode, ::testing::ValuesIn(kSuiteCases),
                         [](const ::testing::TestParamInfo<SuiteCase>& info) {
                           return fs::path(info.param.file).stem().string();
                         });

TEST(PngInterlaced, DecodesToTheSamePixelsAsItsTwin) {
  int pairs = 0;
  for (const fs::path& folder : {kPngs / "pngsuite", kPngs / "pngsuite" / "interlaced"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".png" || name[0] != 'i') continue;
      SCOPED_TRACE(name);
      const std::optional<Image> interlaced = loadPngImage(entry.path().string(), 0);
      const std::optional<Image> plain = loadPngImage(suiteFile(name.substr(1)), 0);
      ASSERT_TRUE(interlaced && plain);
      EXPECT_EQ(interlaced->width, plain->width);
      EXPECT_EQ(interlaced->height, plain->height);
      EXPECT_EQ(interlaced->hadAlpha, plain->hadAlpha);
      EXPECT_TRUE(interlaced->pixels == plain->pixels);
      ++pairs;
    }
  }
  EXPECT_EQ(pairs, 30);
}

// --- Masking -----------------------------------------------------------------

struct MaskCase {
  const char* file;
  std::vector<Pixel> pixels;
};

const std::vector<MaskCase> kMaskCases = {
    // Only exact black loses its alpha: grey 0 and RGB (0,0,0) ...
    {"basn0g01.png", {{31, 0, 0x00000000}, {0, 0, 0xffffffff}}},
    {"basn0g08.png", {{0, 0, 0x00000000}, {31, 31, 0xff030303}}},
    {"basn2c08.png", {{31, 31, 0x00000000}, {0, 31, 0xff1f1f1f}}},
    // ... a near-black palette colour (1,0,0) stays opaque.
    {"basn3p08.png", {{0, 0, 0xff010000}}},
    // Alpha of the file's own wins: opaque black stays opaque.
    {"basn4a08.png", {{31, 31, 0xff000000}, {0, 31, 0x00000000}}},
    {"ftbbn0g04.png", {{25, 13, 0xff000000}, {0, 0, 0x00ffffff}}},
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.file; }

class PngMasked : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PngMasked, MakesOnlyBlackTransparentInImagesWithoutAlpha) {
  const MaskCase& c = GetParam();
  const std::optional<Image> image = loadPngImage(suiteFile(c.file), kImageMasked);
  ASSERT_TRUE(image);
  for (const Pixel& p : c.pixels)
    EXPECT_EQ(hex(image->at(p.x, p.y)), hex(p.argb)) << "at " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(PngSuite, PngMasked, ::testing::ValuesIn(kMaskCases),
                         [](const ::testing::TestParamInfo<MaskCase>& info) {
                           return fs::path(info.param.file).stem().string();
                         });

using PngMaskFixture = PngFixtureFolder;

TEST_F(PngMaskFixture, RgbMasksExactBlackOnly) {
  const std::string file = writePng("rgb.png", PNG_FORMAT_RGB, 5, 1,
                                    {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 255, 255, 255});
  const std::optional<Image> masked = loadPngImage(file, kImageMasked | kImageFiltered);
  ASSERT_TRUE(masked);
  EXPECT_FALSE(masked->hadAlpha);
  EXPECT_EQ(masked->pixels, (std::vector<uint32_t>{0x00000000, 0xff000001, 0xff010000, 0xff000100,
                                                   0xffffffff}));
  EXPECT_FALSE(masked->fullyOpaque);

  const std::optional<Image> plain = loadPngImage(file, kImageFiltered);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->pixels, (std::vector<uint32_t>{0xff000000, 0xff000001, 0xff010000, 0xff000100,
                                                  0xffffffff}));
  EXPECT_TRUE(plain->fullyOpaque);
}

TEST_F(PngMaskFixture, GreyMasksLevelZeroOnly) {
  const std::string file = writePng("grey.png", PNG_FORMAT_GRAY, 3, 1, {0, 1, 255});
  const std::optional<Image> masked = loadPngImage(file, kImageMasked);
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->pixels, (std::vector<uint32_t>{0x00000000, 0xff010101, 0xffffffff}));
}

// --- What gives no image -----------------------------------------------------

using PngRejects = PngFixtureFolder;

TEST_F(PngRejects, MissingFoldersAndOtherFileKinds) {
  EXPECT_FALSE(loadPngImage(path("missing.png"), 0));
  EXPECT_FALSE(loadPngImage("", 0));
  EXPECT_FALSE(loadPngImage(folder_.string(), 0));
  EXPECT_FALSE(loadPngImage((kPngs / "pngsuite").string(), kImageMasked));
  EXPECT_FALSE(loadPngImage("/dev/null", 0));
  // A named pipe with no writer must not block the loader.
  const std::string pipe = path("pipe.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(loadPngImage(pipe, 0));
}

TEST_F(PngRejects, FilesThatAreNotWholePngs) {
  const std::vector<char> good = readBytes(suiteFile("basn2c08.png"));
  ASSERT_GT(good.size(), 100u);
  EXPECT_FALSE(loadPngImage(writeBytes("empty.png", {}), 0));
  EXPECT_FALSE(loadPngImage(writeBytes("text.png", {'h', 'e', 'l', 'l', 'o', '\n'}), 0));
  EXPECT_FALSE(loadPngImage(writeBytes("sig.png", {good.begin(), good.begin() + 8}), 0));
  EXPECT_FALSE(loadPngImage(writeBytes("half.png", {good.begin(), good.begin() + good.size() / 2}), 0));
  // The whole file with one wrong signature byte.
  std::vector<char> badSignature = good;
  badSignature[1] = 'Q';
  EXPECT_FALSE(loadPngImage(writeBytes("badsig.png", badSignature), 0));
  // A flipped bit in the picture data breaks its checksum.
  std::vector<char> flipped = good;
  flipped[good.size() - 40] ^= 0x10;
  EXPECT_FALSE(loadPngImage(writeBytes("flipped.png", flipped), 0));
}

// --- Any shape, within what a picture may cost --------------------------------

// A PNG whose header claims `width` x `height` grey pixels; its picture data is
// one empty deflate block, far too short for any such picture.
std::vector<char> pngClaiming(uint32_t width, uint32_t height) {
  std::vector<char> bytes = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  auto chunk = [&](const char* type, std::vector<uint8_t> data) {
    auto be32 = [&](uint32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char(v >> shift));
    };
    be32(uint32_t(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), typed.begin(), typed.end());
    be32(uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
  };
  auto be = [](uint32_t v) {
    return std::vector<uint8_t>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  };
  std::vector<uint8_t> header = be(width);
  for (uint8_t b : be(height)) header.push_back(b);
  for (uint8_t b : {8, 0, 0, 0, 0}) header.push_back(b);  // 8-bit grey, no interlacing
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  chunk("IEND", {});
  return bytes;
}

using PngShapes = PngFixtureFolder;

TEST_F(PngShapes, EveryShapeIsAcceptedAndKept) {
  struct Shape {
    uint32_t width, height;
  };
  for (const Shape& shape : {Shape{16384, 8}, Shape{1, 20000}, Shape{40, 40}}) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    std::vector<uint8_t> grey(size_t(shape.width) * shape.height);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t(1 + i % 251);
    std::string refusal;
    const std::optional<Image> image =
        loadPngImage(writePng("shape.png", PNG_FORMAT_GRAY, shape.width, shape.height, grey), 0, {}, &refusal);
    ASSERT_TRUE(image) << refusal;
    EXPECT_EQ(image->width, int(shape.width));
    EXPECT_EQ(image->height, int(shape.height));
    const size_t last = grey.size() - 1;
    EXPECT_EQ(image->pixels[last], makeArgb(255, grey[last], grey[last], grey[last]));
  }
}

TEST_F(PngShapes, AWidePictureIsRefusedBeforeLibpngSetsUpItsRows) {
  // For this header libpng's two row buffers would take 2 GiB each; the
  // process's peak memory would show them.
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  std::string refusal;
  EXPECT_FALSE(loadPngImage(writeBytes("widest.png", pngClaiming(0x7fffffff, 1)), 0, {}, &refusal));
  getrusage(RUSAGE_SELF, &after);
  EXPECT_NE(refusal.find("2147483647 x 1 pixels"), std::string::npos) << refusal;
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 << 10) << "KiB more at the peak";
}

TEST_F(PngShapes, PicturesBeyondTheLimitsAreRefusedBeforeTheyAreDecoded) {
  const std::string tile = writePng("tile.png", PNG_FORMAT_GRAY, 32, 32, std::vector<uint8_t>(32 * 32, 9));
  const uint64_t tileFileBytes = fs::file_size(tile);
  struct Case {
    const char* name;
    std::string file;
    ImageLimits limits;
    const char* refusal;  // nullptr: the picture loads
  };
  const Case cases[] = {
      {"at the picture limit", tile, {tileFileBytes, 32 * 32 * 4}, nullptr},
      {"a pixel row beyond it", writePng("33.png", PNG_FORMAT_GRAY, 32, 33, std::vector<uint8_t>(32 * 33, 9)),
       {tileFileBytes * 2, 32 * 32 * 4}, "its picture of 32 x 33 pixels would take 4224 bytes, more than the 4096 bytes one picture may take"},
      {"a byte beyond the file limit", tile, {tileFileBytes - 1, 32 * 32 * 4}, "a picture file may have"},
      {"a byte beyond what is left for all", tile, {tileFileBytes, 32 * 32 * 4, 32 * 32 * 4 - 1},
       "4096 bytes, more than the 4095 bytes that all pictures together may still take"},
      // The header alone tells: the picture is never allocated (the sanitizer
      // build would abort on an allocation this large) nor decoded.
      {"just above 512 MiB", writeBytes("wide.png", pngClaiming(16384, 8193)), {},
       "its picture of 16384 x 8193 pixels would take 512.1 MiB, more than the 512 MiB one picture may take"},
      {"the largest the format allows", writeBytes("huge.png", pngClaiming(0x7fffffff, 0x7fffffff)), {},
       "its picture of 2147483647 x 2147483647 pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string refusal;
    const std::optional<Image> image = loadPngImage(c.file, 0, c.limits, &refusal);
    if (!c.refusal) {
      ASSERT_TRUE(image) << refusal;
      EXPECT_EQ(refusal, "");
      continue;
    }
    EXPECT_FALSE(image);
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
  // A header that claims little over data too short for it fails to decode, unrefused.
  std::string refusal;
  EXPECT_FALSE(loadPngImage(writeBytes("short.png", pngClaiming(64, 64)), 0, {}, &refusal));
  EXPECT_EQ(refusal, "") << "a damaged picture is not one refused for its size";
}

TEST_F(PngShapes, AFileLargerThan256MiBIsRefusedUnread) {
  // Sparse: 300 MiB long, a valid tile at its start, nothing on the disk beyond.
  const std::string file = writePng("sparse.png", PNG_FORMAT_GRAY, 32, 32, std::vector<uint8_t>(32 * 32, 9));
  fs::resize_file(file, uint64_t(300) << 20);
  std::string refusal;
  EXPECT_FALSE(loadPngImage(file, 0, {}, &refusal));
  EXPECT_EQ(refusal, "the file has 300 MiB, more than the 256 MiB a picture file may have");
}

// --- Damaged and hostile files -----------------------------------------------

// Each file either decodes to a sane picture or gives no image; the sanitizer
// build catches crashes and leaks.
TEST(PngDamaged, EveryFileLoadsOrGivesNoImage) {
  int files = 0;
  for (const char* folder : {"crashers", "badpal"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(kPngs / folder)) {
      SCOPED_TRACE(entry.path().string());
      for (unsigned flags : {0u, unsigned(kImageMasked)}) {
        const std::optional<Image> image = loadPngImage(entry.path().string(), flags);
        if (!image) continue;
        EXPECT_GE(image->width, 1);
        EXPECT_GE(image->height, 1);
        EXPECT_EQ(image->pixels.size(), size_t(image->width) * size_t(image->height));
      }
      ++files;
    }
  }
  EXPECT_EQ(files, 32);
}

TEST(PngDamaged, BrokenChecksumsAndTruncationGiveNoImage) {
  for (const char* name : {"badcrc.png", "badadler.png", "bad_iCCP.png", "huge_IDAT.png",
                           "huge_iCCP_chunk.png", "huge_zTXt_chunk.png", "huge_juNK_unsafe_to_copy.png"}) {
    EXPECT_FALSE(loadPngImage((kPngs / "crashers" / name).string(), 0)) << name;
  }
}

TEST(PngDamaged, EmptyAncillaryChunksDoNotStopATile) {
  const std::optional<Image> image =
      loadPngImage((kPngs / "crashers" / "empty_ancillary_chunks.png").string(), 0);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 1);
  EXPECT_EQ(image->height, 1);
  EXPECT_EQ(hex(image->at(0, 0)), "ff800080");
}

}  // namespace
}  // namespace murro
