// Fills the text table from the game's own english.txt, so tests see the
// wording that the pack carries.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/resources/text_table.h"

#ifndef BW_TEST_DATA
// The fallback is a relative path, so it depends on the folder the tests are started from.
#define BW_TEST_DATA "tests/data"
#endif

inline std::string TestAssetsFolder() { return std::string(BW_TEST_DATA) + "/../../assets"; }

// Strips spaces and tabs only; a line of nothing else becomes empty.
inline std::string TrimText(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Handles \n, \t and \x with two hex digits, so \x41 becomes A. Another escaped character stands
// for itself, which turns a doubled backslash into one, and a lone backslash at the end is kept.
inline std::string UnescapeText(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            out += raw[i];
            continue;
        }
        char c = raw[++i];
        if (c == 'n') out += '\n';
        else if (c == 't') out += '\t';
        else if (c == 'x' && i + 2 < raw.size() + 1) {
            out += static_cast<char>(std::strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else out += c;
    }
    return out;
}

// Loads every entry of assets/texts/english.txt into g_pTexts.
inline void LoadGameTexts() {
    std::ifstream in(TestAssetsFolder() + "/texts/english.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = TrimText(line);
        if (t.empty() || t[0] == '#') continue;
        // Splits at the first equals sign, so the text itself may contain more.
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        int n = std::atoi(t.substr(0, eq).c_str());
        // Keeps a number outside the table from writing past it.
        if (n < 0 || n >= kTextCount) continue;
        // Trimming comes before unescaping, so a blank written as \x20 at either end survives.
        std::string text = UnescapeText(TrimText(t.substr(eq + 1)));
        (*g_pTexts)[n] = String(text.c_str());
    }
}
