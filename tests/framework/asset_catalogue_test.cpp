// The asset catalogue over the pack the build makes from the real assets:
// every table against an independent walk of the file's bytes, pixels only
// on first use, fonts that measure and draw, and damaged packs refused.
#include "framework/resources/asset_catalogue.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/sound/fmod_sound.h"
#include "framework/util/string.h"
#include "port/sound/sound_headless.h"
#include "support/text_util.h"

namespace {

// A file that can't be opened gives an empty vector, not a failure here; SetUp then stops the test
// and prints the path.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    fclose(f);
    return out;
}

// Returns void because the ASSERT macros leave the function with a plain return. A failed
// assertion ends this helper only, and the caller carries on.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    // An empty vector may hand out a null data pointer, so the write is skipped and an empty file
    // is left.
    if (!bytes.empty()) {
        ASSERT_EQ(bytes.size(), fwrite(bytes.data(), 1, bytes.size(), f));
    }
    fclose(f);
}

using testtext::Wide;

// What the pack holds, found by walking its bytes here, apart from the reader.
struct Walk {
    // In each item, start is the first byte of the record and end is one past its last, so end - 1
    // cuts off the final byte.
    struct ImageItem {
        uint32_t start, end;
        uint16_t width, height, format;
    };
    struct FontItem {
        uint32_t start, end;
        int32_t height, glyphs;
        // File position of the u16 glyph count. It depends on which header form the font has, so
        // the walk records it for the test that overwrites the count.
        uint32_t countAt;
    };
    struct Item {
        uint32_t start, end;
        uint32_t value;  // sample size / strip frame count / blob size
        uint16_t format;
    };
    std::vector<int32_t> layout;
    std::vector<std::u16string> texts;
    // Read from the pack's directory, not reached by walking the texts. The 12-byte header of the
    // image section starts here.
    uint32_t textsEnd = 0;
    std::vector<ImageItem> images;
    std::vector<Item> samples, strips, blobs;
    std::vector<FontItem> fonts;
    // Positions of the two section headers themselves, before their 12 bytes.
    uint32_t spareStart = 0, blobsStart = 0;
    // Set only when the walk ends exactly on the last byte; SetUp refuses to run a test on a walk
    // without it.
    bool ok = false;
};

class Cursor {
public:
    explicit Cursor(const std::vector<uint8_t>& b) : b_(b) {}
    uint32_t pos = 0;
    // The 64-bit parameter makes the sum 64 bits wide, so a large n can't wrap round to a small
    // position.
    bool Has(uint64_t n) const { return pos + n <= b_.size(); }
    uint32_t U32() {
        // Little-endian: the bytes 10 27 00 00 give 0x2710, which is 10000. The top byte is cast
        // first because a value of 0x80 or more shifted by 24 would run into the sign bit of an
        // int.
        uint32_t v = b_[pos] | (b_[pos + 1] << 8) | (b_[pos + 2] << 16) | (uint32_t(b_[pos + 3]) << 24);
        pos += 4;
        return v;
    }
    uint16_t U16() {
        uint16_t v = uint16_t(b_[pos] | (b_[pos + 1] << 8));
        pos += 2;
        return v;
    }
    uint8_t U8() { return b_[pos++]; }
    std::string Bytes(uint32_t n) {
        std::string s(b_.begin() + pos, b_.begin() + pos + n);
        pos += n;
        return s;
    }

private:
    const std::vector<uint8_t>& b_;
};

// Follows the record sizes stored in the file and takes the item counts from the catalogue's
// constants. The sections have to be walked in file order, since a record's end is known only from
// its own size or count.
Walk WalkPack(const std::vector<uint8_t>& bytes) {
    Walk w;
    Cursor c(bytes);
    // With fewer than 16 bytes there is no room for the four leading u32 values. The result then
    // keeps ok false.
    if (!c.Has(16))
        return w;
    c.U32();
    c.U32();
    c.U32();
    // The fourth u32 is the number of layout values, which follow it directly.
    uint32_t n = c.U32();
    for (uint32_t i = 0; i < n; ++i)
        w.layout.push_back(int32_t(c.U32()));
    // Texts: the English block of the directory.
    c.U32();
    w.textsEnd = c.U32();
    c.U32();
    c.U32();
    // Used as a position from the start of the file, so a second cursor reads the texts and leaves
    // this one in the directory.
    uint32_t english = c.U32();
    Cursor t(bytes);
    t.pos = english;
    for (int i = 0; i < kTextCount; ++i) {
        uint32_t len = t.U32();
        w.texts.push_back(Wide(t.Bytes(len)));
    }
    // Jumps over the text blocks by the directory's end position, however many bytes the loop
    // above read, and then over the image section's header.
    c.pos = w.textsEnd + 12;
    for (int i = 0; i < kPackImageCount; ++i) {
        Walk::ImageItem it{c.pos, 0, 0, 0, 0};
        it.width = c.U16();
        it.height = c.U16();
        it.format = c.U16();
        uint32_t packed = c.U32();
        // The packed size doesn't count the 8 bytes between itself and the pixels. A record
        // therefore takes 6 + 4 + 8 + packed bytes: 118 for a packed size of 100.
        c.pos += 8 + packed;
        it.end = c.pos;
        w.images.push_back(it);
    }
    c.pos += 12;
    for (int i = 0; i < kPackSampleCount; ++i) {
        // Braced initialisers are evaluated from left to right, so start takes the position before
        // U32 moves it on. With parentheses the order would not be guaranteed.
        Walk::Item it{c.pos, 0, c.U32(), 0};
        it.format = c.U16();
        c.pos += it.value;
        it.end = c.pos;
        w.samples.push_back(it);
    }
    c.pos += 12;
    for (int i = 0; i < kPackStripCount; ++i) {
        Walk::Item it{c.pos, 0, c.U16(), 0};
        // A strip is a u16 frame count and 16 bytes per frame; 3 frames make a record of 2 + 48
        // bytes.
        c.pos += 16 * it.value;
        it.end = c.pos;
        w.strips.push_back(it);
    }
    c.pos += 12;
    for (int i = 0; i < kPackFontCount; ++i) {
        // The cast to int16_t keeps the sign, which chooses the header form: a stored 0xFFF4 reads
        // as -12, not 65524.
        Walk::FontItem it{c.pos, 0, int16_t(c.U16()), 0, 0};
        int version = 0;
        // A negative height marks the longer header, with four more bytes before the glyph count.
        // The second of them is the version, and the real height is the value without its sign.
        if (it.height < 0) {
            it.height = -it.height;
            c.U8();
            version = c.U8();
            c.U16();
        }
        it.countAt = c.pos;
        it.glyphs = c.U16();
        // Glyph records take 18 bytes from version 3 on and 16 before that. The short header has
        // no version, so 0 stands in and gives 16.
        c.pos += (version > 2 ? 18 : 16) * it.glyphs;
        it.end = c.pos;
        w.fonts.push_back(it);
    }
    w.spareStart = c.pos;
    // The spare section holds nothing but its header, so the blob section's header follows at
    // once.
    c.pos += 12;
    w.blobsStart = c.pos;
    c.pos += 12;
    for (int i = 0; i < kDataBlobCount; ++i) {
        Walk::Item it{c.pos, 0, c.U32(), 0};
        c.pos += it.value;
        it.end = c.pos;
        w.blobs.push_back(it);
    }
    // Any wrong record size above would shift all later positions, so landing exactly on the
    // file's end checks the whole walk.
    w.ok = c.pos == bytes.size();
    return w;
}

std::string BuiltPackPath() { return std::string(BW_BINARY_DIR) + "/boardwise.RB"; }

// The handler gets no context argument, so the count lives in a global. Tests that open several
// packs set it back to 0 before each one.
int s_failures = 0;
void CountFailure(const char16_t*) { ++s_failures; }

int s_items = 0;
void CountItem() { ++s_items; }

// Counts the 16-bit pixels that are not zero. This works as a measure of drawing because an
// untouched canvas reads as zero, and the tests draw in white.
int32_t Inked(const Canvas& c) {
    int32_t n = 0;
    for (int32_t y = 0; y < c.GetHeight(); ++y)
        for (int32_t x = 0; x < c.GetWidth(); ++x)
            n += *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y)) != 0;
    return n;
}

class AssetCatalogueTest : public ::testing::Test {
protected:
    // The pack is read and walked once for the whole suite. The tests share both results, so a
    // test that damages bytes works on a copy.
    static void SetUpTestSuite() {
        bytes_ = new std::vector<uint8_t>(ReadFile(BuiltPackPath()));
        walk_ = new Walk(WalkPack(*bytes_));
    }
    static void TearDownTestSuite() {
        delete walk_;
        delete bytes_;
    }

    void SetUp() override {
        ASSERT_FALSE(bytes_->empty()) << BuiltPackPath();
        ASSERT_TRUE(walk_->ok) << "the test's own walk does not end at the file's end";
        SetPackFailureHandler(&CountFailure);
        s_failures = 0;
        // The headless backend has to be selected before the sound system is created on the next
        // line.
        SoundSelectHeadless();
        sound_ = new SoundSystemRef();
        // The global scratch pointer is lent this test's own buffer and gets its old value back in
        // TearDown, before the vector goes away.
        scratchBefore_ = g_pScratchBuffer;
        scratch_.assign(kScratchBufferSize, 0);
        g_pScratchBuffer = scratch_.data();
        SetImagePackStream(nullptr);
        // The font table is global and outlives a test, so sheets attached by an earlier one are
        // detached here. The font test relies on starting without them.
        for (int32_t i = 0; i < kPackFontCount; ++i)
            (*g_pFonts)[i].SetGlyphSheet(nullptr);
    }
    void TearDown() override {
        CloseResourcePack();
        // Unloading every image lets the next test start with no pixels in memory, which the
        // IsLoaded checks depend on.
        for (int32_t i = 0; i < kPackImageCount; ++i)
            (*g_pImages)[i].Unload();
        for (int32_t i = 0; i < kPackFontCount; ++i)
            (*g_pFonts)[i].SetGlyphSheet(nullptr);
        g_pScratchBuffer = scratchBefore_;
        // May already be null when a test removed the sound system itself; deleting null does
        // nothing.
        delete sound_;
        SetPackFailureHandler(nullptr);
        SetPackItemHook(nullptr);
        for (const std::string& p : files_)
            remove(p.c_str());
    }

    bool OpenBuilt() {
        // Kept in a member, so the characters behind the pointer stay valid after the call, until
        // the next open replaces them.
        path_ = Wide(BuiltPackPath());
        return OpenResourcePackFrom(path_.c_str());
    }
    bool OpenBytes(const std::vector<uint8_t>& bytes) {
        // The process id keeps test runs side by side apart, and the number of files so far keeps
        // the packs of one test apart: the first ends in _0.RB, the second in _1.RB.
        std::string p = "/tmp/bw_catalogue_" + std::to_string(getpid()) + "_" +
                        std::to_string(files_.size()) + ".RB";
        WriteFile(p, bytes);
        // Noted before the open, so TearDown removes the file even when the pack is refused.
        files_.push_back(p);
        path_ = Wide(p);
        return OpenResourcePackFrom(path_.c_str());
    }

    static std::vector<uint8_t>* bytes_;
    static Walk* walk_;
    SoundSystemRef* sound_ = nullptr;
    uint8_t* scratchBefore_ = nullptr;
    std::vector<uint8_t> scratch_;
    std::u16string path_;
    std::vector<std::string> files_;
};

std::vector<uint8_t>* AssetCatalogueTest::bytes_ = nullptr;
Walk* AssetCatalogueTest::walk_ = nullptr;

}  // namespace

TEST_F(AssetCatalogueTest, EveryTableHoldsWhatThePackHolds) {
    ASSERT_TRUE(OpenBuilt());
    EXPECT_EQ(0, s_failures);
    const Walk& w = *walk_;

    ASSERT_EQ(static_cast<size_t>(kLayoutValueCount), w.layout.size());
    for (int32_t i = 0; i < kLayoutValueCount; ++i)
        EXPECT_EQ(w.layout[i], GetLayoutValue(i)) << "layout " << i;

    int nonEmpty = 0;
    for (int32_t i = 0; i < kTextCount; ++i) {
        ASSERT_EQ(w.texts[i], std::u16string((*g_pTexts)[i].GetBuffer())) << "text " << i;
        nonEmpty += !w.texts[i].empty();
    }
    // Equal texts alone would also pass if both sides were empty throughout.
    EXPECT_GT(nonEmpty, 100);

    for (int32_t i = 0; i < kPackImageCount; ++i) {
        const Image& image = (*g_pImages)[i];
        EXPECT_EQ(w.images[i].width, image.GetSize().iX) << "image " << i;
        EXPECT_EQ(w.images[i].height, image.GetSize().iY) << "image " << i;
        EXPECT_EQ(w.images[i].format, image.GetFormat()) << "image " << i;
        // The entry's position lies behind width, height and format, three u16 values or 6 bytes,
        // and so points at the packed size.
        EXPECT_EQ(w.images[i].start + 6, image.GetPackPosition()) << "image " << i;
        EXPECT_TRUE(image.IsFromPack());
        EXPECT_FALSE(image.IsLoaded()) << "image " << i;
    }

    for (int32_t i = 0; i < kPackSampleCount; ++i) {
        auto* sample = static_cast<SoundSampleBase*>((*g_pSounds)[i].Peek());
        ASSERT_NE(nullptr, sample) << "sample " << i;
        EXPECT_TRUE(sample->IsLoaded()) << "sample " << i;
        EXPECT_EQ(w.samples[i].value, sample->GetDataSize()) << "sample " << i;
        EXPECT_EQ(w.samples[i].format, sample->GetFormat()) << "sample " << i;
        EXPECT_EQ(SoundFrequencyFromFormat(w.samples[i].format), sample->GetDefaultFrequency());
    }

    for (int32_t i = 0; i < kPackStripCount; ++i)
        EXPECT_EQ(static_cast<int32_t>(w.strips[i].value), (*g_pImageStrips)[i].GetFrameCount()) << "strip " << i;

    for (int32_t i = 0; i < kPackFontCount; ++i) {
        const Font& font = (*g_pFonts)[i];
        EXPECT_EQ(w.fonts[i].height, font.GetHeight()) << "font " << i;
        EXPECT_EQ(w.fonts[i].glyphs, font.GetGlyphCount()) << "font " << i;
        EXPECT_GT(font.GetGlyphCount(), 95) << "font " << i;
        EXPECT_NE(nullptr, font.GetGlyph(u'A')) << "font " << i;
    }

    for (int32_t i = 0; i < kDataBlobCount; ++i) {
        PackEntry& blob = (*g_pDataBlobs)[i];
        // The 4 bytes skipped are the blob's size field; the offset is that of its data.
        EXPECT_EQ(w.blobs[i].start + 4, blob.GetOffset()) << "blob " << i;
        EXPECT_EQ(w.blobs[i].value, blob.GetStoredSize()) << "blob " << i;
        EXPECT_FALSE(blob.IsLoaded()) << "blob " << i;
    }
    // The comparison with the walk would accept a blob of size 0, so these two are also checked
    // for content.
    EXPECT_GT((*g_pDataBlobs)[kDataBlobBookB].GetStoredSize(), 0u);
    EXPECT_GT((*g_pDataBlobs)[kDataBlobBookT].GetStoredSize(), 0u);
}

TEST_F(AssetCatalogueTest, PixelsArriveOnFirstUseOnly) {
    ASSERT_TRUE(OpenBuilt());
    Image& sheet = (*g_pImages)[kFontGlyphImages[1]];
    ASSERT_FALSE(sheet.IsLoaded());
    sheet.EnsureLoaded();
    ASSERT_TRUE(sheet.IsLoaded());
    EXPECT_EQ(sheet.GetSize().iX, sheet.GetPixelWidth());
    EXPECT_EQ(sheet.GetSize().iY, sheet.GetPixelHeight());
    // Loading one sheet must not bring in any other image, which a reader that unpacks ahead would
    // do.
    for (int32_t i = 0; i < kPackImageCount; ++i)
        if (i != kFontGlyphImages[1]) {
            EXPECT_FALSE((*g_pImages)[i].IsLoaded()) << "image " << i;
        }
}

TEST_F(AssetCatalogueTest, FontsMeasureAndDrawOnceTheyHaveTheirSheets) {
    ASSERT_TRUE(OpenBuilt());
    const char16_t* text = u"Boardwise 1-0";
    {
        Canvas before(200, 60);
        before.SetColour(kColourWhite);
        before.DrawText(text, Point{2, 2}, (*g_pFonts)[0], -1, 0);
        EXPECT_EQ(0, Inked(before)) << "a font without its sheet draws nothing";
    }
    AttachFontImages();
    for (int32_t i = 0; i < kPackFontCount; ++i) {
        Font& font = (*g_pFonts)[i];
        ASSERT_EQ(&(*g_pImages)[kFontGlyphImages[i]], font.GetGlyphSheet()) << "font " << i;
        // Attaching must not load pixels. As each round draws with its font afterwards, this also
        // requires that no two fonts share a sheet: the earlier draw would have loaded it.
        EXPECT_FALSE(font.GetGlyphSheet()->IsLoaded()) << "font " << i;
        int32_t width = font.MeasureText(text, -1, 0);
        EXPECT_GT(width, 0) << "font " << i;
        EXPECT_LT(font.MeasureText(u"B", -1, 0), width) << "font " << i;

        Canvas canvas(240, 80);
        canvas.SetColour(kColourWhite);
        canvas.DrawText(text, Point{4, 4}, font, -1, 0);
        EXPECT_TRUE(font.GetGlyphSheet()->IsLoaded()) << "font " << i;
        EXPECT_GT(Inked(canvas), 20) << "font " << i;
        // Ink stays inside the measured box.
        for (int32_t y = 0; y < canvas.GetHeight(); ++y)
            for (int32_t x = 0; x < canvas.GetWidth(); ++x)
                if (*reinterpret_cast<const uint16_t*>(canvas.PixelAddress(x, y)) != 0) {
                    // Glyphs may overhang the measured box by 2 pixels on either side. Text drawn
                    // at x = 4 with a width of 90 may ink columns 2 to 95.
                    EXPECT_GE(x, 4 - 2) << "font " << i;
                    EXPECT_LT(x, 4 + width + 2) << "font " << i;
                }
    }
}

TEST_F(AssetCatalogueTest, OneLoadingBarStepPerItemAndLoadingAgainReadsTheSame) {
    SetPackItemHook(&CountItem);
    s_items = 0;
    ASSERT_TRUE(OpenBuilt());
    // Layout values and texts are not in the sum: they take no step of their own.
    EXPECT_EQ(kPackImageCount + kPackSampleCount + kPackStripCount + kPackFontCount + kDataBlobCount, s_items);
    // A second load refills the holders instead of leaving records unread.
    ASSERT_TRUE(OpenBuilt());
    EXPECT_EQ(0, s_failures);
    for (int32_t i = 0; i < kPackSampleCount; ++i) {
        auto* sample = static_cast<SoundSampleBase*>((*g_pSounds)[i].Peek());
        ASSERT_NE(nullptr, sample);
        EXPECT_TRUE(sample->IsLoaded()) << "sample " << i;
        EXPECT_EQ(walk_->samples[i].value, sample->GetDataSize()) << "sample " << i;
    }
    for (int32_t i = 0; i < kDataBlobCount; ++i)
        EXPECT_EQ(walk_->blobs[i].start + 4, (*g_pDataBlobs)[i].GetOffset()) << "blob " << i;
}

TEST_F(AssetCatalogueTest, TruncatedPacksAreRefusedThroughTheFailureHandler) {
    const Walk& w = *walk_;
    struct Cut {
        const char* where;
        uint32_t length;
    };
    // The lengths come from the walk, so they follow the assets when these change. An image cut at
    // start + 9 keeps the 6 bytes of size and format and 3 of the 4 bytes of its packed size;
    // blobsStart + 14 leaves the header and half of the first blob's size.
    const Cut cuts[] = {
        {"inside the image section header", w.textsEnd + 5},
        {"inside an image header", w.images[70].start + 9},
        {"inside an image's pixels", w.images[144].end - 1},
        {"inside a sample record header", w.samples[0].start + 3},
        {"inside a sample's data", w.samples[16].end - 1},
        {"inside a strip's frames", w.strips[21].end - 1},
        {"inside a font header", w.fonts[1].start + 1},
        {"inside a font's glyphs", w.fonts[2].end - 7},
        {"inside the spare section", w.spareStart + 11},
        {"inside the blob section", w.blobsStart + 14},
        {"one byte short", static_cast<uint32_t>(bytes_->size() - 1)},
    };
    for (const Cut& cut : cuts) {
        std::vector<uint8_t> bytes(bytes_->begin(), bytes_->begin() + cut.length);
        s_failures = 0;
        EXPECT_FALSE(OpenBytes(bytes)) << cut.where;
        // Exactly one report per refused pack: a second call from an outer loading step would fail
        // here as much as none.
        EXPECT_EQ(1, s_failures) << cut.where;
        EXPECT_EQ(nullptr, g_pResourcePack) << cut.where;
    }
}

TEST_F(AssetCatalogueTest, ItemSizesReachingPastTheEndAreRefused) {
    const Walk& w = *walk_;
    // A u16 count need not reach past the end of a large pack: the strip and
    // font cases also cut the file just behind their item.
    struct Damage {
        const char* what;
        uint32_t at;
        int width;
        uint32_t value;
        uint32_t length;  // 0: the whole file
    };
    // 0xFFFFFFF0 is chosen to wrap in 32 bits: position 100 plus that size gives 84, which looks
    // inside the file. A count of 0xFFFF strip frames asks for 1,048,560 bytes, while the cut
    // leaves only 64 behind the real record.
    const Damage damages[] = {
        {"an image's packed size", w.images[3].start + 6, 4, 0xFFFFFFF0u, 0},
        {"a sample's size", w.samples[5].start, 4, 0x7FFFFFFFu, 0},
        {"a strip's frame count", w.strips[21].start, 2, 0xFFFF, w.strips[21].end + 64},
        {"a font's glyph count", w.fonts[2].countAt, 2, 0xFFFF, w.fonts[2].end + 64},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes(*bytes_);
        // Writes the value low byte first, as the pack stores it, over 2 or 4 bytes to match the
        // field's width.
        for (int i = 0; i < d.width; ++i)
            bytes[d.at + i] = uint8_t(d.value >> (8 * i));
        if (d.length)
            bytes.resize(d.length);
        s_failures = 0;
        EXPECT_FALSE(OpenBytes(bytes)) << d.what;
        EXPECT_EQ(1, s_failures) << d.what;
        EXPECT_EQ(nullptr, g_pResourcePack) << d.what;
    }
}

TEST_F(AssetCatalogueTest, WithoutASoundLibraryThePackStillLoadsAndTheSamplesStaySilent) {
    // Has to go before the pack is opened, as the samples are created during loading. The pointer
    // is cleared so that TearDown doesn't delete it twice.
    delete sound_;
    sound_ = nullptr;
    ASSERT_TRUE(OpenBuilt());
    EXPECT_EQ(0, s_failures);
    for (int32_t i = 0; i < kPackSampleCount; ++i) {
        SoundSample* sample = (*g_pSounds)[i].Peek();
        // The holder still gets a sample object, so callers find one to use; it just never has
        // data loaded.
        ASSERT_NE(nullptr, sample) << "sample " << i;
        EXPECT_FALSE(sample->IsLoaded()) << "sample " << i;
    }
    // Everything behind the samples was still read in step.
    for (int32_t i = 0; i < kPackFontCount; ++i)
        EXPECT_EQ(walk_->fonts[i].glyphs, (*g_pFonts)[i].GetGlyphCount()) << "font " << i;
    // Blobs come last in the file, so a right offset here shows that each sample's data was
    // skipped by its full size.
    for (int32_t i = 0; i < kDataBlobCount; ++i)
        EXPECT_EQ(walk_->blobs[i].start + 4, (*g_pDataBlobs)[i].GetOffset()) << "blob " << i;
}
