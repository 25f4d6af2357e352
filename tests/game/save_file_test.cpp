// The save file on a disk that fails: every way of cutting a save short or
// damaging a byte, and a write killed or hit by a power cut at every step,
// leave a next run with the last good generation of every profile and
// saved game.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/resources/savedata.h"
#include "framework/util/system.h"
#include "game/save_block.h"
#include "game_test_util.h"
#include "port/wince/wince.h"
#include "support/file_util.h"
#include "support/text_util.h"

namespace {

typedef std::vector<uint8_t> Bytes;

using testtext::CePath;
using testfile::Exists;
using testfile::ReadFileBytes;
using testfile::WriteFileBytes;

Bytes BlockBytes() {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(g_pSaveBlock);
    return Bytes(b, b + sizeof(SaveBlock));
}

// Eight profiles, each with three saved games; every generation differs
// in every profile.
void FillGeneration(int generation) {
    CreateSaveBlock();
    SaveBlockToHostOrder();
    SaveBlock& block = *g_pSaveBlock;
    block.iLastProfile = static_cast<int16_t>(generation % kProfileSlots);
    for (int slot = 0; slot < kProfileSlots; ++slot) {
        ProfileRecord& p = block.profiles[slot];
        p.SetEmpty();
        std::snprintf(p.szName, sizeof p.szName, "Player %d", slot + 1);
        std::snprintf(p.szCountry, sizeof p.szCountry, "Country %d", generation);
        std::snprintf(p.szCreated, sizeof p.szCreated, "20261229%06d", slot);
        p.iIconId = static_cast<int16_t>((slot + generation) % kProfileIconCount);
        p.iRating = 1200 + generation * 17 + slot;
        p.totals[slot % kGameModesStored].iWon = static_cast<int16_t>(generation + slot);
        for (int g = 0; g < kSavedGameSlots; ++g) {
            SavedGameRecord& s = p.savedGames[g];
            s.iSide = static_cast<int16_t>((slot + g + generation) % 2);
            s.uMoveCount = static_cast<uint16_t>(10 + g + generation);
            for (int m = 0; m < s.uMoveCount; ++m)
                s.moves[m] = static_cast<uint16_t>(m * 131 + slot * 7 + generation);
            s.squares[(slot * 8 + g + generation) % 64] = 0x16;
            std::snprintf(s.szOpponent, sizeof s.szOpponent, "Rival %d-%d", slot, generation);
            s.date.iYear = static_cast<int16_t>(2026 + generation);
            s.date.iMonth = 12;
            s.date.iDay = 29;
        }
    }
}

// What a run reads back from the generation now in the block.
Bytes Expected() {
    SaveBlock copy;
    std::memcpy(&copy, g_pSaveBlock, sizeof copy);
    ValidateSaveBlock(&copy);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&copy);
    return Bytes(b, b + sizeof copy);
}

// A new run: the defaults, then the file.
Bytes LoadAsANewRun(bool* loaded = nullptr) {
    ResetDataPaths();
    CreateSaveBlock();
    const bool ok = LoadSaveData();
    if (loaded) *loaded = ok;
    return BlockBytes();
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gametest::UseHeadless());
        // A memory file system when there is one: the tests flush often.
        char shm[] = "/dev/shm/bw_savefile_XXXXXX";
        char tmp[] = "/tmp/bw_savefile_XXXXXX";
        const char* made = mkdtemp(shm);
        if (!made) made = mkdtemp(tmp);
        ASSERT_NE(made, nullptr);
        folder_ = made;
        SetProgramPathOverride(CePath(folder_ + "/boardwise.exe").c_str());
        ResetDataPaths();
        SetSaveFileWriter(nullptr);
    }

    void TearDown() override {
        PortSetDiskHook(nullptr);
        SetProgramPathOverride(nullptr);
        ResetDataPaths();
        CreateSaveBlock();
        std::string cmd = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string Main() const { return folder_ + "/boardwise.dat"; }

    // Leaves only the save file and its backup.
    void Restore(const Bytes& main, const Bytes& backup) {
        for (const char* suffix : {".new", ".bak.new", ".damaged", ".damaged-2", ".bak.damaged"})
            unlink((Main() + suffix).c_str());
        WriteFileBytes(Main(), main);
        WriteFileBytes(Main() + ".bak", backup);
    }

    // Generations 1 and 2 written, so that the file holds the second and
    // its backup the first; generation 3 in the block, not yet written.
    struct Generations {
        Bytes older, newer;  // what a run reads back from 2 and from 3
        Bytes file, backup;  // the save file and its backup as written
    };
    Generations WriteTwoThenFillTheThird() {
        Generations g;
        FillGeneration(1);
        WriteSaveData();
        FillGeneration(2);
        g.older = Expected();
        WriteSaveData();
        g.file = ReadFileBytes(Main());
        g.backup = ReadFileBytes(Main() + ".bak");
        FillGeneration(3);
        g.newer = Expected();
        return g;
    }

    std::string folder_;
};

TEST_F(SaveFileTest, EveryCutAndEveryFlippedByteLoadsTheLastGoodGeneration) {
    FillGeneration(1);
    const Bytes first = Expected();
    WriteSaveData();
    FillGeneration(2);
    const Bytes second = Expected();
    ASSERT_NE(first, second);
    WriteSaveData();
    const Bytes file = ReadFileBytes(Main()), backup = ReadFileBytes(Main() + ".bak");
    ASSERT_GT(file.size(), 1000u) << "every profile and saved game is in the file";
    ASSERT_EQ(LoadAsANewRun(), second);

    std::set<size_t> harmless;
    for (size_t at = 0; at < file.size(); ++at) {
        Restore(Bytes(file.begin(), file.begin() + static_cast<long>(at)), backup);
        bool loaded = false;
        ASSERT_EQ(LoadAsANewRun(&loaded), first) << "cut at " << at;
        ASSERT_TRUE(loaded);
        ASSERT_EQ(TakeSaveFileNotice(), kSaveNoticeBackupLoaded) << "cut at " << at;
        ASSERT_EQ(ReadFileBytes(Main() + ".damaged").size(), at) << "the cut file is kept";

        for (uint8_t mask : {0xFF, 0x01}) {
            Bytes flipped = file;
            flipped[at] ^= mask;
            Restore(flipped, backup);
            const Bytes got = LoadAsANewRun();
            if (got == second) {
                harmless.insert(at);
                ASSERT_EQ(TakeSaveFileNotice(), kSaveNoticeNone) << at;
            } else {
                ASSERT_EQ(got, first) << "flipped " << int(mask) << " at " << at;
                ASSERT_EQ(TakeSaveFileNotice(), kSaveNoticeBackupLoaded) << at;
                ASSERT_EQ(ReadFileBytes(Main() + ".damaged"), flipped) << at;
            }
        }
    }
    // The reserved header bytes are read by nobody; a few flips inside the
    // compressed stream still inflate to the very same block.
    EXPECT_TRUE(harmless.count(18) && harmless.count(19));
    EXPECT_LT(harmless.size(), file.size() / 20);
}

TEST_F(SaveFileTest, ADamagedSaveAndBackupStartAfreshAndKeepBoth) {
    FillGeneration(1);
    WriteSaveData();
    FillGeneration(2);
    WriteSaveData();
    Bytes file = ReadFileBytes(Main()), backup = ReadFileBytes(Main() + ".bak");
    file.resize(file.size() / 2);
    backup[40] ^= 0x10;
    Restore(file, backup);
    CreateSaveBlock();
    const Bytes defaults = BlockBytes();
    bool loaded = true;
    LoadAsANewRun(&loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(TakeSaveFileNotice(), kSaveNoticeStartedAfresh);
    EXPECT_EQ(ReadFileBytes(Main() + ".damaged"), file);
    EXPECT_EQ(ReadFileBytes(Main() + ".bak.damaged"), backup);
    EXPECT_EQ(g_pSaveBlock->iLastProfile, -1);

    // The fresh start's first save writes over neither.
    WriteSaveData();
    EXPECT_EQ(ReadFileBytes(Main() + ".damaged"), file);
    EXPECT_EQ(ReadFileBytes(Main() + ".bak.damaged"), backup);
    EXPECT_TRUE(Exists(Main()));
}

// A disk that the process stops writing to after a number of steps (each
// byte, creation, flush, rename, deletion counts one), as when it is killed
// there; then the power goes: what was written but not flushed is lost.
struct CrashingDisk {
    long budget = 0;
    bool dead = false;
    long used = 0;
    struct State {
        bool dirty;
        off_t flushed;
    };
    std::map<std::string, State> files;

    bool Take(long n) {
        if (dead || budget < n) {
            dead = true;
            return false;
        }
        budget -= n;
        used += n;
        return true;
    }

    static off_t SizeOf(const char* path) {
        struct stat st;
        return stat(path, &st) == 0 ? st.st_size : 0;
    }

    size_t Change(PortDiskChange change, const char* path, const char* to, size_t amount) {
        switch (change) {
            case kPortDiskWrite: {
                long allowed = dead ? 0 : (budget < static_cast<long>(amount) ? budget : static_cast<long>(amount));
                budget -= allowed;
                used += allowed;
                if (allowed < static_cast<long>(amount)) dead = true;
                files[path].dirty = true;
                return static_cast<size_t>(allowed);
            }
            case kPortDiskCreate:
                if (!Take(1)) return 0;
                files[path] = {true, 0};
                return 1;
            case kPortDiskFlush:
                if (!Take(1)) return 0;
                if (files.count(path)) files[path] = {false, SizeOf(path)};
                return 1;
            case kPortDiskRename: {
                if (!Take(1)) return 0;
                auto it = files.find(path);
                State moved = it != files.end() ? it->second : State{false, SizeOf(path)};
                if (it != files.end()) files.erase(it);
                files[to] = moved;
                return 1;
            }
            case kPortDiskDelete:
                if (!Take(1)) return 0;
                files.erase(path);
                return 1;
            case kPortDiskFolder:
                return Take(1) ? 1 : 0;
        }
        return 0;
    }

    void PowerCut() {
        for (const auto& f : files)
            if (f.second.dirty && Exists(f.first)) {
                EXPECT_EQ(truncate(f.first.c_str(), f.second.flushed), 0);
            }
    }
};

CrashingDisk* g_disk = nullptr;
size_t DiskChange(PortDiskChange change, const char* path, const char* to, size_t amount) {
    return g_disk->Change(change, path, to, amount);
}

TEST_F(SaveFileTest, AWriteKilledAtEveryStepThenAPowerCutLeavesTheLastGoodGeneration) {
    const Generations g = WriteTwoThenFillTheThird();
    const Bytes &older = g.older, &newer = g.newer, &file = g.file, &backup = g.backup;

    bool completed = false;
    int sawNewer = 0;
    for (long steps = 0; !completed; ++steps) {
        Restore(file, backup);
        ASSERT_EQ(LoadAsANewRun(), older);
        FillGeneration(3);
        CrashingDisk disk;
        disk.budget = steps;
        g_disk = &disk;
        PortSetDiskHook(DiskChange);
        WriteSaveData();
        PortSetDiskHook(nullptr);
        g_disk = nullptr;
        completed = !disk.dead;
        disk.PowerCut();

        const Bytes got = LoadAsANewRun();
        ASSERT_TRUE(got == older || got == newer) << "killed after " << steps << " steps";
        ASSERT_EQ(TakeSaveFileNotice(), kSaveNoticeNone) << "killed after " << steps << " steps";
        ASSERT_FALSE(Exists(Main() + ".damaged")) << steps;
        if (got == newer) ++sawNewer;
        // Once the new file is in place it stays so.
        if (sawNewer) {
            ASSERT_EQ(got, newer) << steps;
        }
        ASSERT_LT(steps, 100000) << "the write never completes";
    }
    EXPECT_GT(sawNewer, 0);
}

// A disk that refuses one step and takes the rest: the save reports the
// failure or is in place whole, and no temporary file is left behind.
long g_failAt = -1;
long g_step = 0;
size_t FailOnce(PortDiskChange change, const char*, const char*, size_t amount) {
    const long n = change == kPortDiskWrite ? static_cast<long>(amount) : 1;
    const long at = g_step;
    g_step += n;
    if (g_failAt < at || g_failAt >= at + n) return amount;
    return change == kPortDiskWrite ? static_cast<size_t>(g_failAt - at) : 0;
}

TEST_F(SaveFileTest, OneFailingStepAtEveryPointKeepsAWholeSave) {
    const Generations g = WriteTwoThenFillTheThird();
    const Bytes &older = g.older, &newer = g.newer, &file = g.file, &backup = g.backup;

    bool reachedTheEnd = false;
    for (g_failAt = 0; !reachedTheEnd; ++g_failAt) {
        Restore(file, backup);
        ASSERT_EQ(LoadAsANewRun(), older);
        FillGeneration(3);
        g_step = 0;
        PortSetDiskHook(FailOnce);
        SaveBlockToFileOrder();
        const bool written = WriteSaveFile();
        SaveBlockToHostOrder();
        PortSetDiskHook(nullptr);
        reachedTheEnd = g_failAt >= g_step;

        EXPECT_FALSE(Exists(Main() + ".new")) << g_failAt;
        EXPECT_FALSE(Exists(Main() + ".bak.new")) << g_failAt;
        const Bytes got = LoadAsANewRun();
        ASSERT_EQ(got, written ? newer : older) << "failed at step " << g_failAt;
        ASSERT_EQ(TakeSaveFileNotice(), kSaveNoticeNone) << g_failAt;
        ASSERT_LT(g_failAt, 100000);
    }
}

}  // namespace
