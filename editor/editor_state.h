// Everything the editor keeps for the whole run, in one place, so that a test
// can build as many editors as it likes.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "editor/cell_objects.h"
#include "platform/image.h"

namespace murro {

// A level buffer: one 32-bit element per cell, row by row, kCellsPerRow cells a row.
// Shared because the scramble makes the backup buffer the very same array.
using LevelBuffer = std::shared_ptr<std::vector<int32_t>>;

inline LevelBuffer newLevelBuffer(size_t cells) { return std::make_shared<std::vector<int32_t>>(cells, 0); }

struct EditorState {
  std::vector<TGameObject> GameObjectList;  // the current level's cells, in creation order
  LevelBuffer MapArea;                      // the current level, one element per cell
  LevelBuffer MapArea_save;                 // backup buffer of the row mirror
  // The current level's bytes as this editor last read them from "1.gen" or
  // wrote them there: the cells whose low 8 bits differ are its own edits.
  std::vector<uint8_t> levelAsRead;
  int32_t g_seeksteram = 0;                 // byte offset of the current level in "1.gen"
  int32_t g_size = 0;                       // byte count (= cells) of the current level
  int32_t g_id = 0;                         // id the next cell object gets
  int32_t max_img = 0;                      // tile names found at start-up
  int32_t save_img = 0;                     // the brush tile
  float zoomX = 1.0f;
  float zoomY = 1.0f;
  // Tile n's image, or nullopt when its name gave none; max_img entries.
  std::vector<std::optional<Image>> tiles;
};

}  // namespace murro
