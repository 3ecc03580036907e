// The editor's main body: start-up, the editing and tile-picker loops, shut-down.
#pragma once
#include <string>

namespace murro {

class Platform;
struct EditorState;

constexpr const char* kWindowTitle = "Murro World editor";
// The window's refresh rate: the shut-down present keeps to its pace, and so do
// the frames where the display does not tell its own.
constexpr int kWindowRefreshHz = 60;

// Runs the whole editor on `platform` and gives the exit code: 0 after a
// normal end (the level written back, "Gotowo" on standard output), 1 when
// the window cannot open, the data file cannot be read at start-up, or the
// last write-back fails. A termination request ends it the normal way, from
// either loop. `state` may be given to look at it afterwards.
int runEditor(Platform& platform, EditorState* state = nullptr);

// The pieces runEditor is made of, for benchmarks and tests.
bool startUp(EditorState& state, Platform& platform);  // false: reported, exit code 1

// Opens the editor's window (kWindowTitle, kWindowWidth x kWindowHeight,
// kWindowRefreshHz); the first step of startUp.
bool openEditorWindow(Platform& platform, std::string* error);

enum class EditingFrameEnd { NextFrame, ToTilePicker, ShutDown };
// One editing frame: clear, draw, scroll, Space, H/R, 1-7, edit, present, end
// test (Escape held, a close request, or a termination request).
EditingFrameEnd editingFrame(EditorState& state, Platform& platform);

enum class PickerFrameEnd { NextFrame, ToEditing, ShutDown };
// One tile-picker frame: clear, the picker stage, present, end test. Only a
// termination request leads from here to the shut-down.
PickerFrameEnd tilePickerFrame(EditorState& state, Platform& platform);

// Writes the level back and ends; gives the exit code.
int shutDown(EditorState& state, Platform& platform);

}  // namespace murro
