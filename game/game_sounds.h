// The game's sound effects: one at a time, on one channel.
#pragma once

#include <cstdint>

#include "framework/sound/sound.h"

class GameSoundPlayer {
public:
    GameSoundPlayer();
    ~GameSoundPlayer();

    // Plays the sample; the one played last is stopped first, so asking for
    // it again restarts it from its beginning.
    void Play(SoundSampleRef* sample);
    // The effect volume (0-255) of the playing channel.
    void SetVolume(int32_t volume);
    SoundChannel* GetChannel() const { return aChannels[0].Get(); }

private:
    GameSoundPlayer(const GameSoundPlayer&) = delete;
    GameSoundPlayer& operator=(const GameSoundPlayer&) = delete;

    SoundChannelRef aChannels[2];  // the first plays; the second is spare
    SoundSampleRef* pLastSample;
};

extern GameSoundPlayer* g_pGameSoundPlayer;
