// The game's one text type: a growable, zero-terminated buffer of 16-bit
// characters, plus the bounded wide formatter behind it.
//
// Narrow <-> wide conversions are Latin-1: a byte is the code unit of the same
// value; a code unit above 0xFF narrows to '?'.
#pragma once

#include <cstddef>
#include <cstdint>

class InputStream;
class String;

// Characters of the shared scratch buffer that every formatted result, every
// appended pair and every converted integer passes through. Results are cut at
// kStringFormatBufferChars - 1 characters.
constexpr int32_t kStringFormatBufferChars = 10240;

// The largest capacity (terminator included) that the 16-bit capacity field
// holds; a longer text is cut to kStringMaxCapacity - 1 characters.
constexpr int32_t kStringMaxCapacity = 32767;

// One value handed to the wide formatter. Built implicitly from the argument,
// so the formatter knows each value's type and a mismatched conversion can
// never read the wrong thing.
struct FormatArg {
    enum Kind : uint8_t { kNone, kSigned, kUnsigned, kDouble, kChar, kWide, kNarrow, kPointer };

    FormatArg() : kind(kNone), wide64(false) { u = 0; }
    FormatArg(int v) : kind(kSigned), wide64(false) { i = v; }
    FormatArg(unsigned v) : kind(kUnsigned), wide64(false) { u = v; }
    FormatArg(long v) : kind(kSigned), wide64(sizeof(long) > 4) { i = v; }
    FormatArg(unsigned long v) : kind(kUnsigned), wide64(sizeof(long) > 4) { u = v; }
    FormatArg(long long v) : kind(kSigned), wide64(true) { i = v; }
    FormatArg(unsigned long long v) : kind(kUnsigned), wide64(true) { u = v; }
    FormatArg(double v) : kind(kDouble), wide64(false) { d = v; }
    FormatArg(char v) : kind(kChar), wide64(false) { u = static_cast<unsigned char>(v); }
    FormatArg(char16_t v) : kind(kChar), wide64(false) { u = v; }
    FormatArg(const char16_t* v) : kind(kWide), wide64(false) { ws = v; }
    FormatArg(const char* v) : kind(kNarrow), wide64(false) { ns = v; }
    FormatArg(const void* v) : kind(kPointer), wide64(false) { p = v; }
    FormatArg(decltype(nullptr)) : kind(kPointer), wide64(false) { p = nullptr; }
    FormatArg(const String& s);  // its characters (kWide)

    Kind kind;
    bool wide64;  // came from a 64-bit type (else %u/%x of a negative wraps at 32 bits)
    union {
        int64_t i;
        uint64_t u;
        double d;
        const char16_t* ws;
        const char* ns;
        const void* p;
    };
};

// printf rules into `out` (capacity characters, terminator included); never
// writes beyond it: the result is cut at capacity - 1 characters and always
// terminated when capacity > 0. Returns the characters written.
//
// Conversions: d i u x X o c s S p e E f F g G a A %, with flags - + blank # 0,
// width and precision (also as *), and length modifiers hh h l ll L z j t.
//  - h / hh cut an integer to 16 / 8 bits (so "%hd" of 70000 gives 4464);
//    an int given to u/x/X/o is taken as 32-bit unsigned.
//  - %s takes a 16-bit string (char16_t* or String). %S, %hs, %ls and %ws are
//    the same conversion: the argument's own type decides, so a narrow char*
//    given to any of them is widened as Latin-1.
//  - %c takes a char, a char16_t or an int (its low 16 bits).
//  - A null string prints "(null)". %n writes nothing (its value is skipped).
//  - A missing value, or a string given to a numeric conversion, prints
//    nothing; a number given to %s prints as %d would, a character as itself.
//  - Anything else after '%' stays in the result as written.
size_t FormatWideList(char16_t* out, size_t capacity, const char16_t* format,
                      const FormatArg* args, size_t count);

template <class... A>
size_t FormatWide(char16_t* out, size_t capacity, const char16_t* format, const A&... values) {
    const FormatArg list[] = {FormatArg(values)..., FormatArg()};
    return FormatWideList(out, capacity, format, list, sizeof...(A));
}

// Zero-terminated wide text helpers (a null text counts as empty).
size_t WideLength(const char16_t* s);
// <0, 0, >0 by code unit.
int WideCompare(const char16_t* a, const char16_t* b);
// The same after Latin-1 case folding (A-Z and the accented capitals).
int WideCompareNoCase(const char16_t* a, const char16_t* b);
char16_t WideToUpperChar(char16_t c);
char16_t WideToLowerChar(char16_t c);
// Decimal: leading blanks, an optional sign, digits up to the first non-digit;
// saturates at the int32 range; 0 when there are no digits.
int32_t WideToInt32(const char16_t* s);
// Latin-1 conversions into a caller's buffer of `capacity` units (terminator
// included); cut, always terminated when capacity > 0. Return units written.
size_t WideFromLatin1(char16_t* out, size_t capacity, const char* in);
size_t WideToLatin1(char* out, size_t capacity, const char16_t* in);

class String {
public:
    String();                              // empty, capacity 1
    String(const char16_t* text);          // capacity = length + 1
    explicit String(const char* text);     // Latin-1
    explicit String(int32_t value);        // decimal digits
    String(const String& other);           // capacity = other's length + 1; offset 0

    // Formatted: printf rules with the format's characters (see FormatWide).
    template <class A, class... R>
    String(const String& format, const A& value, const R&... more) : String() {
        const FormatArg list[] = {FormatArg(value), FormatArg(more)..., FormatArg()};
        FormatFrom(format.GetBuffer(), list, 1 + sizeof...(R));
    }
    template <class A, class... R>
    String(const char16_t* format, const A& value, const R&... more) : String() {
        const FormatArg list[] = {FormatArg(value), FormatArg(more)..., FormatArg()};
        FormatFrom(format, list, 1 + sizeof...(R));
    }

    ~String();

    String& operator=(const String& other);  // grows when needed; offset stays
    String& operator=(const char16_t* text);
    String& operator+=(const String& other);
    String& operator+=(const char16_t* text);

    // Replaces the contents with the formatted result (grows when needed;
    // offset and capacity otherwise stay).
    template <class... A>
    void Format(const String& format, const A&... values) {
        const FormatArg list[] = {FormatArg(values)..., FormatArg()};
        FormatFrom(format.GetBuffer(), list, sizeof...(A));
    }
    template <class... A>
    void Format(const char16_t* format, const A&... values) {
        const FormatArg list[] = {FormatArg(values)..., FormatArg()};
        FormatFrom(format, list, sizeof...(A));
    }

    // A 32-bit little-endian byte count, then that many Latin-1 bytes; the
    // stream is left just behind them. Remembers where the count was read.
    // Texts longer than the capacity limit are cut (the stream still moves
    // past all of them).
    void ReadFromStream(InputStream& stream);

    // Grows to n characters (terminator included), keeping the text; never
    // shrinks; n is limited to kStringMaxCapacity.
    void Reserve(int32_t n);

    // Latin-1 into `destination` of `size` bytes (cut, terminated when size > 0).
    // Returns the bytes written before the terminator.
    size_t ToMultiByte(char* destination, size_t size) const;

    void EnsureLoaded();
    void Unload() {}

    // Characters before the terminator (0 for an absent buffer).
    int32_t GetLength() const;
    char16_t* GetBuffer() const { return pwszBuffer; }
    int16_t GetCapacity() const { return sCapacity; }
    uint32_t GetSourceOffset() const { return uiSourceOffset; }
    bool IsEmpty() const { return !pwszBuffer || pwszBuffer[0] == 0; }

    bool operator==(const String& other) const;
    bool operator!=(const String& other) const { return !(*this == other); }
    bool operator==(const char16_t* text) const;
    bool operator!=(const char16_t* text) const { return !(*this == text); }
    // <0, 0, >0 by code unit, and the same ignoring Latin-1 case.
    int Compare(const String& other) const;
    int CompareNoCase(const String& other) const;

    // Index of the first occurrence at or after `from`, or -1.
    int32_t Find(const char16_t* needle, int32_t from = 0) const;
    int32_t Find(char16_t c, int32_t from = 0) const;
    bool StartsWith(const char16_t* prefix) const;

    // Latin-1 case change in place.
    void ToUpper();
    void ToLower();

    // Removes trailing blanks (0x20 only).
    void TrimRight();
    // Letters, digits, "-", "_", "." kept, blank -> "+", others -> "%XX" of
    // the low 8 bits.
    void UrlEncode();

    // Decimal value (see WideToInt32).
    int32_t ToInt() const { return WideToInt32(pwszBuffer); }

private:
    friend String operator+(const String& a, const String& b);

    // Copies up to the capacity limit, growing when needed.
    void Assign(const char16_t* text, size_t length);
    void FormatFrom(const char16_t* format, const FormatArg* args, size_t count);

    uint32_t uiSourceOffset;
    char16_t* pwszBuffer;
    int16_t sCapacity;
};

// a's characters followed by b's, reserved at a's capacity + b's capacity + 1
// (limited to kStringMaxCapacity).
String operator+(const String& a, const String& b);

inline FormatArg::FormatArg(const String& s) : kind(kWide), wide64(false) { ws = s.GetBuffer(); }
