/*
 * The H and R keys each rework the whole level buffer in place. The mirror first copies the
 * level's cells into a fresh backup buffer and rebuilds every row from that copy. The scramble
 * makes the backup and the level buffer one shared array, then overwrites cells from random draws.
 */
#include "editor/map_generators.h"

#include <memory>

#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "editor/keys.h"
#include "platform/platform.h"

namespace murro {

namespace {
constexpr int kMirrorPauseMs = 500;
}  // namespace

void generatorKeys(EditorState& state, Platform& platform) {
  if (platform.keyHit(keys::Mirror) == 1) HorizontalMap(state, platform);
  if (platform.keyHit(keys::Scramble) == 1) RandomMap(state, platform);
}

void HorizontalMap(EditorState& state, Platform& platform) {
  std::vector<int32_t>& map = *state.MapArea;
  // A fresh copy, also when the scramble had made the two buffers one array.
  state.MapArea_save = std::make_shared<std::vector<int32_t>>(map.begin(), map.begin() + state.g_size);
  const std::vector<int32_t>& save = *state.MapArea_save;
  const int32_t lastColumn = kCellsPerRow - 1;
  // xx counts down once per cell and wraps after kCellsPerRow steps, so each row starts again at
  // the last column. Cell c therefore takes the copy's cell lastColumn - c.
  int32_t xx = lastColumn;
  // A trailing partial row, if any, is left as it was.
  const int32_t rows = state.g_size / kCellsPerRow;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < kCellsPerRow; ++c) {
      map[size_t(kCellsPerRow * r + c)] = save[size_t(kCellsPerRow * r + xx)];
      if (--xx < 0) xx = lastColumn;
    }
  }
  platform.printLine("Horizontal --- --- ---");
  platform.flushKeys();
  platform.delay(kMirrorPauseMs);
}

void RandomMap(EditorState& state, Platform& platform) {
  // From here on, the backup is the very array being scrambled.
  state.MapArea_save = state.MapArea;
  std::vector<int32_t>& map = *state.MapArea;
  const int32_t size = state.g_size;
  for (int32_t i = 0; i < size; ++i) {
    int32_t j = int32_t(platform.random(size - 1, 0));
    map[size_t(i)] = map[size_t(j)];
  }
}

}  // namespace murro
