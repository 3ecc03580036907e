// make_demo_data FOLDER [--replace]: writes demo "1.gen" and tiles s/0.png ... s/63.png.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/demo_data.h"

// Accepts a folder and an optional literal "--replace", then passes that flag to writeDemoFolder;
// exits 2 for bad arguments, 1 with the returned error message if writing fails, and 0 on success.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--replace") != 0)) {
    std::fprintf(stderr, "usage: make_demo_data FOLDER [--replace]\n");
    return 2;
  }
  std::string error;
  if (!murro::demo::writeDemoFolder(argv[1], argc == 3, &error)) {
    std::fprintf(stderr, "make_demo_data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
