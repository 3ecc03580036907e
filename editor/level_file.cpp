#include "editor/level_file.h"

#include <cstdio>
#include <functional>
#include <optional>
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

// What the file holds after a write-back that failed, for the end of its message.
const char* const kFileUnchanged = "; the file is unchanged";
const char* const kFileMayBePartlyWritten = "; the level's area in the file may be partly written";

// Puts `bytes` into the area at `offset`, all or nothing, and returns once they
// are on the disk. `before` is what the area holds now: should the write fail
// part-way, it goes back. On failure `error` also says what the file holds.
bool writeWholeArea(DataStream& file, int64_t offset, const std::vector<uint8_t>& bytes,
                    const std::vector<uint8_t>& before, std::string* error) {
  // Space first: a write into a hole of a sparse file on a full disk would
  // otherwise stop part-way.
  if (!file.reserve(offset, int64_t(bytes.size()), error)) {
    *error += kFileUnchanged;
    return false;
  }
  if (!file.writeAt(offset, bytes.data(), bytes.size(), error)) {
    std::string restoreError;
    if (file.writeAt(offset, before.data(), before.size(), &restoreError) && file.sync(&restoreError))
      *error += kFileUnchanged;
    else
      *error += ", and putting the old bytes back failed too (" + restoreError + ")" + kFileMayBePartlyWritten;
    return false;
  }
  if (!file.sync(error)) {
    *error += kFileMayBePartlyWritten;
    return false;
  }
  return true;
}

// The area at `offset` as it is in the file, and as a write-back left it.
struct AreaRewrite {
  std::vector<uint8_t> before, after;
};

// Reads the `count` bytes at `offset` and replaces them by what `compose` makes
// of them, writing only when that differs. Reports a failure as one line.
std::optional<AreaRewrite> rewriteArea(
    Platform& platform, int32_t offset, size_t count, const std::string& consequence,
    const std::function<std::vector<uint8_t>(const std::vector<uint8_t>& inFile)>& compose) {
  std::string what = "write " + areaText(offset, int32_t(count)) + " back to";
  std::unique_ptr<DataStream> file = openReaching(platform, int64_t(offset) + int64_t(count), what, consequence);
  if (!file) return std::nullopt;
  AreaRewrite area;
  area.before.resize(count);
  std::string error;
  bool ok = file->readAt(offset, area.before.data(), count, &error);
  if (ok) area.after = compose(area.before);
  const bool writes = ok && area.after != area.before;
  if (!ok)
    error += kFileUnchanged;
  else if (writes)
    ok = writeWholeArea(*file, offset, area.after, area.before, &error);
  std::string closeError;
  if (!file->close(&closeError) && ok) {
    ok = false;
    error = closeError + (writes ? kFileMayBePartlyWritten : kFileUnchanged);
  }
  if (!ok) {
    report(platform, what, error, consequence);
    return std::nullopt;
  }
  return area;
}

// The bytes the level buffer is written as: each element's low 8 bits.
std::vector<uint8_t> levelBytes(const std::vector<int32_t>& map, size_t count) {
  std::vector<uint8_t> bytes(count);
  const int32_t* from = map.data();
  uint8_t* to = bytes.data();
  for (size_t x = 0; x < count; ++x) to[x] = uint8_t(uint32_t(from[x]) & 0xFFu);
  return bytes;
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
  state.levelAsRead = std::move(bytes);
  return true;
}

bool SaveLevel2(EditorState& state, Platform& platform, int32_t offset, int32_t count,
                const std::string& consequence) {
  const size_t cells = size_t(count > 0 ? count : 0);
  std::vector<int32_t>& map = *state.MapArea;
  const std::vector<uint8_t> mine = levelBytes(map, cells);
  const std::vector<uint8_t>& asRead = state.levelAsRead;
  // Without the bytes as read, every cell counts as this editor's.
  const bool knowsAsRead = asRead.size() == cells;
  if (knowsAsRead && mine == asRead) return true;

  std::optional<AreaRewrite> area =
      rewriteArea(platform, offset, cells, consequence, [&](const std::vector<uint8_t>& inFile) {
        if (!knowsAsRead) return mine;
        std::vector<uint8_t> merged(cells);
        const uint8_t *edit = mine.data(), *read = asRead.data(), *file = inFile.data();
        uint8_t* to = merged.data();
        for (size_t x = 0; x < cells; ++x) to[x] = edit[x] != read[x] ? edit[x] : file[x];
        return merged;
      });
  if (!area) return false;

  // A cell that the file holds with another value than both the bytes as read
  // and this editor's was changed by another program meanwhile. (A cell that
  // already holds this editor's value, say from a write-back that failed
  // part-way, is none.)
  if (knowsAsRead && area->before != asRead) {
    size_t changedOnDisk = 0, editedHere = 0, editedBoth = 0;
    for (size_t x = 0; x < cells; ++x) {
      const bool edited = mine[x] != asRead[x];
      const bool onDisk = area->before[x] != asRead[x] && area->before[x] != mine[x];
      changedOnDisk += onDisk;
      editedHere += edited;
      editedBoth += onDisk && edited;
      // The file's value stayed; the level buffer takes it too, so that the
      // buffer, the file and the bytes as read agree again.
      if (onDisk && !edited) map[x] = area->before[x];
    }
    if (changedOnDisk > 0)
      platform.reportError("murro_open: " + areaText(offset, count) + " in " + platform.resolve(kDataFileName) +
                           " was changed on disk meanwhile (" + std::to_string(changedOnDisk) +
                           " cells); this editor's values went in where it changed cells (" +
                           std::to_string(editedHere) + ", " + std::to_string(editedBoth) +
                           " of them also changed on disk), the file's values stayed everywhere else");
  }
  state.levelAsRead = std::move(area->after);
  return true;
}

bool SaveLevel(Platform& platform) {
  const LevelEntry& level2 = kLevelTable[1];
  std::vector<uint8_t> bytes(size_t(level2.bytes));
  bytes[0] = bytes[1] = 5;
  for (size_t x = 2; x < bytes.size(); ++x) {
    int m = int(platform.random(1, 5));
    bytes[x] = m == 1 ? 0 : 5;
  }
  return rewriteArea(platform, level2.offset, bytes.size(), "", [&](const std::vector<uint8_t>&) { return bytes; })
      .has_value();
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
