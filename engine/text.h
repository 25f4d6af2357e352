// Engine text: the trace log, move/size/time/position texts and statistics.
// The game never switches logging on; the routines serve diagnosis.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/board.h"

extern int32_t g_bLogging;        // off until EngineOpenLog
extern int32_t g_iConsoleQuiet;   // nonzero: no console copy (EngineInit sets 5)
extern int32_t g_iLogHandle;      // 0: no log open
extern int32_t g_bPrintDiagram;   // nothing sets it

enum : size_t { kLogLineBytes = 512 };

void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogFen(const EngineBoard* board);
void LogBoard(const EngineBoard* board);
void PrintFen(int32_t handle, const EngineBoard* board);
void PrintBoard(int32_t handle, const EngineBoard* board);
// FEN text of the position (no move counters); returns buf.
char* FormatFen(const EngineBoard* board, char* buf, size_t size);
// "e2-e4", "e7-e8=q", "Nomove"; valid until the next call.
const char* MoveToText(MoveWord move);
char* FormatSizeText(char* buf, size_t size, uint64_t bytes);
int32_t NodesPerSecond(const EngineBoard* board);
double Percentage(double a, double b);
void PrintSearchStatistics(const EngineBoard* board);
void ResetSearchCounters();
