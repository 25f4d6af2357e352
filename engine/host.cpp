/*
 * Backs the engine's memory, string, formatting, clock and log calls with the C library and the
 * platform layer. Text given to HostPrintf goes through HostVPrintf into a single line buffer, and
 * only while the log flag is on; fragments gather there until a line feed completes the line.
 * Printing ignores the handle, which matters only when HostCloseFile turns the log off. Both
 * clocks turn milliseconds supplied from outside into centiseconds.
 */
#include "engine/host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if __has_include("framework/memory/memory.h")
#include "framework/memory/memory.h"
#define BW_HOST_HAS_MEMORY 1
#endif
#include "framework/platform/single_instance.h"

int32_t g_iEngineTimeMs = 0;

namespace {

HostThinkTimeHook g_pThinkTimeHook = nullptr;

bool g_bHostLog = false;
char g_acLogLine[kHostLogBufferBytes];
size_t g_uLogFill = 0;

}  // namespace

void HostSetThinkTimeHook(HostThinkTimeHook hook) { g_pThinkTimeHook = hook; }

void* HostAlloc(size_t size) {
#ifdef BW_HOST_HAS_MEMORY
  void* p = MemAlloc(size);
#else
  // malloc(0) may return null, which the check below would take for lack of memory, so at least
  // one byte is requested.
  void* p = std::malloc(size ? size : 1);
#endif
  if (!p) {
    // The engine never checks: end here, as a failed new does.
    ShowErrorBox(u"There is currently not enough memory to run this game. The program will exit. ");
    std::exit(1);
  }
  return p;
}

void HostFree(void* block) {
  if (!block) return;
#ifdef BW_HOST_HAS_MEMORY
  MemFree(block);
#else
  std::free(block);
#endif
}

void* HostMemCopy(void* dst, const void* src, size_t n) { return std::memcpy(dst, src, n); }
void* HostMemMove(void* dst, const void* src, size_t n) { return std::memmove(dst, src, n); }
void* HostMemSet(void* dst, int32_t value, size_t n) { return std::memset(dst, value, n); }
char* HostStrCat(char* dst, const char* src) { return std::strcat(dst, src); }
char* HostStrCopy(char* dst, const char* src) { return std::strcpy(dst, src); }
size_t HostStrLen(const char* text) { return std::strlen(text); }
int32_t HostStrDiffer(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 0 : 1; }

// The result is 0 whatever was written, so it cannot serve as a length.
int32_t HostSprintf(char* buf, size_t bufSize, const char* format, ...) {
  if (!buf || bufSize == 0) return 0;
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, bufSize, format, args);
  va_end(args);
  return 0;
}

int32_t HostVPrintf(int32_t /*handle*/, const char* format, va_list args) {
  if (!g_bHostLog) return 0;
  size_t room = sizeof(g_acLogLine) - g_uLogFill;
  int n = std::vsnprintf(g_acLogLine + g_uLogFill, room, format, args);
  if (n < 0) return 0;
  // A line longer than the buffer is cut at its end.
  size_t written = static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room - 1;
  g_uLogFill += written;
  // Only a line feed at the very end of the text closes a line. The buffer keeps that line until
  // the next print, which starts again at offset 0 and overwrites what HostLogLine returns.
  if (g_uLogFill > 0 && g_acLogLine[g_uLogFill - 1] == '\n') {
    g_acLogLine[g_uLogFill - 1] = '\0';
    g_uLogFill = 0;
  } else if (g_uLogFill + 1 >= sizeof(g_acLogLine)) {
    g_uLogFill = 0;   // full without a line feed: start over rather than stall
  }
  return 0;
}

int32_t HostPrintf(int32_t handle, const char* format, ...) {
  va_list args;
  va_start(args, format);
  HostVPrintf(handle, format, args);
  va_end(args);
  return 0;
}

void HostCloseFile(int32_t handle) {
  if (handle == kHostHandleLog) g_bHostLog = false;
}

// 1239 ms gives 123. Dividing as unsigned keeps the result positive once the time base passes 2^31
// ms.
int32_t HostClock() { return static_cast<int32_t>(static_cast<uint32_t>(g_iEngineTimeMs) / 10u); }

int32_t HostCpuClock() {
  int32_t ms = g_pThinkTimeHook ? g_pThinkTimeHook() : 0;
  return static_cast<int32_t>(static_cast<uint32_t>(ms) / 10u);
}

// Negating in unsigned arithmetic avoids signed overflow; INT32_MIN comes back unchanged, still
// negative.
int32_t HostAbs(int32_t value) { return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value; }

void HostSetLogFlag(bool on) {
  g_bHostLog = on;
  g_uLogFill = 0;
}
bool HostLogFlag() { return g_bHostLog; }
const char* HostLogLine() { return g_acLogLine; }
