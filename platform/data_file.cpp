/*
 * Wraps a POSIX file descriptor as a DataStream. openExistingForUpdate opens an existing regular
 * file for reading and writing, then hands the descriptor to a PosixDataStream. That stream owns
 * the descriptor and closes it on destruction unless close() already did. Reads and writes loop
 * over pread and pwrite until the whole range is done, retrying on EINTR. Callers therefore see
 * either a complete transfer or false with a reason built by describe.
 */
#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace murro {

namespace {

// Joins the caller's phrase to the system's text for err, as "read failed: " followed by
// strerror's message.
std::string describe(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

class PosixDataStream : public DataStream {
 public:
  explicit PosixDataStream(int fd) : fd_(fd) {}
  ~PosixDataStream() override {
    // fd_ is -1 once close() has run, so the descriptor is never closed twice.
    if (fd_ >= 0) ::close(fd_);
  }

  bool size(int64_t* bytes, std::string* error) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
      *error = describe("cannot tell its size", errno);
      return false;
    }
    *bytes = int64_t(st.st_size);
    return true;
  }

  bool readAt(int64_t offset, uint8_t* into, size_t count, std::string* error) override {
    size_t done = 0;
    while (done < count) {
      // The offset moves with done: after 100 of 300 bytes arrive, the next pread asks for 200
      // bytes starting at offset + 100.
      ssize_t n = ::pread(fd_, into + done, count - done, off_t(offset + int64_t(done)));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *error = describe("read failed", errno);
        return false;
      }
      // A zero return means the file ended before count bytes were read; looping again would spin
      // without progress.
      if (n == 0) {
        *error = "the file ended " + std::to_string(count - done) + " bytes too early";
        return false;
      }
      done += size_t(n);
    }
    return true;
  }

  bool writeAt(int64_t offset, const uint8_t* from, size_t count, std::string* error) override {
    size_t done = 0;
    while (done < count) {
      ssize_t n = ::pwrite(fd_, from + done, count - done, off_t(offset + int64_t(done)));
      if (n < 0 && errno == EINTR) continue;
      // A zero return from pwrite made no progress and sets no errno, so it is reported with EIO.
      if (n <= 0) {
        *error = describe("write failed", n < 0 ? errno : EIO);
        return false;
      }
      done += size_t(n);
    }
    return true;
  }

  bool reserve(int64_t offset, int64_t count, std::string* error) override {
#ifdef __linux__
    int r;
    do {
      // FALLOC_FL_KEEP_SIZE allocates the blocks without changing the file's length.
      r = ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, off_t(offset), off_t(count));
    } while (r != 0 && errno == EINTR);
    // File systems or kernels that cannot allocate ahead count as success.
    if (r == 0 || errno == EOPNOTSUPP || errno == ENOSYS) return true;
    *error = describe("cannot reserve space for the write", errno);
    return false;
#else
    (void)offset;
    (void)count;
    (void)error;
    return true;
#endif
  }

  bool sync(std::string* error) override {
    int r;
    do {
      r = ::fdatasync(fd_);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
      *error = describe("syncing it to the disk failed", errno);
      return false;
    }
    return true;
  }

  bool close(std::string* error) override {
    int fd = fd_;
    // Cleared before closing so that the destructor does not close the descriptor again, even when
    // this close fails.
    fd_ = -1;
    if (::close(fd) != 0) {
      *error = describe("closing it failed", errno);
      return false;
    }
    return true;
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<DataStream> openExistingForUpdate(const std::string& path, std::string* error) {
  // O_RDWR without O_CREAT or O_TRUNC: a missing file stays missing, an existing
  // one keeps its length and contents.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  // ENOENT gets its own short reason; every other failure carries the system's text.
  if (fd < 0) {
    *error = errno == ENOENT ? std::string("it does not exist") : describe("cannot open it for reading and writing", errno);
    return nullptr;
  }
  struct stat st;
  // Anything but a regular file is refused, and the descriptor is closed first so it does not
  // leak.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = "it is not a regular file";
    return nullptr;
  }
  return std::make_unique<PosixDataStream>(fd);
}

}  // namespace murro
