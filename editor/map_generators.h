// The two whole-level operations: the row mirror (H) and the random scramble (R).
#pragma once

namespace murro {

struct EditorState;
class Platform;

// Tests H, then R; each acts when pressed exactly once since its last test.
void generatorKeys(EditorState& state, Platform& platform);

// Reverses every row of kCellsPerRow cells from left to right, says so on standard output,
// forgets every key press and held key, and pauses half a second.
void HorizontalMap(EditorState& state, Platform& platform);

// Gives each cell, in index order, the value that a randomly drawn cell holds at
// that moment; the last cell is never drawn. Not a permutation: values may
// repeat or vanish. The generator is fixed-seed, so runs repeat.
void RandomMap(EditorState& state, Platform& platform);

}  // namespace murro
