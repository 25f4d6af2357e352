// The text sources of the pack.
//
// A text file holds one entry per line: NUMBER = TEXT. Blank lines and lines
// whose first non-blank character is '#' are comments. Blanks around '=' and
// at the end of the line are dropped. Escapes in TEXT: \n (new line), \t, \\,
// \xHH (one byte, e.g. \x20 for a blank that must stay at either end).
// The file is Latin-1; numbers lie in 0..count-1 and appear once.
//
// A format file names the texts that the code uses as formats, one per line:
// NUMBER = CONVERSIONS, e.g. "787 = %s %s %s"; the text must then hold
// exactly those conversions in that order.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace packer {

// Texts by number ("" where the file has none). Throws PackError naming the
// file and line.
std::vector<std::string> ParseTextFile(const std::string& contents, const std::string& name, int count);
std::map<int, std::string> ParseFormatFile(const std::string& contents, const std::string& name, int count);

// The printf conversions of a text, as "%d %s" ("" when none; "%%" is not
// one). Throws PackError on a '%' that starts no valid conversion.
std::string FormatConversions(const std::string& text);

// Throws PackError unless every byte is printable Latin-1 (0x20-0x7E,
// 0xA0-0xFF) or a new line or tab.
void CheckLatin1(const std::string& text, const std::string& what);

std::string ReadWholeFile(const std::string& path);

}  // namespace packer
