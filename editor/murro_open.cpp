#include "editor/murro_open.h"

#include <string>

#include "editor/cell_editing.h"
#include "editor/editing_view.h"
#include "editor/editor_state.h"
#include "editor/level_file.h"
#include "editor/level_switching.h"
#include "editor/map_generators.h"
#include "editor/tile_picker.h"
#include "editor/tiles.h"
#include "platform/platform.h"

namespace murro {

namespace {
constexpr size_t kStartBufferCells = 6144;
constexpr int kPickerPauseMs = 100;
constexpr int kEndPauseMs = 400;
}  // namespace

bool startUp(EditorState& state, Platform& platform) {
  std::string error;
  if (!platform.openWindow(kWindowTitle, &error)) {
    platform.reportError(std::string("murro_open: cannot open the window: ") + error);
    return false;
  }
  setTileImageFlags(platform);
  state.GameObjectList.clear();
  state.MapArea = newLevelBuffer(kStartBufferCells);
  state.MapArea_save = newLevelBuffer(kStartBufferCells);
  scanTiles(state, platform);
  platform.canvas().setScale(state.zoomX, state.zoomY);
  return loadStartLevel(state, platform);
}

EditingFrameEnd editingFrame(EditorState& state, Platform& platform) {
  platform.canvas().clear();
  drawingPass(state, platform);
  scrolling(state, platform);
  if (platform.keyHit(vk::Space) == 1) {
    // This frame is never presented; the picker's first frame clears it away.
    platform.delay(kPickerPauseMs);
    return EditingFrameEnd::ToTilePicker;
  }
  generatorKeys(state, platform);
  levelKeys(state, platform);
  cellEditing(state, platform);
  platform.present(PresentTiming::VerticalBlank);
  // While Escape is held the close request is not asked for, so it stays pending.
  if (platform.keyDown(vk::Escape) || platform.closeRequested()) return EditingFrameEnd::ShutDown;
  return EditingFrameEnd::NextFrame;
}

PickerFrameEnd tilePickerFrame(EditorState& state, Platform& platform) {
  platform.canvas().clear();
  if (tilePickerStage(state, platform) == PickerFrame::BackToEditing) return PickerFrameEnd::ToEditing;
  platform.present(PresentTiming::VerticalBlank);
  // A close request answered here is used up: the editing loop goes on.
  if (platform.keyDown(vk::Escape) || platform.closeRequested()) return PickerFrameEnd::ToEditing;
  return PickerFrameEnd::NextFrame;
}

int shutDown(EditorState& state, Platform& platform) {
  // The level goes back into the file before anything says it did.
  if (!SaveLevel2(state, platform, state.g_seeksteram, state.g_size, "the edits of this level are lost"))
    return 1;
  platform.canvas().drawText(0, 0, "Patch save");
  platform.present(PresentTiming::Default);
  platform.printLine("Gotowo");
  platform.delay(kEndPauseMs);
  return 0;
}

int runEditor(Platform& platform, EditorState* stateOut) {
  EditorState local;
  EditorState& state = stateOut ? *stateOut : local;
  if (!startUp(state, platform)) return 1;
  for (;;) {
    EditingFrameEnd end = editingFrame(state, platform);
    if (end == EditingFrameEnd::ShutDown) break;
    if (end == EditingFrameEnd::ToTilePicker)
      while (tilePickerFrame(state, platform) == PickerFrameEnd::NextFrame) {
      }
  }
  return shutDown(state, platform);
}

}  // namespace murro
