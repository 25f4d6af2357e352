/*
 * Turns a filled PackContent into the bytes of one pack file, checking the content as it goes and
 * throwing PackError on the first mistake. BuildPack passes a single ByteWriter through the
 * section functions, so the order of its calls is the order of the sections in the file. Sizes
 * that are known only after the data is written go out as zero and are patched from the writer's
 * position. Some checks run between writes, so a throw can leave a half-written section in the
 * writer; BuildPack's writer is local and is dropped with it.
 */
#include "tools/packer/section_writers.h"

#include <cstring>
#include <string>

#include "tools/packer/packed_block_writer.h"
#include "tools/packer/text_file.h"

namespace packer {

namespace {

// The match must be exact because records carry no index of their own: one missing or extra entry
// would shift the number of every later one.
void CheckCount(const char* what, size_t have, int want) {
    if (have != static_cast<size_t>(want))
        throw PackError(std::string(what) + ": " + std::to_string(have) + " given, the game reads exactly " +
                        std::to_string(want));
}

// Three header words; the third (byte count) is patched by EndSection.
uint32_t BeginSection(ByteWriter& out, uint32_t number, uint32_t items) {
    // Returns the position of the byte-count word, which the caller must hand to EndSection once
    // the last item is written.
    out.U32(number);
    out.U32(items);
    uint32_t at = out.Position();
    out.U32(0);
    return at;
}

// The count starts behind its own four bytes: with the word at 108 and the writer now at 212, it
// becomes 212 - 112 = 100.
void EndSection(ByteWriter& out, uint32_t at) { out.PatchU32(at, out.Position() - (at + 4)); }

// Reads little-endian whatever the host's byte order or the alignment of the offset. The caller
// must have made sure that four bytes exist at that offset.
uint32_t LoadU32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

void WriteFileHeader(ByteWriter& out) { out.U32(kPackMagic); }

void WriteLayoutSection(ByteWriter& out, const std::vector<int32_t>& values) {
    CheckCount("layout values", values.size(), kLayoutValues);
    out.U32(1);
    // Unlike the sections using BeginSection, the byte count comes before the item count and
    // leaves that count word out: ten values would give 40, then 10.
    out.U32(static_cast<uint32_t>(4 * values.size()));
    out.U32(static_cast<uint32_t>(values.size()));
    for (int32_t v : values)
        out.I32(v);
}

void WriteTextSection(ByteWriter& out, const std::vector<std::string>& texts,
                      const std::map<int, std::string>& formats) {
    CheckCount("texts", texts.size(), kTextCount);
    // All texts and formats are checked before the section's first word is written.
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string what = "text " + std::to_string(i);
        CheckLatin1(texts[i], what);
        if (texts[i].size() > kMaxTextBytes)
            throw PackError(what + " is " + std::to_string(texts[i].size()) + " bytes long; at most " +
                            std::to_string(kMaxTextBytes) + " fit a String");
    }
    // Maps a text's index to the conversions it must hold. The range check has to come first,
    // since the index is then used on texts directly.
    for (const auto& f : formats) {
        std::string what = "text " + std::to_string(f.first);
        if (f.first < 0 || f.first >= kTextCount)
            throw PackError(what + ": no such text");
        const std::string& text = texts[f.first];
        // An empty text is accepted in general, but not where the wording serves as a format.
        if (text.empty())
            throw PackError(what + " is used as a format (" + f.second + ") but has no wording");
        if (text.size() > kMaxFormatTextBytes)
            throw PackError(what + " is too long for the formatter's buffer");
        std::string have;
        // The error from FormatConversions is caught and thrown again so that the message names
        // the text at fault.
        try {
            have = FormatConversions(text);
        } catch (const PackError& e) {
            throw PackError(what + ": " + e.what());
        }
        // The right conversions in another order fail too, because a formatter matches its
        // arguments by position.
        if (have != f.second)
            throw PackError(what + " must hold the conversions \"" + f.second + "\" in that order, it holds \"" +
                            have + "\"");
    }

    out.U32(2);
    // This section's second word is an end position, not a length, so it is patched with the plain
    // writer position at the end.
    uint32_t endAt = out.Position();
    out.U32(0);
    out.U32(kTextCount);
    out.U32(kLanguageCount);
    uint32_t directory = out.Position();
    // Reserves an offset and a byte count for each language, filled in once the block's size is
    // known.
    out.Zeros(8 * kLanguageCount);
    uint32_t block = out.Position();
    for (const std::string& t : texts) {
        // The length prefix alone delimits a text; no terminator is written, and an empty text
        // takes just these four bytes.
        out.U32(static_cast<uint32_t>(t.size()));
        out.Bytes(t.data(), t.size());
    }
    uint32_t blockBytes = out.Position() - block;
    // Every language reads the one English block.
    for (int i = 0; i < kLanguageCount; ++i) {
        // Entries are eight bytes apart, so language 2 has its offset at directory + 16 and its
        // size at directory + 20.
        out.PatchU32(directory + 8 * i, block);
        out.PatchU32(directory + 8 * i + 4, blockBytes);
    }
    out.PatchU32(endAt, out.Position());
}

uint64_t ImagePlaneBytes(const ImageRecord& image) {
    // Widened before multiplying so that the product is formed in 64 bits. For 10x4, 40 pixels,
    // format 2 needs 80 bytes, format 3 needs 120 and format 4 needs 40.
    uint64_t pixels = static_cast<uint64_t>(image.width) * image.height;
    switch (image.format) {
    case 1: return 0;
    case 2: return 2 * pixels;
    case 3: return 3 * pixels;
    case 4: return pixels;
    // An unknown format gives 0 just like format 1, so callers must check the format themselves,
    // as WriteImageSection does first.
    default: return 0;
    }
}

void WriteImageSection(ByteWriter& out, const std::vector<ImageRecord>& images) {
    CheckCount("images", images.size(), kImageCount);
    uint32_t at = BeginSection(out, 3, kImageCount);
    for (size_t i = 0; i < images.size(); ++i) {
        const ImageRecord& image = images[i];
        std::string what = "image " + std::to_string(i);
        if (image.format < 1 || image.format > 4)
            throw PackError(what + ": format " + std::to_string(image.format) + " is not 1, 2, 3 or 4");
        if (image.width == 0 || image.height == 0)
            throw PackError(what + ": empty size " + std::to_string(image.width) + "x" +
                            std::to_string(image.height));
        if (image.planes.size() != ImagePlaneBytes(image))
            throw PackError(what + ": " + std::to_string(image.planes.size()) + " bytes of pixels, its format " +
                            std::to_string(image.format) + " at " + std::to_string(image.width) + "x" +
                            std::to_string(image.height) + " needs " + std::to_string(ImagePlaneBytes(image)));
        std::vector<uint8_t> block = MakePackedBlock(image.planes);
        // The limit applies to the packed size, not to the size of the planes.
        if (block.size() > kScratchBufferBytes)
            throw PackError(what + ": its packed block of " + std::to_string(block.size()) +
                            " bytes does not fit the game's " + std::to_string(kScratchBufferBytes) +
                            "-byte scratch buffer");
        out.U16(image.width);
        out.U16(image.height);
        out.U16(image.format);
        out.Bytes(block);
    }
    EndSection(out, at);
}

void WriteSampleSection(ByteWriter& out, const std::vector<SampleRecord>& samples) {
    CheckCount("sound samples", samples.size(), kSampleCount);
    uint32_t at = BeginSection(out, 4, kSampleCount);
    for (size_t i = 0; i < samples.size(); ++i) {
        const SampleRecord& s = samples[i];
        std::string what = "sample " + std::to_string(i);
        if (s.format & ~0x1Fu)
            throw PackError(what + ": format word has bits beyond 0-4");
        if ((s.format & 3) == 3)
            throw PackError(what + ": rate code 3 plays at 0 Hz");
        // Bits 2 and 3 each double the frame: with both set it is 4 bytes, so 10 bytes of data
        // would be refused.
        size_t frame = ((s.format & 4) ? 2 : 1) * ((s.format & 8) ? 2 : 1);
        // Emptiness needs its own test, since a size of 0 would pass the remainder test.
        if (s.data.empty() || s.data.size() % frame)
            throw PackError(what + ": " + std::to_string(s.data.size()) + " bytes is not a whole number of " +
                            std::to_string(frame) + "-byte sample frames");
        out.U32(static_cast<uint32_t>(s.data.size()));
        out.U16(s.format);
        out.Bytes(s.data);
    }
    EndSection(out, at);
}

void WriteStripSection(ByteWriter& out, const std::vector<StripRecord>& strips) {
    CheckCount("image strips", strips.size(), kStripCount);
    uint32_t at = BeginSection(out, 5, kStripCount);
    for (size_t i = 0; i < strips.size(); ++i) {
        // The frame count is stored in 16 bits. A strip without frames is accepted.
        if (strips[i].frames.size() > 0xFFFF)
            throw PackError("strip " + std::to_string(i) + ": more than 65535 frames");
        out.U16(static_cast<uint32_t>(strips[i].frames.size()));
        for (const StripFrame& f : strips[i].frames)
            for (uint16_t v : f.values)
                out.U16(v);
    }
    EndSection(out, at);
}

void WriteFontSection(ByteWriter& out, const std::vector<FontRecord>& fonts) {
    CheckCount("fonts", fonts.size(), kFontCount);
    uint32_t at = BeginSection(out, 6, kFontCount);
    for (size_t i = 0; i < fonts.size(); ++i) {
        const FontRecord& f = fonts[i];
        std::string what = "font " + std::to_string(i);
        if (f.height <= 0)
            throw PackError(what + ": line height must be positive");
        if (f.glyphs.size() > 0xFFFF)
            throw PackError(what + ": more than 65535 glyphs");
        for (const FontGlyph& g : f.glyphs)
            if (g.code > 0xFF)
                throw PackError(what + ": glyph code " + std::to_string(g.code) + " is beyond Latin-1");
        // The height is stored negated, 12 as -12, which is why only positive heights are let
        // through above.
        out.I16(-f.height);
        out.U8(f.headerByte);
        out.U8(3);
        out.I16(f.descent);
        out.U16(static_cast<uint32_t>(f.glyphs.size()));
        // Nine 16-bit fields make the 18 bytes of a glyph; their order and signedness are part of
        // the format.
        for (const FontGlyph& g : f.glyphs) {
            out.U16(g.code);
            out.I16(g.sheetX);
            out.I16(g.sheetY);
            out.U16(g.width);
            out.U16(g.height);
            out.U16(g.advance);
            out.U16(g.originX);
            out.I16(g.drawX);
            out.I16(g.top);
        }
    }
    EndSection(out, at);
}

// An empty section still writes its three header words, keeping number 7 in its place between
// fonts and blobs.
void WriteSpareSection(ByteWriter& out) {
    out.U32(7);
    out.U32(0);
    out.U32(0);
}

// Blobs with any other index pass unchecked.
void CheckBlob(int index, const std::vector<uint8_t>& b) {
    std::string what = "blob " + std::to_string(index);
    if (index == kBlobIntroClip) {
        if (b.size() < 40)
            throw PackError(what + " (intro clip): shorter than its 40-byte header");
        int32_t count = static_cast<int32_t>(LoadU32(b, 20));
        if (count < 1)
            throw PackError(what + " (intro clip): frame count " + std::to_string(count) + " is below 1");
        size_t at = 40;
        // Starts at 1 because the count includes one frame that has no record here: a count of 3
        // means two 48-byte headers, and a count of 1 means the blob ends after its first 40
        // bytes.
        for (int32_t frame = 1; frame < count; ++frame) {
            if (at + 48 > b.size())
                throw PackError(what + " (intro clip): frame " + std::to_string(frame) + " header runs past the end");
            int32_t n = static_cast<int32_t>(LoadU32(b, at + 24));
            at += 48;
            // A size of zero or less means the frame has no data, and the next header follows
            // directly.
            if (n > 0) {
                if (at + static_cast<size_t>(n) > b.size())
                    throw PackError(what + " (intro clip): frame " + std::to_string(frame) + " data runs past the end");
                std::vector<uint8_t> block(b.begin() + at, b.begin() + at + n);
                std::vector<uint8_t> plain = InflatePackedBlock(block);
                // The offset has already moved past the header, hence the 48 taken off again. At
                // two bytes per pixel, a 16x8 frame must unpack to 256 bytes.
                uint64_t want = 2ull * LoadU32(b, at - 48 + 16) * LoadU32(b, at - 48 + 20);
                if (plain.size() != want)
                    throw PackError(what + " (intro clip): frame " + std::to_string(frame) +
                                    " does not unpack to width x height pixels");
                at += n;
                // Data of 10 bytes is followed by 2 filler bytes. The last frame needs its filler
                // as well.
                if (n % 4)
                    at += 4 - n % 4;
                if (at > b.size())
                    throw PackError(what + " (intro clip): frame " + std::to_string(frame) +
                                    " lacks the filler that keeps the next header on a 4-byte boundary");
            }
        }
        // Every step above kept the offset within the blob, so the subtraction in the message
        // cannot wrap.
        if (at != b.size())
            throw PackError(what + " (intro clip): " + std::to_string(b.size() - at) + " bytes after the last frame");
    } else if (index == kBlobOpponents) {
        // An empty blob passes, as zero records.
        if (b.size() % 120)
            throw PackError(what + " (opponents): not a whole number of 120-byte records");
    } else if (index == kBlobBookB || index == kBlobBookT) {
        if (b.size() < 68)
            throw PackError(what + " (opening book): shorter than its 68-byte header");
        // Four bytes are compared, so the terminating zero must be there too and "0.35" is
        // refused.
        if (memcmp(b.data(), "0.3", 4) != 0)
            throw PackError(what + " (opening book): version text is not \"0.3\"");
        int32_t records = static_cast<int32_t>(LoadU32(b, 60));
        // The sign is tested before the cast to unsigned. Two records need 68 + 64 = 132 bytes
        // exactly.
        if (records < 0 || b.size() != 68 + 32ull * static_cast<uint32_t>(records))
            throw PackError(what + " (opening book): size does not match its record count");
    }
}

void WriteBlobSection(ByteWriter& out, const std::vector<std::vector<uint8_t>>& blobs) {
    CheckCount("data blobs", blobs.size(), kBlobCount);
    uint32_t at = BeginSection(out, 8, kBlobCount);
    for (size_t i = 0; i < blobs.size(); ++i) {
        // Checked before its size word is written; the position in the list is the index CheckBlob
        // goes by.
        CheckBlob(static_cast<int>(i), blobs[i]);
        out.U32(static_cast<uint32_t>(blobs[i].size()));
        out.Bytes(blobs[i]);
    }
    EndSection(out, at);
}

std::vector<uint8_t> BuildPack(const PackContent& c) {
    // One writer spans the whole file because the text section stores the writer's positions as
    // offsets.
    ByteWriter out;
    WriteFileHeader(out);
    WriteLayoutSection(out, c.layout);
    WriteTextSection(out, c.texts, c.textFormats);
    WriteImageSection(out, c.images);
    WriteSampleSection(out, c.samples);
    WriteStripSection(out, c.strips);
    WriteFontSection(out, c.fonts);
    WriteSpareSection(out);
    WriteBlobSection(out, c.blobs);
    out.Position();  // throws beyond 4 GB
    return out.Data();
}

}  // namespace packer
