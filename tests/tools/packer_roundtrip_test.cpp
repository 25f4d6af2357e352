/*
 * Builds a resource pack with the packer's writers, saves it to a temporary file and opens it
 * through the game's reader, then compares what comes back with the content that went in. The
 * fixture opens a good pack before each body runs; the bodies switch language, reopen or close the
 * pack, or offer cut and damaged copies. The reader keeps its state in globals such as
 * g_pResourcePack and the current language, so tests that change language settings put them back.
 * The last tests compare constants, unpack image blocks and run the packer program itself.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>

#include "framework/resources/data_blobs.h"
#include "framework/resources/layout.h"
#include "framework/resources/pack.h"
#include "framework/resources/packed_block.h"
#include "framework/resources/text_table.h"
#include "tools/packer/packed_block_writer.h"
#include "tools/packer/text_file.h"
#include "tools/packer_test_util.h"

using packtest::FailureLog;
using packtest::PackTest;
using packtest::Wide;
using namespace packer;

namespace {

// The fixture's texts, with blobs and layout values that show every byte.
PackContent FixtureContent() {
    PackContent c = LoadAssets(packtest::FixtureAssets());
    // Value i becomes i * 3 - 100, so the values are distinct and the first 34 are negative, which
    // shows that the sign survives the trip.
    for (int i = 0; i < kLayoutValues; ++i)
        c.layout[i] = i * 3 - 100;
    for (int i = 0; i < kBlobCount; ++i) {
        // These three keep their loaded bytes because BuildPack checks their inner structure and
        // would refuse a made-up pattern.
        if (i == kBlobIntroClip || i == kBlobBookB || i == kBlobBookT)
            continue;
        // Sizes fall in 0..100: blob 0 is empty, blob 1 has 37 bytes, blob 5 has 185 % 101 = 84.
        // The opponents blob must be a whole number of 120-byte records to pass BuildPack, hence
        // 240.
        size_t size = i == kBlobOpponents ? 240 : static_cast<size_t>((i * 37) % 101);
        c.blobs[i].resize(size);
        // Byte k is i * 11 + k * 3 cut to eight bits, so neighbouring bytes differ and a read that
        // is one byte off shows up: blob 5 starts 55, 58, 61.
        for (size_t k = 0; k < size; ++k)
            c.blobs[i][k] = static_cast<uint8_t>(i * 11 + k * 3);
    }
    return c;
}

// A mismatch stops this helper at the first wrong text, but the calling test runs on, as ASSERT
// returns only from the function it stands in.
void ExpectTextsMatch(const PackContent& c) {
    for (int i = 0; i < ::kTextCount; ++i)
        ASSERT_EQ(Wide(c.texts[i]), std::u16string((*g_pTexts)[i].GetBuffer())) << "text " << i;
}

// Reads four bytes, lowest first; the caller must keep at + 3 inside the vector. The top byte is
// widened to unsigned before the shift, because a value of 0x80 or more would otherwise be shifted
// into the sign bit of an int.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Holds both forms of the pack, the content and its built bytes, so that a test can compare
// against the source values or make a spoiled copy of the file.
class PackRoundTrip : public PackTest {
protected:
    void SetUp() override {
        // The base call must come first: it installs the recording failure handler, so that a
        // failed open below is counted instead of ending the program.
        PackTest::SetUp();
        content = FixtureContent();
        bytes = BuildPack(content);
        path = WritePack("roundtrip.RB", bytes);
        wpath = Wide(path);
        // A fatal failure in SetUp keeps the test body from running, so the bodies may take an
        // open pack and filled globals for granted.
        ASSERT_TRUE(OpenResourcePackFrom(wpath.c_str()));
        ASSERT_EQ(0, FailureLog::Count());
    }
    PackContent content;
    std::vector<uint8_t> bytes;
    std::string path;
    std::u16string wpath;
};

// A trace of mixed reads over one entry, to compare loaded and unloaded.
std::vector<int64_t> Trace(PackEntry* entry) {
    // The entry needs at least 2 stored bytes, or the seek to size - 2 wraps around; the caller
    // asks for 30, so that the early reads also stay well inside the data. Results go in as
    // int64_t so that signed and unsigned reads fit one list.
    PackEntryStream s(entry);
    s.Seek(0);
    std::vector<int64_t> t;
    t.push_back(s.ReadInt32());
    t.push_back(s.ReadUInt16());
    t.push_back(s.ReadInt16());
    t.push_back(s.ReadUInt8());
    uint8_t buf[9];
    t.push_back(s.Peek(buf, 9));
    for (uint8_t b : buf)
        t.push_back(b);
    s.Skip(5);
    t.push_back(s.Tell());
    t.push_back(s.Read(buf, 9));
    for (uint8_t b : buf)
        t.push_back(b);
    // Offset 3 is not a multiple of four, so this also covers an unaligned 32-bit read after
    // moving backwards.
    s.Seek(3);
    t.push_back(s.ReadInt32());
    // Past the end: zeros, and a short read says so.
    s.Seek(entry->GetStoredSize() - 2);
    uint8_t tail[6];
    // Two of the six bytes exist. The nonzero filling makes a read that leaves the other four
    // untouched differ from one that clears them.
    memset(tail, 0xAA, sizeof tail);
    t.push_back(s.Read(tail, 6));
    for (uint8_t b : tail)
        t.push_back(b);
    // Reading again at the end, then asking for the position, shows whether both kinds of entry
    // also agree on where a failed read leaves the stream.
    t.push_back(s.ReadInt32());
    t.push_back(s.Tell());
    return t;
}

}  // namespace

TEST_F(PackRoundTrip, EveryTextReadsBack) {
    ExpectTextsMatch(content);
    // Content and pack both come through the packer's text parser, so the comparison above can't
    // notice a parsing error. These literals are written out by hand for that reason.
    EXPECT_EQ(std::u16string(u"Caf\u00e9 au lait"), (*g_pTexts)[2].GetBuffer());
    EXPECT_EQ(std::u16string(u"Caf\u00e9 raw byte"), (*g_pTexts)[1].GetBuffer());
    EXPECT_EQ(std::u16string(u"Two\nlines"), (*g_pTexts)[137].GetBuffer());
    EXPECT_EQ(std::u16string(u" padded "), (*g_pTexts)[1115].GetBuffer());
    EXPECT_EQ(std::u16string(u"Last text"), (*g_pTexts)[1807].GetBuffer());
    EXPECT_TRUE((*g_pTexts)[1806 - 1].IsEmpty());
    // Each text remembers where its count word lies in the pack.
    uint32_t at = (*g_pTexts)[0].GetSourceOffset();
    // The offset leads to the length word, which counts characters: "First text" has 10.
    EXPECT_EQ(10u, U32At(bytes, at));  // "First text"
}

TEST_F(PackRoundTrip, EveryBlobHasItsSizeAndBytes) {
    for (int i = 0; i < kBlobCount; ++i) {
        PackEntry& e = (*g_pDataBlobs)[i];
        // This must be asked before GetSize, which loads the entry as a side effect; GetStoredSize
        // gives the size without loading.
        EXPECT_FALSE(e.IsLoaded()) << i;
        ASSERT_EQ(content.blobs[i].size(), e.GetSize()) << i;
        EXPECT_TRUE(e.IsLoaded()) << "asking for the size loads blob " << i;
        const uint8_t* data = e.GetData();
        // Holds for blob 0 as well: an empty blob that is loaded still has a pointer, so null
        // means not loaded.
        ASSERT_NE(nullptr, data);
        EXPECT_TRUE(std::equal(content.blobs[i].begin(), content.blobs[i].end(), data)) << i;
        EXPECT_TRUE(e.Load());
        EXPECT_EQ(data, e.GetData()) << "a second load does nothing";
        // From here on data must not be used, since the entry has let go of its bytes.
        e.Unload();
        EXPECT_FALSE(e.IsLoaded());
        EXPECT_EQ(content.blobs[i].size(), e.GetStoredSize()) << "the size stays";
    }
}

TEST_F(PackRoundTrip, LayoutValuesReadBack) {
    for (int i = 0; i < kLayoutValueCount; ++i)
        EXPECT_EQ(i * 3 - 100, GetLayoutValue(i)) << i;
    EXPECT_EQ(-100, g_pLayoutPoints->aValues[0]);
    // The rectangles start at layout value 60, so the first left edge is 60 * 3 - 100 = 80.
    EXPECT_EQ(60 * 3 - 100, g_pLayoutRects->aRects[0].iX);
}

TEST_F(PackRoundTrip, AllLanguagesReadTheOneBlock) {
    // The directory lies right behind the text section's four header words.
    size_t textSection = 4 + 12 + 4 * kLayoutValues;
    size_t directory = textSection + 16;
    uint32_t english = U32At(bytes, directory);
    // Each directory entry takes 8 bytes and starts with a block offset, counted from the start of
    // the file. The English block follows the directory directly, and the other languages repeat
    // its offset.
    EXPECT_EQ(directory + 8 * ::kLanguageCount, english);
    for (int i = 1; i < ::kLanguageCount; ++i)
        EXPECT_EQ(english, U32At(bytes, directory + 8 * i)) << "language " << i;
    EXPECT_EQ(static_cast<uint32_t>(::kTextCount), GetTextSectionKeptWord());

    // Text 0 is overwritten before every load, so a LoadLanguage that returned true without
    // reading would fail the comparison.
    for (int lang = 0; lang < ::kLanguageCount; ++lang) {
        (*g_pTexts)[0] = u"scribbled";
        ASSERT_TRUE(LoadLanguage(lang));
        EXPECT_EQ(lang, GetCurrentLanguage());
        ExpectTextsMatch(content);
    }
    LoadLanguage(kLanguageEnglish);
}

TEST_F(PackRoundTrip, UserLanguageChoosesAmongEnabledLanguages) {
    // The low ten bits of a Windows language id name the language and the rest the region. 0x0407
    // and 0x0807 share language 7 and both give German, yet 0x1C07 falls back to English, so the
    // low bits alone do not decide. Likewise 0x0809 has its own entry while 0x0C09 is plain
    // English.
    struct Case {
        uint16_t langId;
        int32_t language;
    } cases[] = {{0x0407, kLanguageGerman},   {0x0807, kLanguageGerman},    {0x0809, kLanguageEnglishUK},
                 {0x0409, kLanguageEnglish},  {0x0C09, kLanguageEnglish},   {0x040C, kLanguageFrench},
                 {0x0C0A, kLanguageSpanish},  {0x0410, kLanguageItalian},   {0x0816, kLanguagePortuguese},
                 {0x0416, kLanguagePortuguese}, {0x0411, kLanguageEnglish}, {0x1C07, kLanguageEnglish}};
    for (const Case& c : cases)
        EXPECT_EQ(c.language, LanguageForLangId(c.langId)) << std::hex << c.langId;

    // Static because the lambda must convert to a plain function pointer and so can't capture a
    // local.
    static uint16_t id;
    SetUserLangIdSource([] { return id; });
    id = 0x0407;
    ASSERT_TRUE(LoadLanguage(kLanguageAutoDetect));
    EXPECT_EQ(kLanguageGerman, GetCurrentLanguage());
    // With German switched off, the same id 0x0407 has to fall back to English.
    SetLanguageEnabled(kLanguageGerman, false);
    ASSERT_TRUE(LoadLanguage(kLanguageAutoDetect));
    EXPECT_EQ(kLanguageEnglish, GetCurrentLanguage());
    // The switches and the id source outlive this test, so both are put back for the tests that
    // run after it in the same process.
    SetLanguageEnabled(kLanguageAll, true);
    EXPECT_TRUE(IsLanguageEnabled(kLanguageGerman));
    SetUserLangIdSource(nullptr);
}

TEST_F(PackRoundTrip, LanguageChangeIsPendingUntilThereIsAListener) {
    // Opening the pack in SetUp may already have raised the flag, so it is lowered to make the
    // next check mean something.
    ClearLanguageChangePending();
    ASSERT_TRUE(LoadLanguage(kLanguageFrench));
    EXPECT_TRUE(IsLanguageChangePending());
    static int told;
    // A static is initialised only once, so the separate assignment resets the marker when the
    // test is repeated in one process.
    told = -5;
    SetLanguageChangeListener([](int32_t language) { told = language; });
    ASSERT_TRUE(LoadLanguage(kLanguageItalian));
    EXPECT_EQ(kLanguageItalian, told);
    // The listener goes before the switch back to English, so that the last load does not call it.
    SetLanguageChangeListener(nullptr);
    LoadLanguage(kLanguageEnglish);
}

TEST_F(PackRoundTrip, EntryStreamGivesTheSameBytesLoadedOrNot) {
    // The sizes are 37, 84, 94 and 240 bytes, all above the 30 that the trace asks for.
    for (int i : {1, 5, 8, kBlobOpponents}) {
        PackEntry* e = &(*g_pDataBlobs)[i];
        ASSERT_GE(e->GetStoredSize(), 30u) << i;
        e->Unload();
        std::vector<int64_t> unloaded = Trace(e);
        // Streaming must not load the entry behind the caller's back, or the second trace would
        // compare loaded with loaded.
        EXPECT_FALSE(e->IsLoaded());
        ASSERT_TRUE(e->Load());
        std::vector<int64_t> loaded = Trace(e);
        EXPECT_EQ(unloaded, loaded) << "blob " << i;
        // And it matches the blob's own bytes.
        const std::vector<uint8_t>& b = content.blobs[i];
        // loaded[0] holds a signed value widened to 64 bits. Going through uint32_t drops the
        // copied sign bits that a top byte of 0x80 or more would bring.
        EXPECT_EQ(static_cast<int64_t>(U32At(b, 0)), static_cast<int64_t>(static_cast<uint32_t>(loaded[0])));
        e->Unload();
    }
}

// Another reader moving the pack file in between does not disturb a stream
// over an unloaded entry once it seeks.
TEST_F(PackRoundTrip, EntryStreamSeeksItsOwnPosition) {
    PackEntry* e = &(*g_pDataBlobs)[5];
    PackEntryStream s(e);
    s.Seek(4);
    g_pResourcePack->Seek(0);
    // The stream already stands at 4 by its own count, but the shared file does not. A Seek that
    // skipped the work for an unchanged position would read from the start of the pack instead of
    // bytes 67, 70, 73, 76.
    s.Seek(4);
    uint8_t b[4];
    ASSERT_TRUE(s.Read(b, 4));
    EXPECT_EQ(0, memcmp(b, content.blobs[5].data() + 4, 4));
}

TEST_F(PackRoundTrip, AfterReopenAnUnloadedBlobStillLoads) {
    // The reference is taken before the reopen and used after it: reopening replaces the file
    // stream but keeps the table of entries.
    PackEntry& e = (*g_pDataBlobs)[17];
    ASSERT_FALSE(e.IsLoaded());
    ASSERT_TRUE(ReopenResourcePack());
    ASSERT_NE(nullptr, g_pResourcePack);
    ASSERT_EQ(content.blobs[17].size(), e.GetSize());
    EXPECT_TRUE(std::equal(content.blobs[17].begin(), content.blobs[17].end(), e.GetData()));
    // Texts can still be read from the new stream.
    EXPECT_TRUE(LoadLanguage(kLanguageEnglish));
    ExpectTextsMatch(content);
}

TEST_F(PackRoundTrip, AfterCloseNothingLoadsAndNothingCrashes) {
    PackEntry& e = (*g_pDataBlobs)[9];
    CloseResourcePack();
    EXPECT_EQ(nullptr, g_pResourcePack);
    EXPECT_FALSE(e.Load());
    EXPECT_EQ(nullptr, e.GetData());
    // Size and entry outlive the close; what is gone is the way to the bytes, so Load fails and
    // GetData gives null.
    EXPECT_EQ(content.blobs[9].size(), e.GetSize());
    PackEntryStream s(&e);
    s.Seek(0);
    // Nonzero values, so that the zeros below prove the failed read cleared the buffer.
    uint8_t b[4] = {1, 2, 3, 4};
    EXPECT_FALSE(s.Read(b, 4));
    EXPECT_EQ(0, b[0] | b[1] | b[2] | b[3]);
    EXPECT_FALSE(LoadLanguage(kLanguageEnglish));
    // These failures come back as return values; the handler is kept for opening and reopening.
    EXPECT_EQ(0, FailureLog::Count());
}

TEST_F(PackRoundTrip, ReopenOfAVanishedPackGoesToTheFailureHandler) {
    // On POSIX an already open file survives its removal, so the failure arises when the reader
    // looks for the path again. It reports the path from the first open, as ReopenResourcePack
    // takes none.
    remove(path.c_str());
    EXPECT_FALSE(ReopenResourcePack());
    EXPECT_EQ(1, FailureLog::Count());
    EXPECT_EQ(wpath, FailureLog::Path());
    EXPECT_EQ(nullptr, g_pResourcePack);
    EXPECT_FALSE((*g_pDataBlobs)[9].Load());
}

// A pack rebuilt while the game slept is not read at the old offsets: the
// reopen after a switch-off finds another size or write time and fails.
TEST_F(PackRoundTrip, ReopenOfAChangedPackGoesToTheFailureHandler) {
    struct Case {
        const char* what;
        bool longer;
    } cases[] = {{"same size, rewritten", false}, {"grown", true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenResourcePackFrom(wpath.c_str())) << c.what;
        FailureLog::Count() = 0;
        std::vector<uint8_t> other = bytes;
        // Changes one byte and not the length, so in the first case the write time is all that can
        // give the change away.
        other[other.size() / 2] ^= 0x5A;
        if (c.longer) other.push_back(0);
        WritePack("roundtrip.RB", other);
        // A write time of its own, whatever the file system's resolution.
        struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
        ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
        EXPECT_FALSE(ReopenResourcePack()) << c.what;
        EXPECT_EQ(1, FailureLog::Count()) << c.what;
        EXPECT_EQ(nullptr, g_pResourcePack) << c.what;
        // Puts the good bytes back, since the next round and the final reopen start with an open
        // that must succeed.
        WritePack("roundtrip.RB", bytes);
    }
    // The same file again reopens.
    ASSERT_TRUE(OpenResourcePackFrom(wpath.c_str()));
    FailureLog::Count() = 0;
    EXPECT_TRUE(ReopenResourcePack());
    EXPECT_EQ(0, FailureLog::Count());
}

// Cutting the pack anywhere makes the open fail through the handler, which
// by default shows the missing-file message and ends the game.
TEST_F(PackRoundTrip, ATruncatedPackIsRefused) {
    CloseResourcePack();
    // The small cuts fall in different parts: 3 splits the magic, 100 the layout values, 740 the
    // text section's header at 736..751, 760 and 800 the language directory. The last cut lacks a
    // single byte, so the whole length is checked at opening time and not when a blob is first
    // read.
    std::vector<size_t> cuts = {0, 3, 4, 100, 740, 760, 800, bytes.size() / 2, bytes.size() - 1};
    for (size_t cut = 5000; cut < bytes.size(); cut += 997)
        cuts.push_back(cut);
    for (size_t cut : cuts) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        std::string p = WritePack("cut.RB", part);
        std::u16string w = Wide(p);
        FailureLog::Count() = 0;
        EXPECT_FALSE(OpenResourcePackFrom(w.c_str())) << "cut at " << cut;
        EXPECT_EQ(1, FailureLog::Count()) << "cut at " << cut;
        EXPECT_EQ(w, FailureLog::Path());
        EXPECT_EQ(nullptr, g_pResourcePack);
    }
    char16_t text[300];
    FormatMissingFileMessage(u"\\x\\boardwise.RB", text, 300);
    EXPECT_EQ(std::u16string(u"The game can't find a required file named \"\\x\\boardwise.RB\"."), text);
}

TEST_F(PackRoundTrip, DamagedCountsAreRefused) {
    CloseResourcePack();
    size_t textSection = 4 + 12 + 4 * kLayoutValues;
    // Each case overwrites one 32-bit word of a good pack. A layout count of 0x40000000 would take
    // 4 * 0x40000000 = 2^32 bytes, which is 0 in 32-bit arithmetic, so a bounds check must not
    // wrap. The first text length lies 56 bytes past the start of the directory, that is after 7
    // entries of 8 bytes. Blob 26 ends the file, with its size word just before its data.
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"layout count", 4 + 8, 0x40000000},
        {"text end offset", textSection + 4, 0xFFFFFF00},
        {"text end before the directory", textSection + 4, 8},
        {"english block offset", textSection + 16, 0x7FFFFFFF},
        {"first text length", textSection + 16 + 56, 0xFFFFFFF0},
        {"last blob size", bytes.size() - content.blobs[26].size() - 4, 0x10000},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = bytes;
        // Lowest byte first, matching U32At: 0x10000 is stored as 00 00 01 00.
        for (int i = 0; i < 4; ++i)
            bad[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        std::string p = WritePack("bad.RB", bad);
        std::u16string w = Wide(p);
        FailureLog::Count() = 0;
        EXPECT_FALSE(OpenResourcePackFrom(w.c_str())) << c.name;
        EXPECT_EQ(1, FailureLog::Count()) << c.name;
    }
}

TEST_F(PackRoundTrip, AMissingPackGoesToTheFailureHandler) {
    CloseResourcePack();
    std::u16string w = Wide(packtest::TempPath("does_not_exist.RB"));
    EXPECT_FALSE(OpenResourcePackFrom(w.c_str()));
    EXPECT_EQ(1, FailureLog::Count());
    EXPECT_EQ(w, FailureLog::Path());
}

// The constants both sides rely on agree.
TEST(PackFormat, PackerAndReaderAgree) {
    // Packer and reader each define their own constants. Names that exist on both sides need the
    // packer:: or :: prefix, because the using directive makes the bare name ambiguous.
    EXPECT_EQ(packer::kPackedBlockMagic, ::kPackedBlockMagic);
    EXPECT_EQ(packer::kTextCount, ::kTextCount);
    EXPECT_EQ(packer::kLanguageCount, ::kLanguageCount);
    EXPECT_EQ(kLayoutValues, kLayoutValueCount);
    EXPECT_EQ(kImageCount, kPackImageCount);
    EXPECT_EQ(kSampleCount, kPackSampleCount);
    EXPECT_EQ(kStripCount, kPackStripCount);
    EXPECT_EQ(kFontCount, kPackFontCount);
    EXPECT_EQ(kBlobCount, kDataBlobCount);
    EXPECT_EQ(kPackMagic, kPackFileMagic);
    EXPECT_EQ(kBlobIntroClip, kDataBlobIntroClip);
    EXPECT_EQ(kBlobOpponents, kDataBlobOpponents);
    EXPECT_EQ(kBlobMusicTrack1, kDataBlobMusicTrack1);
    EXPECT_EQ(kBlobMusicTrack2, kDataBlobMusicTrack2);
    EXPECT_EQ(kBlobMusicTrack3, kDataBlobMusicTrack3);
    EXPECT_EQ(kBlobBookB, kDataBlobBookB);
    EXPECT_EQ(kBlobBookT, kDataBlobBookT);
}

// Every image block of the built pack unpacks through the game's reader.
TEST(PackFormat, ImageBlocksUnpackWithTheGamesReader) {
    PackContent c = MakePlaceholderContent();
    c.images[7].width = 3;
    c.images[7].height = 2;
    c.images[7].format = 3;
    // Format 3 takes three bytes per pixel: 3 * 2 * 3 = 18. The other images keep their
    // placeholder pixels.
    c.images[7].planes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    ByteWriter w;
    WriteImageSection(w, c.images);
    const std::vector<uint8_t>& b = w.Data();
    // Skips the section header. Each image is then 6 bytes of its own header, a 12-byte block
    // header that starts with the packed size, and the packed bytes.
    size_t at = 12;
    for (int i = 0; i < kImageCount; ++i) {
        uint32_t packed = U32At(b, at + 6);
        uint32_t length = 0;
        uint8_t* plain = UnpackBlock(b.data() + at + 6, packed + 12, &length);
        ASSERT_NE(nullptr, plain) << i;
        EXPECT_EQ(c.images[i].planes, std::vector<uint8_t>(plain, plain + length)) << i;
        // The reader hands over an array made with new[], which the caller must free.
        delete[] plain;
        at += 6 + 12 + packed;
    }
    // Ending exactly at the section's end proves that no image was followed by stray bytes.
    EXPECT_EQ(b.size(), at);
}

// The packer program itself: the build's way of making the pack.
TEST(PackerProgram, WritesThePackForTheFixture) {
    std::string out = packtest::TempPath("program.RB");
    std::string cmd = std::string(BW_BINARY_DIR) + "/tools/packer/packer --assets '" + packtest::FixtureAssets() +
                      "' --out '" + out + "' 2>/dev/null";
    ASSERT_EQ(0, system(cmd.c_str()));
    // A byte-for-byte match also shows that the same assets give the same pack in two separate
    // processes.
    EXPECT_EQ(BuildPack(LoadAssets(packtest::FixtureAssets())), packtest::ReadBytes(out));
    remove(out.c_str());
}

TEST(PackerProgram, FailsWithAMessageAndWritesNothing) {
    std::string out = packtest::TempPath("bad_program.RB");
    std::string log = packtest::TempPath("bad_program.log");
    // Removes a leftover from an earlier run, which would otherwise look like output of this one.
    remove(out.c_str());
    std::string cmd = std::string(BW_BINARY_DIR) + "/tools/packer/packer --assets '" + BW_TEST_DATA +
                      "/pack/bad_texts' --out '" + out + "' 2>'" + log + "'";
    int rc = system(cmd.c_str());
    // system returns a wait status, so the exit code must be taken out of it, and only if the
    // program ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(1, WEXITSTATUS(rc));
    std::vector<uint8_t> msg = packtest::ReadBytes(log);
    std::string text(msg.begin(), msg.end());
    EXPECT_NE(std::string::npos, text.find("text 11 must hold the conversions \"%s\"")) << text;
    // ReadBytes gives an empty vector for a missing file, so this also passes when nothing was
    // created.
    EXPECT_TRUE(packtest::ReadBytes(out).empty());
    // A failed run must not leave its temporary file behind either.
    FILE* f = fopen((out + ".tmp").c_str(), "rb");
    EXPECT_EQ(nullptr, f);
    if (f)
        fclose(f);
    remove(log.c_str());
}
