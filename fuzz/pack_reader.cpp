// Fuzz target: the input is written to a file and opened as the resource
// pack; a pack that opens has its blobs and texts read every way the game
// reads them. A damaged pack must be refused through the failure handler
// (which here returns instead of ending the program).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/data_blobs.h"
#include "framework/resources/pack.h"
#include "framework/resources/packed_block.h"
#include "framework/resources/text_table.h"

namespace {

void IgnoreFailure(const char16_t*) {}

std::u16string PackPath() {
    std::string narrow = "/tmp/bw_fuzz_pack_" + std::to_string(getpid()) + ".RB";
    return std::u16string(narrow.begin(), narrow.end());
}

void ReadEntry(PackEntry& entry) {
    PackEntryStream stream(&entry);
    stream.Seek(0);
    uint8_t buffer[64];
    stream.ReadInt32();
    stream.ReadUInt16();
    stream.Peek(buffer, sizeof buffer);
    stream.Skip(3);
    stream.Read(buffer, sizeof buffer);
    stream.Seek(entry.GetStoredSize() > 8 ? entry.GetStoredSize() - 8 : 0);
    stream.Read(buffer, 16);
    if (entry.Load()) {
        const uint8_t* data = entry.GetData();
        uint32_t size = entry.GetSize();
        uint32_t unpacked = 0;
        delete[] UnpackBlock(data, size, &unpacked);
        PackEntryStream loaded(&entry);
        loaded.Seek(1);
        loaded.Read(buffer, sizeof buffer);
        entry.Unload();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::u16string path = PackPath();
    static const std::string narrow(path.begin(), path.end());
    SetPackFailureHandler(&IgnoreFailure);
    // The whole catalogue reads the pack, as at the game's start.
    SetPackSectionsLoader(&LoadAssetCatalogue);
    static uint8_t* scratch = new uint8_t[kScratchBufferSize];
    g_pScratchBuffer = scratch;

    uint32_t unpacked = 0;
    delete[] UnpackBlock(data, static_cast<uint32_t>(size), &unpacked);

    FILE* f = fopen(narrow.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        fwrite(data, 1, size, f);
    fclose(f);

    if (OpenResourcePackFrom(path.c_str())) {
        for (int32_t i = 0; i < kDataBlobCount; ++i)
            ReadEntry((*g_pDataBlobs)[i]);
        // The pixels of the font sheets and a few pictures, as first drawn.
        for (int32_t i : {0, 1, 27, 28, 144}) {
            (*g_pImages)[i].EnsureLoaded();
            (*g_pImages)[i].Unload();
        }
        LoadLanguage(kLanguageGerman);
        if (ReopenResourcePack())
            ReadEntry((*g_pDataBlobs)[kDataBlobBookT]);
        LoadLanguage(kLanguageEnglish);
    }
    CloseResourcePack();
    remove(narrow.c_str());
    return 0;
}
