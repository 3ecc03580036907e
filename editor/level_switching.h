// Level switching: the digit keys 1 to 7 open the levels of the level table.
#pragma once

namespace murro {

struct EditorState;
class Platform;

// Tests keys 1 to 7 in that order; each pressed exactly once since its last
// test writes the current level back, then reads level k and creates its cells,
// unscrolled. When the write-back fails, or the file does not reach the end of
// level k, the editor stays on the current level with everything as it was.
void levelKeys(EditorState& state, Platform& platform);

// Switches to level k (1 to 7); false when it stayed on the current level.
bool switchLevel(EditorState& state, Platform& platform, int k);

}  // namespace murro
