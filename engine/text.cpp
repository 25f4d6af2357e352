/*
 * Turns engine state into text: positions, moves, sizes and search figures, for the console, a log
 * handle or a caller's buffer. The log routines first ask Active() and do nothing when no sink
 * would take the text; LogPrintf and LogFen then hand finished text to Emit, which copies it to
 * each open sink. PrintFen and PrintBoard take a handle and skip that test. MoveToText returns a
 * shared static buffer, so its result must be used before the next call.
 */
#include "engine/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/eval.h"
#include "engine/host.h"
#include "engine/search.h"
#include "engine/time_alloc.h"
#include "engine/tt.h"

int32_t g_bLogging = 0;
int32_t g_iConsoleQuiet = 0;
int32_t g_iLogHandle = 0;
int32_t g_bPrintDiagram = 0;

namespace {

// Needs the switch and at least one sink: a quiet console without a log handle counts as off,
// which saves the formatting work.
bool Active() { return g_bLogging && (!g_iConsoleQuiet || g_iLogHandle); }

// Sends one formatted, bounded line to the console and the log.
void Emit(const char* text) {
  // Passing the text through "%s" keeps a percent sign in it from being read as a conversion.
  if (!g_iConsoleQuiet) HostPrintf(kHostHandleConsole, "%s", text);
  if (g_iLogHandle) HostPrintf(g_iLogHandle, "%s", text);
}

// Squares count from a1 = 0 along the rank: 28 has file 4 and rank 3, so "e4". Writes three bytes,
// terminator included.
void SquareName(int32_t sq, char* out) {
  out[0] = static_cast<char>('a' + (sq & 7));
  out[1] = static_cast<char>('1' + ((sq >> 3) & 7));
  out[2] = 0;
}

// The low three bits are the piece kind, the bits from bit 4 up the colour: 0x26 gives 'k' and
// 0x16 gives 'K'. Kinds 0 and 7 give '?'.
char PieceLetter(int32_t code) {
  static const char kLetters[] = " PNBRQK";
  const int32_t kind = code & 7;
  if (kind < 1 || kind > 6) return '?';
  char c = kLetters[kind];
  return (code >> 4) == 2 ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void LogPrintf(const char* format, ...) {
  if (!Active()) return;
  char line[kLogLineBytes];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  // A cut line still ends its line when the format did.
  const size_t len = std::strlen(format);
  // vsnprintf returns the length it wanted. At 512 or more the buffer holds 511 characters, and
  // the newline replaces the last of them, leaving the terminator in place.
  if (static_cast<size_t>(n) >= sizeof line && len && format[len - 1] == '\n') line[sizeof line - 2] = '\n';
  Emit(line);
}

char* FormatFen(const EngineBoard* board, char* buf, size_t size) {
  // The longest text takes 83 bytes: 64 squares, 7 slashes, 11 more characters and the terminator.
  char text[128];
  size_t n = 0;
  for (int32_t rank = 7; rank >= 0; rank--) {
    int32_t empty = 0;
    for (int32_t file = 0; file < 8; file++) {
      const int32_t code = board->aSquares[rank * 8 + file];
      if (code == 0) {
        empty++;
        continue;
      }
      // A run of empty squares is written once a piece or the end of the rank closes it. It is at
      // most 8, so one digit is enough.
      if (empty) text[n++] = static_cast<char>('0' + empty);
      empty = 0;
      text[n++] = PieceLetter(code);
    }
    if (empty) text[n++] = static_cast<char>('0' + empty);
    if (rank) text[n++] = '/';
  }
  text[n++] = ' ';
  text[n++] = board->iSideToMove ? 'b' : 'w';
  text[n++] = ' ';
  const int32_t castle = *board->pCastle;
  if (castle & kCastleWhiteKing) text[n++] = 'K';
  if (castle & kCastleWhiteQueen) text[n++] = 'Q';
  if (castle & kCastleBlackKing) text[n++] = 'k';
  if (castle & kCastleBlackQueen) text[n++] = 'q';
  if (!(castle & kCastleAll)) text[n++] = '-';
  text[n++] = ' ';
  // Square 0 is a1, which can't be an en passant target, so 0 is free to mean none.
  const int32_t ep = *board->pEnPassant;
  if (ep) {
    SquareName(ep, text + n);
    n += 2;
  } else {
    text[n++] = '-';
  }
  text[n++] = ' ';
  text[n] = 0;
  HostSprintf(buf, size, "%s", text);
  return buf;
}

void PrintFen(int32_t handle, const EngineBoard* board) {
  char text[128];
  HostPrintf(handle, "%s", FormatFen(board, text, sizeof text));
}

void LogFen(const EngineBoard* board) {
  if (!Active()) return;
  char text[128];
  Emit(FormatFen(board, text, sizeof text));
}

void PrintBoard(int32_t handle, const EngineBoard* board) {
  if (!g_bPrintDiagram) return;
  HostPrintf(handle, board->iSideToMove ? "(%d) Black to move:\n" : "(%d) White to move:\n",
             (board->pHistory->iLength + 1) / 2);
  for (int32_t rank = 7; rank >= 0; rank--) {
    HostPrintf(handle, "      +---+---+---+---+---+---+---+---+\n");
    HostPrintf(handle, "    %d |", rank + 1);
    for (int32_t file = 0; file < 8; file++) {
      const int32_t code = board->aSquares[rank * 8 + file];
      if (!code) {
        HostPrintf(handle, "   |");
      } else if ((code >> 4) == 2) {
        HostPrintf(handle, " *%c|", PieceLetter(code));
      } else {
        HostPrintf(handle, " %c |", PieceLetter(code));
      }
    }
    HostPrintf(handle, "\n");
  }
  HostPrintf(handle, "      +---+---+---+---+---+---+---+---+\n");
  HostPrintf(handle, "        a   b   c   d   e   f   g   h\n\n");
}

void LogBoard(const EngineBoard* board) {
  if (!Active() || !g_bPrintDiagram) return;
  if (!g_iConsoleQuiet) PrintBoard(kHostHandleConsole, board);
  if (g_iLogHandle) PrintBoard(g_iLogHandle, board);
}

const char* MoveToText(MoveWord move) {
  static char text[16];
  if (!move) {
    HostSprintf(text, sizeof text, "Nomove");
    return text;
  }
  char from[3], to[3];
  SquareName(static_cast<int32_t>(MoveOrigin(move)), from);
  SquareName(static_cast<int32_t>(MoveTarget(move)), to);
  const char* promo = "";
  switch (MovePromotion(move)) {
    case kPromoteKnight: promo = "=n"; break;
    case kPromoteBishop: promo = "=b"; break;
    case kPromoteRook: promo = "=r"; break;
    case kPromoteQueen: promo = "=q"; break;
    default: break;
  }
  HostSprintf(text, sizeof text, "%s-%s%s", from, to, promo);
  return text;
}

// Rounds down: 1536 bytes print as "1K" and 1048575 as "1023K".
char* FormatSizeText(char* buf, size_t size, uint64_t bytes) {
  if (bytes >= (1u << 20)) {
    HostSprintf(buf, size, "%dM", static_cast<int32_t>(bytes >> 20));
  } else if (bytes >= 1024) {
    HostSprintf(buf, size, "%dK", static_cast<int32_t>(bytes / 1024));
  } else {
    HostSprintf(buf, size, "%d", static_cast<int32_t>(bytes));
  }
  return buf;
}

// The clock counts hundredths of a second, so 50000 nodes in 250 ticks give 20000. The product is
// 64-bit because the node count times 100 can pass 32 bits.
int32_t NodesPerSecond(const EngineBoard* board) {
  const int32_t elapsed = ElapsedTime(board);
  if (elapsed <= 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(g_uNodes) * 100 / elapsed);
}

double Percentage(double a, double b) { return b == 0 ? 0.0 : a * 100.0 / b; }

void PrintSearchStatistics(const EngineBoard* board) {
  if (!Active()) return;
  char size[32];
  const int32_t elapsed = ElapsedTime(board);
  const int32_t cpu = HostCpuClock() - board->iStartCpuClock;
  LogPrintf("\n\nTime: %s, cpu %2.2f%%, nodes %ld, nps %d\n", FormatTimeText(board->iStartClock, HostClock()),
            Percentage(cpu, elapsed), static_cast<long>(g_uNodes), NodesPerSecond(board));
  const uint32_t entries = TransEntryCount();
  // Generation 1 is the one StoreTransEntry writes. The share is taken in thousandths and cut to
  // percent below: 300 of 1024 entries give 292, printed as 29%. With no table the division is
  // skipped.
  const int32_t used = entries ? static_cast<int32_t>(static_cast<int64_t>(g_TransCounters.aiUsed[1]) * 1000 / entries) : 0;
  LogPrintf("Hash: %s, used %d%%, hits %2.0f%%\n", FormatSizeText(size, sizeof size, uint64_t(entries) * 16), used / 10,
            Percentage(g_TransCounters.uHits, g_TransCounters.uProbes));
  LogPrintf("\n");
}

// The used-entry counts stay, because they describe what the table holds and not one search.
void ResetSearchCounters() {
  g_uNodes = 0;
  ResetHashCounters();
  ResetEvalCounters();
}
