// Builds the opening books from PGN opening lines: each line is replayed on
// the engine's own board, so the stored position keys are the engine's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EngineBoard;

enum BookLineResult : int32_t { kLineWhiteWins = 0, kLineBlackWins = 1, kLineDraw = 2, kLineUnknown = 3 };

// One replayed line: its moves, the position key after each move, its result.
struct BookLine {
  std::string sFile;
  int32_t iLine = 0;            // where the game starts in its file
  std::vector<uint32_t> moves;  // MoveWords
  std::vector<uint64_t> keys;   // key of the position after each move
  BookLineResult eResult = kLineUnknown;
};

// Every record gets this weight: the engine scales it to 2 per result point.
constexpr uint32_t kBookBuilderWeight = 100000;
constexpr const char* kBookBuilderCreation = "Boardwise book builder";

// The legal move of the board that the SAN text names, or 0 when none or
// more than one does. Accepts check marks, annotations, "0-0" and "e8Q".
uint32_t ParseSanMove(EngineBoard* board, const std::string& san);

// Reads the games of one PGN text and replays them. False with an error
// naming the file and line on an illegal, ambiguous or unreadable move.
bool ReadBookLines(const std::string& text, const std::string& fileName, std::vector<BookLine>& lines,
                   std::string& error);

// The book file for these lines: the header, then one record per position
// reached after a move (transpositions merged), sorted by unsigned key.
bool BuildBookFromLines(const std::vector<BookLine>& lines, std::vector<uint8_t>& out, std::string& error);

// Reads the PGN files and builds their book. False (out emptied) with an
// error naming the file and line on any fault, or when no file holds a line.
bool BuildBook(const std::vector<std::string>& pgnFiles, std::vector<uint8_t>& out, std::string& error);
