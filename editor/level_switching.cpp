/*
 * Switching writes the current level back first and reads level k only after that succeeds. The
 * offset and size of the current level change only once the read has also succeeded. A failure at
 * either step therefore leaves the editor on its old level, with its buffer as it was.
 */
#include "editor/level_switching.h"

#include <string>

#include "editor/cell_objects.h"
#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "editor/keys.h"
#include "editor/level_file.h"
#include "platform/platform.h"

namespace murro {

bool switchLevel(EditorState& state, Platform& platform, int k) {
  const LevelEntry& entry = kLevelTable[size_t(k - 1)];
  std::string staying = "level " + std::to_string(k) + " is not opened; the editor stays on level " +
                        std::to_string(levelNumberAt(state.g_seeksteram));
  // The message is built before anything changes, so it names the level the editor stays on.
  if (!SaveLevel2(state, platform, state.g_seeksteram, state.g_size, staying + " with its edits unsaved"))
    return false;
  if (!LoadLevel2(state, platform, entry.offset, entry.bytes, staying)) return false;
  // LoadLevel2 has replaced the buffers by now, so only the level's place and size are still left
  // to update.
  state.g_seeksteram = entry.offset;
  state.g_size = entry.bytes;
  CreateLevel(state, kCellsPerRow, entry.rows);
  return true;
}

void levelKeys(EditorState& state, Platform& platform) {
  for (int k = 1; k <= int(kLevelTable.size()); ++k)
    if (platform.keyHit(keys::level(k)) == 1) switchLevel(state, platform, k);
}

}  // namespace murro
