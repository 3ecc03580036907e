// The data-file stream: an existing file opened for reading and writing in place.
//
// Promises: opening never creates and never truncates a file; reads and writes
// are positioned and whole (a short read or write is an error); nothing changes
// the file's length; every failure comes back as `false` with a one-line
// reason, never as an exception or a crash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace murro {

class DataStream {
 public:
  virtual ~DataStream() = default;
  virtual bool size(int64_t* bytes, std::string* error) = 0;
  virtual bool readAt(int64_t offset, uint8_t* into, size_t count, std::string* error) = 0;
  virtual bool writeAt(int64_t offset, const uint8_t* from, size_t count, std::string* error) = 0;
  // Makes sure that a later write of the range cannot run out of space, by
  // allocating its blocks now (the file's length stays). False when the space
  // is not there; true, doing nothing, where the file system cannot allocate
  // ahead (a write may then still run out of space).
  virtual bool reserve(int64_t offset, int64_t count, std::string* error) = 0;
  // Returns once the data written so far is on the disk; false when the disk
  // could not take it (what was written may then be lost or half there).
  virtual bool sync(std::string* error) = 0;
  // Closes the file; false when closing reported an error (data may not have reached it).
  virtual bool close(std::string* error) = 0;
};

// Opens the existing file `path` for reading and writing, or gives null and a reason.
std::unique_ptr<DataStream> openExistingForUpdate(const std::string& path, std::string* error);

using DataFileOpener = std::function<std::unique_ptr<DataStream>(const std::string& path, std::string* error)>;

}  // namespace murro
