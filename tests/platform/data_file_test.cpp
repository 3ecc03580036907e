// The data-file stream against a real file.
#include "platform/data_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace murro {
namespace {

namespace fs = std::filesystem;

// Writes a 100-byte file whose byte i holds the value i, then makes one read that ends exactly at
// the end of the file and three reads that run past it.
TEST(DataFile, AReadThatRunsPastTheEndFails) {
  std::string folder = (fs::path(::testing::TempDir()) / "data_file_test.XXXXXX").string();
  // mkdtemp overwrites the trailing XXXXXX in place, so the string must be writable, and
  // afterwards it holds the real folder name.
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string path = folder + "/1.gen";
  std::vector<char> bytes(100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i);
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

  std::string error;
  std::unique_ptr<DataStream> file = openExistingForUpdate(path, &error);
  ASSERT_TRUE(file) << error;
  uint8_t into[20] = {};
  // This reads bytes 80 to 99, and the last one holds 99, so a read that stops exactly at the end
  // succeeds.
  ASSERT_TRUE(file->readAt(80, into, 20, &error)) << error;
  EXPECT_EQ(into[19], 99);
  struct Short {
    int64_t offset;
    size_t count;
    const char* says;
  };
  // Each message counts the bytes still missing: offset 90 with 20 wanted has 10 available, so 10
  // are missing; at offset 100 or 1000 none are available, so the whole count is missing.
  for (const Short& s : {Short{90, 20, "ended 10 bytes too early"}, Short{100, 1, "ended 1 bytes too early"},
                         Short{1000, 20, "ended 20 bytes too early"}}) {
    error.clear();
    EXPECT_FALSE(file->readAt(s.offset, into, s.count, &error)) << "at " << s.offset;
    EXPECT_NE(error.find(s.says), std::string::npos) << error;
  }
  EXPECT_TRUE(file->close(&error)) << error;
  // Checks that the failed reads and the close left the file at its original 100 bytes.
  EXPECT_EQ(fs::file_size(path), 100u) << "reading never changes the file";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace murro
