// PCM samples: a source (memory, a stream record or a program resource)
// loaded into a library sample.
#include "framework/sound/fmod_sound.h"

#include <cstring>

#include "framework/memory/memory.h"
#include "framework/resources/packed_block.h"
#include "port/wince/wince.h"

namespace {

constexpr uint32_t kModeBase = FSOUND_LOADMEMORY | FSOUND_LOADRAW | FSOUND_LOOP_OFF;  // 0x18001

// Moves to an absolute position: memory streams do not seek, so the rest of
// the way is skipped.
void MoveTo(InputStream& stream, uint32_t position) {
    stream.Seek(position);
    for (int guard = 0; guard < 4; ++guard) {
        uint32_t at = stream.Tell();
        if (at == position) return;
        int64_t delta = int64_t(position) - int64_t(at);
        if (delta > INT32_MAX) delta = INT32_MAX;
        if (delta < INT32_MIN) delta = INT32_MIN;
        stream.Skip(static_cast<int32_t>(delta));
    }
}

}  // namespace

uint32_t SoundModeFromFormat(uint16_t format) {
    uint32_t mode = kModeBase;
    mode |= (format & 0x10) ? FSOUND_UNSIGNED : FSOUND_SIGNED;
    mode |= (format & 0x04) ? FSOUND_16BITS : FSOUND_8BITS;
    mode |= (format & 0x08) ? FSOUND_STEREO : FSOUND_MONO;
    return mode;
}

int32_t SoundFrequencyFromFormat(uint16_t format) {
    static const int32_t kRates[4] = {11025, 22050, 44100, 0};
    return kRates[format & 3];
}

FSOUND_SAMPLE SoundSampleHandle(SoundSampleRef* holder) {
    if (!holder) return 0;
    // Only our own implementation exists; its handle is what voices play.
    FmodSoundSample* sample = static_cast<FmodSoundSample*>(holder->Peek());
    return sample ? sample->GetHandle() : 0;
}

// --- SoundSampleBase ------------------------------------------------------------------

SoundSampleBase::SoundSampleBase()
    : bPacked(false), pOwner(nullptr), iReserved(0), pResourceData(nullptr), uiResourceSize(0),
      pStream(nullptr), uiStreamPosition(0), pMemoryData(nullptr), uiMemorySize(0), uiDataSize(0),
      uiFormat(0), aReservedA{0, 0}, iDefaultFrequency(0), aReservedB{0, 0, 0, 0}, bHasSource(false),
      iSourceKind(kSoundSourceNone) {}

int32_t SoundSampleBase::LoadFromStream(InputStream* stream) {
    if (bHasSource) return kSoundHasSource;
    if (!stream) return kSoundNoSource;
    bHasSource = true;
    iSourceKind = kSoundSourceStream;
    bPacked = false;
    pStream = stream;
    uiDataSize = stream->ReadUInt32();
    uiFormat = stream->ReadUInt16();
    uiStreamPosition = stream->Tell();
    int32_t result = Load();
    // Whatever the load did (or did not read), the next record starts
    // behind this one.
    uint64_t end = uint64_t(uiStreamPosition) + uiDataSize;
    MoveTo(*stream, end > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(end));
    // The stream is the shared pack stream, which is replaced when the pack
    // is reopened and read by others meanwhile: it is not kept for later.
    pStream = nullptr;
    return result;
}

int32_t SoundSampleBase::LoadFromResource(uint32_t number) {
    if (bHasSource) return kSoundHasSource;
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(number), RT_RCDATA);
    if (!found) return kSoundNotFound;
    const void* data = LockResource(LoadResource(nullptr, found));
    const uint32_t size = SizeofResource(nullptr, found);
    if (!data) return kSoundNotFound;
    bHasSource = true;
    iSourceKind = kSoundSourceResource;
    bPacked = true;
    pResourceData = data;
    uiResourceSize = size;
    PackedBlockHeader header = {};
    uiDataSize = ParsePackedBlockHeader(data, size, &header) ? header.uiUnpackedSize : 0;
    return Load();
}

int32_t SoundSampleBase::LoadFromMemory(const void* data, uint32_t size) {
    if (bHasSource) return kSoundHasSource;
    pMemoryData = data;
    uiMemorySize = size;
    bHasSource = true;
    iSourceKind = kSoundSourceMemory;
    bPacked = false;
    return Load();
}

int32_t SoundSampleBase::Load() {
    switch (iSourceKind) {
    case kSoundSourceResource:
        return LoadResourceData();
    case kSoundSourceStream:
        return LoadStreamData();
    case kSoundSourceMemory:
        return LoadMemoryData();
    default:
        return kSoundBadSource;
    }
}

int32_t SoundSampleBase::Unload() {
    if (bHasSource) {
        Free();
        bHasSource = false;
        iSourceKind = kSoundSourceNone;
        pStream = nullptr;
        pMemoryData = nullptr;
        pResourceData = nullptr;
    }
    return kSoundOk;
}

const void* SoundSampleBase::GetMemoryData() {
    if (!IsLoaded()) Load();
    return pMemoryData;
}

// --- FmodSoundSample ---------------------------------------------------------------------

FmodSoundSample::FmodSoundSample() : hSample(0), uiMode(0) {}

FmodSoundSample::~FmodSoundSample() { Unload(); }

void FmodSoundSample::Free() {
    if (hSample) FSOUND_Sample_Free(hSample);
    hSample = 0;
}

int32_t FmodSoundSample::LoadStreamData() {
    if (!bHasSource || !pStream) return kSoundNoSource;
    if (IsLoaded()) return kSoundAlreadyLoaded;
    if (uiDataSize == 0 || uiDataSize > kSoundMaxSampleBytes) return kSoundLoadFailed;
    void* buffer = MemAlloc(uiDataSize);
    if (!buffer) return kSoundLoadFailed;
    std::memset(buffer, 0, uiDataSize);
    MoveTo(*pStream, uiStreamPosition);
    // A file stream reports a short read at its end as a success; where it
    // stopped tells the truth.
    bool complete = pStream->Read(buffer, uiDataSize);
    complete = complete && uint64_t(pStream->Tell()) == uint64_t(uiStreamPosition) + uiDataSize;
    iDefaultFrequency = SoundFrequencyFromFormat(uiFormat);
    uiMode = SoundModeFromFormat(uiFormat);
    // A record cut short by the end of its stream is not played as noise.
    if (complete)
        hSample = FSOUND_Sample_Load(FSOUND_UNMANAGED, buffer, uiMode, static_cast<int>(uiDataSize));
    MemFree(buffer);
    return hSample ? kSoundOk : kSoundLoadFailed;
}

int32_t FmodSoundSample::LoadResourceData() {
    if (!bHasSource || !pResourceData) return kSoundNoSource;
    if (IsLoaded()) return kSoundAlreadyLoaded;
    uint32_t length = 0;
    uint8_t* pcm = UnpackBlock(pResourceData, uiResourceSize, &length);
    if (!pcm) return kSoundUnsupported;
    // A resource carries no format word: 11025 Hz, 8-bit, mono, signed.
    uiFormat = 0;
    iDefaultFrequency = SoundFrequencyFromFormat(uiFormat);
    uiMode = SoundModeFromFormat(uiFormat);
    hSample = length ? FSOUND_Sample_Load(FSOUND_UNMANAGED, pcm, uiMode, static_cast<int>(length)) : 0;
    delete[] pcm;
    return hSample ? kSoundOk : kSoundLoadFailed;
}

int32_t FmodSoundSample::LoadMemoryData() {
    if (!bHasSource || !pMemoryData) return kSoundNoSource;
    if (IsLoaded()) return kSoundAlreadyLoaded;
    if (uiMemorySize == 0 || uiMemorySize > INT32_MAX) return kSoundLoadFailed;
    // A memory source has no format word: the stored mode, else the pack's
    // own format (22050 Hz, 16-bit, mono, signed).
    if (!uiMode) {
        uiFormat = 0x0005;
        uiMode = SoundModeFromFormat(uiFormat);
        iDefaultFrequency = SoundFrequencyFromFormat(uiFormat);
    }
    hSample = FSOUND_Sample_Load(FSOUND_UNMANAGED, pMemoryData, uiMode, static_cast<int>(uiMemorySize));
    return hSample ? kSoundOk : kSoundLoadFailed;
}
