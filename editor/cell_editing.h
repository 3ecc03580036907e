// Cell editing: the stage of every editing frame that changes the cell under the mouse.
//
// Left button: the brush tile. Right button: tile 5. Comma / period: one down /
// up per frame, without bounds; with Left Shift held, one step per key press
// (the editor waits for the key's release right after the step).
#pragma once

namespace murro {

struct EditorState;
class Platform;

void cellEditing(EditorState& state, Platform& platform);

}  // namespace murro
