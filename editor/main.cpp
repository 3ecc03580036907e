// murro_open: the level editor in a real window.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "editor/murro_open.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"

namespace {

// A standard stream that was closed at start would hand its number to the next
// file opened, and "Gotowo" would then be written into "1.gen". Keep 0, 1 and 2
// taken, by /dev/null where they were closed.
void keepStandardStreamsTaken() {
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) == -1) {
      int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd) ::close(opened);
    }
}

}  // namespace

int main() {
  keepStandardStreamsTaken();
  // A reader that went away must not end the editor before the level is saved.
  std::signal(SIGPIPE, SIG_IGN);
  murro::SdlBackend backend;
  murro::Platform platform(backend, murro::SdlBackend::executableFolder());
  return murro::runEditor(platform);
}
