#include "editor/map_generators.h"

#include <memory>

#include "editor/editor_state.h"
#include "platform/platform.h"

namespace murro {

void generatorKeys(EditorState& state, Platform& platform) {
  if (platform.keyHit(vk::H) == 1) HorizontalMap(state, platform);
  if (platform.keyHit(vk::R) == 1) RandomMap(state, platform);
}

void HorizontalMap(EditorState& state, Platform& platform) {
  std::vector<int32_t>& map = *state.MapArea;
  // A fresh copy, also when the scramble had made the two buffers one array.
  state.MapArea_save = std::make_shared<std::vector<int32_t>>(map.begin(), map.begin() + state.g_size);
  const std::vector<int32_t>& save = *state.MapArea_save;
  int32_t xx = 255;
  const int32_t rows = state.g_size / 256;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < 256; ++c) {
      map[size_t(256 * r + c)] = save[size_t(256 * r + xx)];
      if (--xx < 0) xx = 255;
    }
  }
  platform.printLine("Horizontal --- --- ---");
  platform.flushKeys();
  platform.delay(500);
}

void RandomMap(EditorState& state, Platform& platform) {
  state.MapArea_save = state.MapArea;
  std::vector<int32_t>& map = *state.MapArea;
  const int32_t size = state.g_size;
  for (int32_t i = 0; i < size; ++i) {
    int32_t j = int32_t(platform.random(size - 1, 0));
    map[size_t(i)] = map[size_t(j)];
  }
}

}  // namespace murro
