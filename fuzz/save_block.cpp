// Save-data files from outside: the container, then the block's own checks,
// then everything that reads a profile or a saved game.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/resources/savedata.h"
#include "game/board_model.h"
#include "game/clock.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "game/snapshot.h"
#include "port/device/device.h"

namespace {

bool NoWrite() { return true; }

void Exercise(SaveBlock* block) {
    ConvertSaveBlockToHostOrder(block);
    ValidateSaveBlock(block);
    ProfileManager manager(block);
    manager.SelectLastProfile();
    ProfileSummaryArray list;
    manager.ListProfiles(&list, true);
    manager.GetPartnerSummary();
    manager.GetPieceSet();
    for (int p = 0; p < kProfileSlots; ++p) {
        for (int s = 0; s < kSavedGameSlots; ++s) {
            const SavedGameRecord& g = block->profiles[p].savedGames[s];
            if (!g.IsUsed()) continue;
            GameSnapshot snap;
            snap.TakeFromSavedGame(g);
            BoardModel model;
            model.LoadSnapshot(snap);
            model.InitQuickValidMove();
            ChessClock clock;
            clock.Restore(g.clock);
            clock.Tick();
        }
    }
}

// A block in file order with two profiles and three saved games, the base
// that patch inputs change.
std::vector<uint8_t> BaseBlock() {
    SaveBlock* b = new SaveBlock;
    b->SetDefault();
    ProfileManager m(b);
    m.CreateProfile(String(u"Player"), 0, String(), String());
    m.CreateProfile(String(u"Ann"), 4, String(u"Wales"), String(u"ann@x"));
    b->iLastProfile = 1;
    for (int s = 0; s < kSavedGameSlots; ++s) {
        BoardModel model;
        const int32_t moves[][2] = {{12, 28}, {52, 36}, {6, 21}, {57, 42}, {5, 26}};
        for (const auto& mv : moves) {
            uint32_t w = 0;
            model.CreateMove(static_cast<uint32_t>(mv[0]), static_cast<uint32_t>(mv[1]), 0, &w);
            model.MakeMove(w);
        }
        ChessClock clock;
        clock.Start(7 + s, s == 1, true);
        FillSavedGame(&b->profiles[1].savedGames[s], model, clock, s, b->profiles[1].modeSettings[s], nullptr, 0,
                      String(u"Opponent"));
    }
    ConvertSaveBlockToFileOrder(b);
    std::vector<uint8_t> out(reinterpret_cast<uint8_t*>(b), reinterpret_cast<uint8_t*>(b) + sizeof(SaveBlock));
    delete b;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> base = [] {
        DeviceSelectHeadless();
        SetSaveFileWriter(NoWrite);
        return BaseBlock();
    }();
    std::vector<uint8_t> payload;
    SaveBlock* block = new SaveBlock;
    if (UnpackSaveContainer(data, size, &payload) && payload.size() == sizeof(SaveBlock)) {
        std::memcpy(block, payload.data(), sizeof(SaveBlock));
        Exercise(block);
    }
    // Otherwise the input patches the base block: 3 bytes of offset and one
    // of value at a time, so mutations reach the fields directly.
    std::memcpy(block, base.data(), sizeof(SaveBlock));
    for (size_t i = 0; i + 4 <= size; i += 4) {
        uint32_t offset = (static_cast<uint32_t>(data[i]) << 16 | data[i + 1] << 8 | data[i + 2]) % sizeof(SaveBlock);
        reinterpret_cast<uint8_t*>(block)[offset] = data[i + 3];
    }
    Exercise(block);
    delete block;
    return 0;
}
