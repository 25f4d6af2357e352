/*
 * Checks the program path, the parameter file beside the program, bounded wide-text copying, the
 * memory helpers and the millisecond clock. The path tests replace the program path with an
 * override, from which the folder and then the place of Params.txt are derived. Buffer sizes count
 * characters including the terminator, and the returned lengths leave it out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "framework/util/system.h"
#include "port/device/device.h"

namespace {

std::u16string Text(const char16_t* s) { return std::u16string(s); }

// The override is shared by the whole process, so it is removed after each test. Otherwise the
// test of the real path would see an invented one.
class ProgramPathTest : public ::testing::Test {
protected:
    void TearDown() override { SetProgramPathOverride(nullptr); }
};

TEST_F(ProgramPathTest, FolderKeepsItsBackslash) {
    SetProgramPathOverride(u"\\games\\chess\\boardwise.exe");
    char16_t folder[64];
    EXPECT_EQ(GetProgramFolder(folder, 64), 13u);
    EXPECT_EQ(Text(folder), u"\\games\\chess\\");
}

TEST_F(ProgramPathTest, FolderIsCutInsideTheBuffer) {
    SetProgramPathOverride(u"\\games\\chess\\boardwise.exe");  // folder: 13 characters
    // The folder needs 13 characters and a terminator, so 14 is the first size that holds it all.
    // At 13 the final backslash is lost.
    const struct {
        size_t n;
        const char16_t* expected;
    } cases[] = {{14, u"\\games\\chess\\"},
                 {13, u"\\games\\chess"},  // exactly as long as the buffer
                 {12, u"\\games\\ches"},
                 {1, u""}};
    for (const auto& c : cases) {
        char16_t buffer[20];
        for (char16_t& ch : buffer) ch = u'#';
        GetProgramFolder(buffer, c.n);
        EXPECT_EQ(Text(buffer), Text(c.expected)) << c.n;
        for (size_t i = c.n; i < 20; ++i) EXPECT_EQ(buffer[i], u'#') << "overrun at " << i;
    }
}

TEST_F(ProgramPathTest, NoBackslashGivesAnEmptyFolder) {
    SetProgramPathOverride(u"boardwise.exe");
    // Old content makes sure that the empty result is really written.
    char16_t folder[32] = u"junk";
    EXPECT_EQ(GetProgramFolder(folder, 32), 0u);
    EXPECT_EQ(folder[0], 0);
}

TEST_F(ProgramPathTest, RealExecutableLooksLikeACePath) {
    char16_t path[kProgramPathChars];
    size_t n = GetProgramPath(path, kProgramPathChars);
    // Also keeps n - 4 below from wrapping around.
    ASSERT_GT(n, 4u);
    EXPECT_EQ(path[0], u'\\');
    EXPECT_EQ(Text(path).substr(n - 4), u".exe");
    char16_t folder[kProgramPathChars];
    size_t f = GetProgramFolder(folder, kProgramPathChars);
    ASSERT_GT(f, 0u);
    EXPECT_EQ(folder[f - 1], u'\\');
    EXPECT_EQ(Text(path).substr(0, f), Text(folder));
}

TEST_F(ProgramPathTest, ParamsFileLinesAndValues) {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char folder[] = "/tmp/bw_params_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::u16string ce;
    // The program path uses backslashes, so the host folder is rewritten in that form. The file
    // itself is created under the host path.
    for (const char* c = folder; *c; ++c) ce += *c == '/' ? u'\\' : static_cast<char16_t>(*c);
    SetProgramPathOverride((ce + u"\\boardwise.exe").c_str());
    EXPECT_EQ(LoadProgramParams(), 0);  // no file
    EXPECT_EQ(GetProgramParam("Depth"), nullptr);

    const std::string file = std::string(folder) + "/Params.txt";
    {
        // Binary mode passes the "\r\n" in the second line on unchanged.
        std::ofstream out(file, std::ios::binary);
        out << "Depth 12\n"
            << "  Name   Deep   Thought \t \r\n"
            << "\n"
            << "Neg -5\nBad 12x\nHuge 99999999999\nKeyOnly\n"
            << "Long " << std::string(200, 'v') << "\n"
            << "Depth 99\n";
        // More lines than the table holds, to reach its limit of 255 entries.
        for (int i = 0; i < 300; ++i) out << "k" << i << " " << i << "\n";
        out << "Unterminated 7";
    }
    EXPECT_EQ(LoadProgramParams(), 255);
    EXPECT_EQ(GetProgramParamInt("Depth", -1), 12);  // the first line with the key
    ASSERT_NE(GetProgramParam("Name"), nullptr);
    // The blanks before the key and after the value are dropped, together with the tab and the
    // carriage return, but those inside the value stay.
    EXPECT_EQ(std::string(GetProgramParam("Name")), "Deep   Thought");
    EXPECT_EQ(GetProgramParamInt("Neg", 0), -5);
    // A number must fill the whole value and fit 32 bits. "12x" and 99999999999 give the caller's
    // default, not a partial or limited number.
    EXPECT_EQ(GetProgramParamInt("Bad", 3), 3);
    EXPECT_EQ(GetProgramParamInt("Huge", 4), 4);
    EXPECT_EQ(GetProgramParamInt("KeyOnly", 6), 6);
    EXPECT_EQ(GetProgramParamInt("Missing", 8), 8);
    EXPECT_EQ(GetProgramParamInt("depth", 9), 9);  // exact key
    ASSERT_NE(GetProgramParam("Long"), nullptr);
    // Values are cut at 127 characters.
    EXPECT_EQ(std::string(GetProgramParam("Long")), std::string(127, 'v'));
    // Eight entries come before k0, with KeyOnly and the second Depth counted and the blank line
    // not. So k246 is entry 8 + 247 = 255 and k247 no longer fits.
    EXPECT_EQ(GetProgramParamInt("k246", -1), 246);  // entry 255
    EXPECT_EQ(GetProgramParam("k247"), nullptr);
    EXPECT_EQ(GetProgramParam("Unterminated"), nullptr);

    // rmdir removes only empty folders, so the file has to go first.
    unlink(file.c_str());
    rmdir(folder);
}

TEST(WideText, CopyAndCatStayInsideTheBuffer) {
    char16_t b[6];
    EXPECT_EQ(WStrCopy(b, 6, u"abc"), 3u);
    EXPECT_EQ(Text(b), u"abc");
    // The size is that of the whole buffer, not of the room left. After "abc" only 2 more
    // characters fit before the terminator.
    EXPECT_EQ(WStrCat(b, 6, u"defg"), 5u);
    EXPECT_EQ(Text(b), u"abcde");
    EXPECT_EQ(WStrCopy(b, 6, u"0123456789"), 5u);
    EXPECT_EQ(Text(b), u"01234");
    EXPECT_EQ(WStrCopy(b, 6, nullptr), 0u);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(WStrLen(u"hello"), 5u);
    EXPECT_EQ(WStrLen(nullptr), 0u);
    // No terminator lies within the 3 places, so the search for the end must stop there. The last
    // character gives way to a terminator and nothing of "q" fits.
    char16_t unterminated[3] = {u'x', u'y', u'z'};
    EXPECT_EQ(WStrCat(unterminated, 3, u"q"), 2u);
    EXPECT_EQ(Text(unterminated), u"xy");
}

TEST(Memory, FillCopyMove) {
    uint8_t b[8];
    MemFill(b, 0xAB, 8);
    for (uint8_t v : b) EXPECT_EQ(v, 0xAB);
    MemClear(b + 2, 3);
    EXPECT_EQ(b[1], 0xAB);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(b[5], 0xAB);
    uint8_t src[4] = {1, 2, 3, 4};
    MemCopy(b, src, 4);
    // Source and target share three bytes. Copying forwards one byte at a time would repeat the
    // first 1 instead of giving 1, 2, 3, 4.
    MemMove(b + 1, b, 4);  // overlapping
    const uint8_t expected[] = {1, 1, 2, 3, 4, 0xAB, 0xAB, 0xAB};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b[i], expected[i]) << i;
}

TEST(Clock, TimeMsIsTheTickCount) {
    ASSERT_TRUE(DeviceSelectHeadless());
    HeadlessSetTickCount(1000);
    EXPECT_EQ(GetTimeMs(), 1000u);
    // Advancing adds to the tick count that was set, so 1000 becomes 1250.
    HeadlessAdvanceTime(250);
    EXPECT_EQ(GetTimeMs(), 1250u);
    // This test has no fixture, so it puts the shared clock back itself.
    HeadlessResetClock();
}

}  // namespace
