// The demo data: a data file with seven recognisable levels, 64 tiles, and the
// files that carry them.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/demo_data.h"

namespace murro::demo {
namespace {

namespace fs = std::filesystem;

// Locates a level inside the data file: its byte offset and how many 256-byte rows it spans.
struct Area {
  size_t offset;
  int rows;
};
// The areas run back to back in the file. Level 2 covers 24 × 256 = 0x1800 bytes from 0x77700 and
// ends at 0x78F00, where level 3 starts. Levels 1 and 6 each end 256 bytes before the next level,
// and level 7 ends at 0x80000, the end of the file.
const Area kAreas[7] = {{0x76E00, 8},   {0x77700, 24}, {0x78F00, 32}, {0x7AF00, 10},
                        {0x7B900, 16},  {0x7C900, 31}, {0x7E900, 23}};

// randomBytes depends only on its length and seed. A shorter request is a prefix of a longer one
// with the same seed, another seed gives other bytes, and a length of 0 gives nothing.
TEST(DemoRandomBytes, IsAFixedSequenceOfTheSeed) {
  // The first output of splitmix64 from seed 0, little-endian: the same on every machine.
  EXPECT_EQ(randomBytes(8, 0), (std::vector<uint8_t>{0xAF, 0xCD, 0x1D, 0x7B, 0x39, 0xA8, 0x20, 0xE2}));
  const std::vector<uint8_t> longer = randomBytes(1000, 42);
  const std::vector<uint8_t> shorter = randomBytes(13, 42);
  EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));
  EXPECT_NE(randomBytes(64, 42), randomBytes(64, 43));
  EXPECT_TRUE(randomBytes(0, 1).empty());
}

TEST(DemoDataFile, HoldsSevenFramedLevelsInAFixedFill) {
  const std::vector<uint8_t> data = demoDataFile();
  ASSERT_EQ(data.size(), 0x80000u);
  // A second call compares equal, so the file is rebuilt identically each time.
  EXPECT_EQ(data, demoDataFile());

  std::set<std::vector<uint8_t>> firstRows;
  for (int level = 1; level <= 7; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Area& area = kAreas[level - 1];
    const auto begin = data.begin() + long(area.offset), end = begin + 256 * area.rows;
    // Every byte in a level must be below 64, the number of demo tiles.
    EXPECT_TRUE(std::all_of(begin, end, [](uint8_t b) { return b < 64; }));
    // A framed level at exactly this offset: its first and last rows are one tile each.
    const auto lastRow = end - 256;
    EXPECT_TRUE(std::all_of(begin, begin + 256, [&](uint8_t b) { return b == *begin; }));
    EXPECT_TRUE(std::all_of(lastRow, end, [&](uint8_t b) { return b == *lastRow; }));
    // The inside uses several tiles, not one flat floor.
    EXPECT_GE(std::set<uint8_t>(begin, end).size(), 5u);
    // The first 8 rows serve as a fingerprint because 8 is the smallest level height. Seven
    // distinct fingerprints mean no two levels share their opening rows.
    firstRows.insert(std::vector<uint8_t>(begin, begin + 8 * 256));
  }
  EXPECT_EQ(firstRows.size(), 7u) << "levels must look different from one another";

  // Outside the levels the fill is random bytes, most of them not tile numbers.
  for (auto [from, to] : {std::pair<size_t, size_t>{0, 0x76E00}, {0x76E00 + 2048, 0x77700}, {0x7C900 + 7936, 0x7E900}}) {
    const size_t high = size_t(std::count_if(data.begin() + long(from), data.begin() + long(to), [](uint8_t b) { return b >= 64; }));
    EXPECT_GT(high, (to - from) / 2) << "range " << from << ".." << to;
  }
}

// Checks all 64 tiles. Each must be 32×32, a transparent pixel must be exactly 0, and a visible
// pixel must have alpha 255 and must not be black. More than half of each tile's pixels must be
// visible.
TEST(DemoTile, ColoursAreDistinctAndBlackMeansTransparent) {
  std::set<uint32_t> meanColours;
  int tilesWithHoles = 0;
  for (int n = 0; n < 64; ++n) {
    SCOPED_TRACE("tile " + std::to_string(n));
    const Image tile = demoTile(n);
    ASSERT_EQ(tile.width, 32);
    ASSERT_EQ(tile.height, 32);
    ASSERT_EQ(tile.pixels.size(), 32u * 32u);
    uint64_t r = 0, g = 0, b = 0, visible = 0, holes = 0;
    for (uint32_t p : tile.pixels) {
      if (alphaOf(p) == 0) {
        EXPECT_EQ(p, 0u) << "a transparent pixel must be black, so an RGB file masks it";
        ++holes;
        continue;
      }
      EXPECT_EQ(alphaOf(p), 255);
      EXPECT_NE(p & 0xFFFFFFu, 0u) << "a visible pixel must never be (0,0,0)";
      r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF, ++visible;
    }
    EXPECT_GT(visible, 32u * 32u / 2);
    tilesWithHoles += holes > 0;
    // Mean colour quantised to 4 bits a channel: distinct tiles stay distinct.
    meanColours.insert(uint32_t((r / visible) >> 4 << 8 | (g / visible) >> 4 << 4 | (b / visible) >> 4));
  }
  EXPECT_EQ(meanColours.size(), 64u);
  // At least 8 tiles have holes, but not all 64 do.
  EXPECT_GE(tilesWithHoles, 8);
  EXPECT_LT(tilesWithHoles, 64);
}

// Reads a PNG as 8-bit RGBA with libpng's simplified API, or nothing.
std::optional<Image> readRgba(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
  // The alpha flag is taken from the file's own format before the next line overwrites that field
  // with the requested output format.
  const bool fileHasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // PNG_FORMAT_ARGB makes each pixel come out as alpha, red, green, blue bytes, which is the order
  // makeArgb takes.
  png.format = PNG_FORMAT_ARGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
  // A row stride of 0 asks libpng to pack rows tightly, which matches the buffer size computed
  // from the format just set.
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
  Image image;
  image.width = int(png.width), image.height = int(png.height);
  for (size_t i = 0; i + 3 < bytes.size(); i += 4)
    image.pixels.push_back(makeArgb(bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]));
  image.hadAlpha = fileHasAlpha;
  return image;
}

// Gives each test its own folder, named after the process id and the test name, and clears it
// first so leftovers from an earlier run cannot affect the result.
class DemoFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("murro-demo-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Writes tile 3 both with and without alpha. For the RGB file only the alpha is lost, so the
// expected pixels get alpha forced to 255, and a hole reads back as 0xFF000000.
TEST_F(DemoFiles, PngRoundTripsWithAndWithoutAlpha) {
  const Image tile = demoTile(3);  // has a transparent hole
  for (bool withAlpha : {true, false}) {
    SCOPED_TRACE(withAlpha ? "RGBA" : "RGB");
    std::string error;
    ASSERT_TRUE(writePng(path("t.png"), tile, withAlpha, &error)) << error;
    const std::vector<uint8_t> bytes = readFile(path("t.png"));
    ASSERT_GE(bytes.size(), 8u);
    // png_sig_cmp returns 0 when the first 8 bytes are the PNG signature.
    EXPECT_EQ(png_sig_cmp(bytes.data(), 0, 8), 0);

    const std::optional<Image> back = readRgba(path("t.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 32);
    EXPECT_EQ(back->height, 32);
    EXPECT_EQ(back->hadAlpha, withAlpha);
    std::vector<uint32_t> expected = tile.pixels;
    if (!withAlpha)
      for (uint32_t& p : expected) p |= 0xFF000000u;  // alpha dropped; holes stay black
    EXPECT_EQ(back->pixels, expected);
  }
}

// Each failure must fill in the error: a folder that does not exist, an empty Image, and a write
// into a missing folder. A missing file reads back as empty.
TEST_F(DemoFiles, WritesFailWithAReason) {
  std::string error;
  EXPECT_FALSE(writePng(path("missing/t.png"), demoTile(0), false, &error));
  EXPECT_NE(error.find("missing/t.png"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(writePng(path("empty.png"), Image{}, false, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(writeFile(path("missing/x"), {1, 2}, &error));
  EXPECT_NE(error.find("missing/x"), std::string::npos) << error;
  EXPECT_TRUE(readFile(path("missing/x")).empty());

  ASSERT_TRUE(writeFile(path("plain"), {1}, &error));
  error.clear();
  // "plain" is a regular file, so no demo folder can be created beneath it.
  EXPECT_FALSE(writeDemoFolder(path("plain/demo"), false, &error));
  EXPECT_FALSE(error.empty());
}

// Checks that 1.gen is kept when it already exists and replacing is not asked for, while the tiles
// under s/ are rewritten on every call.
TEST_F(DemoFiles, FolderKeepsAnEditedDataFileUnlessReplaced) {
  const std::string folder = path("a/b");
  std::string error;
  ASSERT_TRUE(writeDemoFolder(folder, false, &error)) << error;
  EXPECT_EQ(readFile(folder + "/1.gen"), demoDataFile());
  for (int n : {0, 7, 63}) {
    const std::optional<Image> tile = readRgba(folder + "/s/" + std::to_string(n) + ".png");
    ASSERT_TRUE(tile) << n;
    EXPECT_FALSE(tile->hadAlpha) << "tiles are RGB files, masked when loaded";
  }

  const std::vector<uint8_t> edited = {'e', 'd', 'i', 't'};
  ASSERT_TRUE(writeFile(folder + "/1.gen", edited, &error));
  fs::remove(folder + "/s/5.png");
  ASSERT_TRUE(writeDemoFolder(folder, false, &error)) << error;
  EXPECT_EQ(readFile(folder + "/1.gen"), edited);
  EXPECT_TRUE(fs::exists(folder + "/s/5.png")) << "tiles are always written";

  ASSERT_TRUE(writeDemoFolder(folder, true, &error)) << error;
  EXPECT_EQ(readFile(folder + "/1.gen"), demoDataFile());
}

}  // namespace
}  // namespace murro::demo
