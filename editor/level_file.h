// The data file "1.gen" and the seven levels that live in it at fixed places.
//
// Promises: only the bytes of a level's own area are ever read or written; the
// file is never created, truncated or extended; a read that cannot be done in
// full changes nothing in the editor. A write-back changes only the cells that
// this editor changed, leaving what another program wrote meanwhile elsewhere
// in the level; it is all or nothing, and on the disk before it reports
// success. Every failure is one line on standard error.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "editor/geometry.h"

namespace murro {

struct EditorState;
class Platform;

constexpr const char* kDataFileName = "1.gen";

struct LevelEntry {
  int32_t offset;  // byte offset of the level's area in "1.gen"
  int32_t bytes;   // one byte per cell, kCellsPerRow cells a row
  int32_t rows;
};

// Entry k of the level keys 1 to 7 is kLevelTable[k - 1].
constexpr std::array<LevelEntry, 7> kLevelTable = {{
    {0x76E00, 0x800, 8},
    {0x77700, 0x1800, 24},
    {0x78F00, 0x2000, 32},
    {0x7AF00, 0xA00, 10},
    {0x7B900, 0x1000, 16},
    {0x7C900, 0x1F00, 31},
    {0x7E900, 0x1700, 23},
}};
constexpr int kStartLevel = 2;

constexpr bool levelsAreWholeRows() {
  for (const LevelEntry& level : kLevelTable)
    if (level.bytes != kCellsPerRow * level.rows) return false;
  return true;
}
static_assert(levelsAreWholeRows(), "every level is rows of kCellsPerRow one-byte cells");

// Reads the level at `offset` (`count` cells) into a fresh level buffer (and
// its bytes as read) and a fresh zero-filled backup buffer, empties the
// cell-object list and resets the id counter. When the file cannot be read in
// full, nothing is replaced and false comes back. A failure is reported as one
// line on standard error, ending with `consequence` (what the user is left with).
bool LoadLevel2(EditorState& state, Platform& platform, int32_t offset, int32_t count,
                const std::string& consequence = "");

// Writes the level buffer back into the area at `offset`: every cell whose low
// 8 bits differ from the bytes as read gets them; every other cell keeps what
// the file holds now, and the level buffer takes that too (one line on standard
// error says so when the file was changed meanwhile). What the area then holds
// becomes the bytes as read. A level without such cells writes nothing. The
// write is all or nothing and synced to the disk. False when the file is gone,
// unwritable, no longer reaches the area's end, or a write, sync or close
// fails; the message says whether the file is unchanged. The file's length
// never changes.
bool SaveLevel2(EditorState& state, Platform& platform, int32_t offset, int32_t count,
                const std::string& consequence = "");

// The number (1 to 7) of the level whose area starts at `offset`, or 0.
int levelNumberAt(int32_t offset);

// Writes tile 5 into the first two cells of level 2's area and, from the
// random generator, 0 (one time in four) or 5 into each of the others.
bool SaveLevel(Platform& platform);

// Makes level 2 current, reads it and creates its cells.
bool loadStartLevel(EditorState& state, Platform& platform);

}  // namespace murro
