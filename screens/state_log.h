// The log of game-state changes: "statelog.txt" in the working folder, kept
// across runs.
#pragma once

constexpr char kStateLogFileName[] = "statelog.txt";

// Echoes the text to standard output and appends it to the log. The file is
// opened and closed for every piece, so nothing is lost when the program
// ends without warning; a log that cannot be opened is skipped.
void WriteStateLog(const char* text);
