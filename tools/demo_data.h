// Demo and fixture data: a "1.gen" data file and numbered tile images.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"

namespace murro::demo {

constexpr size_t kDataFileSize = 0x80000;

// `count` bytes of a fixed pseudo-random fill drawn from `seed`.
std::vector<uint8_t> randomBytes(size_t count, uint64_t seed);

// A whole demo "1.gen": kDataFileSize bytes; each of the seven level areas holds
// a recognisable pattern of tile numbers 0..63 (borders, stripes, a level number
// drawn in tiles); every other byte is a fixed pseudo-random fill.
std::vector<uint8_t> demoDataFile();

// Demo tile n (0..63): 32 x 32, a colour of its own, some black (transparent) pixels.
Image demoTile(int n);

// Writes `image` as a PNG: 8-bit RGBA when `withAlpha`, else 8-bit RGB (alpha dropped).
bool writePng(const std::string& path, const Image& image, bool withAlpha, std::string* error);

// Writes bytes to a new or existing file, replacing it.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
std::vector<uint8_t> readFile(const std::string& path);

// Lays out `folder` (created if needed) with "1.gen" and s/0.png ... s/63.png.
// An existing "1.gen" is kept unless `replaceDataFile`: somebody's edits may be in it.
bool writeDemoFolder(const std::string& folder, bool replaceDataFile, std::string* error);

}  // namespace murro::demo
