/*
 * Parses numbered "NUMBER = TEXT" files, either into finished Latin-1 strings or into lists of
 * printf conversions. ForEachEntry does the shared line work and hands each raw text to a callback
 * from ParseTextFile or ParseFormatFile. FormatConversions gives the normal form that
 * ParseFormatFile stores, so a text run through it can be compared with an entry directly. The
 * first error throws PackError, and errors in an entry carry the file name and line number.
 */
#include "tools/packer/text_file.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "tools/packer/pack_error.h"

namespace packer {

namespace {

std::string Where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

// A string of nothing but spaces and tabs comes back empty. Other white space, such as a carriage
// return, is kept.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A lead byte C2..F4 followed by the right number of continuation bytes:
// almost certainly a UTF-8 file, which would show as two or three odd
// characters in the game.
bool LooksLikeUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Picks how many continuation bytes must follow, with 0 for bytes that cannot lead. C3 A9
        // is taken as UTF-8, while a Latin-1 E9 followed by a plain letter is not.
        size_t follow = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
        if (!follow)
            continue;
        if (i + follow >= s.size())
            continue;
        bool all = true;
        for (size_t k = 1; k <= follow; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            all = all && d >= 0x80 && d <= 0xBF;
        }
        if (all)
            return true;
    }
    return false;
}

// Each escape leaves i on its last character and the loop steps past it. For \x41 the digits give
// 4 * 16 + 1 = 65, the letter A. A digit missing at the end of the line counts as invalid.
std::string Unescape(const std::string& raw, const std::string& where) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (++i >= raw.size())
            throw PackError(where + "a backslash ends the line (write \\\\ for a backslash)");
        switch (raw[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            int hi = i + 1 < raw.size() ? HexDigit(raw[i + 1]) : -1;
            int lo = i + 2 < raw.size() ? HexDigit(raw[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                throw PackError(where + "\\x needs two hexadecimal digits");
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            throw PackError(where + "unknown escape \\" + std::string(1, raw[i]) +
                            " (use \\n, \\t, \\\\ or \\xHH)");
        }
    }
    return out;
}

// Calls `entry` (line number, number, raw text) for each entry line.
template <class F>
void ForEachEntry(const std::string& contents, const std::string& name, int count, F entry) {
    std::map<int, int> seen;
    std::istringstream in(contents);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Files with CRLF line ends leave a carriage return here, which Trim would not remove.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        std::string where = Where(name, lineNo);
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            throw PackError(where + "expected NUMBER = TEXT");
        std::string num = Trim(t.substr(0, eq));
        // Six digits at most keep std::stoi below from overflowing.
        if (num.empty() || num.size() > 6)
            throw PackError(where + "expected a text number before '='");
        for (char c : num)
            if (!isdigit(static_cast<unsigned char>(c)))
                throw PackError(where + "'" + num + "' is not a text number");
        int n = std::stoi(num);
        if (n < 0 || n >= count)
            throw PackError(where + "text number " + num + " is outside 0.." + std::to_string(count - 1));
        // Duplicates are found by value, so 7 and 007 clash. The map holds line numbers so that
        // the message can point to the first one.
        if (seen.count(n))
            throw PackError(where + "text " + num + " is already given on line " + std::to_string(seen[n]));
        seen[n] = lineNo;
        // Only the first '=' separates, so a text may contain more of them. Trimming happens
        // before any unescaping, so a space wanted at either end must be written as \x20.
        entry(lineNo, n, Trim(t.substr(eq + 1)), where);
    }
}

}  // namespace

// Rejects 0x7F to 0x9F and the control bytes other than 7, 9 and 10. The loop variable must be
// unsigned, or bytes from 0xA0 up would compare as negative where char is signed.
void CheckLatin1(const std::string& text, const std::string& what) {
    for (unsigned char c : text) {
        // 7 is the text boxes' style switch (7 and a digit); 9 and 10 are the
        // tab and the new line they lay out.
        bool ok = (c >= 0x20 && c <= 0x7E) || c >= 0xA0 || c == '\n' || c == '\t' || c == 0x07;
        if (!ok) {
            char hex[8];
            snprintf(hex, sizeof hex, "0x%02X", c);
            throw PackError(what + ": byte " + hex + " is not a printable Latin-1 character");
        }
    }
}

// The result has exactly count entries, and numbers the file leaves out stay empty strings. The
// UTF-8 test looks at the raw text, so bytes written as \xHH do not trigger it; the Latin-1 check
// runs after unescaping and does cover them.
std::vector<std::string> ParseTextFile(const std::string& contents, const std::string& name, int count) {
    std::vector<std::string> texts(count);
    ForEachEntry(contents, name, count, [&](int, int n, const std::string& raw, const std::string& where) {
        if (LooksLikeUtf8(raw))
            throw PackError(where + "text " + std::to_string(n) +
                            " looks like UTF-8; the file must be saved as Latin-1 (ISO-8859-1)");
        std::string text = Unescape(raw, where);
        CheckLatin1(text, where + "text " + std::to_string(n));
        texts[n] = text;
    });
    return texts;
}

std::map<int, std::string> ParseFormatFile(const std::string& contents, const std::string& name, int count) {
    std::map<int, std::string> formats;
    ForEachEntry(contents, name, count, [&](int, int n, const std::string& raw, const std::string& where) {
        // Written as the conversions themselves, e.g. "%d %s"; normalised.
        std::string norm;
        // FormatConversions knows nothing of files, so its error is caught and thrown again with
        // the position in front.
        try {
            std::string joined;
            std::istringstream words(raw);
            std::string w;
            while (words >> w)
                joined += w;
            norm = FormatConversions(joined);
        } catch (const PackError& e) {
            throw PackError(where + e.what());
        }
        formats[n] = norm;
    });
    return formats;
}

// Lists the arguments a format consumes, in order, dropping flags, widths, precisions and length
// modifiers. "%-5.2f of %*d%%" gives "%f %* %d": a star takes an argument of its own, and %% takes
// none.
std::string FormatConversions(const std::string& text) {
    std::string out;
    auto add = [&](char c) {
        if (!out.empty())
            out += ' ';
        out += '%';
        out += c;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        size_t start = i++;
        if (i < text.size() && text[i] == '%')
            continue;
        // A space is a valid flag, so "50% done" reads as the conversion %d; a literal percent
        // sign has to be written as %%.
        while (i < text.size() && std::string("-+ #0").find(text[i]) != std::string::npos)
            ++i;
        if (i < text.size() && text[i] == '*') {
            add('*');
            ++i;
        } else {
            while (i < text.size() && isdigit(static_cast<unsigned char>(text[i])))
                ++i;
        }
        if (i < text.size() && text[i] == '.') {
            ++i;
            if (i < text.size() && text[i] == '*') {
                add('*');
                ++i;
            } else {
                while (i < text.size() && isdigit(static_cast<unsigned char>(text[i])))
                    ++i;
            }
        }
        while (i < text.size() && std::string("hlLzjtw").find(text[i]) != std::string::npos)
            ++i;
        // Also catches a lone % at the end of the text, where i has run past the last character.
        if (i >= text.size() || std::string("diuxXocsSpeEfFgGaAn").find(text[i]) == std::string::npos)
            throw PackError("'" + text.substr(start, i - start + 1) + "' is not a valid conversion");
        add(text[i]);
    }
    return out;
}

// Binary mode keeps the bytes as stored, so carriage returns reach ForEachEntry, which strips
// them. An empty file gives an empty string, not an error.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw PackError(path + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace packer
