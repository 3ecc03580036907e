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

namespace {

using Screen = EditorState::Screen;

// Whether drawing `screen` now would give exactly the picture on screen: the
// same loop drew it from the same mouse position and, for the editing screen,
// from the same cell values, cells, scroll and brush. The tile picker also
// needs nothing held, as a held button there picks while the grid is drawn.
// Pending events are taken in first, as the frame's first query would.
bool pictureStillShown(const EditorState& state, Platform& platform, Screen screen) {
  platform.takeInEvents();
  const EditorState::PictureSource& shown = state.shown;
  const InputState& input = platform.inputTakenIn();
  if (!state.reusePictures || shown.screen != screen || shown.mouseX != input.mouseX() ||
      shown.mouseY != input.mouseY())
    return false;
  if (screen == Screen::TilePicker) return !input.anyKeyOrButtonHeld();
  const std::vector<TGameObject>& cells = state.GameObjectList;
  return shown.brush == state.save_img &&
         (cells.empty() || (shown.scrollX == cells[0].X && shown.scrollY == cells[0].Y)) &&
         shown.cells == *state.MapArea;
}

// Clears the canvas for a new picture of `screen` and notes what it is drawn
// from (not reusable until presented); gives the events taken in so far.
uint64_t beginPicture(EditorState& state, Platform& platform, Screen screen) {
  platform.canvas().clear();
  EditorState::PictureSource& shown = state.shown;
  shown.screen = Screen::None;
  shown.mouseX = platform.inputTakenIn().mouseX();
  shown.mouseY = platform.inputTakenIn().mouseY();
  if (screen == Screen::Editing) {
    shown.cells = *state.MapArea;
    shown.scrollX = state.GameObjectList.empty() ? 0 : state.GameObjectList[0].X;
    shown.scrollY = state.GameObjectList.empty() ? 0 : state.GameObjectList[0].Y;
    shown.brush = state.save_img;
  }
  return platform.inputTakenIn().eventCount();
}

// What a picture just drawn may be reused as: nothing when events came in while
// it was drawn (the mouse may have moved between its queries).
Screen reusableAs(const Platform& platform, uint64_t eventsAtStart, Screen screen) {
  return platform.inputTakenIn().eventCount() == eventsAtStart ? screen : Screen::None;
}

}  // namespace

EditingFrameEnd editingFrame(EditorState& state, Platform& platform) {
  const bool repeat = pictureStillShown(state, platform, Screen::Editing);
  Screen drawn = Screen::Editing;
  if (!repeat) {
    const uint64_t events = beginPicture(state, platform, Screen::Editing);
    drawingPass(state, platform);
    drawn = reusableAs(platform, events, Screen::Editing);
  }
  scrolling(state, platform);
  if (platform.keyHit(keys::TilePicker) == 1) {
    // This frame is never presented.
    platform.delay(kPickerPauseMs);
    return EditingFrameEnd::ToTilePicker;
  }
  generatorKeys(state, platform);
  levelKeys(state, platform);
  cellEditing(state, platform);
  platform.present(PresentTiming::VerticalBlank, repeat);
  state.shown.screen = drawn;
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
  const bool repeat = pictureStillShown(state, platform, Screen::TilePicker);
  Screen drawn = Screen::TilePicker;
  if (!repeat) {
    const uint64_t events = beginPicture(state, platform, Screen::TilePicker);
    if (tilePickerGrid(state, platform) == PickerFrame::BackToEditing) return leave();
    drawn = reusableAs(platform, events, Screen::TilePicker);
  }
  if (tilePickerSpaceTest(platform) == PickerFrame::BackToEditing) return leave();
  platform.present(PresentTiming::VerticalBlank, repeat);
  state.shown.screen = drawn;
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
