// Fuzz target: the input is a pack whose sections are read from memory, as
// the catalogue reads them at start, without the file the whole-pack target
// writes and opens for every input. The first byte picks the section to
// start at (the ones before it are stepped over with the walkers the core
// loader uses), so each section's reader meets damage of its own and not
// only what the sections before it let through.
#include <cstddef>
#include <cstdint>

#include "framework/resources/asset_catalogue.h"
#include "framework/resources/data_blobs.h"
#include "framework/resources/layout.h"
#include "framework/resources/pack.h"
#include "framework/resources/stream.h"
#include "framework/resources/text_table.h"

namespace {

bool ReadTexts(InputStream& stream, uint32_t size) { return ReadTextSection(g_pTexts, kTextCount, stream, size); }

typedef bool (*SectionReader)(InputStream& stream, uint32_t size);

const SectionReader kReaders[] = {
    ReadLayoutSection,     ReadTexts,        ReadImageSection, ReadSoundSection,
    ReadImageStripSection, ReadFontSection,  SkipSpareSection, ReadDataBlobSection,
};

// The walkers that step over a section without keeping it (layout and
// texts have none: their readers keep only fixed-size tables).
const SectionReader kWalkers[] = {
    ReadLayoutSection,  ReadTexts,          SkipImageSection, SkipSampleSection,
    SkipStripSection,   SkipFontSection,    SkipSpareSection, ReadDataBlobSection,
};

constexpr size_t kSections = sizeof kReaders / sizeof kReaders[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t first = data[0] % kSections;
    const uint32_t packSize = static_cast<uint32_t>(size - 1);
    MemoryStream stream(data + 1, packSize);
    // A pack starts with its header word.
    if (!PackHasBytes(stream, packSize, 4)) return 0;
    stream.ReadUInt32();
    for (size_t i = 0; i < first; ++i)
        if (!kWalkers[i](stream, packSize)) return 0;
    for (size_t i = first; i < kSections; ++i)
        if (!kReaders[i](stream, packSize)) break;
    ResetTextSection();
    return 0;
}
