/*
 * Formats, compares, converts and stores bounded 16-bit text. FormatWideList walks a printf-like
 * format, takes typed FormatArg values in order and sends each through a Put function into a
 * WideOut, which cuts silently at its capacity. String owns one zero-terminated heap buffer;
 * growth goes through Reserve and most new text through Assign. Formatting and += build their
 * result in g_szFormatBuffer first and copy it afterwards, so the source may be the string itself.
 */
#include "framework/util/string.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/resources/stream.h"

// ---- The bounded wide formatter ------------------------------------------

namespace {

// Output that keeps one place for the terminator and drops what does not fit.
struct WideOut {
    char16_t* p;
    size_t cap;
    size_t n;

    // With cap 5 this turns true at n = 4, which leaves p[4] for the terminator that
    // FormatWideList writes.
    bool Full() const { return n + 1 >= cap; }
    void Put(char16_t c) {
        if (!Full())
            p[n++] = c;
    }
    void Pad(int64_t count, char16_t c) {
        for (int64_t i = 0; i < count && !Full(); ++i)
            p[n++] = c;
    }
    // The cast through unsigned char keeps bytes from 0x80 up as 0x80 to 0xFF; a signed char would
    // widen to 0xFF80 and above.
    void PutNarrow(const char* s, size_t len) {
        for (size_t i = 0; i < len && !Full(); ++i)
            p[n++] = static_cast<unsigned char>(s[i]);
    }
};

struct Spec {
    bool left = false, plus = false, blank = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;  // none
    int length = 0;      // -2 hh, -1 h, 0 none, 1 l/ll/L/z/j/t/w
    char16_t conv = 0;
};

constexpr int kMaxWidth = 1000000;  // more than any buffer; keeps parsing bounded

const char16_t kNull[] = u"(null)";

// A number for a numeric conversion; false when the value is not a number.
bool SignedValue(const FormatArg& a, int64_t* v) {
    switch (a.kind) {
    case FormatArg::kSigned: *v = a.i; return true;
    // A 32-bit unsigned value is read as its signed twin: 4294967295 gives -1.
    case FormatArg::kUnsigned: *v = a.wide64 ? static_cast<int64_t>(a.u) : static_cast<int32_t>(static_cast<uint32_t>(a.u)); return true;
    case FormatArg::kChar: *v = static_cast<int64_t>(a.u); return true;
    case FormatArg::kDouble:
        // Casting NaN or an out-of-range double to an integer is undefined, so NaN becomes 0 and
        // the far ends saturate.
        if (std::isnan(a.d)) *v = 0;
        else if (a.d >= 9.2e18) *v = INT64_MAX;
        else if (a.d <= -9.2e18) *v = INT64_MIN;
        else *v = static_cast<int64_t>(a.d);
        return true;
    default: return false;
    }
}

bool UnsignedValue(const FormatArg& a, uint64_t* v) {
    switch (a.kind) {
    // A 32-bit -1 becomes 4294967295 rather than 2^64 - 1, so %x prints ffffffff.
    case FormatArg::kSigned: *v = a.wide64 ? static_cast<uint64_t>(a.i) : static_cast<uint32_t>(static_cast<int32_t>(a.i)); return true;
    case FormatArg::kUnsigned: *v = a.wide64 ? a.u : static_cast<uint32_t>(a.u); return true;
    case FormatArg::kChar: *v = a.u; return true;
    case FormatArg::kDouble: {
        // Goes through the signed conversion: -1.5 gives -1 and then 2^64 - 1, and values from
        // 9.2e18 up stop at INT64_MAX.
        int64_t s;
        SignedValue(a, &s);
        *v = static_cast<uint64_t>(s);
        return true;
    }
    default: return false;
    }
}

// Integers are accepted, so %f with the integer 3 prints 3.000000. Text and pointers return false,
// and the conversion then prints nothing.
bool DoubleValue(const FormatArg& a, double* v) {
    switch (a.kind) {
    case FormatArg::kDouble: *v = a.d; return true;
    case FormatArg::kSigned: *v = static_cast<double>(a.i); return true;
    case FormatArg::kUnsigned: *v = static_cast<double>(a.u); return true;
    case FormatArg::kChar: *v = static_cast<double>(a.u); return true;
    default: return false;
    }
}

// Digits, sign and prefix of an integer, then the padding that the flags ask for.
void PutInteger(WideOut& out, const Spec& s, uint64_t magnitude, bool negative) {
    // The longest case is octal, where 64 bits take 22 digits. Digits are stored lowest first and
    // written back to front.
    char digits[72];
    int nd = 0;
    unsigned base = 10;
    const char* set = "0123456789abcdef";
    if (s.conv == u'x') base = 16;
    else if (s.conv == u'X') { base = 16; set = "0123456789ABCDEF"; }
    else if (s.conv == u'o') base = 8;
    uint64_t m = magnitude;
    while (m) {
        digits[nd++] = set[m % base];
        m /= base;
    }
    // Precision 0 of the value 0 gives no digits, as printf does.
    if (magnitude == 0 && s.precision != 0)
        digits[nd++] = '0';

    int precision = s.precision > 300 ? 300 : s.precision;
    int zeros = precision > nd ? precision - nd : 0;
    // The # flag asks for a leading 0 in octal: 8 gives 010, unless the precision already adds
    // zeros. The value 0 with precision 0 has no digits, yet prints 0 this way.
    if (s.conv == u'o' && s.alt && zeros == 0 && (nd == 0 || digits[nd - 1] != '0'))
        zeros = 1;

    char prefix[3];
    int np = 0;
    bool isSigned = s.conv == u'd' || s.conv == u'i';
    if (isSigned) {
        if (negative) prefix[np++] = '-';
        else if (s.plus) prefix[np++] = '+';
        else if (s.blank) prefix[np++] = ' ';
    } else if ((s.conv == u'x' || s.conv == u'X') && s.alt && magnitude != 0) {
        prefix[np++] = '0';
        prefix[np++] = static_cast<char>(s.conv);
    }

    // Trace of %+06d with 42: prefix "+", two digits, body 3, fill 3, giving +00042. Zero filling
    // goes between the sign and the digits, spaces go before the sign.
    int64_t body = static_cast<int64_t>(np) + zeros + nd;
    int64_t fill = s.width > body ? s.width - body : 0;
    // A minus flag or an explicit precision switches zero filling off: %06.3d with 42 prints three
    // spaces and 042.
    bool zeroFill = s.zero && !s.left && s.precision < 0;
    if (!s.left && !zeroFill) out.Pad(fill, u' ');
    out.PutNarrow(prefix, static_cast<size_t>(np));
    if (zeroFill) out.Pad(fill, u'0');
    out.Pad(zeros, u'0');
    while (nd > 0 && !out.Full())
        out.Put(static_cast<unsigned char>(digits[--nd]));
    if (s.left) out.Pad(fill, u' ');
}

void PutSigned(WideOut& out, const Spec& s, int64_t v) {
    // h and hh cut the value to 16 or 8 bits: %hd of 70000 prints 4464, %hhd of 200 prints -56.
    // The other lengths change nothing, because the argument carries its own width.
    if (s.length == -1) v = static_cast<int16_t>(v);
    else if (s.length == -2) v = static_cast<int8_t>(v);
    bool negative = v < 0;
    // Negating as unsigned also works for INT64_MIN, whose positive value does not fit int64_t.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    PutInteger(out, s, magnitude, negative);
}

void PutUnsigned(WideOut& out, const Spec& s, uint64_t v) {
    if (s.length == -1) v = static_cast<uint16_t>(v);
    else if (s.length == -2) v = static_cast<uint8_t>(v);
    PutInteger(out, s, v, false);
}

// Text (wide or narrow) with precision as the most characters and width padding.
void PutText(WideOut& out, const Spec& s, const char16_t* ws, const char* ns) {
    // One of ws and ns must be non-null; callers replace null text with kNull beforehand.
    size_t len = 0;
    // The limit is tested before a character is read, so text with a precision needs no terminator
    // within that many characters. %8.3s of abcdef gives five spaces and abc.
    size_t limit = s.precision >= 0 ? static_cast<size_t>(s.precision) : SIZE_MAX;
    if (ws) while (len < limit && ws[len]) ++len;
    else while (len < limit && ns[len]) ++len;
    int64_t fill = s.width > static_cast<int64_t>(len) ? s.width - static_cast<int64_t>(len) : 0;
    if (!s.left) out.Pad(fill, u' ');
    if (ws) {
        for (size_t i = 0; i < len && !out.Full(); ++i) out.Put(ws[i]);
    } else {
        out.PutNarrow(ns, len);
    }
    if (s.left) out.Pad(fill, u' ');
}

void PutChar(WideOut& out, const Spec& s, char16_t c) {
    // The character takes one place of the width; precision and the zero flag have no effect here.
    int64_t fill = s.width > 1 ? s.width - 1 : 0;
    if (!s.left) out.Pad(fill, u' ');
    out.Put(c);
    if (s.left) out.Pad(fill, u' ');
}

// Floating point through the C library into a narrow scratch, then widened.
void PutDouble(WideOut& out, const Spec& s, double v) {
    // Rebuilds the directive, at most ten characters and a terminator. Length letters are left
    // out, since v is a plain double whatever the format said.
    char f[24];
    int k = 0;
    f[k++] = '%';
    if (s.left) f[k++] = '-';
    if (s.plus) f[k++] = '+';
    if (s.blank) f[k++] = ' ';
    if (s.alt) f[k++] = '#';
    if (s.zero) f[k++] = '0';
    f[k++] = '*';
    f[k++] = '.';
    f[k++] = '*';
    f[k++] = static_cast<char>(s.conv);
    f[k] = 0;
    // A negative number passed for .* counts as no precision, so %a gets its full form; the other
    // conversions get the usual 6.
    int precision = s.precision < 0 ? (s.conv == u'a' || s.conv == u'A' ? -1 : 6) : s.precision;
    // With precision held to 100 and width to 400, the longest result, 411 characters for the
    // largest negative double in %f, stays within buf.
    if (precision > 100) precision = 100;
    int width = s.width > 400 ? 400 : s.width;
    char buf[1024];
    int n = snprintf(buf, sizeof buf, f, width, precision, v);
    if (n < 0) return;
    size_t len = static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1;
    // Widths past the scratch's reach are padded here.
    int64_t fill = s.width > static_cast<int64_t>(len) ? s.width - static_cast<int64_t>(len) : 0;
    if (!s.left) out.Pad(fill, s.zero && std::isfinite(v) ? u'0' : u' ');
    out.PutNarrow(buf, len);
    if (s.left) out.Pad(fill, u' ');
}

void PutPointer(WideOut& out, const Spec& s, const void* p) {
    char buf[32];
    int n = snprintf(buf, sizeof buf, "%p", p);
    if (n < 0) return;
    size_t len = static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1;
    int64_t fill = s.width > static_cast<int64_t>(len) ? s.width - static_cast<int64_t>(len) : 0;
    if (!s.left) out.Pad(fill, u' ');
    out.PutNarrow(buf, len);
    if (s.left) out.Pad(fill, u' ');
}

int ParseNumber(const char16_t*& f) {
    int v = 0;
    while (*f >= u'0' && *f <= u'9') {
        // Digits past the cap are still consumed, so f ends on the character after the number,
        // while v stays below 10,000,000. No digits at all give 0, which makes %.d a precision of
        // 0 rather than none.
        if (v < kMaxWidth) v = v * 10 + (*f - u'0');
        ++f;
    }
    return v > kMaxWidth ? kMaxWidth : v;
}

}  // namespace

size_t FormatWideList(char16_t* out, size_t capacity, const char16_t* format,
                      const FormatArg* args, size_t count) {
    if (!out || capacity == 0)
        return 0;
    WideOut w{out, capacity, 0};
    size_t next = 0;
    const FormatArg none;
    // Arguments past the end read as a default FormatArg instead of running off the array. Each *
    // takes one too, ahead of the value: %*d uses two.
    auto take = [&]() -> const FormatArg& { return next < count ? args[next++] : none; };

    const char16_t* f = format ? format : u"";
    while (*f && !w.Full()) {
        if (*f != u'%') {
            w.Put(*f++);
            continue;
        }
        // Remembers the "%", so that a directive that cannot be used is copied out from here as
        // written.
        const char16_t* start = f++;
        Spec s;
        for (;; ++f) {
            if (*f == u'-') s.left = true;
            else if (*f == u'+') s.plus = true;
            else if (*f == u' ') s.blank = true;
            else if (*f == u'#') s.alt = true;
            else if (*f == u'0') s.zero = true;
            else break;
        }
        if (*f == u'*') {
            ++f;
            int64_t v = 0;
            if (SignedValue(take(), &v)) {
                // A negative width means left alignment: -8 acts like the minus flag with width 8.
                // The bound is tested before negating, which would overflow for INT64_MIN.
                if (v < 0) { s.left = true; v = v < -kMaxWidth ? kMaxWidth : -v; }
                s.width = static_cast<int>(v > kMaxWidth ? kMaxWidth : v);
            }
        } else {
            s.width = ParseNumber(f);
        }
        if (*f == u'.') {
            ++f;
            if (*f == u'*') {
                ++f;
                int64_t v = 0;
                if (SignedValue(take(), &v))
                    s.precision = v < 0 ? -1 : static_cast<int>(v > kMaxWidth ? kMaxWidth : v);
                else
                    s.precision = -1;
            } else {
                s.precision = ParseNumber(f);
            }
        }
        if (*f == u'h') {
            ++f;
            s.length = -1;
            if (*f == u'h') { ++f; s.length = -2; }
        } else if (*f == u'l') {
            ++f;
            s.length = 1;
            if (*f == u'l') ++f;
        } else if (*f == u'L' || *f == u'z' || *f == u'j' || *f == u't' || *f == u'w') {
            ++f;
            s.length = 1;
        }
        s.conv = *f;
        if (s.conv == 0) {
            // A lone '%' at the end stays as written.
            for (const char16_t* c = start; c < f; ++c) w.Put(*c);
            break;
        }
        ++f;
        switch (s.conv) {
        case u'%':
            w.Put(u'%');
            break;
        case u'd':
        case u'i': {
            int64_t v;
            // An argument of the wrong kind is used up but prints nothing, so the later arguments
            // keep their places.
            if (SignedValue(take(), &v)) PutSigned(w, s, v);
            break;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            uint64_t v;
            if (UnsignedValue(take(), &v)) PutUnsigned(w, s, v);
            break;
        }
        case u'c': {
            const FormatArg& a = take();
            uint64_t v;
            // An integer gives the character with that code, 65 giving A; a double prints nothing.
            if (UnsignedValue(a, &v) && a.kind != FormatArg::kDouble)
                PutChar(w, s, static_cast<char16_t>(v));
            break;
        }
        case u's':
        case u'S': {
            const FormatArg& a = take();
            if (a.kind == FormatArg::kWide) {
                PutText(w, s, a.ws ? a.ws : kNull, nullptr);
            } else if (a.kind == FormatArg::kNarrow) {
                if (a.ns) PutText(w, s, nullptr, a.ns);
                else PutText(w, s, kNull, nullptr);
            } else if (a.kind == FormatArg::kChar) {
                PutChar(w, s, static_cast<char16_t>(a.u));
            } else if (a.kind == FormatArg::kSigned || a.kind == FormatArg::kUnsigned) {
                // %s also takes plain integers and prints them in decimal. Just the width and the
                // minus flag carry over, because the precision of a text would turn into a digit
                // count.
                Spec d;
                d.conv = a.kind == FormatArg::kSigned ? u'd' : u'u';
                d.width = s.width;
                d.left = s.left;
                if (a.kind == FormatArg::kSigned) PutSigned(w, d, a.i);
                else PutUnsigned(w, d, a.wide64 ? a.u : static_cast<uint32_t>(a.u));
            } else if (a.kind == FormatArg::kPointer && a.p == nullptr) {
                PutText(w, s, kNull, nullptr);
            }
            break;
        }
        case u'p': {
            const FormatArg& a = take();
            // Text arguments print their address here, not their characters.
            if (a.kind == FormatArg::kPointer) PutPointer(w, s, a.p);
            else if (a.kind == FormatArg::kWide) PutPointer(w, s, a.ws);
            else if (a.kind == FormatArg::kNarrow) PutPointer(w, s, a.ns);
            break;
        }
        case u'e':
        case u'E':
        case u'f':
        case u'F':
        case u'g':
        case u'G':
        case u'a':
        case u'A': {
            double v;
            if (DoubleValue(take(), &v)) PutDouble(w, s, v);
            break;
        }
        case u'n':
            take();  // never written through
            break;
        default:
            // Not a conversion: the directive stays as written.
            for (const char16_t* c = start; c < f; ++c) w.Put(*c);
            break;
        }
    }
    // Put stops at cap - 1, so this index lies inside the buffer even when the output was cut.
    out[w.n] = 0;
    return w.n;
}

// ---- Wide text helpers ----------------------------------------------------

size_t WideLength(const char16_t* s) {
    size_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

// The sign of the result gives the order by 16-bit code, so Z sorts before a. Null counts as empty
// text.
int WideCompare(const char16_t* a, const char16_t* b) {
    if (!a) a = u"";
    if (!b) b = u"";
    while (*a && *a == *b) { ++a; ++b; }
    return static_cast<int>(*a) - static_cast<int>(*b);
}

char16_t WideToUpperChar(char16_t c) {
    // Covers ASCII and the Latin-1 letters, whose two cases lie 32 apart: 0xE9 gives 0xC9. 0xF7 is
    // the division sign and 0xFF has no capital within Latin-1, so both stay as they are.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 32);
    return c;
}

char16_t WideToLowerChar(char16_t c) {
    // 0xD7 is the multiplication sign, which has no small form.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 32);
    return c;
}

int WideCompareNoCase(const char16_t* a, const char16_t* b) {
    if (!a) a = u"";
    if (!b) b = u"";
    for (;; ++a, ++b) {
        // Folding to lower case decides where the characters between Z and a fall: "_" sorts
        // before "A" here, but after it in WideCompare.
        char16_t x = WideToLowerChar(*a), y = WideToLowerChar(*b);
        if (x != y || !x) return static_cast<int>(x) - static_cast<int>(y);
    }
}

int32_t WideToInt32(const char16_t* s) {
    if (!s) return 0;
    while (*s == u' ' || *s == u'\t') ++s;
    bool negative = false;
    if (*s == u'-' || *s == u'+') negative = *s++ == u'-';
    int64_t v = 0;
    while (*s >= u'0' && *s <= u'9') {
        v = v * 10 + (*s++ - u'0');
        // Clamping to 2^31 after each digit keeps long input from overflowing v and still lets the
        // negated value reach INT32_MIN. 9999999999 gives INT32_MAX, and 12px gives 12.
        if (v > static_cast<int64_t>(INT32_MAX) + 1) v = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    return static_cast<int32_t>(v);
}

size_t WideFromLatin1(char16_t* out, size_t capacity, const char* in) {
    if (!out || capacity == 0) return 0;
    size_t n = 0;
    if (in)
        for (; in[n] && n + 1 < capacity; ++n) out[n] = static_cast<unsigned char>(in[n]);
    out[n] = 0;
    return n;
}

size_t WideToLatin1(char* out, size_t capacity, const char16_t* in) {
    if (!out || capacity == 0) return 0;
    // Codes above 0xFF have no Latin-1 byte and turn into "?", so each character kept gives
    // exactly one byte.
    size_t n = 0;
    if (in)
        for (; in[n] && n + 1 < capacity; ++n) out[n] = in[n] > 0xFF ? '?' : static_cast<char>(in[n]);
    out[n] = 0;
    return n;
}

// ---- String ---------------------------------------------------------------

namespace {
// Shared by formatting, appending and integer conversion; one thread only.
char16_t g_szFormatBuffer[kStringFormatBufferChars];
}  // namespace

// Reserve(1) makes an empty, terminated buffer, so the text can be read right after construction.
String::String() : uiSourceOffset(0), pwszBuffer(nullptr), sCapacity(0) { Reserve(1); }

String::String(const char16_t* text) : uiSourceOffset(0), pwszBuffer(nullptr), sCapacity(0) {
    Assign(text, WideLength(text));
}

String::String(const char* text) : uiSourceOffset(0), pwszBuffer(nullptr), sCapacity(0) {
    size_t len = text ? strlen(text) : 0;
    // The length is capped before the cast to int32_t, which a very long text could exceed.
    // WideFromLatin1 then cuts at the same capacity.
    Reserve(len + 1 > static_cast<size_t>(kStringMaxCapacity) ? kStringMaxCapacity : static_cast<int32_t>(len + 1));
    WideFromLatin1(pwszBuffer, static_cast<size_t>(sCapacity), text);
}

String::String(int32_t value) : String() {
    size_t n = FormatWide(g_szFormatBuffer, kStringFormatBufferChars, u"%d", value);
    Assign(g_szFormatBuffer, n);
}

String::String(const String& other) : uiSourceOffset(0), pwszBuffer(nullptr), sCapacity(0) {
    // Sized by the other text rather than its capacity. The source offset is not taken over and
    // starts at 0.
    Assign(other.pwszBuffer, WideLength(other.pwszBuffer));
}

String::~String() {
    delete[] pwszBuffer;
    pwszBuffer = nullptr;
    sCapacity = 0;
}

void String::Reserve(int32_t n) {
    if (n > kStringMaxCapacity) n = kStringMaxCapacity;
    // The buffer never shrinks, and a request that already fits leaves it in place. A larger one
    // replaces it, so pointers into the old buffer end there.
    if (sCapacity >= n && pwszBuffer) return;
    if (n < 1) n = 1;
    char16_t* fresh = new char16_t[static_cast<size_t>(n)];
    fresh[0] = 0;
    if (sCapacity > 0 && pwszBuffer) {
        // The old text always fits: its capacity was smaller.
        size_t len = WideLength(pwszBuffer);
        if (len > static_cast<size_t>(n - 1)) len = static_cast<size_t>(n - 1);
        memcpy(fresh, pwszBuffer, len * sizeof(char16_t));
        fresh[len] = 0;
    }
    delete[] pwszBuffer;
    pwszBuffer = fresh;
    // The capacity is kept in 16 bits, so kStringMaxCapacity has to stay within INT16_MAX.
    sCapacity = static_cast<int16_t>(n);
}

void String::Assign(const char16_t* text, size_t length) {
    if (length > static_cast<size_t>(kStringMaxCapacity - 1)) length = kStringMaxCapacity - 1;
    if (!pwszBuffer || length + 1 > static_cast<size_t>(sCapacity)) {
        // text may be our own buffer only when it already fits, so growing here
        // never frees what is being copied.
        Reserve(static_cast<int32_t>(length + 1));
    }
    // memmove is needed because text may overlap the buffer: assigning abcdef from its own third
    // character moves cdef to the front. Null text leaves the string empty.
    if (length && text) memmove(pwszBuffer, text, length * sizeof(char16_t));
    else length = 0;
    pwszBuffer[length] = 0;
}

void String::FormatFrom(const char16_t* format, const FormatArg* args, size_t count) {
    // The result is finished in the shared buffer before Assign touches this string, so an
    // argument may point at the string's own text.
    size_t n = FormatWideList(g_szFormatBuffer, kStringFormatBufferChars, format, args, count);
    Assign(g_szFormatBuffer, n);
}

String& String::operator=(const String& other) {
    if (this != &other) Assign(other.pwszBuffer, WideLength(other.pwszBuffer));
    return *this;
}

String& String::operator=(const char16_t* text) {
    Assign(text, WideLength(text));
    return *this;
}

String& String::operator+=(const String& other) { return *this += other.pwszBuffer; }

String& String::operator+=(const char16_t* text) {
    // A null buffer must not reach %s, which would print (null) for it.
    EnsureLoaded();
    // Both halves are read before this string changes, so s += s doubles the text. A long result
    // is cut first by the format buffer and then by Assign.
    size_t n = FormatWide(g_szFormatBuffer, kStringFormatBufferChars, u"%s%s", pwszBuffer, text ? text : u"");
    Assign(g_szFormatBuffer, n);
    return *this;
}

String operator+(const String& a, const String& b) {
    String r;
    int32_t ca = a.pwszBuffer ? a.sCapacity : 1;
    int32_t cb = b.pwszBuffer ? b.sCapacity : 1;
    // Adds capacities, not lengths, so spare room carries over into the result; Reserve caps the
    // sum at kStringMaxCapacity.
    r.Reserve(ca + cb + 1);
    size_t cap = static_cast<size_t>(r.sCapacity);
    size_t la = WideLength(a.pwszBuffer), lb = WideLength(b.pwszBuffer);
    // When the sum is cut, the left text has priority: with cap 10, lengths 6 and 5 become 6 and
    // 3, plus the terminator.
    if (la > cap - 1) la = cap - 1;
    if (lb > cap - 1 - la) lb = cap - 1 - la;
    if (la) memcpy(r.pwszBuffer, a.pwszBuffer, la * sizeof(char16_t));
    if (lb) memcpy(r.pwszBuffer + la, b.pwszBuffer, lb * sizeof(char16_t));
    r.pwszBuffer[la + lb] = 0;
    return r;
}

void String::ReadFromStream(InputStream& stream) {
    // Taken before the count is read, so it marks the start of the record: a 32-bit length
    // followed by that many bytes.
    uiSourceOffset = stream.Tell();
    uint32_t n = stream.ReadUInt32();
    // The count comes from a file: it bounds what we keep, never what we allocate.
    uint32_t keep = n < static_cast<uint32_t>(kStringMaxCapacity - 1) ? n : kStringMaxCapacity - 1;
    char* temp = new char[keep + 1];
    stream.Read(temp, keep);
    temp[keep] = 0;
    // Passes over the bytes that are not kept, so the next read starts behind the whole record.
    // Skip takes an int32_t, hence the steps.
    for (uint32_t rest = n - keep; rest > 0;) {
        uint32_t step = rest < static_cast<uint32_t>(INT32_MAX) ? rest : INT32_MAX;
        stream.Skip(static_cast<int32_t>(step));
        rest -= step;
    }
    Reserve(static_cast<int32_t>(keep + 1));
    // Stops at the first zero byte, so the text can be shorter than the stored count.
    WideFromLatin1(pwszBuffer, static_cast<size_t>(sCapacity), temp);
    delete[] temp;
}

size_t String::ToMultiByte(char* destination, size_t size) const {
    return WideToLatin1(destination, size, pwszBuffer);
}

void String::EnsureLoaded() {
    if (!pwszBuffer) {
        sCapacity = 0;
        Reserve(1);
    }
}

int32_t String::GetLength() const { return static_cast<int32_t>(WideLength(pwszBuffer)); }

bool String::operator==(const String& other) const { return WideCompare(pwszBuffer, other.pwszBuffer) == 0; }

bool String::operator==(const char16_t* text) const { return WideCompare(pwszBuffer, text) == 0; }

int String::Compare(const String& other) const { return WideCompare(pwszBuffer, other.pwszBuffer); }

int String::CompareNoCase(const String& other) const { return WideCompareNoCase(pwszBuffer, other.pwszBuffer); }

int32_t String::Find(const char16_t* needle, int32_t from) const {
    int32_t len = GetLength();
    int32_t nl = static_cast<int32_t>(WideLength(needle));
    if (from < 0) from = 0;
    // Looking for abc from 1 in abcabc gives 3. An empty needle matches at once, provided from is
    // not past the end.
    for (int32_t i = from; i + nl <= len; ++i)
        if (memcmp(pwszBuffer + i, needle, static_cast<size_t>(nl) * sizeof(char16_t)) == 0) return i;
    return -1;
}

int32_t String::Find(char16_t c, int32_t from) const {
    int32_t len = GetLength();
    // Searching for the character 0 gives -1, since the terminator lies outside the range.
    for (int32_t i = from < 0 ? 0 : from; i < len; ++i)
        if (pwszBuffer[i] == c) return i;
    return -1;
}

bool String::StartsWith(const char16_t* prefix) const {
    size_t pl = WideLength(prefix);
    // The length is tested first, so memcmp stays within the text. An empty prefix matches.
    return pl <= static_cast<size_t>(GetLength()) &&
           memcmp(pwszBuffer, prefix, pl * sizeof(char16_t)) == 0;
}

void String::ToUpper() {
    if (pwszBuffer)
        for (char16_t* c = pwszBuffer; *c; ++c) *c = WideToUpperChar(*c);
}

void String::ToLower() {
    if (pwszBuffer)
        for (char16_t* c = pwszBuffer; *c; ++c) *c = WideToLowerChar(*c);
}

void String::TrimRight() {
    if (!pwszBuffer) return;
    // Spaces alone are removed; a tab at the end stays, and so do the spaces before it.
    size_t len = WideLength(pwszBuffer);
    while (len > 0 && pwszBuffer[len - 1] == u' ') --len;
    pwszBuffer[len] = 0;
}

namespace {
bool UrlKeeps(char16_t c) {
    // "+" and "%" are not kept, so they cannot be confused with the marks that the encoder writes
    // itself.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'_' || c == u'.';
}
}  // namespace

void String::UrlEncode() {
    if (!pwszBuffer) return;
    const size_t limit = kStringMaxCapacity - 1;
    // Count, stopping before an encoding that would not fit whole.
    size_t outLen = 0, inLen = 0;
    for (; pwszBuffer[inLen]; ++inLen) {
        char16_t c = pwszBuffer[inLen];
        // These widths must match what the second loop writes, or temp would overrun. "a b&"
        // counts 1 + 1 + 1 + 3 = 6 and becomes a+b%26.
        size_t w = (UrlKeeps(c) || c == u' ') ? 1 : 3;
        if (outLen + w > limit) break;
        outLen += w;
    }
    // A separate buffer is needed because the output can be three times as long as the input and
    // would overwrite characters not yet read.
    char16_t* temp = new char16_t[outLen + 1];
    static const char16_t kHex[] = u"0123456789ABCDEF";
    size_t o = 0;
    for (size_t i = 0; i < inLen; ++i) {
        char16_t c = pwszBuffer[i];
        if (UrlKeeps(c)) {
            temp[o++] = c;
        } else if (c == u' ') {
            temp[o++] = u'+';
        } else {
            temp[o++] = u'%';
            temp[o++] = kHex[(c >> 4) & 0xF];
            temp[o++] = kHex[c & 0xF];
        }
    }
    temp[o] = 0;
    // outLen is at most kStringMaxCapacity - 1, so Reserve grants the full size and the copy fits
    // with its terminator.
    Reserve(static_cast<int32_t>(outLen + 1));
    memcpy(pwszBuffer, temp, (outLen + 1) * sizeof(char16_t));
    delete[] temp;
}
