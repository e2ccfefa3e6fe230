#pragma once
// How the app's process keeps the memory of the pictures it decodes.
//
// A decoded competition picture is about a megabyte, and a visit of the main menu decodes a hundred
// of them one after another. glibc's default hands each such buffer back to the kernel when it is
// freed (a mapping of its own, or a trim of the heap's top), so the next decode takes every page
// again from the kernel, zeroed, one fault at a time: a picture took five times as long to decode
// as in a process that kept the memory. Buffers up to 4 MiB come from the heap, and up to 8 MiB
// free at the top of a heap stay there for the next picture.

namespace brisk::platform {

// Sets the process's allocator so (once is enough; calling it again changes nothing).
void KeepPictureMemoryForReuse();

}  // namespace brisk::platform
