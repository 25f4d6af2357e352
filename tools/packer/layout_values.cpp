/*
 * Parses text of "index = value" lines into a full table and stores it in the pack content. Each
 * line loses its comment and outer blanks, then both halves go through ParseInteger before range
 * and duplicate checks. Nothing is defaulted: the first bad line, or a gap found after the last
 * line, ends the parse with a PackError.
 */
#include "tools/packer/layout_values.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "tools/packer/pack_error.h"
#include "tools/packer/text_file.h"

namespace packer {

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The whole of s as a decimal integer (sign allowed).
bool ParseInteger(const std::string& s, long long* out) {
    if (s.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // The end pointer must reach the terminator, so "6 = 7", left after the first '=' of "5 = 6 =
    // 7", is refused.
    if (errno != 0 || end == s.c_str() || *end != '\0') return false;
    *out = v;
    return true;
}

}  // namespace

std::vector<int32_t> ParseLayoutValues(const std::string& text, const std::string& name) {
    std::vector<int32_t> values(kLayoutValues, 0);
    std::vector<int> seenAt(kLayoutValues, 0);
    size_t start = 0;
    int lineNo = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts; start then becomes size + 1, which ends the
        // loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        const std::string where = name + ":" + std::to_string(lineNo) + ": ";
        const size_t eq = line.find('=');
        long long index = 0, value = 0;
        if (eq == std::string::npos || !ParseInteger(Trim(line.substr(0, eq)), &index) ||
            !ParseInteger(Trim(line.substr(eq + 1)), &value))
            throw PackError(where + "expected \"index = value\", found \"" + line + "\"");
        if (index < 0 || index >= kLayoutValues)
            throw PackError(where + "index " + std::to_string(index) + " is outside 0.." +
                            std::to_string(kLayoutValues - 1));
        // Checked while still a long long, because the cast below would silently change a larger
        // value.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            throw PackError(where + "value " + std::to_string(value) + " does not fit 32 bits");
        // Line numbers start at 1, so 0 can stand for an index not seen yet.
        if (seenAt[index] != 0)
            throw PackError(where + "index " + std::to_string(index) + " already given on line " +
                            std::to_string(seenAt[index]));
        seenAt[index] = lineNo;
        values[index] = static_cast<int32_t>(value);
    }
    for (int i = 0; i < kLayoutValues; ++i)
        if (seenAt[i] == 0) throw PackError(name + ": index " + std::to_string(i) + " is missing");
    return values;
}

void LoadLayoutValues(PackContent& c, const std::string& path) {
    c.layout = ParseLayoutValues(ReadWholeFile(path), path);
}

}  // namespace packer
