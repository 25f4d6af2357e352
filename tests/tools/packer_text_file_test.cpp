/*
 * Checks the parsing of the packer's two text inputs, the numbered texts and the list of format
 * conversions, from strings held in the test. Good input is compared entry by entry; bad input
 * must raise a PackError whose message names the file, the line or the text at fault.
 * FormatConversions is tested on its own too, as it reduces a printf format to the part that
 * decides which arguments it takes.
 */
#include <gtest/gtest.h>

#include "tools/packer/pack_error.h"
#include "tools/packer/text_file.h"

using namespace packer;

namespace {

// The default of 1808 allows the numbers 0..1807. An empty result means that the contents were
// accepted.
std::string ErrorOf(const std::string& contents, int count = 1808) {
    try {
        ParseTextFile(contents, "t.txt", count);
    } catch (const PackError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(PackerTextFile, ParsesEntriesEscapesAndComments) {
    // A doubled backslash in this literal is a single one in the file, so \\x41 tests the parser's
    // escape and not the compiler's. Blanks at the ends are cut, which is why entry 9 writes its
    // own as \x20. The first equals sign divides the line, so a later one belongs to the text, as
    // does a # after it.
    std::vector<std::string> t = ParseTextFile(
        "# a comment\n"
        "\n"
        "   # an indented comment\n"
        "0 = Hello   \n"
        "5=Tight\r\n"
        "7 = a\\nb\\tc\\\\d\\x41\\xe9\n"
        "9 = \\x20both ends\\x20\n"
        "10 =\n"
        "11 = # not a comment = still text\n"
        "12 = 50%\n",
        "t.txt", 20);
    ASSERT_EQ(20u, t.size());
    EXPECT_EQ("Hello", t[0]);
    EXPECT_EQ("Tight", t[5]);
    EXPECT_EQ(std::string("a\nb\tc\\dA\xE9"), t[7]);
    EXPECT_EQ(" both ends ", t[9]);
    EXPECT_EQ("", t[10]);
    EXPECT_EQ("# not a comment = still text", t[11]);
    EXPECT_EQ("50%", t[12]);
    // A number that is not given yields an empty text, the same as an entry with nothing after the
    // equals sign.
    EXPECT_EQ("", t[1]);
}

TEST(PackerTextFile, RefusesMistakesWithTheLine) {
    struct Case {
        const char* contents;
        const char* message;
    } cases[] = {
        {"1 = a\n1808 = b\n", "t.txt:2: text number 1808 is outside 0..1807"},
        {"3 = a\n\n3 = b\n", "t.txt:3: text 3 is already given on line 1"},
        {"no equals sign\n", "t.txt:1: expected NUMBER = TEXT"},
        {"= text\n", "t.txt:1: expected a text number"},
        {"-1 = a\n", "'-1' is not a text number"},
        {"x1 = a\n", "'x1' is not a text number"},
        {"4 = ends in \\\n", "a backslash ends the line"},
        {"4 = \\q\n", "unknown escape \\q"},
        {"4 = \\x4\n", "\\x needs two hexadecimal digits"},
        {"4 = backspace\\x08\n", "byte 0x08 is not a printable Latin-1 character"},
        {"4 = c1\x85\n", "byte 0x85 is not a printable Latin-1 character"},
        {"4 = del\x7F\n", "byte 0x7F"},
        {"4 = Caf\xC3\xA9\n", "text 4 looks like UTF-8"},
        {"4 = \xE2\x82\xAC 5\n", "looks like UTF-8"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.contents);
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.contents << " gave: " << error;
    }
    // Latin-1 that only resembles a lead byte stays: "Ãx".
    EXPECT_EQ("", ErrorOf("4 = \xC3x and \xE9t\xE9\n"));
    // The text boxes' style switch (7 and a digit) is part of a text.
    EXPECT_EQ("", ErrorOf("4 = \\x071Title\\x070 and text\n"));
}

TEST(PackerTextFile, FindsTheConversionsOfAFormat) {
    // Flags, width, precision and length modifiers are dropped, so %-5d and %lld both come out as
    // %d. A star is listed by itself because it takes an int argument of its own, and %% gives
    // nothing because it takes none.
    struct Case {
        const char* text;
        const char* conversions;
    } cases[] = {
        {"plain", ""},
        {"100%% sure", ""},
        {"%s vs %s", "%s %s"},
        {"%-5d|%05.2f|%+i|% d", "%d %f %i %d"},
        {"%*d and %.*s", "%* %d %* %s"},
        {"%hd %ld %lld %zu %hs %ls %ws", "%d %d %d %u %s %s %s"},
        {"%c%x%X%o%p%e%g%S", "%c %x %X %o %p %e %g %S"},
        {"50% off", "%o"},  // a blank flag and %o: what the formatter would see
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.conversions, FormatConversions(c.text)) << c.text;
    // These end before a conversion letter or use a character that is not one.
    for (const char* bad : {"100%", "50%!", "%y", "%5", "%.q"}) {
        EXPECT_THROW(FormatConversions(bad), PackError) << bad;
    }
}

TEST(PackerTextFile, ParsesTheFormatList) {
    std::map<int, std::string> f = ParseFormatFile("# c\n787 = %s %s %s\n12 = %d\n13 =\n", "f.txt", 1808);
    EXPECT_EQ("%s %s %s", f[787]);
    EXPECT_EQ("%d", f[12]);
    EXPECT_EQ("", f[13]);
    EXPECT_THROW(ParseFormatFile("1 = %q\n", "f.txt", 1808), PackError);
    // A repeated number is an error here too, and does not replace the first entry.
    EXPECT_THROW(ParseFormatFile("1 = %d\n1 = %s\n", "f.txt", 1808), PackError);
}
