// Sample records: the format word, the reader's stream positions and results,
// and the sample holders.
#include "framework/sound/fmod_sound.h"
#include "port/sound/sound_headless.h"
#include "port/wince/wince.h"

#include <zlib.h>

#include "framework/resources/packed_block.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The size field comes from the caller and is not checked against the data, which lets tests build
// records that claim more than they carry. The header takes 6 bytes, so the record after an honest
// one starts at 6 + size.
std::vector<uint8_t> Record(uint32_t size, uint16_t format, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> r = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24),
                              uint8_t(format), uint8_t(format >> 8)};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

// Rising samples from base, two bytes each, low byte first. The cast to uint16_t keeps the bit
// pattern of negative values: -5 becomes 0xFFFB, stored as FB FF.
std::vector<uint8_t> Pcm16(int frames, int16_t base) {
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i) {
        uint16_t v = uint16_t(base + i);
        out.push_back(uint8_t(v & 0xFF));
        out.push_back(uint8_t(v >> 8));
    }
    return out;
}

// A stream that really seeks (as the pack's file stream does) and counts
// its seeks, to show where the reader leaves it.
class SeekingStream : public InputStream {
public:
    explicit SeekingStream(std::vector<uint8_t> bytes) : b(std::move(bytes)) {}
    int32_t ReadInt32() override {
        uint8_t x[4] = {};
        Read(x, 4);
        return int32_t(uint32_t(x[0]) | uint32_t(x[1]) << 8 | uint32_t(x[2]) << 16 | uint32_t(x[3]) << 24);
    }
    int16_t ReadInt16() override { return int16_t(ReadUInt16()); }
    uint16_t ReadUInt16() override {
        uint8_t x[2] = {};
        Read(x, 2);
        return uint16_t(x[0] | x[1] << 8);
    }
    uint8_t ReadUInt8() override {
        uint8_t x = 0;
        Read(&x, 1);
        return x;
    }
    // The position moves by the full n even when the data runs out, so it can pass the end. Later
    // reads then fail with zeros, and Tell still reports where the record claimed to end.
    bool Read(void* buffer, uint32_t n) override {
        bool ok = Peek(buffer, n);
        pos += n;
        return ok;
    }
    // Copies without moving. The buffer is cleared first, so a short read gives what is left
    // followed by zeros and returns false: with 3 bytes left and 4 asked for, the fourth is 0.
    bool Peek(void* buffer, uint32_t n) override {
        std::memset(buffer, 0, n);
        // Also keeps b[pos] below from being indexed at or past the end; there only a read of
        // nothing succeeds.
        if (pos >= b.size()) return n == 0;
        size_t have = b.size() - pos < n ? b.size() - pos : n;
        std::memcpy(buffer, &b[pos], have);
        return have == n;
    }
    // The sum is made in 64 bits, so a negative n steps back correctly. No bound is applied at
    // either end.
    void Skip(int32_t n) override { pos = size_t(int64_t(pos) + n); }
    uint32_t Tell() override { return uint32_t(pos); }
    void Seek(uint32_t p) override { pos = p; }

    std::vector<uint8_t> b;
    size_t pos = 0;
};

// Selects the headless device but starts no library. Each test creates its own SoundSystemRef, and
// LibraryNotStartedReportsFailureAndKeepsRecordsInStep relies on there being none.
class SoundSampleTest : public ::testing::Test {
protected:
    void SetUp() override { SoundSelectHeadless(); }
};

TEST(SoundFormatWord, EveryFormatWordGivesItsModeAndRate) {
    // rate code, 16-bit, stereo, unsigned -> mode word
    for (uint16_t format = 0; format < 32; ++format) {
        // Code 3 has no rate and must give 0.
        const int rates[4] = {11025, 22050, 44100, 0};
        // Each of the three flags sets one of two bits, so no choice leaves a gap in the mode.
        // Format 0x0005 gives 0x18001 + 0x100 + 0x10 + 0x20 = 0x18131.
        uint32_t want = 0x18001;
        want |= (format & 0x10) ? 0x80 : 0x100;
        want |= (format & 0x04) ? 0x10 : 0x08;
        want |= (format & 0x08) ? 0x40 : 0x20;
        EXPECT_EQ(SoundModeFromFormat(format), want) << format;
        EXPECT_EQ(SoundFrequencyFromFormat(format), rates[format & 3]) << format;
    }
    // Named cases, spelled out.
    struct Case {
        // These expected values are literals, so a mistake in the formula of the loop above cannot
        // hide here.
        uint16_t format;
        uint32_t mode;
        int rate;
    };
    const Case cases[] = {
        {0x0005, 0x18131, 22050},  // 16-bit mono signed
        {0x0000, 0x18129, 11025},  // 8-bit mono signed
        {0x0010, 0x180A9, 11025},  // 8-bit mono unsigned
        {0x000E, 0x18151, 44100},  // 16-bit stereo signed
        {0x001F, 0x180D1, 0},      // rate code 3, 16-bit stereo unsigned
        {0x0019, 0x180C9, 22050},  // 8-bit stereo unsigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SoundModeFromFormat(c.format), c.mode) << c.format;
        EXPECT_EQ(SoundFrequencyFromFormat(c.format), c.rate) << c.format;
    }
    // Bits above 4 do not matter.
    EXPECT_EQ(SoundModeFromFormat(0xFFE5), SoundModeFromFormat(0x0005));
}

TEST_F(SoundSampleTest, ReaderLeavesTheStreamAtEveryRecordsEnd) {
    SoundSystemRef system;
    ASSERT_TRUE(IsSoundLibraryStarted());
    // Records of three formats around an empty one, which cannot load.
    std::vector<std::vector<uint8_t>> records = {
        Record(200, 0x0005, Pcm16(100, 1)),
        Record(0, 0x0005, {}),
        Record(64, 0x0000, std::vector<uint8_t>(64, 3)),
        Record(300, 0x001E, Pcm16(150, -5)),
    };
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> ends;
    for (const auto& r : records) {
        bytes.insert(bytes.end(), r.begin(), r.end());
        // The running size after each record is where the reader must stop: 206, 212, 282 and 588.
        ends.push_back(uint32_t(bytes.size()));
    }
    std::vector<int32_t> want = {kSoundOk, kSoundLoadFailed, kSoundOk, kSoundOk};
    // Runs the same records through both kinds of stream, as the reader must not depend on how one
    // of them moves its position.
    for (int kind = 0; kind < 2; ++kind) {
        MemoryStream memory(bytes.data(), bytes.size());
        SeekingStream seeking(bytes);
        // The two pointer types have no common type of their own, so one branch is cast to the
        // base and the other converts to it.
        InputStream* stream = kind == 0 ? static_cast<InputStream*>(&memory) : &seeking;
        // Fresh samples for each pass, because one that already has a source refuses another load.
        std::vector<SoundSampleRef> samples(records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(samples[i].Get()->LoadFromStream(stream), want[i]) << kind << " " << i;
            // Checked after the refused empty record too: its 6 header bytes must be consumed, or
            // the third record would be read from the wrong place.
            EXPECT_EQ(stream->Tell(), ends[i]) << kind << " " << i;
            EXPECT_EQ(samples[i].Get()->IsLoaded(), want[i] == kSoundOk) << kind << " " << i;
        }
        EXPECT_EQ(samples[0].Get()->GetDefaultFrequency(), 22050);
        EXPECT_EQ(samples[2].Get()->GetDefaultFrequency(), 11025);
        EXPECT_EQ(samples[3].Get()->GetDefaultFrequency(), 44100);
        EXPECT_EQ(static_cast<FmodSoundSample*>(samples[3].Get())->GetMode(), 0x180D1u);  // 16-bit stereo unsigned
    }
}

TEST_F(SoundSampleTest, FailedLoadsStillLeaveTheStreamAtTheRecordsEnd) {
    // A size the pool could never hold: refused without allocating or reading,
    // and the next record still reads right.
    const uint32_t huge = 0x7FFFFFF0u;
    std::vector<uint8_t> bytes = Record(huge, 0x0005, Pcm16(8, 0));
    SeekingStream s(bytes);
    SoundSystemRef system;
    SoundSampleRef a;
    EXPECT_EQ(a.Get()->LoadFromStream(&s), kSoundLoadFailed);
    // Nearly all of the claimed bytes lie past the end of the data, yet the position must move
    // over them. The sum still fits a signed 32-bit value.
    EXPECT_EQ(s.Tell(), 6u + huge);
    EXPECT_FALSE(a.Get()->IsLoaded());

    // A record cut short by the end of the data: refused, position behind it.
    std::vector<uint8_t> cut = Record(400, 0x0005, Pcm16(50, 0));
    MemoryStream m(cut.data(), cut.size());
    SoundSampleRef b;
    EXPECT_EQ(b.Get()->LoadFromStream(&m), kSoundLoadFailed);
    EXPECT_EQ(m.Tell(), 406u);
    EXPECT_FALSE(b.Get()->IsLoaded());
}

TEST_F(SoundSampleTest, RecordsLoadInTurnFromAFileStream) {
    // The pack is a file stream; a refused record in the middle must not
    // shift the ones after it.
    std::vector<uint8_t> bytes = Record(40, 0x0005, Pcm16(20, 3));
    std::vector<uint8_t> bad = Record(3000, 0x0005, Pcm16(5, 0));  // claims more than follows
    std::vector<uint8_t> empty = Record(0, 0x0005, {});
    // Bit 2 is clear, so these 16 bytes count as 8-bit samples, and rate code 1 gives 22050 Hz.
    std::vector<uint8_t> last = Record(16, 0x0001, Pcm16(8, 9));
    bytes.insert(bytes.end(), empty.begin(), empty.end());
    bytes.insert(bytes.end(), last.begin(), last.end());
    // 46 + 6 + 22 = 74. The bad record is appended after this point, since its claimed size would
    // run over whatever followed it.
    const uint32_t goodEnd = uint32_t(bytes.size());
    bytes.insert(bytes.end(), bad.begin(), bad.end());
    // The process id keeps test programs running at the same time from sharing a file.
    const std::string path = "/tmp/bw_sound_records_" + std::to_string(getpid()) + ".bin";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::u16string ce;
    // The stream is given its path with backslashes, so each slash is turned round and the other
    // characters are widened.
    for (char c : path) ce += c == '/' ? u'\\' : char16_t(c);
    {
        SoundSystemRef system;
        FileStream stream(ce.c_str());
        // Declared after the system, so they are destroyed before it. The whole block closes
        // before the file is removed.
        SoundSampleRef a, b, c, d;
        EXPECT_EQ(a.Get()->LoadFromStream(&stream), kSoundOk);
        EXPECT_EQ(stream.Tell(), 46u);
        EXPECT_EQ(b.Get()->LoadFromStream(&stream), kSoundLoadFailed);
        EXPECT_EQ(stream.Tell(), 52u);
        EXPECT_EQ(c.Get()->LoadFromStream(&stream), kSoundOk);
        EXPECT_EQ(stream.Tell(), goodEnd);
        EXPECT_EQ(c.Get()->GetDefaultFrequency(), 22050);
        EXPECT_EQ(static_cast<FmodSoundSample*>(c.Get())->GetMode(), 0x18129u);  // 8-bit
        EXPECT_EQ(d.Get()->LoadFromStream(&stream), kSoundLoadFailed);
        // The file ends at 90, but the position must be 74 + 6 + 3000 = 3080.
        EXPECT_EQ(stream.Tell(), goodEnd + 6 + 3000);
    }
    std::remove(path.c_str());
}

TEST_F(SoundSampleTest, LibraryNotStartedReportsFailureAndKeepsRecordsInStep) {
    ASSERT_FALSE(IsSoundLibraryStarted());  // no sound system: nothing started
    std::vector<uint8_t> bytes = Record(20, 0x0005, Pcm16(10, 0));
    std::vector<uint8_t> second = Record(40, 0x0005, Pcm16(20, 7));
    bytes.insert(bytes.end(), second.begin(), second.end());
    MemoryStream m(bytes.data(), bytes.size());
    SoundSampleRef a, b;
    EXPECT_EQ(a.Get()->LoadFromStream(&m), kSoundLoadFailed);
    // 6 + 20 = 26, and the second record ends at 26 + 6 + 40 = 72. Even with nothing started the
    // reader has to consume each record.
    EXPECT_EQ(m.Tell(), 26u);
    EXPECT_EQ(b.Get()->LoadFromStream(&m), kSoundLoadFailed);
    EXPECT_EQ(m.Tell(), 72u);
    EXPECT_FALSE(a.Get()->IsLoaded());
}

TEST_F(SoundSampleTest, SecondStreamLoadReturnsHasSourceAndReadsNothing) {
    SoundSystemRef system;
    std::vector<uint8_t> bytes = Record(20, 0x0005, Pcm16(10, 0));
    // Spare bytes behind the record give a second load something to read, so a wrong read would
    // move the position away from 26.
    bytes.resize(bytes.size() + 12, 0xAB);
    MemoryStream m(bytes.data(), bytes.size());
    SoundSampleRef a;
    ASSERT_EQ(a.Get()->LoadFromStream(&m), kSoundOk);
    EXPECT_EQ(a.Get()->LoadFromStream(&m), kSoundHasSource);
    EXPECT_EQ(m.Tell(), 26u);
    a.Get()->Free();
    EXPECT_FALSE(a.Get()->IsLoaded());
    // The stream is not kept: a later load (or GetMemoryData) does not move
    // the shared stream, which may be gone by then.
    auto* s = new SeekingStream(bytes);
    SoundSampleRef c;
    ASSERT_EQ(c.Get()->LoadFromStream(s), kSoundOk);
    delete s;
    c.Get()->Free();
    // Free drops the data but the sample still counts as having had a stream source, hence
    // kSoundNoSource. After Unload the same call gives kSoundBadSource, as for a sample without
    // any source.
    EXPECT_EQ(c.Get()->Load(), kSoundNoSource);
    EXPECT_EQ(c.Get()->GetMemoryData(), nullptr);
    EXPECT_FALSE(c.Get()->IsLoaded());
    // Unload forgets the source: a new load is accepted.
    EXPECT_EQ(c.Get()->Unload(), kSoundOk);
    EXPECT_EQ(c.Get()->Load(), kSoundBadSource);
    SeekingStream again(bytes);
    EXPECT_EQ(c.Get()->LoadFromStream(&again), kSoundOk);
    EXPECT_TRUE(c.Get()->IsLoaded());
}

TEST_F(SoundSampleTest, MemoryAndResourceSources) {
    SoundSystemRef system;
    std::vector<uint8_t> pcm = Pcm16(30, 100);
    SoundSampleRef a;
    EXPECT_EQ(a.Get()->LoadFromMemory(pcm.data(), uint32_t(pcm.size())), kSoundOk);
    EXPECT_TRUE(a.Get()->IsLoaded());
    // The very pointer that was passed in, not a copy, so the caller's buffer has to outlive this
    // use of it.
    EXPECT_EQ(a.Get()->GetMemoryData(), pcm.data());
    EXPECT_EQ(a.Get()->GetMemorySize(), int32_t(pcm.size()));
    EXPECT_EQ(a.Get()->LoadFromMemory(pcm.data(), 4), kSoundHasSource);
    // A number with no program resource behind it.
    SoundSampleRef b;
    // AProgramResourceIsFoundAndLoaded uses the same number and gives it up at its end, so the two
    // tests can run in either order.
    EXPECT_EQ(b.Get()->LoadFromResource(20777), kSoundNotFound);
    // The failed lookup must not leave a source behind.
    EXPECT_EQ(b.Get()->Load(), kSoundBadSource);
}

TEST_F(SoundSampleTest, AProgramResourceIsFoundAndLoaded) {
    // 8-bit PCM as a packed block, compiled into the program as RCDATA.
    std::vector<uint8_t> pcm(220);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 7);
    // Goes into compress as the room available and comes out as the length used, which is why the
    // block is cut to size afterwards.
    uLongf packed = compressBound(pcm.size());
    std::vector<uint8_t> block(kPackedBlockHeaderSize + packed);
    ASSERT_EQ(compress(block.data() + kPackedBlockHeaderSize, &packed, pcm.data(), pcm.size()), Z_OK);
    block.resize(kPackedBlockHeaderSize + packed);
    // The order is packed size, unpacked size, magic, and it goes into the space left free at the
    // front of the block.
    const uint32_t header[3] = {static_cast<uint32_t>(packed), static_cast<uint32_t>(pcm.size()), kPackedBlockMagic};
    std::memcpy(block.data(), header, sizeof header);
    ASSERT_TRUE(PortRegisterResource(20777, block.data(), static_cast<DWORD>(block.size())));

    SoundSystemRef system;
    SoundSampleRef sample;
    EXPECT_EQ(sample.Get()->LoadFromResource(20777), kSoundOk);
    EXPECT_TRUE(sample.Get()->IsLoaded());
    // The block holds bare samples with no format word, so the rate is the default for such a
    // source.
    EXPECT_EQ(sample.Get()->GetDefaultFrequency(), 11025);
    EXPECT_EQ(sample.Get()->LoadFromResource(20777), kSoundHasSource);
    EXPECT_EQ(sample.Get()->Unload(), kSoundOk);
    EXPECT_FALSE(sample.Get()->IsLoaded());
    // A null block takes the registration back, because MemoryAndResourceSources expects nothing
    // under this number.
    PortRegisterResource(20777, nullptr, 0);
}

TEST(SoundHolders, SampleHolderCreatesOnceAndSystemHolderPublishes) {
    SoundSampleRef holder;
    // The holder makes its sample on the first Get. Later calls, and Peek, must give that same
    // object.
    SoundSample* first = holder.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(holder.Get(), first);
    EXPECT_EQ(holder.Peek(), first);
    {
        SoundSystemRef system;
        EXPECT_EQ(g_pSoundSystem, system.Get());
        ASSERT_NE(g_pSoundSystem, nullptr);
        EXPECT_EQ(g_pSoundSystem->GetMaxLevel(), 255);
        EXPECT_EQ(g_pSoundSystem->GetReserved(), 0);
        EXPECT_EQ(g_pSoundSystem->GetLevelA(), 255);
        EXPECT_EQ(g_pSoundSystem->GetLevelB(), 255);
        EXPECT_EQ(g_pSoundSystem->GetLevelC(), 255);
        EXPECT_FALSE(g_pSoundSystem->IsPaused());
        EXPECT_FALSE(g_pSoundSystem->IsMuted());
        EXPECT_TRUE(g_pSoundSystem->IsEnabled());
    }
    // Leaving the block destroys the holder, which must clear the global pointer and close the
    // library.
    EXPECT_EQ(g_pSoundSystem, nullptr);
    EXPECT_FALSE(IsSoundLibraryStarted());
}

TEST(SoundHolders, LibraryHooksReallocateThroughTheProgramAllocator) {
    uint8_t* a = static_cast<uint8_t*>(FmodAlloc(40));
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < 40; ++i) a[i] = uint8_t(i);
    // Growing must carry over all 40 old bytes. The call takes over the old block, so a, and later
    // b, must not be used or freed afterwards; only c is.
    uint8_t* b = static_cast<uint8_t*>(FmodRealloc(a, 100));
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(b[i], i);
    uint8_t* c = static_cast<uint8_t*>(FmodRealloc(b, 8));  // shrinking copies only 8
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c[i], i);
    FmodFree(c);
    FmodFree(nullptr);
    // With no old block this acts as a plain allocation.
    void* d = FmodRealloc(nullptr, 16);
    EXPECT_NE(d, nullptr);
    FmodFree(d);
}

TEST(SoundGrowArray, AppendRemoveAndAt) {
    GrowArray a;
    // Stores 0 to 4 in turn, eight times each.
    for (uint32_t i = 0; i < 40; ++i) ASSERT_TRUE(a.Append(i % 5));
    EXPECT_EQ(a.Count(), 40);
    EXPECT_EQ(a.CountOf(3), 8);
    // Takes a value, not an index, and removes only its first match: the count drops by one to 39,
    // not by eight.
    EXPECT_TRUE(a.Remove(3));
    EXPECT_EQ(a.Count(), 39);
    EXPECT_EQ(a.At(3), 4u);  // the rest moved down
    EXPECT_EQ(a.At(2), 2u);
    EXPECT_FALSE(a.Remove(99));
    // At is not a plain read: an index past the end extends the array with zeros, here from 39
    // entries to 101.
    EXPECT_EQ(a.At(100), 0u);  // grows to reach it
    EXPECT_EQ(a.Count(), 101);
    a.Release();
    EXPECT_EQ(a.Count(), 0);
    // Zeros were stored before, so finding none shows that Release really emptied the array.
    EXPECT_FALSE(a.Remove(0));
}

}  // namespace
