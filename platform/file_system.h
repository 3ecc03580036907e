// Looking at what a path names, and opening it only when it is a plain file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace murro {

enum class PathKind { Nothing, File, Folder };

// What `path` names; anything that is neither a regular file nor a folder counts as nothing.
PathKind pathKind(const std::string& path);

// Opens `path` for reading ("rb") if it is a regular file, else gives null;
// `bytes` (if given) gets the file's size. Never blocks: a named pipe with no
// writer is refused, not waited on.
std::FILE* openRegularFileForReading(const std::string& path, uint64_t* bytes = nullptr);

}  // namespace murro
