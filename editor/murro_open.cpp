#include "editor/murro_open.h"

#include <string>

#include "editor/cell_editing.h"
#include "editor/editing_view.h"
#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "editor/keys.h"
#include "editor/level_file.h"
#include "editor/level_switching.h"
#include "editor/map_generators.h"
#include "editor/tile_picker.h"
#include "editor/tiles.h"
#include "platform/platform.h"

namespace murro {

namespace {
constexpr int kPickerPauseMs = 100;
constexpr int kEndPauseMs = 400;
}  // namespace

bool openEditorWindow(Platform& platform, std::string* error) {
  return platform.openWindow(kWindowTitle, kWindowWidth, kWindowHeight, kWindowRefreshHz, error);
}

bool startUp(EditorState& state, Platform& platform) {
  std::string error;
  if (!openEditorWindow(platform, &error)) {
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
  platform.canvas().beginPicture();
  drawingPass(state, platform);
  scrolling(state, platform);
  if (platform.keyHit(keys::TilePicker) == 1) {
    // This frame is never presented.
    platform.delay(kPickerPauseMs);
    return EditingFrameEnd::ToTilePicker;
  }
  generatorKeys(state, platform);
  levelKeys(state, platform);
  cellEditing(state, platform);
  platform.present(PresentTiming::VerticalBlank);
  // While Escape is held the close request is not asked for, so it stays pending.
  if (platform.keyDown(keys::Leave) || platform.closeRequested() || platform.terminationRequested())
    return EditingFrameEnd::ShutDown;
  return EditingFrameEnd::NextFrame;
}

PickerFrameEnd tilePickerFrame(EditorState& state, Platform& platform) {
  // The program asked to end goes to the shut-down from here, not through an
  // editing frame that a button still held (its release wait cut short) would paint.
  auto leave = [&platform] {
    return platform.terminationRequested() ? PickerFrameEnd::ShutDown : PickerFrameEnd::ToEditing;
  };
  platform.canvas().beginPicture();
  if (tilePickerGrid(state, platform) == PickerFrame::BackToEditing) return leave();
  if (tilePickerSpaceTest(platform) == PickerFrame::BackToEditing) return leave();
  platform.present(PresentTiming::VerticalBlank);
  // Asked to end, the editor ends from here: a termination request is no close
  // request, which would only lead back to editing.
  if (platform.terminationRequested()) return PickerFrameEnd::ShutDown;
  // A close request answered here is used up: the editing loop goes on.
  if (platform.keyDown(keys::Leave) || platform.closeRequested()) return PickerFrameEnd::ToEditing;
  return PickerFrameEnd::NextFrame;
}

int shutDown(EditorState& state, Platform& platform) {
  // The level goes back into the file, and onto the disk, before anything says
  // it did. A termination signal arriving meanwhile only sets a flag.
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
    if (end == EditingFrameEnd::ToTilePicker) {
      PickerFrameEnd pickerEnd;
      do {
        pickerEnd = tilePickerFrame(state, platform);
      } while (pickerEnd == PickerFrameEnd::NextFrame);
      if (pickerEnd == PickerFrameEnd::ShutDown) break;
    }
  }
  return shutDown(state, platform);
}

}  // namespace murro
