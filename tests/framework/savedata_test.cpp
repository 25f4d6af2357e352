/*
 * Checks the save container in memory first, then loading and writing the save file in a temporary
 * folder. The fixture points the program path and XDG_DATA_HOME into that folder and registers its
 * own block, which WriteSaveFile packs and LoadSaveFile fills. Around the save file stand a
 * pending ".new" file, a ".bak" backup and ".damaged" files that were set aside; a load turns to
 * the pending file or the backup when the save itself is missing or refused. Path choice, block
 * descriptor and notice are global, so a test calls ResetDataPaths to act as a new run, and the
 * fixture undoes its settings at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/resources/savedata.h"
#include "framework/util/byteorder.h"
#include "framework/util/system.h"
#include "port/wince/wince.h"
#include "support/file_util.h"
#include "support/text_util.h"

namespace {

typedef std::vector<uint8_t> Bytes;

using testtext::CePath;
using testfile::Exists;
using testfile::ReadFileBytes;
using testfile::WriteFileBytes;

// False for a missing path as well as for a plain file, since stat fails on the first.
bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// i * 7 repeats every 256 bytes, so i >> 9 shifts the values by one for each further 512 bytes and
// misplaced stretches show up. With salt 1 the bytes at 0, 1 and 512 are 1, 8 and 2. Two salts
// below 256 give blocks that differ in every byte.
Bytes Pattern(uint32_t size, uint32_t salt) {
    Bytes b(size);
    for (uint32_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>((i * 7 + salt + (i >> 9)) & 0xFF);
    return b;
}

// Packs with version 1, the first byte of the container. A failure is reported but does not stop
// the calling test, as ASSERT cannot be used in a function that returns a value.
Bytes Pack(const Bytes& payload, uint8_t mode = 1) {
    Bytes c;
    EXPECT_TRUE(PackSaveContainer(1, mode, payload.data(), static_cast<uint32_t>(payload.size()), &c));
    return c;
}

// A temporary program folder and data folder; the program path points into
// the first, "\Program Files" maps to the second.
class SaveDataTest : public ::testing::Test {
protected:
    // Puts all global state in place before a test body runs. The data folder is only named here,
    // not made, so that tests can tell whether a redirect took place.
    void SetUp() override {
        char pattern[] = "/tmp/bw_savedata_XXXXXX";
        // mkdtemp replaces the X characters in the array itself, so the pattern must be writable
        // and is read back afterwards as the folder's name.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        program_ = root_ + "/prog";
        data_ = root_ + "/data";  // left missing: the redirect creates it
        ASSERT_EQ(mkdir(program_.c_str(), 0700), 0);
        const char* old = std::getenv("XDG_DATA_HOME");
        // The flag keeps an unset variable apart from one set to an empty string. The value is
        // copied because setenv may invalidate the pointer from getenv.
        hadXdg_ = old != nullptr;
        if (old) oldXdg_ = old;
        setenv("XDG_DATA_HOME", data_.c_str(), 1);
        UseProgramFolder(program_);
        defaults_ = Pattern(kSaveBlockSize, 1);
        block_ = defaults_;
        // The descriptor holds the address of block_'s storage, so block_ must keep its size and
        // must not be reallocated while it is registered.
        SetSaveBlockDescriptor(block_.data(), kSaveBlockSize, nullptr);
    }

    // Global state is undone before the folder goes: the descriptor would otherwise point into
    // block_, which is destroyed along with the fixture.
    void TearDown() override {
        SetProgramPathOverride(nullptr);
        ResetDataPaths();
        SetSaveBlockDescriptor(nullptr, 0, nullptr);
        if (hadXdg_)
            setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::string cmd = "rm -rf '" + root_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // The executable itself is not created; only its path matters. The reset makes the next path
    // request decide anew whether that folder can be written.
    void UseProgramFolder(const std::string& folder) {
        SetProgramPathOverride(CePath(folder + "/boardwise.exe").c_str());
        ResetDataPaths();
    }

    // Copies into the block's own storage: the descriptor points at it.
    void SetBlock(const Bytes& b) { std::copy(b.begin(), b.end(), block_.begin()); }

    // The host's path of the file, used to look at it directly and not through the functions under
    // test.
    std::string SavePath() const { return program_ + "/boardwise.dat"; }

    std::string root_, program_, data_, oldXdg_;
    bool hadXdg_ = false;
    // defaults_ is what a refused load must leave behind; block_ is the live block the descriptor
    // points at.
    Bytes defaults_, block_;
};

// Pins the header byte by byte: version at 0, mode at 1, the 16-byte signature from 2, two zero
// bytes, then the total size at 20 and the unpacked size at 24, both big-endian. The total
// includes the header, and the payload starts at 28.
TEST(SaveContainer, RoundTripAndHeader) {
    const Bytes payload = Pattern(kSaveBlockSize, 3);
    const Bytes c = Pack(payload);
    ASSERT_GE(c.size(), kSaveContainerHeaderSize);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 1);
    EXPECT_EQ(std::memcmp(c.data() + 2, kSaveContainerSignature, 16), 0);
    EXPECT_EQ(c[18], 0);
    EXPECT_EQ(c[19], 0);
    EXPECT_EQ(ReadBigEndian32(c.data() + 20), c.size());
    EXPECT_EQ(ReadBigEndian32(c.data() + 24), kSaveBlockSize);
    // The stored bytes are zlib's with their nibbles exchanged: 0x78 -> 0x87.
    EXPECT_EQ(c[28], 0x87);

    Bytes out;
    ASSERT_TRUE(UnpackSaveContainer(c.data(), c.size(), &out));
    EXPECT_EQ(out, payload);
}

// Swapping exchanges the two halves of each byte, so 0x12 becomes 0x21 and 0xA5 becomes 0x5A,
// while bytes with equal halves such as 0x00 and 0xFF stay the same.
TEST(SaveContainer, NibbleSwap) {
    uint8_t b[] = {0x12, 0xF0, 0x00, 0xFF, 0xA5};
    SwapNibbles(b, sizeof b);
    const uint8_t swapped[] = {0x21, 0x0F, 0x00, 0xFF, 0x5A};
    EXPECT_EQ(std::memcmp(b, swapped, sizeof b), 0);
    UnswapNibbles(b, sizeof b);
    const uint8_t original[] = {0x12, 0xF0, 0x00, 0xFF, 0xA5};
    EXPECT_EQ(std::memcmp(b, original, sizeof b), 0);
}

TEST(SaveContainer, ModeZeroSizesInEitherOrder) {
    const Bytes payload = Pattern(kSaveBlockSize, 9);
    Bytes bigEndian = Pack(payload, 0);  // mode 0 as written: sizes big-endian
    EXPECT_EQ(bigEndian[1], 0);
    Bytes littleEndian = bigEndian;      // as an older writer stored them
    uint32_t total = static_cast<uint32_t>(littleEndian.size());
    uint32_t plain = kSaveBlockSize;
    // memcpy stores the sizes in the host's byte order, so this yields the little-endian form on a
    // little-endian host. The mode byte stays 0 in both forms, which means the reader has to tell
    // the order from the sizes themselves.
    std::memcpy(littleEndian.data() + 20, &total, 4);
    std::memcpy(littleEndian.data() + 24, &plain, 4);
    for (const Bytes* c : {&bigEndian, &littleEndian}) {
        Bytes out;
        ASSERT_TRUE(UnpackSaveContainer(c->data(), c->size(), &out));
        EXPECT_EQ(out, payload);
    }
}

TEST(SaveContainer, SignatureNeedsTheWholeSignature) {
    const Bytes c = Pack(Pattern(100, 0));
    // The signature ends at byte 18, two bytes of version and mode plus 16 of its own, so every
    // length from 0 to 17 must fail.
    for (size_t n = 0; n < 18; ++n) {
        // Exactly n bytes on the heap, so a read past them is caught.
        std::unique_ptr<uint8_t[]> prefix(new uint8_t[n ? n : 1]);
        std::memcpy(prefix.get(), c.data(), n);
        EXPECT_FALSE(HasSaveContainerSignature(prefix.get(), n)) << n;
        Bytes out;
        EXPECT_FALSE(UnpackSaveContainer(prefix.get(), n, &out)) << n;
    }
    // 18 bytes are enough to recognise the signature, though still too few for a whole header.
    EXPECT_TRUE(HasSaveContainerSignature(c.data(), 18));
    EXPECT_FALSE(HasSaveContainerSignature(nullptr, 100));
}

TEST(SaveContainer, HeaderAloneClaimingMoreIsRefused) {
    Bytes c = Pack(Pattern(kSaveBlockSize, 0));
    std::unique_ptr<uint8_t[]> header(new uint8_t[kSaveContainerHeaderSize]);
    std::memcpy(header.get(), c.data(), kSaveContainerHeaderSize);
    Bytes out;
    // The total in the header is that of the full container, while the call is given only the
    // header's length. The refusal must also leave the output empty.
    EXPECT_FALSE(UnpackSaveContainer(header.get(), kSaveContainerHeaderSize, &out));
    EXPECT_TRUE(out.empty());
}

// Each damaged file is refused by LoadSaveFile: the block keeps its
// defaults, and the file is set aside whole under a name of its own before
// anything can write over it.
TEST_F(SaveDataTest, DamagedFilesAreRefused) {
    // Salt 5 differs from the defaults' salt 1 in every byte, so even a partly loaded block would
    // fail the comparison with defaults_.
    const Bytes good = Pack(Pattern(kSaveBlockSize, 5));
    // Total size and unpacked size are changed separately, each in a fresh copy of the good file,
    // so a case fails for one reason only.
    auto withTotal = [&](uint32_t total) {
        Bytes b = good;
        WriteBigEndian32(b.data() + 20, total);
        return b;
    };
    auto withPlain = [&](uint32_t plain) {
        Bytes b = good;
        WriteBigEndian32(b.data() + 24, plain);
        return b;
    };
    Bytes badZlib = good;
    // One byte in the middle is changed while the header stays valid, so the fault can be found
    // only by unpacking.
    badZlib[good.size() / 2] ^= 0x5A;
    Bytes badZlibHeader = good;
    // Exchanging the nibbles of 0x00 gives 0x00 again, which cannot begin a zlib stream.
    badZlibHeader[28] = 0x00;
    // The header still states the old total, 10 bytes more than the file now has.
    Bytes truncated(good.begin(), good.end() - 10);
    Bytes shortPayload = Pack(Pattern(1000, 5));  // inflates to fewer bytes than it claims
    WriteBigEndian32(shortPayload.data() + 24, kSaveBlockSize);
    Bytes otherVersion = good;
    otherVersion[0] = 2;
    Bytes otherMode = good;
    otherMode[1] = 7;

    // 27 is one below the 28 bytes of the header. The raw cases sit on both sides of
    // kSaveBlockSize because a file of exactly that size without a header is accepted.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"total beyond the file", withTotal(static_cast<uint32_t>(good.size()) + 1)},
        {"total far beyond the file", withTotal(0xFFFFFFF0u)},
        {"total below the header", withTotal(27)},
        {"total zero", withTotal(0)},
        {"unpacked size one short", withPlain(kSaveBlockSize - 1)},
        {"unpacked size one over", withPlain(kSaveBlockSize + 1)},
        {"unpacked size huge", withPlain(0xFFFFFFFFu)},
        {"payload shorter than claimed", shortPayload},
        {"file shorter than the signature", Bytes(good.begin(), good.begin() + 10)},
        {"header only", Bytes(good.begin(), good.begin() + 28)},
        {"truncated", truncated},
        {"bad zlib data", badZlib},
        {"bad zlib header", badZlibHeader},
        {"other version", otherVersion},
        {"other mode", otherMode},
        {"raw block one short", Pattern(kSaveBlockSize - 1, 5)},
        {"raw block one over", Pattern(kSaveBlockSize + 1, 5)},
        {"empty file", Bytes()},
    };
    for (const auto& c : cases) {
        WriteFileBytes(SavePath(), c.file);
        // Restored for each case so that one wrongly accepted file does not make the later cases
        // fail too.
        SetBlock(defaults_);
        EXPECT_FALSE(LoadSaveFile()) << c.name;
        EXPECT_EQ(block_, defaults_) << c.name;
        EXPECT_FALSE(Exists(SavePath())) << c.name;
        EXPECT_EQ(ReadFileBytes(SavePath() + ".damaged"), c.file) << c.name;
        // No backup exists here, so the notice says that the game starts afresh. Taking it also
        // clears it, which the second call checks.
        EXPECT_EQ(TakeSaveFileNotice(), kSaveNoticeStartedAfresh) << c.name;
        EXPECT_EQ(TakeSaveFileNotice(), kSaveNoticeNone) << "told once: " << c.name;
        // If it stayed, the next case's file would be set aside under a numbered name and the
        // check on ".damaged" would read the old one.
        std::remove((SavePath() + ".damaged").c_str());
    }
}

// Follows one save through several writes and runs: the backup holds the file from before the last
// change, takes over when the save is damaged, and is left alone while there is no whole save to
// replace it with.
TEST_F(SaveDataTest, EachWriteKeepsThePreviousFileAsTheBackup) {
    const Bytes first = Pattern(kSaveBlockSize, 21), second = Pattern(kSaveBlockSize, 22);
    SetBlock(first);
    ASSERT_TRUE(WriteSaveFile());
    EXPECT_FALSE(Exists(SavePath() + ".bak")) << "nothing to keep yet";
    const Bytes firstFile = ReadFileBytes(SavePath());
    SetBlock(second);
    ASSERT_TRUE(WriteSaveFile());
    EXPECT_EQ(ReadFileBytes(SavePath() + ".bak"), firstFile);
    const Bytes secondFile = ReadFileBytes(SavePath());
    // The same block again leaves the backup one generation behind.
    ASSERT_TRUE(WriteSaveFile());
    // Had the unchanged write copied the save as usual, both files would now hold the second block
    // and the older state would be lost.
    EXPECT_EQ(ReadFileBytes(SavePath() + ".bak"), firstFile);
    EXPECT_EQ(ReadFileBytes(SavePath()), secondFile);
    EXPECT_FALSE(Exists(SavePath() + ".new"));
    EXPECT_FALSE(Exists(SavePath() + ".bak.new"));

    // The next run: a damaged save falls back to the backup and says so once.
    Bytes damaged = secondFile;
    damaged[damaged.size() / 2] ^= 0xFF;
    WriteFileBytes(SavePath(), damaged);
    // Stands for a new start of the program.
    ResetDataPaths();
    SetBlock(defaults_);
    ASSERT_TRUE(LoadSaveFile());
    // The load succeeds with the older block, not the damaged one, and the notice is what tells
    // the player about it.
    EXPECT_EQ(block_, first);
    EXPECT_EQ(TakeSaveFileNotice(), kSaveNoticeBackupLoaded);
    EXPECT_EQ(TakeSaveFileNotice(), kSaveNoticeNone);
    EXPECT_EQ(ReadFileBytes(SavePath() + ".damaged"), damaged);
    // The damaged file was moved, not copied, so no save exists until the next write.
    EXPECT_FALSE(Exists(SavePath()));

    // Writing on keeps the backup that was read, and the set-aside file.
    block_[7] ^= 1;
    // With the save gone there is nothing to turn into a backup, so the first file stays in
    // ".bak". The changed byte makes this block differ from both earlier ones.
    const Bytes third = block_;
    ASSERT_TRUE(WriteSaveFile());
    EXPECT_EQ(ReadFileBytes(SavePath() + ".bak"), firstFile);
    EXPECT_EQ(ReadFileBytes(SavePath() + ".damaged"), damaged);
    ResetDataPaths();
    SetBlock(defaults_);
    ASSERT_TRUE(LoadSaveFile());
    // The new save is whole again, so it wins over the backup and no notice is raised.
    EXPECT_EQ(block_, third);
    EXPECT_EQ(TakeSaveFileNotice(), kSaveNoticeNone);
}

// The first free name is taken: ".damaged" and ".damaged-2" exist, so the save becomes
// ".damaged-3". The backup is counted under its own name and gets ".bak.damaged". Every file has
// its own length or fill byte, so a mix-up would show.
TEST_F(SaveDataTest, DamagedFilesNeverReplaceOneSetAsideBefore) {
    WriteFileBytes(SavePath() + ".damaged", Bytes(3, 1));
    WriteFileBytes(SavePath() + ".damaged-2", Bytes(3, 2));
    WriteFileBytes(SavePath(), Bytes(5, 3));
    WriteFileBytes(SavePath() + ".bak", Bytes(6, 4));
    EXPECT_FALSE(LoadSaveFile());
    EXPECT_EQ(block_, defaults_);
    EXPECT_EQ(TakeSaveFileNotice(), kSaveNoticeStartedAfresh);
    EXPECT_EQ(ReadFileBytes(SavePath() + ".damaged"), Bytes(3, 1));
    EXPECT_EQ(ReadFileBytes(SavePath() + ".damaged-2"), Bytes(3, 2));
    EXPECT_EQ(ReadFileBytes(SavePath() + ".damaged-3"), Bytes(5, 3));
    EXPECT_EQ(ReadFileBytes(SavePath() + ".bak.damaged"), Bytes(6, 4));
    EXPECT_FALSE(Exists(SavePath()));
    EXPECT_FALSE(Exists(SavePath() + ".bak"));
}

// A pending file that is whole is newer than the backup, so it is preferred and moved into the
// save's place. As nothing was lost, no notice is raised. Salt 31 marks the pending block and salt
// 30 the backup.
TEST_F(SaveDataTest, MissingSaveWithAWholePendingFileFinishesTheWrite) {
    const Bytes pending = Pack(Pattern(kSaveBlockSize, 31));
    WriteFileBytes(SavePath() + ".new", pending);
    WriteFileBytes(SavePath() + ".bak", Pack(Pattern(kSaveBlockSize, 30)));
    ASSERT_TRUE(LoadSaveFile());
    EXPECT_EQ(block_, Pattern(kSaveBlockSize, 31));
    EXPECT_EQ(TakeSaveFileNotice(), kSaveNoticeNone);
    EXPECT_EQ(ReadFileBytes(SavePath()), pending);
    EXPECT_FALSE(Exists(SavePath() + ".new"));

    // A cut-short pending file is only a failed write: the backup is read.
    std::remove(SavePath().c_str());
    // 40 bytes are the header and 12 bytes of payload. block_ still holds the pattern with salt
    // 31, so finding salt 30 below proves that the backup was read.
    WriteFileBytes(SavePath() + ".new", Bytes(pending.begin(), pending.begin() + 40));
    ResetDataPaths();
    ASSERT_TRUE(LoadSaveFile());
    EXPECT_EQ(block_, Pattern(kSaveBlockSize, 30));
    EXPECT_EQ(TakeSaveFileNotice(), kSaveNoticeBackupLoaded);
}

TEST_F(SaveDataTest, TheCheckHookRefusesAPayloadThatUnpacks) {
    const Bytes good = Pattern(kSaveBlockSize, 41), bad = Pattern(kSaveBlockSize, 42);
    // The first byte of a pattern equals its salt, so the hook accepts 41 and refuses 42. Both
    // containers unpack without error, which leaves the hook as the only reason to reject the
    // save.
    SetSaveBlockDescriptor(block_.data(), kSaveBlockSize, nullptr, [](const void* data, uint32_t) {
        return static_cast<const uint8_t*>(data)[0] == Pattern(1, 41)[0];
    });
    WriteFileBytes(SavePath(), Pack(bad));
    WriteFileBytes(SavePath() + ".bak", Pack(good));
    ASSERT_TRUE(LoadSaveFile());
    EXPECT_EQ(block_, good);
    EXPECT_EQ(TakeSaveFileNotice(), kSaveNoticeBackupLoaded);
    // A payload the hook refuses is treated like a damaged file: it is set aside whole and the
    // backup is read.
    EXPECT_EQ(ReadFileBytes(SavePath() + ".damaged"), Pack(bad));
}

// The order that makes a power cut harmless: the new file's bytes reach the
// disk before the rename, the rename before the next file is touched.
std::vector<std::string>* g_journal = nullptr;
// Writes one line for each disk change, such as "rename boardwise.dat.new boardwise.dat", and
// returns the amount unaltered. A flush of the program folder is recorded as "flush folder".
size_t Journal(PortDiskChange change, const char* path, const char* to, size_t amount) {
    // Indexed by the change, so the names must stand in the order of the PortDiskChange values.
    static const char* const kNames[] = {"create", "write", "flush", "rename", "delete", "folder"};
    // Without a slash rfind returns npos, and npos + 1 is 0, which keeps the whole path as the
    // name.
    std::string p = path, name = p.substr(p.rfind('/') + 1);
    std::string entry = std::string(kNames[change]) + " " + (change == kPortDiskFlush && name == "prog" ? "folder" : name);
    if (to) entry += std::string(" ") + (std::strrchr(to, '/') + 1);
    // Equal entries in a row are merged, so the journal does not depend on how many pieces a file
    // is written in.
    if (g_journal && (g_journal->empty() || g_journal->back() != entry)) g_journal->push_back(entry);
    return amount;
}

TEST_F(SaveDataTest, WritesAreFlushedBeforeTheyAreRenamedIntoPlace) {
    SetBlock(Pattern(kSaveBlockSize, 51));
    // The first write is not recorded. It creates the save that the second one must keep as a
    // backup, which brings the ".bak" steps into the journal.
    ASSERT_TRUE(WriteSaveFile());
    SetBlock(Pattern(kSaveBlockSize, 52));
    std::vector<std::string> journal;
    g_journal = &journal;
    PortSetDiskHook(Journal);
    // The result is only stored at first: a failing ASSERT leaves the function at once, and the
    // hook would stay installed with g_journal pointing at a destroyed vector.
    const bool written = WriteSaveFile();
    PortSetDiskHook(nullptr);
    g_journal = nullptr;
    ASSERT_TRUE(written);
    // The backup is finished before the new save is begun, and each is built under a ".new" name.
    // The save keeps its old content until the last rename, and the folder flush after each rename
    // puts the new name on disk.
    const std::vector<std::string> expected = {
        "create boardwise.dat.bak.new", "write boardwise.dat.bak.new", "flush boardwise.dat.bak.new",
        "rename boardwise.dat.bak.new boardwise.dat.bak", "flush folder",
        "create boardwise.dat.new", "write boardwise.dat.new", "flush boardwise.dat.new",
        "rename boardwise.dat.new boardwise.dat", "flush folder",
    };
    EXPECT_EQ(journal, expected);
}

// A file of exactly kSaveBlockSize without the signature is taken as the bare block. Its first
// byte is 77, so it cannot pass for a version 1 container.
TEST_F(SaveDataTest, RawBlockOfTheRightSizeIsReadUnchanged) {
    const Bytes raw = Pattern(kSaveBlockSize, 77);
    WriteFileBytes(SavePath(), raw);
    EXPECT_TRUE(LoadSaveFile());
    EXPECT_EQ(block_, raw);
}

TEST_F(SaveDataTest, MissingFileKeepsDefaults) {
    EXPECT_FALSE(LoadSaveFile());
    EXPECT_EQ(block_, defaults_);
}

TEST_F(SaveDataTest, WriteThenLoadRoundTrip) {
    SetBlock(Pattern(kSaveBlockSize, 42));
    ASSERT_TRUE(WriteSaveFile());
    const Bytes file = ReadFileBytes(SavePath());
    ASSERT_GE(file.size(), kSaveContainerHeaderSize);
    EXPECT_EQ(ReadBigEndian32(file.data() + 20), file.size());
    EXPECT_FALSE(Exists(SavePath() + ".new"));
    EXPECT_FALSE(Exists(program_ + "/boardwise.tmp"));  // the probe cleans up

    // The block is put back to its defaults before loading, otherwise a load that changed nothing
    // would pass as well.
    const Bytes written = block_;
    SetBlock(defaults_);
    ResetDataPaths();  // as a new run would
    ASSERT_TRUE(LoadSaveFile());
    EXPECT_EQ(block_, written);
    // Loaded bytes stand as the file has them, and the flag must say so, since the next write uses
    // it to decide whether to convert.
    EXPECT_TRUE(g_SaveBlockDescriptor.bInFileOrder);

    // A second write replaces the first.
    block_[0] ^= 0xFF;
    ASSERT_TRUE(WriteSaveFile());
    const Bytes second = block_;
    SetBlock(defaults_);
    ASSERT_TRUE(LoadSaveFile());
    EXPECT_EQ(block_, second);
}

// Two different causes stop a write, one on disk and one before packing. In both cases the file
// from the earlier write must stay the same byte for byte.
TEST_F(SaveDataTest, FailedWriteKeepsThePreviousSave) {
    SetBlock(Pattern(kSaveBlockSize, 11));
    ASSERT_TRUE(WriteSaveFile());
    const Bytes before = ReadFileBytes(SavePath());

    // The new file cannot be made: a folder sits where it would go.
    ASSERT_EQ(mkdir((SavePath() + ".new").c_str(), 0700), 0);
    SetBlock(Pattern(kSaveBlockSize, 12));
    EXPECT_FALSE(WriteSaveFile());
    EXPECT_EQ(ReadFileBytes(SavePath()), before);
    // Removed so that the next failure can come only from the byte order and not from the blocked
    // name.
    rmdir((SavePath() + ".new").c_str());

    // In host order with no way to convert it: nothing is written.
    SetSaveBlockInFileOrder(false);
    EXPECT_FALSE(WriteSaveFile());
    EXPECT_EQ(ReadFileBytes(SavePath()), before);
}

TEST_F(SaveDataTest, StaleTemporaryFileIsReplaced) {
    // Five bytes can be no container, so they stand for a write that was cut short.
    WriteFileBytes(SavePath() + ".new", Bytes(5, 0xEE));
    SetBlock(Pattern(kSaveBlockSize, 13));
    ASSERT_TRUE(WriteSaveFile());
    EXPECT_FALSE(Exists(SavePath() + ".new"));
    const Bytes written = block_;
    SetBlock(defaults_);
    ASSERT_TRUE(LoadSaveFile());
    EXPECT_EQ(block_, written);
}

// The first four bytes stand for a 32-bit field the game keeps in host
// order while it runs.
void FirstWordToFileOrder(void* block, uint32_t size) {
    // The hook gets the whole block, not just the field. ASSERT works here because the function
    // returns void, but it leaves only this function, not the test that triggered it.
    ASSERT_EQ(size, kSaveBlockSize);
    ToBigEndianU32(static_cast<uint32_t*>(block));
}

// Conversion has to happen on a copy: the game goes on using the live block, so both its bytes and
// its flag must be the same after the write.
TEST_F(SaveDataTest, HostOrderBlockIsWrittenThroughTheHook) {
    SetSaveBlockDescriptor(block_.data(), kSaveBlockSize, FirstWordToFileOrder);
    const uint32_t value = 0x11223344u;
    std::memcpy(block_.data(), &value, 4);
    SetSaveBlockInFileOrder(false);
    const Bytes live = block_;
    ASSERT_TRUE(WriteSaveFile());
    EXPECT_EQ(block_, live);  // the live block is not converted
    EXPECT_FALSE(g_SaveBlockDescriptor.bInFileOrder);

    Bytes stored;
    const Bytes file = ReadFileBytes(SavePath());
    ASSERT_TRUE(UnpackSaveContainer(file.data(), file.size(), &stored));
    // On a little-endian host the live block starts with 44 33 22 11; the stored one must start
    // with the highest byte.
    const uint8_t bigEndian[] = {0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(std::memcmp(stored.data(), bigEndian, 4), 0);
    // Only the first word is converted by this hook, so everything from byte 4 on must match the
    // live block.
    EXPECT_TRUE(std::equal(stored.begin() + 4, stored.end(), live.begin() + 4));

    // In file order the block is stored as it stands.
    SetSaveBlockInFileOrder(true);
    // The hook is still registered, but the flag keeps it from running. A second conversion would
    // reverse the first four bytes again.
    ASSERT_TRUE(WriteSaveFile());
    const Bytes file2 = ReadFileBytes(SavePath());
    ASSERT_TRUE(UnpackSaveContainer(file2.data(), file2.size(), &stored));
    EXPECT_EQ(stored, live);
}

// The last argument chooses whether the path may be redirected. Here the program folder can be
// written, so both forms stay beside the program, and the data folder is not even created.
TEST_F(SaveDataTest, PathsBesideAWritableProgram) {
    char16_t path[260];
    ASSERT_TRUE(MakeDataFilePath(u"dat", path, 260, true));
    EXPECT_EQ(std::u16string(path), CePath(program_ + "/boardwise.dat"));
    EXPECT_FALSE(IsDataPathRedirected());
    ASSERT_TRUE(MakeDataFilePath(u"RB", path, 260, false));
    EXPECT_EQ(std::u16string(path), CePath(program_ + "/boardwise.RB"));
    EXPECT_FALSE(Exists(program_ + "/boardwise.tmp"));
    EXPECT_FALSE(Exists(data_));

    char16_t small[8];
    EXPECT_FALSE(MakeDataFilePath(u"dat", small, 8, true));  // cut, but terminated
    // Eight units hold seven characters and the terminator. The false result is what tells the
    // caller that the path is incomplete.
    EXPECT_EQ(std::u16string(small).size(), 7u);
}

// The program folder cannot be written: missing, or a file where the folder
// should be (this holds also for root, for whom permissions do not).
TEST_F(SaveDataTest, UnwritableProgramFolderRedirectsIntoTheDataFolder) {
    const std::string notAFolder = root_ + "/plainfile";
    WriteFileBytes(notAFolder, Bytes(3, 1));
    // Both folders run through the same steps. UseProgramFolder drops the earlier decision, so the
    // second pass has to find the redirect by itself.
    for (const std::string& folder : {root_ + "/missing", notAFolder}) {
        UseProgramFolder(folder);
        char16_t path[260];
        ASSERT_TRUE(MakeDataFilePath(u"dat", path, 260, true)) << folder;
        EXPECT_TRUE(IsDataPathRedirected());
        EXPECT_EQ(std::u16string(path), u"\\Program Files\\PELMOR\\boardwise.dat");
        // SetUp left the data folder missing, so in the first pass both levels must have been
        // created by the redirect.
        EXPECT_TRUE(IsFolder(data_));
        EXPECT_TRUE(IsFolder(data_ + "/PELMOR"));
        // The pack never moves.
        ASSERT_TRUE(MakeDataFilePath(u"RB", path, 260, false));
        EXPECT_EQ(std::u16string(path), CePath(folder + "/boardwise.RB"));

        SetBlock(Pattern(kSaveBlockSize, 21));
        ASSERT_TRUE(WriteSaveFile()) << folder;
        EXPECT_TRUE(Exists(data_ + "/PELMOR/boardwise.dat"));
        const Bytes written = block_;
        SetBlock(defaults_);
        // Forces the load to work out the redirect again, as a new run must do to find the file
        // that was just written.
        ResetDataPaths();
        ASSERT_TRUE(LoadSaveFile());
        EXPECT_EQ(block_, written);
        // The data folder is shared by both passes; a file left here would let the second pass
        // find the first one's save.
        ASSERT_EQ(std::remove((data_ + "/PELMOR/boardwise.dat").c_str()), 0);
    }
}

TEST_F(SaveDataTest, ProgramPathWithoutBackslash) {
    // There is no folder part to cut off, so the unredirected path is the bare file name.
    SetProgramPathOverride(u"boardwise.exe");
    ResetDataPaths();
    char16_t path[260];
    // Relative to the working folder, where the probe may or may not work;
    // only the redirected form is fixed.
    MakeDataFilePath(u"dat", path, 260, true);
    if (IsDataPathRedirected())
        EXPECT_EQ(std::u16string(path), u"\\Program Files\\PELMOR\\boardwise.dat");
    else
        EXPECT_EQ(std::u16string(path), u"boardwise.dat");
}

}  // namespace
