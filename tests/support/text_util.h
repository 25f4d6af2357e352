// Small conversions the tests share: Latin-1 text to and from the game's
// wide strings, and Linux paths in the CE form the game's file calls take.
#pragma once

#include <string>

#include "framework/util/string.h"

namespace testtext {

inline std::u16string Wide(const std::string& s) {
    std::u16string w;
    for (unsigned char c : s) w += static_cast<char16_t>(c);
    return w;
}

inline std::u16string CePath(const std::string& linux) {
    std::u16string out;
    for (char c : linux) out += c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

inline std::string Narrow(const String& s) {
    std::string out;
    for (const char16_t* p = s.GetBuffer(); p && *p; ++p) out += static_cast<char>(*p);
    return out;
}

}  // namespace testtext
