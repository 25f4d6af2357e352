/*
 * Checks a UTF-16 string class and the printf-style formatter that also fills it. The cases follow
 * a text through construction, assignment, appending, stream reading, searching, conversion and
 * encoding, and compare both the characters and the reported capacity. Capacity is part of the
 * tested behaviour: it counts the terminator, survives shorter assignments and is limited to
 * kStringMaxCapacity. Stream cases build a counted byte record, wrap it in a MemoryStream and
 * check where the read leaves the position. The tests share no state, so they can run in any
 * order.
 */
#include "framework/util/string.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/resources/stream.h"

namespace {

// A null buffer becomes empty text, so a string without storage can be compared with u"". The copy
// ends at the terminator, so spare capacity does not affect a comparison.
std::u16string U(const String& s) { return s.GetBuffer() ? std::u16string(s.GetBuffer()) : std::u16string(); }

// Used for failure messages only. Characters above 0x7F print as '?', so two different texts can
// look alike in a message, and null gives an empty text.
std::string Narrow(const char16_t* s) {
    std::string r;
    for (; s && *s; ++s) r.push_back(*s > 0x7F ? '?' : static_cast<char>(*s));
    return r;
}

// A little-endian byte count followed by the bytes.
std::vector<uint8_t> Counted(const std::string& text, uint32_t count) {
    // The count is passed apart from the text, so a test can announce more bytes than it supplies.
    // For example 40000, which is 0x9C40, is stored as 40 9C 00 00.
    std::vector<uint8_t> v = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                              static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
    v.insert(v.end(), text.begin(), text.end());
    return v;
}

}  // namespace

// ---- capacity rules ---------------------------------------------------------

TEST(String, CapacityGrowsAndNeverShrinks) {
    String s;
    EXPECT_EQ(s.GetLength(), 0);
    // Capacity includes the place for the terminator, so even an empty string reports 1 and "abc"
    // reports 4.
    EXPECT_EQ(s.GetCapacity(), 1);
    s = String(u"abc");
    EXPECT_EQ(s.GetCapacity(), 4);
    // The temporary needs only 2 places, but the target keeps its own 4: assignment copies the
    // text and does not take over the smaller capacity.
    s = String(u"x");
    EXPECT_EQ(s.GetCapacity(), 4);
    EXPECT_EQ(U(s), u"x");
    s.Reserve(2);
    EXPECT_EQ(s.GetCapacity(), 4);
    // Growth goes to the requested size, with no rounding up to a larger step.
    s.Reserve(10);
    EXPECT_EQ(s.GetCapacity(), 10);
    EXPECT_EQ(U(s), u"x");  // the text survives growing
}

TEST(String, ConstructionCapacities) {
    struct Case {
        String s;
        int16_t capacity;
        std::u16string text;
    };
    // Each capacity is the text length plus one. INT32_MIN prints as 11 characters and so needs
    // 12, and the formatted "7-ab" has 4 and needs 5. The narrow byte E9 must turn into U+00E9,
    // which a sign-extended char would not do.
    const Case cases[] = {
        {String(), 1, u""},
        {String(u"hello"), 6, u"hello"},
        {String("caf\xE9"), 5, u"caf\u00E9"},
        {String(int32_t(-42)), 4, u"-42"},
        {String(int32_t(0)), 2, u"0"},
        {String(int32_t(INT32_MIN)), 12, u"-2147483648"},
        {String(u"%d-%s", 7, u"ab"), 5, u"7-ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.s.GetCapacity(), c.capacity) << Narrow(c.text.c_str());
        EXPECT_EQ(U(c.s), c.text);
        EXPECT_EQ(c.s.GetSourceOffset(), 0u);
    }
}

TEST(String, CopyTakesLengthNotCapacityAndDropsOffset) {
    String big;
    // The spare room is there to show that copying sizes the new string by its text: 2 characters
    // plus the terminator give 3, not 50.
    big.Reserve(50);
    big = u"ab";
    String copy(big);
    EXPECT_EQ(copy.GetCapacity(), 3);
    EXPECT_EQ(U(copy), u"ab");

    // Four filler bytes move the count to position 4. With an offset of 0 a kept offset could not
    // be told from a dropped one.
    std::vector<uint8_t> bytes = {0, 0, 0, 0};
    auto more = Counted("hi", 2);
    bytes.insert(bytes.end(), more.begin(), more.end());
    MemoryStream m(bytes.data(), bytes.size());
    m.Skip(4);
    String read;
    read.ReadFromStream(m);
    EXPECT_EQ(read.GetSourceOffset(), 4u);
    EXPECT_EQ(String(read).GetSourceOffset(), 0u);
    String target;
    target = u"zz";
    read = target;  // assignment keeps the offset
    EXPECT_EQ(read.GetSourceOffset(), 4u);
    EXPECT_EQ(U(read), u"zz");
}

TEST(String, SelfAssignmentAndSelfAppend) {
    String s(u"abc");
    const String& same = s;
    // Source and target are the same object here, so releasing or clearing the target before
    // reading the source would lose the text.
    s = same;
    EXPECT_EQ(U(s), u"abc");
    // The text being appended lives in the buffer that receives it, so its 3 characters must be
    // read before that buffer is overwritten or replaced.
    s += s;
    EXPECT_EQ(U(s), u"abcabc");
    // The source is the second "abc" of "abcabc". The old storage has to stay intact until these
    // characters have been moved to the front.
    s = s.GetBuffer() + 3;  // assigning from inside the own buffer
    EXPECT_EQ(U(s), u"abc");
}

TEST(String, PlusReservesBothCapacitiesPlusOne) {
    String a(u"abc");     // capacity 4
    String b(u"defgh");   // capacity 6
    // The result reserves 4 + 6 + 1 = 11 places, although its 8 characters and terminator need
    // only 9.
    String c = a + b;
    EXPECT_EQ(c.GetCapacity(), 11);
    EXPECT_EQ(U(c), u"abcdefgh");
}

TEST(String, AppendFormatsBothParts) {
    String s(u"ab");
    s += String(u"cd");
    s += u"";
    EXPECT_EQ(U(s), u"abcd");
    // Only a lower bound is fixed for appending: 4 characters and the terminator must fit, and
    // more room is allowed.
    EXPECT_GE(s.GetCapacity(), 5);
}

// A text longer than the 16-bit capacity holds is cut, never wrapped into a
// small or negative capacity.
TEST(String, LongTextIsCutAtCapacityLimit) {
    // With its terminator a text of 32767 characters needs 32768 places, one more than int16_t can
    // hold. Narrowed to 16 bits, 40000 would become -25536 and 70000 would become 4464, so the
    // limit has to be applied before the conversion.
    const size_t lengths[] = {32766, 32767, 40000, 70000};
    for (size_t len : lengths) {
        std::u16string longText(len, u'q');
        String s(longText.c_str());
        EXPECT_EQ(s.GetCapacity(), kStringMaxCapacity) << len;
        EXPECT_EQ(s.GetLength(), kStringMaxCapacity - 1) << len;
        String t;
        t = longText.c_str();
        EXPECT_EQ(t.GetCapacity(), kStringMaxCapacity);
        EXPECT_EQ(t.GetLength(), kStringMaxCapacity - 1);
        // The narrow constructor measures its text separately, so it needs the same limit as the
        // wide one.
        std::string narrow(len, 'n');
        String n(narrow.c_str());
        EXPECT_EQ(n.GetCapacity(), kStringMaxCapacity);
        EXPECT_EQ(n.GetLength(), kStringMaxCapacity - 1);
    }
    String s;
    s.Reserve(100000);
    EXPECT_EQ(s.GetCapacity(), kStringMaxCapacity);
    // A negative request is ignored, in line with the rule that capacity does not shrink.
    s.Reserve(-5);
    EXPECT_EQ(s.GetCapacity(), kStringMaxCapacity);
}

TEST(String, PlusOfTwoLargeStringsIsCut) {
    // The two halves make 40000 characters, so both the summed capacity and the joined text exceed
    // the limit.
    std::u16string half(20000, u'a');
    String a(half.c_str()), b(half.c_str());
    String c = a + b;
    EXPECT_EQ(c.GetCapacity(), kStringMaxCapacity);
    EXPECT_EQ(c.GetLength(), kStringMaxCapacity - 1);
    // The cut has to leave the last place for the terminator.
    EXPECT_EQ(c.GetBuffer()[c.GetLength()], 0);
}

TEST(String, AppendIsCutAtFormatBuffer) {
    // Two parts of 8000 make 16000 characters. Appending is limited by kStringFormatBufferChars,
    // whereas operator+ is limited by kStringMaxCapacity.
    std::u16string part(8000, u'z');
    String s(part.c_str());
    s += String(part.c_str());
    EXPECT_EQ(s.GetLength(), kStringFormatBufferChars - 1);
}

// ---- reading from streams ----------------------------------------------------

TEST(String, ReadFromStreamCases) {
    struct Case {
        std::string bytes;
        uint32_t count;
        std::u16string expected;
    };
    // The count gives the bytes to consume, not the length of the text. In the last row 5 bytes
    // are consumed, but the text ends after 2.
    const Case cases[] = {
        {"", 0, u""},
        {"abc", 3, u"abc"},
        {"\xE9t\xE9", 3, u"\u00E9t\u00E9"},  // Latin-1 bytes keep their value
        {std::string("ab\0cd", 5), 5, u"ab"},  // the multibyte length ends at a zero
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Counted(c.bytes, c.count);
        bytes.push_back(0x5A);  // the next item
        MemoryStream m(bytes.data(), bytes.size());
        // The old text is longer than each expected one, so characters left over from it would
        // show up in the comparison.
        String s(u"previous text");
        s.ReadFromStream(m);
        EXPECT_EQ(U(s), c.expected);
        // The position must pass the 4 count bytes and the whole counted block, which is 9 for the
        // row with the embedded zero. Stopping at the zero would make the next item start inside
        // this one.
        EXPECT_EQ(m.Tell(), 4u + c.count);
        EXPECT_EQ(m.ReadUInt8(), 0x5A);
        EXPECT_EQ(s.GetSourceOffset(), 0u);
    }
}

TEST(String, ReadFromStreamRemembersCountPosition) {
    std::vector<uint8_t> bytes = Counted("one", 3);
    auto second = Counted("two", 3);
    bytes.insert(bytes.end(), second.begin(), second.end());
    MemoryStream m(bytes.data(), bytes.size());
    String a, b;
    a.ReadFromStream(m);
    b.ReadFromStream(m);
    EXPECT_EQ(a.GetSourceOffset(), 0u);
    // The first record takes 4 + 3 = 7 bytes. The offset remembered is that of the second count,
    // not of its text, which starts at 11.
    EXPECT_EQ(b.GetSourceOffset(), 7u);
    EXPECT_EQ(U(b), u"two");
}

// A count from a broken pack must neither wrap the allocation nor the capacity.
TEST(String, ReadFromStreamHugeCountIsCut) {
    // 40000 does not fit a signed 16-bit capacity, and 0xFFFFFFFF plus one for a terminator wraps
    // to 0 in 32 bits.
    const uint32_t counts[] = {40000u, 0xFFFFFFFFu};
    for (uint32_t count : counts) {
        std::vector<uint8_t> bytes = Counted(std::string(100, 'k'), count);
        MemoryStream m(bytes.data(), bytes.size());
        String s;
        s.ReadFromStream(m);
        // Only 100 bytes follow the count, so only these become text, whatever the count
        // announces.
        EXPECT_EQ(s.GetLength(), 100);
        EXPECT_GT(s.GetCapacity(), 0);
        // The position moves by the announced count even past the real end: 40004 for the first
        // case. The second sum exceeds INT32_MAX and stops there. Adding in 64 bits keeps the
        // expected value itself from wrapping.
        EXPECT_EQ(m.Tell(), static_cast<uint32_t>(std::min<uint64_t>(4ull + count, INT32_MAX)));
    }
}

// ---- comparisons, search, case, conversions -----------------------------------

TEST(String, EqualityIgnoresCapacityAndOffset) {
    String a(u"same");
    String b;
    b.Reserve(40);
    b = u"same";
    // Two leading bytes give c a source offset of 2, so it differs from a in something that
    // equality must ignore.
    std::vector<uint8_t> bytes = {1, 2};
    auto more = Counted("same", 4);
    bytes.insert(bytes.end(), more.begin(), more.end());
    MemoryStream m(bytes.data(), bytes.size());
    m.Skip(2);
    String c;
    c.ReadFromStream(m);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == c);
    EXPECT_FALSE(a != c);
    EXPECT_FALSE(a == String(u"Same"));
    // A prefix is compared from both sides, because a loop that stops at the end of one text only
    // would call one of the two equal.
    EXPECT_FALSE(a == String(u"sam"));
    EXPECT_FALSE(String(u"sam") == a);
    EXPECT_TRUE(String() == String(u""));
}

TEST(String, CompareTables) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int exact;   // sign
        int nocase;  // sign
    };
    // 'A' is 0x41 and 'a' is 0x61, so capitals sort first in the exact comparison. U+00D7 and
    // U+00F7 are 0x20 apart like a letter and its capital, but they are the multiplication and
    // division signs and must stay different when case is ignored.
    const Case cases[] = {
        {u"abc", u"abc", 0, 0},   {u"abc", u"abd", -1, -1}, {u"abc", u"ab", 1, 1},
        {u"ABC", u"abc", -1, 0},  {u"\u00C9t\u00C9", u"\u00E9t\u00E9", -1, 0},
        {u"", u"", 0, 0},         {u"a", u"", 1, 1},        {u"\u00D7", u"\u00F7", -1, -1},
    };
    // Only the sign of a comparison is fixed, so its size is reduced to -1, 0 or 1 first.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(String(c.a).Compare(String(c.b))), c.exact) << Narrow(c.a) << " " << Narrow(c.b);
        EXPECT_EQ(sign(String(c.a).CompareNoCase(String(c.b))), c.nocase) << Narrow(c.a) << " " << Narrow(c.b);
    }
}

TEST(String, FindAndStartsWith) {
    String s(u"one two one");
    EXPECT_EQ(s.Find(u"one"), 0);
    // The result counts from the start of the string, not from the given start position, so it is
    // 8 and not 7.
    EXPECT_EQ(s.Find(u"one", 1), 8);
    EXPECT_EQ(s.Find(u"three"), -1);
    EXPECT_EQ(s.Find(u"one", 9), -1);
    EXPECT_EQ(s.Find(u'w'), 5);
    EXPECT_EQ(s.Find(u'x'), -1);
    // An empty pattern matches at the start position at once.
    EXPECT_EQ(s.Find(u""), 0);
    EXPECT_TRUE(s.StartsWith(u"one "));
    // The prefix is longer than the string, so the comparison has to end at the string's
    // terminator.
    EXPECT_FALSE(s.StartsWith(u"one two one and"));
}

TEST(String, CaseChange) {
    String s(u"Caf\u00E9 \u00FF\u00F7 x9");
    s.ToUpper();
    // U+00FF has its capital at U+0178, outside Latin-1, and U+00F7 is no letter, so both stay as
    // they are. U+00E9 does change, to U+00C9.
    EXPECT_EQ(U(s), u"CAF\u00C9 \u00FF\u00F7 X9");
    s.ToLower();
    EXPECT_EQ(U(s), u"caf\u00E9 \u00FF\u00F7 x9");
}

TEST(String, ToIntTable) {
    struct Case {
        const char16_t* text;
        int32_t value;
    };
    // Leading blanks and one sign are accepted and reading stops at the first character that is no
    // digit, so "  +7x" gives 7. Text without digits gives 0. Values beyond 32 bits stay at the
    // nearest limit instead of wrapping.
    const Case cases[] = {
        {u"0", 0},          {u"123", 123},          {u"-45", -45},    {u"  +7x", 7},
        {u"", 0},           {u"abc", 0},            {u"2147483647", INT32_MAX},
        {u"2147483648", INT32_MAX}, {u"-2147483648", INT32_MIN}, {u"-99999999999", INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(String(c.text).ToInt(), c.value) << Narrow(c.text);
}

TEST(String, ToMultiByteIsLatin1AndBounded) {
    String s(u"a\u00E9\u20ACz");
    char out[8];
    // The returned count leaves out the terminator. U+20AC has no Latin-1 byte and becomes '?',
    // which keeps one byte for each character.
    EXPECT_EQ(s.ToMultiByte(out, sizeof out), 4u);
    EXPECT_STREQ(out, "a\xE9?z");
    // Filled without a terminator, so the conversion has to write its own: two characters and the
    // zero use up the 3 bytes.
    char small[3] = {'x', 'x', 'x'};
    EXPECT_EQ(s.ToMultiByte(small, sizeof small), 2u);
    EXPECT_STREQ(small, "a\xE9");
}

// ---- TrimRight and UrlEncode ---------------------------------------------------

TEST(String, TrimRightTable) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Only the space character is removed. A tab ends the trimming, so "a \t " loses its last
    // space and keeps the one before the tab.
    const Case cases[] = {
        {u"ab  ", u"ab"}, {u"ab\t", u"ab\t"}, {u"   ", u""}, {u"", u""}, {u" a b ", u" a b"}, {u"a \t ", u"a \t"},
    };
    for (const Case& c : cases) {
        String s(c.in);
        s.TrimRight();
        EXPECT_EQ(U(s), c.out) << Narrow(c.in);
    }
}

TEST(String, UrlEncodeTable) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // A space becomes '+', so a real '+' must be escaped as %2B to stay distinct. Only the low
    // byte of a character is written: U+20AC gives %AC.
    const Case cases[] = {
        {u"a b/c", u"a+b%2Fc"},
        {u"\t", u"%09"},
        {u"\u00E9", u"%E9"},
        {u"\u20AC", u"%AC"},
        {u"", u""},
        {u"AZaz09-_.", u"AZaz09-_."},
        {u"a&b=c%", u"a%26b%3Dc%25"},
        {u"~+", u"%7E%2B"},
    };
    for (const Case& c : cases) {
        String s(c.in);
        s.UrlEncode();
        EXPECT_EQ(U(s), c.out) << Narrow(c.in);
        // Each escape turns one character into three, so the storage must grow with the result:
        // "a&b=c%" goes from 6 to 12 characters and needs at least 13 places.
        EXPECT_GE(s.GetCapacity(), static_cast<int16_t>(WideLength(c.out) + 1));
    }
}

TEST(String, UrlEncodeNearLimitKeepsWholeEscapes) {
    std::u16string text(kStringMaxCapacity - 2, u'a');
    text += u"/";  // needs 3, only 1 place is left
    String s(text.c_str());
    s.UrlEncode();
    // The escape is dropped whole. A lone '%' or "%2" at the end would not be a valid escape.
    EXPECT_EQ(s.GetLength(), kStringMaxCapacity - 2);
    EXPECT_EQ(s.GetBuffer()[s.GetLength() - 1], u'a');
}

// ---- the formatter -------------------------------------------------------------

TEST(FormatWide, ConversionTable) {
    String name(u"Anna");
    struct Case {
        std::u16string got;
        std::u16string expected;
    };
    // Formats into a local buffer and returns a copy, so the rows stay valid after the buffer is
    // gone.
    auto F = [](const char16_t* fmt, auto... v) {
        char16_t buf[256];
        FormatWide(buf, 256, fmt, v...);
        return std::u16string(buf);
    };
    // The argument's own type matters as well as the letter: %s prints the number 17 and %f
    // accepts the integer 2. %hd keeps 16 bits, so 70000 - 65536 gives 4464. -0.125 lies exactly
    // between two results and rounds to the even digit, -0.12. A star takes its width or precision
    // from the arguments before the value.
    const Case cases[] = {
        {F(u"%d", 42), u"42"},
        {F(u"%i", -7), u"-7"},
        {F(u"%5d|%-5d|%05d", 12, 12, -12), u"   12|12   |-0012"},
        {F(u"%+d % d", 3, 3), u"+3  3"},
        {F(u"%02d:%02d", 5, 30), u"05:30"},
        {F(u"%.2hd", 7), u"07"},
        {F(u"%.4hd", int16_t(-3)), u"-0003"},
        {F(u"%hd", 70000), u"4464"},
        {F(u"%u", -1), u"4294967295"},
        {F(u"%u", 3000000000u), u"3000000000"},
        {F(u"%x %X %#x %o", 255, 255, 255, 8), u"ff FF 0xff 10"},
        {F(u"%ld %li", 123456L, -5L), u"123456 -5"},
        {F(u"%lld", INT64_MIN), u"-9223372036854775808"},
        {F(u"%c%c%c", 'a', u'\u00E9', 66), u"a\u00E9B"},
        {F(u"%s", u"wide"), u"wide"},
        {F(u"%s!", name), u"Anna!"},
        {F(u"[%6s][%-6s][%.2s]", u"ab", u"ab", u"abc"), u"[    ab][ab    ][ab]"},
        {F(u"%S %hs %ls", "nar\xE9", "row", u"w"), u"nar\u00E9 row w"},
        {F(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
        {F(u"%s", 17), u"17"},
        {F(u"%.4f", 3.14159265), u"3.1416"},
        {F(u"%2.2f|%2.0f|%.2f", 1.5, 2.5, -0.125), u"1.50| 2|-0.12"},
        {F(u"%e", 1234.5), u"1.234500e+03"},
        {F(u"%f", 2), u"2.000000"},
        {F(u"100%%"), u"100%"},
        {F(u"%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 5), u"   1|2  |005"},
        {F(u"%d %d", 1), u"1 "},          // missing value prints nothing
        {F(u"%d", u"text"), u""},         // a string for a number prints nothing
        {F(u"%q%d", 1), u"%q1"},          // not a conversion: stays as written
        {F(u"end%"), u"end%"},
        {F(u"%.0d|%5.3d", 0, 7), u"|  007"},
        {F(u"%d", true), u"1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << Narrow(c.expected.c_str());
}

TEST(FormatWide, PointerPrintsSomething) {
    int x = 0;
    char16_t buf[64];
    // An address differs between runs, so only the presence of some text can be checked.
    EXPECT_GT(FormatWide(buf, 64, u"%p", static_cast<const void*>(&x)), 0u);
}

// The result is cut at the buffer's end and always terminated; no character is
// written beyond it, whatever the widths, precisions or lengths ask for.
TEST(FormatWide, TruncatesAtBoundNeverOverruns) {
    struct Case {
        const char16_t* format;
        size_t capacity;
        std::u16string expected;
    };
    // Longer than the capacities used with it, so the buffer and not the argument ends the text.
    const String longArg(std::u16string(500, u'L').c_str());
    const Case cases[] = {
        {u"abcdef", 4, u"abc"},
        {u"abcdef", 1, u""},
        {u"%d", 3, u"12"},
        {u"%s", 5, u"LLLL"},
        {u"%1000000d", 6, u"     "},
        {u"%-99999s|", 4, u"LLL"},
        {u"%.3000f", 5, u"1.00"},
        {u"%0500d", 8, u"0000000"},
        {u"x%", 2, u"x"},
    };
    for (const Case& c : cases) {
        char16_t buf[64];
        // The filler marks each place, so a write beyond the capacity shows up in the loop below.
        for (char16_t& ch : buf) ch = u'#';
        // The argument is chosen by the letters found in the format: 's' takes the string, 'f'
        // takes 1.0, the rest take 12345. "abcdef" contains an 'f' too, but it has no conversion
        // and uses no argument.
        FormatArg arg = std::u16string(c.format).find(u's') != std::u16string::npos
                            ? FormatArg(longArg)
                            : std::u16string(c.format).find(u'f') != std::u16string::npos ? FormatArg(1.0)
                                                                                       : FormatArg(12345);
        size_t n = FormatWideList(buf, c.capacity, c.format, &arg, 1);
        EXPECT_EQ(std::u16string(buf), c.expected) << Narrow(c.format);
        EXPECT_EQ(n, c.expected.size());
        for (size_t i = c.capacity; i < 64; ++i) ASSERT_EQ(buf[i], u'#') << Narrow(c.format) << " at " << i;
    }
    // With capacity 0 there is no room even for a terminator, so nothing may be written.
    char16_t untouched = u'#';
    EXPECT_EQ(FormatWide(&untouched, 0, u"abc"), 0u);
    EXPECT_EQ(untouched, u'#');
}

TEST(String, FormatReplacesAndIsCutAtSharedBuffer) {
    String s(u"old contents that are long");
    int16_t capacity = s.GetCapacity();
    s.Format(u"%s=%i", u"games", 12);
    EXPECT_EQ(U(s), u"games=12");
    // The new text is shorter than the old, so the existing storage is reused.
    EXPECT_EQ(s.GetCapacity(), capacity);

    String fmt(u"%d/%d");
    s.Format(fmt, 1, 2);
    EXPECT_EQ(U(s), u"1/2");

    std::u16string huge(20000, u'h');
    s.Format(u"%s", huge.c_str());
    EXPECT_EQ(s.GetLength(), kStringFormatBufferChars - 1);
    // The first argument already fills the shared buffer, so the second adds nothing and the
    // length is the same as with one.
    String t(u"%s%s", huge.c_str(), huge.c_str());
    EXPECT_EQ(t.GetLength(), kStringFormatBufferChars - 1);
}

TEST(String, LifecycleHelpers) {
    String s(u"keep");
    // For a string both calls leave the text and the capacity unchanged.
    s.EnsureLoaded();
    s.Unload();
    EXPECT_EQ(U(s), u"keep");
    EXPECT_EQ(s.GetCapacity(), 5);
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_TRUE(String().IsEmpty());
}
