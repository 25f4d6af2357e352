// WAV streams: the file stays open and is read one piece at a time while
// it plays (by the audio thread, under the lock).
#include "port/sound/internal.h"
#include "port/wince/internal.h"

#include <cstdlib>
#include <cstring>

namespace sndmix {

namespace {

// Plays PCM WAV files as mixer streams. FSOUND_Stream_OpenFile has ParseWav check the header, then
// puts the Stream into the mixer's table and hands out its handle. FSOUND_Stream_Play ties that
// stream to a voice, and StreamFrame turns a frame index into samples, refilling the piece buffer
// when needed. The table, the voices and the streams in it are shared with the audio thread, so
// they are touched only while g_mixer.lock is held.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Reads the RIFF header of `f` into `s`; the error code, or 0.
int ParseWav(FILE* f, Stream& s) {
    if (std::fseek(f, 0, SEEK_END) != 0) return FSOUND_ERR_FILE_BAD;
    const long fileSize = std::ftell(f);
    if (fileSize < 0 || std::fseek(f, 0, SEEK_SET) != 0) return FSOUND_ERR_FILE_BAD;
    uint8_t head[12];
    if (std::fread(head, 1, 12, f) != 12 || std::memcmp(head, "RIFF", 4) || std::memcmp(head + 8, "WAVE", 4))
        return FSOUND_ERR_FILE_FORMAT;
    long at = 12;
    bool haveFormat = false;
    int blockAlign = 0;
    while (at + 8 <= fileSize) {
        uint8_t chunk[8];
        if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(chunk, 1, 8, f) != 8) return FSOUND_ERR_FILE_FORMAT;
        const uint32_t size = U32(chunk + 4);
        const long body = at + 8;
        if (!std::memcmp(chunk, "fmt ", 4)) {
            uint8_t fmt[26] = {};
            // 26 bytes reach just past the sub-format word at offset 24; a plain header has only
            // 16, and the rest of the buffer stays zero.
            if (size < 16 || std::fread(fmt, 1, size < 26 ? size : 26, f) < 16) return FSOUND_ERR_FILE_FORMAT;
            uint16_t tag = U16(fmt);
            if (tag == 0xFFFE && size >= 26) tag = U16(fmt + 24);  // extensible: the sub-format
            const int channels = U16(fmt + 2);
            const uint32_t rate = U32(fmt + 4);
            const int bits = U16(fmt + 14);
            // These limits keep a frame within 4 bytes, which the buffers made in
            // FSOUND_Stream_OpenFile rely on, and keep blockAlign above zero.
            if (tag != 1 || channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate == 0 || rate > 705600)
                return FSOUND_ERR_FILE_FORMAT;
            s.channels = channels;
            s.bytesPerSample = bits / 8;
            s.rate = int(rate);
            blockAlign = channels * bits / 8;
            haveFormat = true;
        } else if (!std::memcmp(chunk, "data", 4)) {
            // Without a format blockAlign is still 0 and the division below would fault.
            if (!haveFormat) return FSOUND_ERR_FILE_FORMAT;
            long avail = fileSize - body;
            // A header may claim more than the file holds: 1000 bytes claimed with 400 present
            // gives 400, or 100 frames of 4 bytes.
            long bytes = long(size) < avail ? long(size) : avail;
            s.dataOffset = body;
            s.frames = uint32_t(bytes / blockAlign);
            return 0;
        }
        // Chunks are padded to an even length: a body at 44 with size 5 puts the next chunk at 50.
        at = body + long(size) + long(size & 1);
    }
    return FSOUND_ERR_FILE_FORMAT;
}

}  // namespace

// Returns false past the last frame or when the file cannot be read; mono gives the same sample on
// both sides.
bool StreamFrame(Stream& s, uint32_t index, int& left, int& right) {
    // A fresh stream has pieceFrames 0, so its first call always loads a piece.
    if (index < s.pieceBase || index >= s.pieceBase + s.pieceFrames) {
        // Start one frame early so that interpolation across the piece
        // boundary does not read the previous piece again.
        const uint32_t base = index > 0 ? index - 1 : 0;
        if (base >= s.frames) return false;
        uint32_t want = s.frames - base;
        if (want > uint32_t(kStreamPieceFrames)) want = kStreamPieceFrames;
        const size_t frameBytes = size_t(s.channels * s.bytesPerSample);
        // Emptied before the seek, so that a failure leaves no piece that looks valid and the next
        // call tries again.
        s.pieceFrames = 0;
        if (std::fseek(s.file, s.dataOffset + long(base) * long(frameBytes), SEEK_SET) != 0) return false;
        const size_t got = std::fread(s.raw, frameBytes, want, s.file);
        const size_t count = got * size_t(s.channels);
        // 8-bit WAV samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
        // becomes 32512.
        for (size_t i = 0; i < count; ++i)
            s.piece[i] = s.bytesPerSample == 1 ? int16_t((int(s.raw[i]) - 128) * 256)
                                               : int16_t(uint16_t(U16(s.raw + 2 * i)));
        s.pieceBase = base;
        s.pieceFrames = uint32_t(got);
        // Catches a short read and the end of the stream: with 100 frames, index 100 loads frame
        // 99 alone and stops here.
        if (index >= s.pieceBase + s.pieceFrames) return false;
    }
    const int16_t* p = s.piece + size_t(index - s.pieceBase) * size_t(s.channels);
    left = p[0];
    right = s.channels == 2 ? p[1] : p[0];
    return true;
}

// Copes with a half-built stream, whose unset pointers are null from calloc. The stream must
// already be out of the table and off its voice.
void DestroyStream(Stream* s) {
    if (!s) return;
    if (s->file) std::fclose(s->file);
    std::free(s->piece);
    std::free(s->raw);
    std::free(s);
}

}  // namespace sndmix

using namespace sndmix;

// The lock is dropped while the file is opened and parsed, so that slow disk access does not hold
// up mixing.
FSOUND_STREAM FSOUND_Stream_OpenFile(const char* path, unsigned int mode, int) {
    {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        if (!g_mixer.running) return Fail(FSOUND_ERR_UNINITIALIZED);
        if (!path) return Fail(FSOUND_ERR_INVALID_PARAM);
    }
    // The game builds Windows CE paths; map them like every other file call.
    char16_t wide[1024];
    char local[4096];
    size_t n = 0;
    // The cast keeps bytes above 0x7F from being sign-extended: 0xE9 becomes 0x00E9.
    for (; path[n] && n + 1 < sizeof wide / sizeof wide[0]; ++n) wide[n] = static_cast<unsigned char>(path[n]);
    wide[n] = 0;
    FILE* f = nullptr;
    if (!path[n] && port::MapPath(wide, local, sizeof local)) f = std::fopen(local, "rb");
    if (!f) {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        return Fail(FSOUND_ERR_FILE_NOTFOUND);
    }
    Stream* s = static_cast<Stream*>(std::calloc(1, sizeof(Stream)));
    int err = s ? ParseWav(f, *s) : FSOUND_ERR_MEMORY;
    if (!err) {
        s->file = f;
        s->loop = (mode & FSOUND_LOOP_NORMAL) != 0;
        s->voice = -1;
        s->piece = static_cast<int16_t*>(std::malloc(sizeof(int16_t) * 2 * kStreamPieceFrames));
        s->raw = static_cast<uint8_t*>(std::malloc(4 * kStreamPieceFrames));
        if (!s->piece || !s->raw) err = FSOUND_ERR_MEMORY;
    }
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    uint32_t handle = 0;
    if (!err) {
        // Checked again because the mixer may have stopped while the lock was free.
        if (!g_mixer.running) err = FSOUND_ERR_UNINITIALIZED;
        else if (!(handle = g_mixer.streams.Add(s))) err = FSOUND_ERR_MEMORY;
    }
    if (err) {
        if (s) {
            // After a parse error the stream does not own the file yet; handing it over lets
            // DestroyStream close it.
            s->file = f;
            DestroyStream(s);
        } else {
            std::fclose(f);
        }
        return Fail(err);
    }
    Ok();
    return handle;
}

int FSOUND_Stream_Play(int voice, FSOUND_STREAM handle) {
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    Stream* s = g_mixer.running ? g_mixer.streams.Get(handle) : nullptr;
    if (!s) {
        Fail(g_mixer.running ? FSOUND_ERR_INVALID_PARAM : FSOUND_ERR_UNINITIALIZED);
        return -1;
    }
    // A stream has one piece buffer, so it leaves its old voice before taking a new one. The low
    // five bits of a voice handle pick the slot.
    if (s->voice >= 0) StopVoice(g_mixer.voices[s->voice & 31]);
    int index = TakeVoice(voice, kStreamPriority);
    if (index < 0) {
        Fail(voice == FSOUND_FREE ? FSOUND_ERR_PLAY : FSOUND_ERR_INVALID_PARAM);
        return -1;
    }
    Voice& v = StartVoice(index);
    v.stream = s;
    v.loop = s->loop;
    v.priority = kStreamPriority;
    v.frequency = s->rate;
    v.step = StepFor(s->rate);
    s->voice = VoiceHandle(index);
    // An empty stream ends at once, yet the call still succeeds.
    if (s->frames == 0) StopVoice(v);
    Ok();
    return VoiceHandle(index);
}

// The stream stays in the table and can be played again; stopping one that has no voice succeeds
// too.
signed char FSOUND_Stream_Stop(FSOUND_STREAM handle) {
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    Stream* s = g_mixer.running ? g_mixer.streams.Get(handle) : nullptr;
    if (!s) return Fail(g_mixer.running ? FSOUND_ERR_INVALID_PARAM : FSOUND_ERR_UNINITIALIZED);
    if (s->voice >= 0) StopVoice(g_mixer.voices[s->voice & 31]);
    return Ok();
}

signed char FSOUND_Stream_Close(FSOUND_STREAM handle) {
    Stream* s;
    {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        s = g_mixer.running ? g_mixer.streams.Remove(handle) : nullptr;
        if (!s) return Fail(g_mixer.running ? FSOUND_ERR_INVALID_PARAM : FSOUND_ERR_UNINITIALIZED);
        if (s->voice >= 0) StopVoice(g_mixer.voices[s->voice & 31]);
        Ok();
    }
    // Out of the table and off its voice, the stream is no longer reachable by the audio thread,
    // so this can run without the lock.
    DestroyStream(s);
    return 1;
}
