// fixture_bytes: makes and edits the byte fixtures of the real-window tests, so
// that a script can build the exact "1.gen" it expects after a run.
//   fixture_bytes random FILE                 0x80000 bytes of a fixed pseudo-random fill
//   fixture_bytes get FILE OFFSET             prints the byte at OFFSET (decimal)
//   fixture_bytes set FILE OFFSET VALUE       byte at OFFSET = VALUE mod 256
//   fixture_bytes add FILE OFFSET DELTA       byte at OFFSET += DELTA, mod 256
//   fixture_bytes mirror-rows FILE OFFSET SIZE
//                                             reverses every 256-byte row of the SIZE bytes at OFFSET
// Numbers may be decimal or 0x-hexadecimal; DELTA may be negative. Edits are made in place.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/demo_data.h"

namespace {

constexpr uint64_t kFixtureSeed = 0x2e67'656e'3130;
constexpr long kRow = 256;

[[noreturn]] void die(const std::string& message) {
  std::fprintf(stderr, "fixture_bytes: %s\n", message.c_str());
  std::exit(1);
}

long number(const char* text) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0') die(std::string("not a number: ") + text);
  return value;
}

std::vector<uint8_t> load(const std::string& path) {
  std::vector<uint8_t> bytes = murro::demo::readFile(path);
  if (bytes.empty()) die("cannot read " + path + " (or it is empty)");
  return bytes;
}

void save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (!murro::demo::writeFile(path, bytes, &error)) die(error);
}

size_t checkedOffset(const std::vector<uint8_t>& bytes, long offset, long count, const std::string& path) {
  if (offset < 0 || count < 0 || size_t(offset) + size_t(count) > bytes.size())
    die("offset " + std::to_string(offset) + " (+" + std::to_string(count) + ") lies outside " + path);
  return size_t(offset);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto want = [&](size_t n) {
    if (args.size() != n) die("wrong number of arguments for '" + args[0] + "' (see the usage in the source)");
  };
  if (args.empty()) die("usage: fixture_bytes random|get|set|add|mirror-rows FILE ...");
  const std::string& command = args[0];

  if (command == "random") {
    want(2);
    save(args[1], murro::demo::randomBytes(murro::demo::kDataFileSize, kFixtureSeed));
  } else if (command == "get") {
    want(3);
    std::vector<uint8_t> bytes = load(args[1]);
    std::printf("%d\n", bytes[checkedOffset(bytes, number(args[2].c_str()), 1, args[1])]);
  } else if (command == "set" || command == "add") {
    want(4);
    std::vector<uint8_t> bytes = load(args[1]);
    uint8_t& cell = bytes[checkedOffset(bytes, number(args[2].c_str()), 1, args[1])];
    long value = number(args[3].c_str());
    cell = uint8_t(command == "set" ? value : long(cell) + value);  // the low 8 bits, as the editor writes them
    save(args[1], bytes);
  } else if (command == "mirror-rows") {
    want(4);
    std::vector<uint8_t> bytes = load(args[1]);
    long size = number(args[3].c_str());
    if (size % kRow != 0) die("the size must be whole rows of 256 bytes");
    size_t start = checkedOffset(bytes, number(args[2].c_str()), size, args[1]);
    for (size_t row = start; row < start + size_t(size); row += kRow)
      std::reverse(bytes.begin() + long(row), bytes.begin() + long(row + kRow));
    save(args[1], bytes);
  } else {
    die("unknown command '" + command + "'");
  }
  return 0;
}
