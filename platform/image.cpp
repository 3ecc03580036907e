/*
 * Sets fullyOpaque, which is false when there are fewer pixels than width times height. Then
 * stamps a new identity from a process-wide atomic counter, so each call gives another identity.
 */
#include "platform/image.h"

#include <algorithm>
#include <atomic>

namespace murro {

void finishImage(Image& image) {
  const size_t count = size_t(std::max(image.width, 0)) * size_t(std::max(image.height, 0));
  bool opaque = image.pixels.size() >= count;
  for (size_t i = 0; opaque && i < count; ++i) opaque = alphaOf(image.pixels[i]) >= 128;
  image.fullyOpaque = opaque;
  static std::atomic<uint64_t> lastIdentity{0};
  image.identity = ++lastIdentity;
}

}  // namespace murro
