#include "editor/level_file.h"

#include <cstdio>
#include <string>
#include <vector>

#include "editor/cell_objects.h"
#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "platform/platform.h"

namespace murro {

namespace {

std::string hex(int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llX", static_cast<long long>(v));
  return buf;
}

std::string areaText(int32_t offset, int32_t count) {
  return "the level at " + hex(offset) + " (" + std::to_string(count) + " bytes)";
}

void report(Platform& platform, const std::string& what, const std::string& reason, const std::string& consequence) {
  platform.reportError("murro_open: cannot " + what + " " + platform.resolve(kDataFileName) + ": " + reason +
                       (consequence.empty() ? "" : "; " + consequence));
}

// Opens "1.gen" and checks that it reaches `end`; reports and gives null otherwise.
std::unique_ptr<DataStream> openReaching(Platform& platform, int64_t end, const std::string& what,
                                         const std::string& consequence) {
  std::string error;
  std::unique_ptr<DataStream> file = platform.openDataFile(kDataFileName, &error);
  int64_t size = 0;
  if (file && !file->size(&size, &error)) file.reset();
  if (!file) {
    report(platform, what, error, consequence);
    return nullptr;
  }
  if (size < end) {
    report(platform, what,
           "the file has " + std::to_string(size) + " bytes, but needs at least " + std::to_string(end) + " (" +
               hex(end) + ")",
           consequence);
    std::string ignored;
    file->close(&ignored);
    return nullptr;
  }
  return file;
}

bool writeArea(Platform& platform, int32_t offset, const std::vector<uint8_t>& bytes, const std::string& consequence) {
  std::string what = "write " + areaText(offset, int32_t(bytes.size())) + " back to";
  std::unique_ptr<DataStream> file =
      openReaching(platform, int64_t(offset) + int64_t(bytes.size()), what, consequence);
  if (!file) return false;
  std::string error;
  bool ok = file->writeAt(offset, bytes.data(), bytes.size(), &error);
  std::string closeError;
  bool closed = file->close(&closeError);
  if (ok && !closed) error = closeError;
  if (!ok || !closed) {
    report(platform, what, error, consequence);
    return false;
  }
  return true;
}

}  // namespace

bool LoadLevel2(EditorState& state, Platform& platform, int32_t offset, int32_t count,
                const std::string& consequence) {
  if (count < 0) count = 0;
  std::string what = "read " + areaText(offset, count) + " from";
  std::unique_ptr<DataStream> file = openReaching(platform, int64_t(offset) + count, what, consequence);
  if (!file) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  std::string error;
  bool ok = file->readAt(offset, bytes.data(), bytes.size(), &error);
  std::string ignored;
  file->close(&ignored);
  if (!ok) {
    report(platform, what, error, consequence);
    return false;
  }
  // Only a complete read replaces the current level.
  state.GameObjectList.clear();
  state.g_id = 0;
  state.MapArea = std::make_shared<std::vector<int32_t>>(bytes.begin(), bytes.end());
  state.MapArea_save = newLevelBuffer(size_t(count));
  return true;
}

bool SaveLevel2(EditorState& state, Platform& platform, int32_t offset, int32_t count,
                const std::string& consequence) {
  const std::vector<int32_t>& map = *state.MapArea;
  std::vector<uint8_t> bytes(size_t(count > 0 ? count : 0));
  for (size_t x = 0; x < bytes.size(); ++x) bytes[x] = uint8_t(uint32_t(map[x]) & 0xFFu);
  return writeArea(platform, offset, bytes, consequence);
}

bool SaveLevel(Platform& platform) {
  const LevelEntry& level2 = kLevelTable[1];
  std::vector<uint8_t> bytes(size_t(level2.bytes));
  bytes[0] = bytes[1] = 5;
  for (size_t x = 2; x < bytes.size(); ++x) {
    int m = int(platform.random(1, 5));
    bytes[x] = m == 1 ? 0 : 5;
  }
  return writeArea(platform, level2.offset, bytes, "");
}

int levelNumberAt(int32_t offset) {
  for (size_t k = 0; k < kLevelTable.size(); ++k)
    if (kLevelTable[k].offset == offset) return int(k) + 1;
  return 0;
}

bool loadStartLevel(EditorState& state, Platform& platform) {
  const LevelEntry& entry = kLevelTable[kStartLevel - 1];
  state.g_seeksteram = entry.offset;
  state.g_size = entry.bytes;
  if (!LoadLevel2(state, platform, state.g_seeksteram, state.g_size, "the editor cannot start")) return false;
  CreateLevel(state, kCellsPerRow, entry.rows);
  return true;
}

}  // namespace murro
