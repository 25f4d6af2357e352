// Read-only "files" over which the opening books are read. The names map onto
// the two book handles; the bytes come from a backend that the host installs
// (the game: the pack's data blobs; tests and tools: memory), so the engine
// never sees the pack itself.
#pragma once

#include <cstdint>

enum : int32_t { kHostHandleBookT = 3, kHostHandleBookB = 4 };

// Where a book handle's bytes come from. Size loads the book where needed.
// Read copies at most n bytes from the given offset and returns how many it
// copied (fewer at the end of the book, 0 beyond it).
struct HostBookBackend {
  uint32_t (*pfnSize)(void* context, int32_t handle);
  uint32_t (*pfnRead)(void* context, int32_t handle, uint32_t offset, void* dst, uint32_t n);
  void* pContext;
};

// Copied; null removes the backend (books are then empty).
void HostSetBookBackend(const HostBookBackend* backend);
// Backend over two byte ranges that stay owned by the caller (either may be
// null: that book is empty).
void HostSetMemoryBooks(const uint8_t* bookT, uint32_t sizeT, const uint8_t* bookB, uint32_t sizeB);

// First letter 't': handle 3, 'b': handle 4 (read position reset); else 0.
int32_t HostOpenFile(const char* name);
// Sets the absolute read position of a book handle; 0.
int32_t HostSeek(int32_t handle, int32_t position);
// Reads up to count elements of size bytes at the handle's read position and
// advances it by the bytes read. Returns the number of whole elements read.
int32_t HostRead(void* dst, int32_t size, int32_t count, int32_t handle);
// 1 while a book handle's read position differs from its book's size, else 0.
int32_t HostNotAtEnd(int32_t handle);
// Bytes in a book handle's book; 0 for other handles.
int32_t HostFileSize(int32_t handle);

// Reads that reached a backend since start (for tests counting reads).
uint32_t HostBookReadCount();
