/*
 * Plays looping background tracks through one song player and fades them in and out. Play and Stop
 * set a phase and a fade; Update moves the volume as time passes and carries out what has to wait
 * for the end of a fade-out, the stop or the start of the next track. iTrack holds the wanted
 * track, so a further change during a switch just replaces the pending one.
 */
#include "game/music_player.h"

#include "framework/resources/data_blobs.h"

MusicPlayer* g_pMusicPlayer = nullptr;

namespace {

constexpr int32_t kDefaultMusicVolume = 200;

// The outputs are written on success only and point at the entry's own bytes, not at a copy.
bool PackTrackSource(int32_t blobIndex, const void** data, uint32_t* size) {
    PackEntry* entry = g_pDataBlobs ? g_pDataBlobs->Get(blobIndex) : nullptr;
    if (!entry) return false;
    const uint8_t* bytes = entry->GetData();
    if (!bytes) return false;
    *data = bytes;
    *size = entry->GetSize();
    return true;
}

// Shared by all players and never null, since SetTrackSource replaces null with the pack source.
MusicTrackSource s_trackSource = PackTrackSource;

}  // namespace

int32_t MusicPlayer::TrackBlob(int32_t track) {
    switch (track) {
    case 1:
        return kDataBlobMusicTrack1;
    case 2:
        return kDataBlobMusicTrack2;
    case 3:
        return kDataBlobMusicTrack3;
    default:
        return 0;
    }
}

void MusicPlayer::SetTrackSource(MusicTrackSource source) { s_trackSource = source ? source : PackTrackSource; }

MusicPlayer::MusicPlayer()
    : iFade(kFadeIdle), iPhase(kPhaseStopped), fFadeMs(500.0f), fVolume(0.0f), fRate(0.0f), fStep(0.0f),
      uFadeStart(0), uLastTick(0), iTarget(0), iTrack(0), iMusicVolume(kDefaultMusicVolume), bMusicOn(true) {}

MusicPlayer::~MusicPlayer() {
    if (g_pMusicPlayer == this) g_pMusicPlayer = nullptr;
}

void MusicPlayer::SetMusicOptions(int32_t volume, bool on) {
    iMusicVolume = volume;
    bMusicOn = on;
}

void MusicPlayer::Play(int32_t track) {
    if (track < 0 || track > 3) return;
    if (track == iTrack && iPhase == kPhasePlaying) return;
    // Stored even when music is off and nothing starts, so that Resume can play it later.
    iTrack = track;
    iTarget = iMusicVolume;
    // Volume change per millisecond: a target of 200 over 500 ms gives 0.4, so a 20 ms frame moves
    // the volume by 8.
    fRate = float(iTarget) / fFadeMs;
    if (track == 0) {
        // Silence: fade out and stop; there is nothing to start.
        Stop();
        return;
    }
    if (iPhase == kPhasePlaying) {
        // The new track starts once the old one has faded out.
        iPhase = kPhaseSwitching;
        iFade = kFadeOut;
        fVolume = float(iTarget);
    } else if (iPhase == kPhaseStopped && bMusicOn) {
        iPhase = kPhasePlaying;
        iFade = kFadeIn;
        fVolume = 0.0f;
        StartTrack(track);
    }
    // While switching only the pending track changes.
}

// Only marks the stop; the song plays on until Update has faded it out. Outside the playing phase
// this does nothing.
void MusicPlayer::Stop() {
    SongPlayer* player = aPlayers[1].Get();
    if (iPhase == kPhasePlaying && player && player->IsPlaying()) {
        iPhase = kPhaseStopped;
        iFade = kFadeOut;
    }
}

void MusicPlayer::Resume() {
    if (iTrack != 0 && iPhase == kPhaseStopped) Play(iTrack);
}

// Goes straight to the song player and leaves fVolume alone, so a running fade overwrites it at
// the next Update.
void MusicPlayer::SetVolume(int32_t volume) {
    SongPlayer* player = aPlayers[1].Get();
    if (bMusicOn && iPhase == kPhasePlaying && player) player->SetVolume(volume);
}

void MusicPlayer::StartTrack(int32_t track) {
    SongResource* resource = oResource.Get();
    SongPlayer* player = aPlayers[1].Get();
    if (!resource || !player) return;
    // Unloading frees the old song before anything else can reach it.
    resource->Unload();
    const void* data = nullptr;
    uint32_t size = 0;
    if (s_trackSource(TrackBlob(track), &data, &size)) resource->LoadFromMemory(data, size);
    player->AttachResource(&oResource);
    player->SetLooping(true);
    // Silent before Play, so that the song is not heard at the old volume before the fade-in.
    player->SetVolume(0);
    player->Play();
    iPhase = kPhasePlaying;
    iFade = kFadeIn;
}

void MusicPlayer::Update(uint32_t tick) {
    // The first call takes its own tick as the start; otherwise the first step would span all the
    // time since tick 0.
    if (uLastTick == 0 && uFadeStart == 0) {
        uLastTick = tick;
        uFadeStart = tick;
    }
    SongPlayer* player = aPlayers[1].Get();
    const uint32_t fadeMs = static_cast<uint32_t>(fFadeMs);
    switch (iFade) {
    case kFadeIdle:
        uFadeStart = tick;  // a fade starts from the last idle frame
        break;
    case kFadeIn: {
        // Unsigned subtraction keeps the elapsed time right when the tick wraps past zero.
        bool done = tick - uFadeStart > fadeMs;
        fStep = float(tick - uLastTick) * fRate;
        fVolume += fStep;
        if (fVolume > float(iTarget)) fVolume = float(iTarget);
        if (player) player->SetVolume(static_cast<int32_t>(fVolume));
        if (done) iFade = kFadeIdle;
        break;
    }
    case kFadeOut:
        if (tick - uFadeStart > fadeMs) {
            // The fade-in that StartTrack begins is timed from here.
            uFadeStart = tick;
            if (iPhase == kPhaseSwitching) {
                StartTrack(iTrack);
            } else if (iPhase == kPhaseStopped) {
                iFade = kFadeIdle;
                if (player) player->Stop();
            }
        }
        fStep = float(tick - uLastTick) * fRate;
        fVolume -= fStep;
        if (fVolume < 0.0f) fVolume = 0.0f;
        if (player) player->SetVolume(static_cast<int32_t>(fVolume));
        break;
    default:
        break;
    }
    uLastTick = tick;
}
