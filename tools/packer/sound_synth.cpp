/*
 * Turns built-in recipes into the pack's audio bytes. Effects are summed as doubles in a Mix,
 * clamped to 16 bits by Pcm, then wrapped by SynthSamplePcm, SynthSampleData and SynthSampleRecord
 * in turn. Music takes another path: TrackNotes splits chord and melody strings into a Track, and
 * Compose writes it, with three generated instruments, into one module image. No state is kept
 * between calls, so a sound or track depends only on its number. AddSynthSounds brings both paths
 * together in a PackContent.
 */
#include "tools/packer/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace packer {

namespace {

constexpr double kPi = 3.14159265358979323846;

// --- Sound effects ------------------------------------------------------------

// Mixes into a float buffer; converted and limited at the end.
struct Mix {
    std::vector<double> v;
    explicit Mix(double seconds) : v(size_t(seconds * kSynthRate + 0.5), 0.0) {}

    // A tone with a short attack and an exponential decay (time constant in
    // seconds); `harmonic` adds an octave overtone for a bell-like colour.
    void Tone(double start, double freq, double length, double amp, double decay, double harmonic = 0.0) {
        // The loop drops whatever falls past the end of the buffer. The closing fade is counted
        // from n, not from the buffer's end, so start + length must fit in the Mix for a soft
        // finish.
        const size_t from = size_t(start * kSynthRate);
        const size_t n = size_t(length * kSynthRate);
        const double attack = 0.003 * kSynthRate;
        for (size_t i = 0; i < n && from + i < v.size(); ++i) {
            double t = double(i) / kSynthRate;
            double env = std::exp(-t / decay);
            if (i < attack) env *= double(i) / attack;
            // The last 5 ms fade to zero, so nothing clicks at the end.
            double tail = double(n - i) / (0.005 * kSynthRate);
            if (tail < 1.0) env *= tail;
            double s = std::sin(2 * kPi * freq * t) + harmonic * std::sin(4 * kPi * freq * t);
            // Dividing by 1 + harmonic keeps a single tone within amp. Tones add up where they
            // overlap, so their sum can still pass full scale; Pcm deals with that.
            v[from + i] += amp * env * s / (1.0 + harmonic);
        }
    }
    // A soft wooden knock: a low tone and a little filtered noise.
    void Knock(double start, double freq, double amp) {
        Tone(start, freq, 0.06, amp * 0.8, 0.012);
        Tone(start, freq * 2.7, 0.03, amp * 0.25, 0.006);
        // Seeding from the frequency (420 gives 12765) makes the same knock come out alike in each
        // build. The generator relies on unsigned wrap-around.
        uint32_t seed = 12345u + uint32_t(freq);
        const size_t from = size_t(start * kSynthRate);
        double low = 0;
        for (size_t i = 0; i < size_t(0.015 * kSynthRate) && from + i < v.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            double noise = double(int32_t(seed >> 16) - 32768) / 32768.0;
            // A one-pole low-pass: low moves 30% of the way to each new value, which dulls the
            // hiss.
            low += (noise - low) * 0.3;
            double attack = double(i) / (0.001 * kSynthRate);
            v[from + i] += amp * 0.3 * low * std::exp(-double(i) / (0.003 * kSynthRate)) * (attack < 1.0 ? attack : 1.0);
        }
    }
    // Clamps before converting, because overlapping tones can sum past full scale: 1.2 would be
    // 39320, which does not fit int16_t, and becomes 32767.
    std::vector<int16_t> Pcm() const {
        std::vector<int16_t> out(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            double s = v[i] * 32767.0;
            if (s > 32767.0) s = 32767.0;
            if (s < -32768.0) s = -32768.0;
            out[i] = int16_t(std::lround(s));
        }
        return out;
    }
};

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Each case sizes its own Mix to hold all it plays. If a start or length changes, the seconds must
// follow, or the end is cut off without its fade.
std::vector<int16_t> MakeSound(int index) {
    switch (index) {
    case kSynthButtonPress: {
        Mix m(0.03);
        m.Tone(0, 1800, 0.03, 0.30, 0.006);
        m.Tone(0, 3100, 0.015, 0.08, 0.003);
        return m.Pcm();
    }
    case kSynthButtonRelease: {
        Mix m(0.025);
        m.Tone(0, 1300, 0.025, 0.20, 0.005);
        return m.Pcm();
    }
    case kSynthMove: {
        Mix m(0.08);
        m.Knock(0, 420, 0.45);
        return m.Pcm();
    }
    case kSynthCapture: {
        Mix m(0.18);
        m.Knock(0, 330, 0.55);
        m.Knock(0.07, 260, 0.50);
        return m.Pcm();
    }
    case kSynthCastling: {
        Mix m(0.16);
        m.Knock(0, 470, 0.40);
        m.Knock(0.08, 390, 0.40);
        return m.Pcm();
    }
    case kSynthCheck: {
        Mix m(0.45);
        m.Tone(0, NoteHz(76), 0.2, 0.30, 0.10, 0.3);     // E5
        m.Tone(0.12, NoteHz(81), 0.33, 0.30, 0.12, 0.3);  // A5
        return m.Pcm();
    }
    case kSynthWin: {
        Mix m(1.3);
        const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
        // Each note starts 0.14 s after the one before and is shorter by as much, so all four end
        // together at 1.3 s.
        for (int i = 0; i < 4; ++i)
            m.Tone(0.14 * i, NoteHz(notes[i]), 1.3 - 0.14 * i, 0.22, i == 3 ? 0.35 : 0.20, 0.25);
        return m.Pcm();
    }
    case kSynthDraw: {
        Mix m(0.9);
        m.Tone(0, NoteHz(67), 0.5, 0.25, 0.18, 0.2);     // G4
        m.Tone(0.25, NoteHz(72), 0.65, 0.22, 0.22, 0.2);  // C5
        m.Tone(0.25, NoteHz(67), 0.65, 0.12, 0.22, 0.2);
        return m.Pcm();
    }
    case kSynthLoss: {
        Mix m(1.2);
        const int notes[] = {64, 60, 57};  // E4 C4 A3
        for (int i = 0; i < 3; ++i) m.Tone(0.22 * i, NoteHz(notes[i]), 1.2 - 0.22 * i, 0.24, 0.25, 0.15);
        return m.Pcm();
    }
    default:
        // Entries nothing plays: 20 ms of silence.
        return std::vector<int16_t>(size_t(kSynthRate / 50), 0);
    }
}

// --- Modules ----------------------------------------------------------------------

// Amiga periods of three octaves, C-1 to B-3; note n of our lists is
// octave * 12 + semitone from C-1.
const uint16_t kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                               428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                               214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// These make a pattern 64 * 4 * 4 = 1024 bytes and four chords long. Compose also uses 1024 and 4
// as plain numbers, so they must change together.
constexpr int kRows = 64;
constexpr int kChannels = 4;
constexpr int kRowsPerChord = 16;

// One-based, because sample 0 in a module cell means none. The order must match the samples and
// volumes arrays in Compose.
enum Instrument { kInstrPluck = 1, kInstrPad = 2, kInstrBass = 3 };

// An instrument: cycles of `cycle` samples (at period 428 a cycle of 32
// sounds as middle C) under an envelope.
std::vector<int8_t> MakeInstrument(int cycle, int length, double attack, double decay, double second,
                                   double third) {
    std::vector<int8_t> out(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        double phase = 2 * kPi * double(i) / cycle;
        double s = std::sin(phase) + second * std::sin(2 * phase) + third * std::sin(3 * phase);
        // With weights of zero or more this keeps s within -1..1, so the scaled value below stays
        // within 110 and fits int8_t.
        s /= 1.0 + second + third;
        double env = std::exp(-double(i) / decay);
        if (i < attack) env *= double(i) / attack;
        double tail = double(length - i) / 200.0;
        if (tail < 1.0) env *= tail;
        out[size_t(i)] = int8_t(std::lround(s * env * 110.0));
    }
    return out;
}

// Returns an index into kPeriods: F#2 is 5, plus 1 for the sharp, plus 12 for the second octave,
// so 18, period 302. The caller must pass a letter A to G, an optional sharp and an octave digit.
int Note(const std::string& name) {
    // "C1".."B3", with '#' for sharps: "F#2".
    static const int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int semitone = kBase[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    }
    int octave = name[at] - '1';
    return octave * 12 + semitone;
}

struct Chord {
    int root;  // pitch class, 0 = C
    bool minor;
};

// Cuts out the root and adds octave 1 so that Note can read it: A# becomes A#1, giving 10, and Dm
// becomes D1, giving 2 with minor set.
Chord ParseChord(const std::string& name) {
    Chord c{Note(name.substr(0, name.size() > 1 && name[1] == '#' ? 2 : 1) + "1") % 12, false};
    c.minor = name.back() == 'm';
    return c;
}

// Compose reads melody at chordIndex * 4 + i, so there must be four melody entries per chord, and
// chords must come in fours to fill whole patterns. Speed 0 means there is no such track.
struct Track {
    int speed;
    std::vector<std::string> chords;  // one per 16 rows, four per pattern
    std::vector<std::string> melody;  // one per 4 rows: a note, or "." to let it ring
};

struct Cell {
    int instrument = 0;
    int note = -1;
    int effect = 0;
    int param = 0;
};

// Overwrites the whole four-byte cell. The sample number is split between the high nibbles of
// bytes 0 and 2: a bass note 0 with volume 28 has period 856 (0x358) and becomes 03 58 3C 1C.
void PutCell(std::vector<uint8_t>& m, size_t patternStart, int row, int channel, const Cell& c) {
    uint8_t* e = &m[patternStart + size_t(row) * kChannels * 4 + size_t(channel) * 4];
    int period = c.note >= 0 && c.note < 36 ? kPeriods[c.note] : 0;
    e[0] = uint8_t((c.instrument & 0xF0) | (period >> 8));
    e[1] = uint8_t(period & 0xFF);
    e[2] = uint8_t(((c.instrument & 0x0F) << 4) | (c.effect & 0x0F));
    e[3] = uint8_t(c.param);
}

// Allocates the zero-filled image at its final size, then writes at fixed offsets: sample headers
// from 20, order list from 952, patterns from 1084, sample data last. Sixteen chords give 1084 + 4
// * 1024 + 32000 = 37180 bytes.
std::vector<uint8_t> Compose(const Track& t) {
    const std::vector<int8_t> samples[3] = {
        MakeInstrument(32, 7000, 20, 2400, 0.35, 0.10),    // pluck: a soft music-box tone
        MakeInstrument(32, 16000, 2500, 9000, 0.10, 0.05),  // pad: slow swell, long fade
        MakeInstrument(64, 9000, 40, 2600, 0.25, 0.0),     // bass
    };
    const int volumes[3] = {48, 22, 40};
    const int patterns = int(t.chords.size()) / 4;

    size_t sampleBytes = 0;
    for (const auto& s : samples) sampleBytes += s.size();
    std::vector<uint8_t> m(1084 + 1024 * size_t(patterns) + sampleBytes, 0);
    std::memcpy(m.data(), "boardwise music", 15);
    for (int i = 0; i < 31; ++i) {
        uint8_t* h = &m[20 + 30 * size_t(i)];
        if (i < 3) {
            // Lengths are stored in 16-bit words, high byte first: 7000 bytes are 3500 words, 0D
            // AC. They must be even, since players find each sample by adding up the lengths
            // before it.
            const size_t words = samples[i].size() / 2;
            h[22] = uint8_t(words >> 8);
            h[23] = uint8_t(words & 0xFF);
            h[25] = uint8_t(volumes[i]);
        }
        h[29] = 1;  // no loop
    }
    m[950] = uint8_t(patterns);
    m[951] = 127;
    for (int p = 0; p < patterns; ++p) m[952 + size_t(p)] = uint8_t(p);
    std::memcpy(&m[1080], "M.K.", 4);

    for (int p = 0; p < patterns; ++p) {
        const size_t start = 1084 + size_t(kRows * kChannels * 4) * size_t(p);
        for (int k = 0; k < 4; ++k) {
            const int chordIndex = p * 4 + k;
            const Chord chord = ParseChord(t.chords[size_t(chordIndex)]);
            // Tones may run past 11 into the next octave: Am gives 9, 12 and 16. The highest
            // possible note, the pad's third of B major, is 12 + 15 = 27, still inside kPeriods.
            const int tones[3] = {chord.root, chord.root + (chord.minor ? 3 : 4), chord.root + 7};
            const int row0 = k * kRowsPerChord;
            // Pad: the chord's third, swelling under the bar.
            PutCell(m, start, row0, 2, Cell{kInstrPad, 12 + tones[1], 0, 0});
            // Bass: the root on the bar and halfway.
            PutCell(m, start, row0, 3, Cell{kInstrBass, chord.root, 0, 0});
            PutCell(m, start, row0 + 8, 3, Cell{kInstrBass, chord.root, 0xC, 28});
            // Broken chord: up and back every two rows, quietly.
            const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int i = 0; i < 8; ++i) {
                PutCell(m, start, row0 + 2 * i, 1, Cell{kInstrPluck, tones[order[i]], 0xC, 18});
            }
            // Melody.
            for (int i = 0; i < 4; ++i) {
                const std::string& n = t.melody[size_t(chordIndex * 4 + i)];
                if (n != ".") PutCell(m, start, row0 + 4 * i, 0, Cell{kInstrPluck, Note(n), 0, 0});
            }
        }
        if (p == 0) {
            // Tempo: a speed effect beside the first melody note.
            uint8_t* e = &m[start];
            // Replaces only the effect nibble, so the melody note keeps its sample number (0x10
            // becomes 0x1F). This must follow the melody loop, because PutCell would overwrite it.
            // Values below 32 set ticks per row.
            e[2] = uint8_t((e[2] & 0xF0) | 0xF);
            e[3] = uint8_t(t.speed);
        }
    }
    size_t at = 1084 + 1024 * size_t(patterns);
    for (const auto& s : samples) {
        std::memcpy(&m[at], s.data(), s.size());
        at += s.size();
    }
    return m;
}

std::vector<std::string> Split(const char* text) {
    std::vector<std::string> out;
    std::string word;
    // The terminating zero is handled inside the loop so that it flushes the last word like any
    // separator. Runs such as " | " add no empty words.
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == '|' || *p == 0) {
            if (!word.empty()) out.push_back(word);
            word.clear();
            if (!*p) break;
        } else {
            word += *p;
        }
    }
    return out;
}

// Each track has 16 chords and 64 melody entries, which Compose turns into four patterns, or 256
// rows.
Track TrackNotes(int track) {
    Track t;
    switch (track) {
    case 1:  // menus: C major, unhurried
        t.speed = 8;
        t.chords = Split("C G Am F | C G F C | Am F C G | F G C C");
        t.melody = Split(
            "E2 . G2 . | D2 . B1 . | C2 . E2 A2 | A2 . G2 F2 |"
            "E2 . C2 . | D2 E2 D2 . | C2 . A1 C2 | C2 . . . |"
            "E2 . A2 . | A2 G2 F2 . | G2 . E2 C2 | D2 . . . |"
            "C2 D2 F2 . | D2 . B1 D2 | C2 . E2 G2 | C3 . . .");
        break;
    case 2:  // F major, slower
        t.speed = 9;
        t.chords = Split("F C Dm A# | F C A# C | Dm A# F C | A# C F F");
        t.melody = Split(
            "A2 . C3 . | G2 . E2 . | F2 . D2 . | D2 F2 . . |"
            "C2 . F2 A2 | G2 . . E2 | D2 . F2 . | E2 . G2 . |"
            "F2 . A2 . | A#2 . A2 G2 | A2 . F2 . | G2 . E2 . |"
            "D2 . F2 . | E2 G2 . . | F2 . A2 . | F2 . . .");
        break;
    case 3:  // G major, gentle
        t.speed = 8;
        t.chords = Split("G Em C D | G Em C D | Em C G D | C D G G");
        t.melody = Split(
            "B2 . D3 . | B2 . G2 . | G2 . E2 . | F#2 . A2 . |"
            "G2 . B2 . | G2 . E2 G2 | E2 . C2 . | D2 . . . |"
            "E2 . G2 B2 | C3 . B2 . | B2 . G2 . | A2 . F#2 . |"
            "E2 . G2 . | F#2 . A2 . | G2 . B2 . | G2 . . .");
        break;
    default:
        t.speed = 0;
        break;
    }
    return t;
}

}  // namespace

// Without this range test a bad index would reach MakeSound's default case and come back as a
// valid-looking silent sample.
std::vector<int16_t> SynthSamplePcm(int index) {
    if (index < 0 || index >= kSynthSampleCount) return {};
    return MakeSound(index);
}

std::vector<uint8_t> SynthSampleData(int index) {
    std::vector<int16_t> pcm = SynthSamplePcm(index);
    std::vector<uint8_t> out;
    out.reserve(pcm.size() * 2);
    // Converting to uint16_t first makes the shift work on the bit pattern, so -2 is stored as FE
    // FF.
    for (int16_t v : pcm) {
        out.push_back(uint8_t(uint16_t(v) & 0xFF));
        out.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return out;
}

// The size field leaves out the six header bytes. The move sound has 1764 samples, or 3528 bytes,
// so its record begins C8 0D 00 00 05 00. An index out of range gives a bare header with size 0.
std::vector<uint8_t> SynthSampleRecord(int index) {
    std::vector<uint8_t> data = SynthSampleData(index);
    const uint32_t size = uint32_t(data.size());
    std::vector<uint8_t> out(6 + data.size());
    const uint8_t header[6] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24),
                               uint8_t(kSynthSampleFormat & 0xFF), uint8_t(kSynthSampleFormat >> 8)};
    std::copy(header, header + 6, out.begin());
    std::copy(data.begin(), data.end(), out.begin() + 6);
    return out;
}

std::vector<uint8_t> SynthSampleRecords() {
    std::vector<uint8_t> out;
    for (int i = 0; i < kSynthSampleCount; ++i) {
        std::vector<uint8_t> r = SynthSampleRecord(i);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

std::vector<uint8_t> SynthMusicTrack(int track) {
    Track t = TrackNotes(track);
    if (!t.speed) return {};
    return Compose(t);
}

int SynthMusicBlob(int track) {
    switch (track) {
    case 1:
        return kBlobMusicTrack1;
    case 2:
        return kBlobMusicTrack2;
    case 3:
        return kBlobMusicTrack3;
    default:
        return -1;
    }
}

// The samples' format and data are all replaced, whereas blobs is only ever enlarged and just its
// three music entries are overwritten, so other blobs added earlier survive.
void AddSynthSounds(PackContent& content) {
    content.samples.resize(kSampleCount);
    for (int i = 0; i < kSampleCount; ++i) {
        content.samples[size_t(i)].format = kSynthSampleFormat;
        content.samples[size_t(i)].data = SynthSampleData(i);
    }
    if (content.blobs.size() < size_t(kBlobCount)) content.blobs.resize(kBlobCount);
    for (int track = 1; track <= 3; ++track) content.blobs[size_t(SynthMusicBlob(track))] = SynthMusicTrack(track);
}

}  // namespace packer
