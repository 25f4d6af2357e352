// Thin wrappers over system services: the game clock, memory fill and copy,
// bounded wide-text copies and the program's own path and folder.
#pragma once

#include <cstddef>
#include <cstdint>

// The tick count in milliseconds: the one clock of game time, animations,
// chess clocks and the engine's slices.
uint32_t GetTimeMs();
// Reports search steps run inside a think slice. A real clock moves by
// itself; the headless device's virtual clock moves on by a fixed cost per
// step, so searches that end on time end there too.
void NoteSearchSteps(uint32_t steps);

void MemClear(void* buffer, size_t n);
void MemFill(void* buffer, uint8_t value, size_t n);
// Non-overlapping bytes.
void MemCopy(void* destination, const void* source, size_t n);
// Bytes that may overlap.
void MemMove(void* destination, const void* source, size_t n);

// Characters before the terminator (0 for null).
size_t WStrLen(const char16_t* text);
// Copy / append into a buffer of `capacity` characters (terminator
// included): the result is cut at capacity - 1 characters and always
// terminated when capacity > 0. Return the resulting length.
size_t WStrCopy(char16_t* destination, size_t capacity, const char16_t* source);
size_t WStrCat(char16_t* destination, size_t capacity, const char16_t* source);

// Longest program path we ask the system for (characters, terminator
// included).
constexpr size_t kProgramPathChars = 260;

// The executable's full path (a Windows CE path ending in ".exe"), cut to
// fit `capacity` characters. Returns its length; 0 and an empty text when it
// cannot be had.
size_t GetProgramPath(char16_t* destination, size_t capacity);

// The executable's folder with its trailing backslash, cut to n - 1
// characters when longer; empty when the path has no backslash. Returns the
// length written.
size_t GetProgramFolder(char16_t* destination, size_t n);

// Tests only: makes GetProgramPath report `path` instead of the executable
// (copied; null restores the real one).
void SetProgramPathOverride(const char16_t* path);

// The optional "Params.txt" in the program folder: up to 255 lines, each a
// first word (the key) and the rest of the line (the value), each cut to 127
// bytes, trailing white space removed. Nothing in the running game reads it;
// it is here for the engine's host services. Load returns the number of
// entries (0 when there is no file); a later load replaces the entries.
int32_t LoadProgramParams();
// The value of the first line whose key is exactly `key`, or null.
const char* GetProgramParam(const char* key);
// That value as a decimal integer, or `fallback` when missing or not a number.
int32_t GetProgramParamInt(const char* key, int32_t fallback);
