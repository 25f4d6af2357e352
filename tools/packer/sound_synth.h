// The pack's sound content, made at build time: the 17 sample records
// (16-bit mono PCM at 22050 Hz) and the three music tracks (4-channel MOD
// modules composed from note lists and playing synthesised instruments).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/packer/pack_content.h"

namespace packer {

constexpr int kSynthSampleCount = 17;
constexpr int kSynthRate = 22050;
// 22050 Hz, 16-bit, mono, signed.
constexpr uint16_t kSynthSampleFormat = 0x0005;

// The sound-table entries that the game plays; every other entry is a short
// quiet sample.
enum SynthSoundIndex : int {
    kSynthCapture = 1,
    kSynthCastling = 2,    // the king starts to move
    kSynthCheck = 4,
    kSynthLoss = 6,
    kSynthMove = 7,        // a piece starts to move
    kSynthDraw = 10,
    kSynthWin = 14,
    kSynthButtonPress = 15,
    kSynthButtonRelease = 16,
};

// The sample's PCM values (index 0-16; empty for others).
std::vector<int16_t> SynthSamplePcm(int index);
// The same as little-endian bytes.
std::vector<uint8_t> SynthSampleData(int index);
// One whole record of the sample section: u32 size, u16 format word, data.
std::vector<uint8_t> SynthSampleRecord(int index);
// The 17 records one after another (without the section's header words).
std::vector<uint8_t> SynthSampleRecords();

// Music track 1-3 as module bytes (empty for others), and the data blob it
// goes into (23, 22, 24; -1 for others).
std::vector<uint8_t> SynthMusicTrack(int track);
int SynthMusicBlob(int track);

// Puts the samples and the three tracks into the pack's content.
void AddSynthSounds(PackContent& content);

}  // namespace packer
