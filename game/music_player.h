// Background music: one of three tracks of the pack on one song player, with
// linear fades in and out and a fade-out before every change of track.
#pragma once

#include <cstdint>

#include "framework/sound/sound.h"

// Where a track's module comes from: a data blob of the pack by default.
// True with the blob's bytes (they stay valid while the track plays).
typedef bool (*MusicTrackSource)(int32_t blobIndex, const void** data, uint32_t* size);

class MusicPlayer {
public:
    enum Fade : int32_t { kFadeIdle = 0, kFadeIn = 1, kFadeOut = 2 };
    enum Phase : int32_t { kPhaseSwitching = 0, kPhasePlaying = 1, kPhaseStopped = 2 };

    MusicPlayer();
    ~MusicPlayer();

    // Track 1-3, or 0 for silence.
    void Play(int32_t track);
    // Fades out, then stops.
    void Stop();
    // Plays the remembered track again after a stop.
    void Resume();
    // The song player's volume while a track plays (the fade target stays).
    void SetVolume(int32_t volume);
    // Advances the fades; `tick` in milliseconds.
    void Update(uint32_t tick);
    void StartTrack(int32_t track);

    // The profile-independent audio options: the music volume that fades
    // aim at and whether music is on. The profile code keeps them current.
    void SetMusicOptions(int32_t volume, bool on);

    // The data blob of a track (0 for none).
    static int32_t TrackBlob(int32_t track);
    // Tests give modules of their own; null restores the pack's blobs.
    static void SetTrackSource(MusicTrackSource source);

    int32_t GetFade() const { return iFade; }
    int32_t GetPhase() const { return iPhase; }
    int32_t GetTrack() const { return iTrack; }
    float GetCurrentVolume() const { return fVolume; }
    SongPlayer* GetSongPlayer() const { return aPlayers[1].Get(); }
    SongResource* GetResource() const { return oResource.Get(); }

private:
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    SongPlayerRef aPlayers[2];  // the second plays; the first is spare
    SongResourceRef oResource;
    int32_t iFade;
    int32_t iPhase;
    float fFadeMs;
    float fVolume;
    float fRate;
    float fStep;
    uint32_t uFadeStart;
    uint32_t uLastTick;
    int32_t iTarget;
    int32_t iTrack;
    int32_t iMusicVolume;
    bool bMusicOn;
};

extern MusicPlayer* g_pMusicPlayer;
