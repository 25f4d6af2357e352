// Fuzz target: the input is read as a run of sample records, the way the
// asset catalogue reads the pack's sample section, through both a memory
// stream and a stream that really seeks. Every record must leave the stream
// at its own end whatever it holds, and loaded samples must play.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/sound/fmod_sound.h"
#include "port/sound/sound_headless.h"

namespace {

// Seeks like the pack's file stream; reads past the end give zeros.
class SeekingStream : public InputStream {
public:
    SeekingStream(const uint8_t* d, size_t n) : data(d), size(n) {}
    int32_t ReadInt32() override {
        uint8_t x[4];
        Read(x, 4);
        return int32_t(uint32_t(x[0]) | uint32_t(x[1]) << 8 | uint32_t(x[2]) << 16 | uint32_t(x[3]) << 24);
    }
    int16_t ReadInt16() override { return int16_t(ReadUInt16()); }
    uint16_t ReadUInt16() override {
        uint8_t x[2];
        Read(x, 2);
        return uint16_t(x[0] | x[1] << 8);
    }
    uint8_t ReadUInt8() override {
        uint8_t x;
        Read(&x, 1);
        return x;
    }
    bool Read(void* buffer, uint32_t n) override {
        bool ok = Peek(buffer, n);
        pos += n;
        return ok;
    }
    bool Peek(void* buffer, uint32_t n) override {
        std::memset(buffer, 0, n);
        if (pos >= size) return n == 0;
        uint64_t have = size - pos < n ? size - pos : n;
        std::memcpy(buffer, data + pos, size_t(have));
        return have == n;
    }
    void Skip(int32_t n) override { pos = uint64_t(int64_t(pos) + n); }
    uint32_t Tell() override { return uint32_t(pos); }
    void Seek(uint32_t p) override { pos = p; }

private:
    const uint8_t* data;
    size_t size;
    uint64_t pos = 0;
};

uint32_t RecordEnd(const uint8_t* data, size_t size, uint32_t start) {
    uint8_t w[4] = {};
    for (int i = 0; i < 4; ++i)
        if (start + uint64_t(i) < size) w[i] = data[start + i];
    uint32_t length = uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24;
    uint64_t end = uint64_t(start) + 6 + length;
    return end > UINT32_MAX ? UINT32_MAX : uint32_t(end);
}

void ReadRecords(InputStream& stream, const uint8_t* data, size_t size, bool memory) {
    SoundSampleRef samples[17];
    uint32_t start = 0;
    for (SoundSampleRef& holder : samples) {
        if (start >= size) break;
        uint32_t end = RecordEnd(data, size, start);
        int32_t result = holder.Get()->LoadFromStream(&stream);
        uint32_t at = stream.Tell();
        // A memory stream cannot pass INT32_MAX; everything else must land
        // exactly at the record's end.
        if (at != end && !(memory && end > INT32_MAX && at == INT32_MAX)) abort();
        if (result != kSoundOk && result != kSoundLoadFailed) abort();
        if ((result == kSoundOk) != holder.Get()->IsLoaded()) abort();
        if (holder.Get()->LoadFromStream(&stream) != kSoundHasSource || stream.Tell() != at) abort();
        if (result == kSoundOk) {
            SoundChannelRef channel;
            channel->AttachSample(&holder);
            channel->Play();
            int16_t out[2 * 64];
            SoundRenderHeadless(out, 64);
            channel->Stop();
        }
        start = at;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SoundSystemRef* system = [] {
        SoundSelectHeadless();
        return new SoundSystemRef();
    }();
    (void)system;
    MemoryStream memory(data, size);
    ReadRecords(memory, data, size, true);
    SeekingStream seeking(data, size);
    ReadRecords(seeking, data, size, false);
    return 0;
}
