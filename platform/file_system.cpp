#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murro {

PathKind pathKind(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return PathKind::Nothing;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  return PathKind::Nothing;
}

std::FILE* openRegularFileForReading(const std::string& path, uint64_t* bytes) {
  // Opening without blocking keeps a named pipe from hanging the caller; a
  // folder opens fine on Linux and only fails on read, so the type decides.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  if (file && bytes) *bytes = uint64_t(status.st_size);
  return file;
}

}  // namespace murro
