#include "framework/resources/asset_catalogue.h"

namespace {

// Defined in construction order; destroyed in reverse at exit.
ImageTable s_images;
SoundTable s_sounds;
ImageStripTable s_strips;
FontTable s_fonts;
SpareSection s_spare = {0};

// The item readers of the graphics and sound layers do not know the pack's
// size: every item's extent is measured here first, so they never read past
// the end of a truncated or damaged pack.

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Peeks n bytes that must lie inside the pack.
bool PeekInside(InputStream& stream, uint32_t packSize, uint8_t* out, uint32_t n) {
    return PackHasBytes(stream, packSize, n) && stream.Peek(out, n);
}

// Leaves the stream at `position` whatever the item reader did; a stream that
// does not seek gets the rest of the way skipped.
void MoveTo(InputStream& stream, uint32_t position) {
    stream.Seek(position);
    for (int guard = 0; guard < 4; ++guard) {
        uint32_t at = stream.Tell();
        if (at == position)
            return;
        int64_t delta = static_cast<int64_t>(position) - static_cast<int64_t>(at);
        if (delta > INT32_MAX)
            delta = INT32_MAX;
        if (delta < INT32_MIN)
            delta = INT32_MIN;
        stream.Skip(static_cast<int32_t>(delta));
    }
}

bool ReadHeaderWords(InputStream& stream, uint32_t packSize) {
    if (!PackHasBytes(stream, packSize, 4 * kPackSectionHeaderWords))
        return false;
    for (int32_t i = 0; i < kPackSectionHeaderWords; ++i)
        stream.ReadUInt32();
    return true;
}

// The end of an item of `bytes` bytes from here, when it fits the pack.
bool ItemEnd(InputStream& stream, uint32_t packSize, uint64_t bytes, uint32_t* end) {
    if (!PackHasBytes(stream, packSize, bytes))
        return false;
    *end = static_cast<uint32_t>(stream.Tell() + bytes);
    return true;
}

struct Registrar {
    Registrar() { SetPackSectionsLoader(&LoadAssetCatalogue); }
};
Registrar s_registrar;

}  // namespace

ImageTable* g_pImages = &s_images;
SoundTable* g_pSounds = &s_sounds;
ImageStripTable* g_pImageStrips = &s_strips;
FontTable* g_pFonts = &s_fonts;
SpareSection* g_pSpareSection = &s_spare;

void AdvanceLoadingBar() { NotePackItemRead(); }

// {u16 width, u16 height, u16 format, PackedBlock}: the header only; the
// pixels are unpacked on first use.
bool ReadImageSection(InputStream& stream, uint32_t packSize) {
    if (!ReadHeaderWords(stream, packSize))
        return false;
    for (int32_t i = 0; i < kPackImageCount; ++i) {
        uint8_t head[6 + 12];
        uint32_t end = 0;
        if (!PeekInside(stream, packSize, head, sizeof head) ||
            !ItemEnd(stream, packSize, sizeof head + static_cast<uint64_t>(U32At(head + 6)), &end))
            return false;
        s_images[i].ReadHeader(stream);
        MoveTo(stream, end);
        AdvanceLoadingBar();
    }
    stream.Tell();
    return true;
}

// {u32 size, u16 format word, size bytes}, read by the holder's sample.
bool ReadSoundSection(InputStream& stream, uint32_t packSize) {
    if (!ReadHeaderWords(stream, packSize))
        return false;
    for (int32_t i = 0; i < kPackSampleCount; ++i) {
        uint8_t head[6];
        uint32_t end = 0;
        if (!PeekInside(stream, packSize, head, sizeof head) ||
            !ItemEnd(stream, packSize, sizeof head + static_cast<uint64_t>(U32At(head)), &end))
            return false;
        SoundSampleRef& holder = s_sounds[i];
        // A sample read before (the catalogue loaded again) would refuse a
        // second source and leave its record unread.
        if (holder.Peek())
            holder.Peek()->Unload();
        // No memory for a sample: the record is stepped over, the sound is
        // silent.
        if (SoundSample* sample = holder.Get())
            sample->LoadFromStream(&stream);
        MoveTo(stream, end);
        AdvanceLoadingBar();
    }
    stream.Tell();
    return true;
}

// {u16 frame count c, c 16-byte frame records}.
bool ReadImageStripSection(InputStream& stream, uint32_t packSize) {
    if (!ReadHeaderWords(stream, packSize))
        return false;
    for (int32_t i = 0; i < kPackStripCount; ++i) {
        uint8_t head[2];
        uint32_t end = 0;
        if (!PeekInside(stream, packSize, head, sizeof head) ||
            !ItemEnd(stream, packSize, sizeof head + sizeof(StripFrameRecord) * uint64_t(U16At(head)), &end))
            return false;
        s_strips[i].Read(stream);
        MoveTo(stream, end);
        AdvanceLoadingBar();
    }
    stream.Tell();
    return true;
}

// {i16 height; when negative: u8, u8 version, i16 descent; u16 glyph count;
// glyph records of 18 bytes above version 2, else 16}.
bool ReadFontSection(InputStream& stream, uint32_t packSize) {
    if (!ReadHeaderWords(stream, packSize))
        return false;
    for (int32_t i = 0; i < kPackFontCount; ++i) {
        uint8_t head[8];
        if (!PeekInside(stream, packSize, head, 2))
            return false;
        const bool extended = static_cast<int16_t>(U16At(head)) < 0;
        const uint32_t headBytes = extended ? 8 : 4;
        if (!PeekInside(stream, packSize, head, headBytes))
            return false;
        const uint32_t version = extended ? head[3] : 0;
        const uint64_t glyphBytes = version > 2 ? 18 : 16;
        uint32_t end = 0;
        if (!ItemEnd(stream, packSize, headBytes + glyphBytes * U16At(head + headBytes - 2), &end))
            return false;
        s_fonts[i].Read(stream);
        MoveTo(stream, end);
        AdvanceLoadingBar();
    }
    stream.Tell();
    return true;
}

bool LoadAssetCatalogue(InputStream& stream, uint32_t packSize) {
    return ReadLayoutSection(stream, packSize) &&
           ReadTextSection(g_pTexts, kTextCount, stream, packSize) &&
           ReadImageSection(stream, packSize) && ReadSoundSection(stream, packSize) &&
           ReadImageStripSection(stream, packSize) && ReadFontSection(stream, packSize) &&
           SkipSpareSection(stream, packSize) && ReadDataBlobSection(stream, packSize);
}

void AttachFontImages() {
    for (int32_t i = 0; i < kPackFontCount; ++i)
        s_fonts[i].SetGlyphSheet(&s_images[kFontGlyphImages[i]]);
}
