/*
 * Fixes two glibc malloc thresholds, which also stops glibc from adjusting the mapping threshold
 * by itself as buffers are freed.
 */
#include "platform/PictureMemory.h"

#include <malloc.h>

namespace brisk::platform {
namespace {

constexpr int kLargestHeapBufferBytes = 4 << 20;
constexpr int kFreeKeptAtTopBytes = 8 << 20;

}  // namespace

void KeepPictureMemoryForReuse() {
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBufferBytes);
  mallopt(M_TRIM_THRESHOLD, kFreeKeptAtTopBytes);
}

}  // namespace brisk::platform
