// The asset catalogue: the static tables that hold what the resource pack
// offers (layout values, texts, image headers, sound samples, image strips,
// fonts and data blobs), filled once from the pack's eight sections right
// after it is opened. Pixels and blobs stay in the file until first used.
//
// The layout area (layout.h), the text table (text_table.h) and the blob
// table (data_blobs.h) live beside their readers; this file adds the rest.
#pragma once

#include <cstdint>

#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/resources/data_blobs.h"
#include "framework/resources/layout.h"
#include "framework/resources/pack.h"
#include "framework/resources/stream.h"
#include "framework/resources/text_table.h"
#include "framework/sound/sound.h"

class ImageTable {
public:
    Image& operator[](int32_t index) { return aImages[index]; }
    // Null outside the table.
    Image* Get(int32_t index) {
        return index >= 0 && index < kPackImageCount ? &aImages[index] : nullptr;
    }

private:
    Image aImages[kPackImageCount];
};

// One holder per sample record; the holder creates its sample when the
// record is read.
class SoundTable {
public:
    SoundSampleRef& operator[](int32_t index) { return aSamples[index]; }
    SoundSampleRef* Get(int32_t index) {
        return index >= 0 && index < kPackSampleCount ? &aSamples[index] : nullptr;
    }

private:
    SoundSampleRef aSamples[kPackSampleCount];
};

class ImageStripTable {
public:
    ImageStrip& operator[](int32_t index) { return aStrips[index]; }
    ImageStrip* Get(int32_t index) {
        return index >= 0 && index < kPackStripCount ? &aStrips[index] : nullptr;
    }

private:
    ImageStrip aStrips[kPackStripCount];
};

class FontTable {
public:
    Font& operator[](int32_t index) { return aFonts[index]; }
    Font* Get(int32_t index) {
        return index >= 0 && index < kPackFontCount ? &aFonts[index] : nullptr;
    }

private:
    Font aFonts[kPackFontCount];
};

// Stands for the pack's spare section, which carries nothing: never filled
// or read.
struct SpareSection {
    uint32_t uiUnused;
};

extern ImageTable* g_pImages;
extern SoundTable* g_pSounds;
extern ImageStripTable* g_pImageStrips;
extern FontTable* g_pFonts;
extern SpareSection* g_pSpareSection;

// The glyph sheet of each font, by image index.
constexpr int32_t kFontGlyphImages[kPackFontCount] = {0, 27, 28};

// Reads the eight sections in their fixed order (layout, texts, images,
// samples, strips, fonts, spare, blobs) from `stream`, standing behind the
// file header of a pack of `packSize` bytes. False as soon as an item would
// run past the end of the pack; the tables then hold what was read so far.
// It is the pack's sections loader whenever this file is linked in.
bool LoadAssetCatalogue(InputStream& stream, uint32_t packSize);

// The section readers behind it, each standing at its section's start; each
// reads its three header words, then its fixed number of items.
bool ReadImageSection(InputStream& stream, uint32_t packSize);
bool ReadSoundSection(InputStream& stream, uint32_t packSize);
bool ReadImageStripSection(InputStream& stream, uint32_t packSize);
bool ReadFontSection(InputStream& stream, uint32_t packSize);

// Fonts 0, 1 and 2 take images 0, 27 and 28 as their glyph sheets (after the
// pack and the button skins are read).
void AttachFontImages();

// One step of the start-up loading bar per item read from the pack. Until
// the display installs its bar (SetPackItemHook) it does nothing.
void AdvanceLoadingBar();
