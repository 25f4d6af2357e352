/*
 * Feeds the packer's section writers with content that is right except for one mistake and checks
 * the message each mistake gives. The tests start from the placeholder content, which builds
 * without error, spoil a part of it and pass it to BuildPack through a helper that turns a
 * PackError into its text. Two tests look closer at the limits: how large a packed image block may
 * be, and how a frame of the intro clip must be laid out.
 */
#include <gtest/gtest.h>

#include <random>

#include "tools/packer/assets.h"
#include "tools/packer/pack_error.h"
#include "tools/packer/packed_block_writer.h"
#include "tools/packer/section_writers.h"

using namespace packer;

namespace {

// An empty result means the pack was built. Just PackError is caught, so an exception of another
// type fails the test instead of passing for a message.
std::string ErrorOf(const PackContent& c) {
    try {
        BuildPack(c);
    } catch (const PackError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(PackerSections, ThePlaceholderContentBuilds) {
    PackContent c = MakePlaceholderContent();
    EXPECT_EQ("", ErrorOf(c));
    std::vector<uint8_t> pack = BuildPack(c);
    // The magic is the first word of the file, stored lowest byte first.
    EXPECT_EQ(kPackMagic, pack[0] | (pack[1] << 8) | (pack[2] << 16) | (static_cast<uint32_t>(pack[3]) << 24));
}

// Each mistake fails the build with a message that names it.
TEST(PackerSections, RefusesContentTheGameCannotRead) {
    // The lambdas capture nothing, so they convert to the plain function pointer. Each message is
    // a part of the expected text, enough to tell which check fired. Some spoiled values sit right
    // at an edge: format word 0x0007 has 3 in its two low bits, an unknown rate, while 0x0025 sets
    // bit 5, the first one not allowed. Clip byte 20 is the lowest byte of header word 5, the
    // frame count, so a 3 there promises frames that the blob does not hold.
    struct Case {
        const char* name;
        void (*spoil)(PackContent&);
        const char* message;
    } cases[] = {
        {"layout count", [](PackContent& c) { c.layout.push_back(1); }, "layout values: 181 given, the game reads exactly 180"},
        {"text count", [](PackContent& c) { c.texts.pop_back(); }, "texts: 1807 given"},
        {"image count", [](PackContent& c) { c.images.pop_back(); }, "images: 144 given, the game reads exactly 145"},
        {"sample count", [](PackContent& c) { c.samples.push_back(c.samples[0]); }, "sound samples: 18 given"},
        {"strip count", [](PackContent& c) { c.strips.clear(); }, "image strips: 0 given"},
        {"font count", [](PackContent& c) { c.fonts.pop_back(); }, "fonts: 2 given"},
        {"blob count", [](PackContent& c) { c.blobs.pop_back(); }, "data blobs: 26 given"},
        {"control byte in a text", [](PackContent& c) { c.texts[9] = "a\rb"; }, "text 9: byte 0x0D"},
        {"text too long", [](PackContent& c) { c.texts[9].assign(40000, 'x'); }, "text 9 is 40000 bytes long"},
        {"format without wording", [](PackContent& c) { c.textFormats[44] = "%d"; }, "text 44 is used as a format (%d) but has no wording"},
        {"format lost a conversion",
         [](PackContent& c) {
             // textFormats lists the conversions the game will pass arguments for, and the wording
             // has to contain them. A text without them is refused even though printing it would
             // do no harm.
             c.texts[44] = "Rating";
             c.textFormats[44] = "%d";
         },
         "text 44 must hold the conversions \"%d\" in that order, it holds \"\""},
        {"format reordered",
         [](PackContent& c) {
             // Both conversions are present, but printf takes its arguments by position, so
             // swapped wording would read a string as a number and a number as a pointer.
             c.texts[45] = "%d for %s";
             c.textFormats[45] = "%s %d";
         },
         "text 45 must hold the conversions \"%s %d\""},
        {"broken conversion",
         [](PackContent& c) {
             // The entry in textFormats makes text 46 a format even though it asks for no
             // conversion, so its wording is still parsed and the lone percent sign at the end is
             // found.
             c.texts[46] = "100%";
             c.textFormats[46] = "";
         },
         "text 46: '%' is not a valid conversion"},
        {"image format", [](PackContent& c) { c.images[3].format = 5; }, "image 3: format 5 is not 1, 2, 3 or 4"},
        {"image size", [](PackContent& c) { c.images[3].width = 0; }, "image 3: empty size 0x1"},
        {"image planes", [](PackContent& c) { c.images[4].format = 3; }, "image 4: 2 bytes of pixels, its format 3 at 1x1 needs 3"},
        {"sample frames",
         [](PackContent& c) { c.samples[2].data = {1, 2, 3}; },
         "sample 2: 3 bytes is not a whole number of 2-byte sample frames"},
        {"sample rate", [](PackContent& c) { c.samples[2].format = 0x0007; }, "sample 2: rate code 3"},
        {"sample bits", [](PackContent& c) { c.samples[2].format = 0x0025; }, "sample 2: format word has bits beyond 0-4"},
        {"font height", [](PackContent& c) { c.fonts[1].height = 0; }, "font 1: line height must be positive"},
        {"font glyph code",
         [](PackContent& c) {
             // The placeholder font need not have a glyph, so one is made before its code is set.
             // 0x20AC is 8364, far above 0xFF, the last Latin-1 code.
             c.fonts[1].glyphs.resize(1);
             c.fonts[1].glyphs[0].code = 0x20AC;
         },
         "font 1: glyph code 8364 is beyond Latin-1"},
        {"clip header", [](PackContent& c) { c.blobs[kBlobIntroClip].resize(39); }, "blob 3 (intro clip): shorter than its 40-byte header"},
        {"clip frame count", [](PackContent& c) { c.blobs[kBlobIntroClip][20] = 3; }, "blob 3 (intro clip): frame 1 header runs past the end"},
        {"opponent records", [](PackContent& c) { c.blobs[kBlobOpponents].resize(121); }, "blob 4 (opponents): not a whole number of 120-byte records"},
        {"book version", [](PackContent& c) { c.blobs[kBlobBookT][2] = '4'; }, "blob 26 (opening book): version text is not \"0.3\""},
        {"book size", [](PackContent& c) { c.blobs[kBlobBookB].resize(100); }, "blob 25 (opening book): size does not match its record count"},
    };
    for (const Case& c : cases) {
        // Fresh content for each case, so that one mistake can't hide behind the message of an
        // earlier one.
        PackContent content = MakePlaceholderContent();
        c.spoil(content);
        std::string error = ErrorOf(content);
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.name << " gave: " << error;
    }
}

// A packed image block that would not fit the game's 800,000-byte scratch
// buffer is refused; one just inside fits.
TEST(PackerSections, ImageBlocksMustFitTheScratchBuffer) {
    // The fixed seed gives the same noise on every run. Noise hardly compresses, so the packed
    // size stays close to the raw size and the limit can be approached from both sides.
    std::mt19937 random(7);
    auto noisy = [&](uint16_t w, uint16_t h) {
        ImageRecord image;
        image.width = w;
        image.height = h;
        image.format = 3;
        // Three bytes per pixel for format 3; starting with 3ull makes the product 64 bits wide
        // before the dimensions are multiplied in.
        image.planes.resize(3ull * w * h);
        for (uint8_t& b : image.planes)
            b = static_cast<uint8_t>(random());
        return image;
    };
    PackContent c = MakePlaceholderContent();
    c.images[10] = noisy(500, 540);  // 810,000 bytes of noise
    std::string error = ErrorOf(c);
    EXPECT_NE(std::string::npos, error.find("image 10: its packed block of")) << error;
    EXPECT_NE(std::string::npos, error.find("does not fit the game's 800000-byte scratch buffer")) << error;

    c.images[10] = noisy(500, 520);  // 780,000 bytes: fits with zlib's overhead
    EXPECT_EQ("", ErrorOf(c));
}

TEST(PackerSections, AClipWithFramesIsChecked) {
    // Makes a clip with one frame: a 40-byte header of ten words, a frame header of twelve words,
    // the packed pixels and, if pad is set, zeros up to a multiple of four. Word 6 of the frame
    // header must be the packed size without this filler.
    auto clip = [](int32_t width, int32_t height, size_t pixelBytes, bool pad) {
        ByteWriter w;
        for (int i = 0; i < 10; ++i)
            w.I32(i == 5 ? 2 : 0);
        std::vector<uint8_t> block = MakePackedBlock(std::vector<uint8_t>(pixelBytes, 0x11));
        int32_t words[12] = {0, 0, 1, 2, width, height, static_cast<int32_t>(block.size()), 0xFF00FF, 0, 0, 0, 0};
        for (int32_t v : words)
            w.I32(v);
        w.Bytes(block);
        // The remainder is tested first, since a block that already ends on a multiple of four
        // would otherwise get four needless bytes.
        if (pad && block.size() % 4)
            w.Zeros(4 - block.size() % 4);
        return w.Data();
    };
    PackContent c = MakePlaceholderContent();
    // 3 x 5 pixels at two bytes each make 30 bytes, so this clip is valid and the next, with 28,
    // is one pixel short.
    c.blobs[kBlobIntroClip] = clip(3, 5, 30, true);
    EXPECT_EQ("", ErrorOf(c));
    c.blobs[kBlobIntroClip] = clip(3, 5, 28, true);
    EXPECT_NE(std::string::npos, ErrorOf(c).find("frame 1 does not unpack to width x height pixels"));
    std::vector<uint8_t> unpadded = clip(3, 5, 30, false);
    // The packed length depends on how zlib compresses. If it happens to be a multiple of four
    // there is no filler to leave out, and the check would be wrong.
    if (MakePackedBlock(std::vector<uint8_t>(30, 0x11)).size() % 4) {
        c.blobs[kBlobIntroClip] = unpadded;
        EXPECT_NE(std::string::npos, ErrorOf(c).find("frame 1 lacks the filler")) << ErrorOf(c);
    }
}
