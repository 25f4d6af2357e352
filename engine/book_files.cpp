/*
 * Serves two read-only books through file-like calls. Each book handle has one read position here,
 * while the bytes come from the installed backend, which is asked for a size or for a range at an
 * offset. HostSetMemoryBooks installs a backend over two byte ranges; without a backend, sizes and
 * reads come back as 0.
 */
#include "engine/book_files.h"

#include <cstring>

namespace {

// Read positions of handles 0-4; only 3 and 4 are used.
int32_t g_aiReadPosition[5];

HostBookBackend g_backend = {nullptr, nullptr, nullptr};
uint32_t g_uReadCount = 0;

// Entry 0 belongs to handle 3 and entry 1 to handle 4, hence the subtraction in the callbacks.
struct MemoryBooks {
  const uint8_t* apData[2];
  uint32_t auSize[2];
};
// Has static lifetime because the installed backend keeps a pointer to it.
MemoryBooks g_memoryBooks;

// Guards the index into g_aiReadPosition, which has only five entries.
bool IsBookHandle(int32_t handle) { return handle == kHostHandleBookT || handle == kHostHandleBookB; }

uint32_t BookSize(int32_t handle) {
  if (!g_backend.pfnSize) return 0;
  return g_backend.pfnSize(g_backend.pContext, handle);
}

uint32_t MemorySize(void* context, int32_t handle) {
  const MemoryBooks* books = static_cast<const MemoryBooks*>(context);
  return books->apData[handle - kHostHandleBookT] ? books->auSize[handle - kHostHandleBookT] : 0;
}

uint32_t MemoryRead(void* context, int32_t handle, uint32_t offset, void* dst, uint32_t n) {
  const MemoryBooks* books = static_cast<const MemoryBooks*>(context);
  const uint8_t* data = books->apData[handle - kHostHandleBookT];
  const uint32_t size = data ? books->auSize[handle - kHostHandleBookT] : 0;
  // Tested before the subtraction below, which would wrap for an offset past the end. With size
  // 100 and offset 68, a request for 64 bytes copies 32.
  if (offset >= size) return 0;
  const uint32_t avail = size - offset;
  if (n > avail) n = avail;
  std::memcpy(dst, data + offset, n);
  return n;
}

}  // namespace

void HostSetBookBackend(const HostBookBackend* backend) {
  if (backend) {
    g_backend = *backend;
  } else {
    g_backend = HostBookBackend{nullptr, nullptr, nullptr};
  }
}

// The bytes are not copied, so both ranges must outlive their use as a backend.
void HostSetMemoryBooks(const uint8_t* bookT, uint32_t sizeT, const uint8_t* bookB, uint32_t sizeB) {
  g_memoryBooks.apData[0] = bookT;
  g_memoryBooks.auSize[0] = sizeT;
  g_memoryBooks.apData[1] = bookB;
  g_memoryBooks.auSize[1] = sizeB;
  HostBookBackend backend = {MemorySize, MemoryRead, &g_memoryBooks};
  HostSetBookBackend(&backend);
}

int32_t HostOpenFile(const char* name) {
  if (!name) return 0;
  int32_t handle = 0;
  if (name[0] == 't') handle = kHostHandleBookT;
  if (name[0] == 'b') handle = kHostHandleBookB;
  // A handle has a single position, so opening the same book twice rewinds it for both users.
  if (handle) g_aiReadPosition[handle] = 0;
  return handle;
}

// A negative position is stored as given; HostRead then returns 0 for it.
int32_t HostSeek(int32_t handle, int32_t position) {
  if (IsBookHandle(handle)) g_aiReadPosition[handle] = position;
  return 0;
}

int32_t HostRead(void* dst, int32_t size, int32_t count, int32_t handle) {
  if (!IsBookHandle(handle) || !dst || size <= 0 || count <= 0 || !g_backend.pfnRead) return 0;
  const int32_t position = g_aiReadPosition[handle];
  if (position < 0) return 0;
  // Never more than a 32-bit position can reach.
  uint64_t want = static_cast<uint64_t>(size) * static_cast<uint64_t>(count);
  const uint64_t room = 0x7FFFFFFFu - static_cast<uint32_t>(position);
  // Cuts the request to whole elements: at position 2147483600 the room is 47, so 32-byte elements
  // leave 32 bytes.
  if (want > room) want = room - room % static_cast<uint64_t>(size);
  ++g_uReadCount;
  uint32_t got = g_backend.pfnRead(g_backend.pContext, handle, static_cast<uint32_t>(position), dst,
                                   static_cast<uint32_t>(want));
  // Keeps a backend that reports too much from pushing the position past the request.
  if (got > want) got = static_cast<uint32_t>(want);
  // Moves by bytes, including a partial element: 80 bytes got at size 32 advance by 80 but return
  // 2.
  g_aiReadPosition[handle] = position + static_cast<int32_t>(got);
  // The count really read, so a caller can tell a short book.
  return static_cast<int32_t>(got / static_cast<uint32_t>(size));
}

int32_t HostNotAtEnd(int32_t handle) {
  if (!IsBookHandle(handle)) return 0;
  return static_cast<uint32_t>(g_aiReadPosition[handle]) != BookSize(handle) ? 1 : 0;
}

int32_t HostFileSize(int32_t handle) {
  if (!IsBookHandle(handle)) return 0;
  const uint32_t size = BookSize(handle);
  // Capped so that a huge book does not turn negative.
  return size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(size);
}

uint32_t HostBookReadCount() { return g_uReadCount; }
