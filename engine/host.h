// The services through which the engine reaches the rest of the program.
// Nothing else in the engine includes framework or platform headers.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Handles: 1 console, 2 log, 3 and 4 the opening books, 0 nothing opened.
enum : int32_t { kHostHandleNone = 0, kHostHandleConsole = 1, kHostHandleLog = 2 };

// Engine time base in milliseconds, written by the game before each think step.
extern int32_t g_iEngineTimeMs;

// Think time in milliseconds, supplied by the engine controller.
typedef int32_t (*HostThinkTimeHook)();
void HostSetThinkTimeHook(HostThinkTimeHook hook);   // null: think time 0

void* HostAlloc(size_t size);   // never null: a failure ends the program
void HostFree(void* block);     // null ignored
void* HostMemCopy(void* dst, const void* src, size_t n);
void* HostMemMove(void* dst, const void* src, size_t n);
void* HostMemSet(void* dst, int32_t value, size_t n);
char* HostStrCat(char* dst, const char* src);
char* HostStrCopy(char* dst, const char* src);
size_t HostStrLen(const char* text);
int32_t HostStrDiffer(const char* a, const char* b);   // 0 equal, 1 different
// Formats into buf of bufSize bytes (always terminated, never overrun).
int32_t HostSprintf(char* buf, size_t bufSize, const char* format, ...) __attribute__((format(printf, 3, 4)));
int32_t HostVPrintf(int32_t handle, const char* format, va_list args);
int32_t HostPrintf(int32_t handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
void HostCloseFile(int32_t handle);
int32_t HostClock();      // centiseconds of g_iEngineTimeMs (unsigned division)
int32_t HostCpuClock();   // centiseconds of think time
int32_t HostAbs(int32_t value);

// The log sink's state (for tests): flag and line buffer.
void HostSetLogFlag(bool on);
bool HostLogFlag();
const char* HostLogLine();   // the last completed line
enum : size_t { kHostLogBufferBytes = 532 };
