/*
 * Plays each effect on the first channel and remembers the last sample to recognise a repeat.
 */
#include "game/game_sounds.h"

GameSoundPlayer* g_pGameSoundPlayer = nullptr;

GameSoundPlayer::GameSoundPlayer() : pLastSample(nullptr) {}

GameSoundPlayer::~GameSoundPlayer() {
    if (g_pGameSoundPlayer == this) g_pGameSoundPlayer = nullptr;
}

void GameSoundPlayer::Play(SoundSampleRef* sample) {
    SoundChannel* channel = aChannels[0].Get();
    // Without a channel nothing plays and pLastSample keeps its value.
    if (!channel) return;
    if (sample == pLastSample) channel->Stop();
    channel->AttachSample(sample);
    channel->Play();
    pLastSample = sample;
}

void GameSoundPlayer::SetVolume(int32_t volume) {
    if (SoundChannel* channel = aChannels[0].Get()) channel->SetVolume(volume);
}
