// A playback voice for one attached sample; its settings are kept here and
// applied whenever the voice starts or a setting changes while it plays.
#include "framework/sound/fmod_sound.h"

namespace {

// Without a sound system these three answer false: nothing starts, and nothing is held paused or
// muted.
bool SystemEnabled() { return g_pSoundSystem && g_pSoundSystem->IsEnabled(); }
bool SystemPaused() { return g_pSoundSystem && g_pSoundSystem->IsPaused(); }
bool SystemMuted() { return g_pSoundSystem && g_pSoundSystem->IsMuted(); }

}  // namespace

FmodSoundChannel::FmodSoundChannel()
    : pOwner(nullptr), iReserved(0), hSample(0), iVoice(-1), iPriority(255), iFrequency(0),
      iVolume(g_pSoundSystem ? g_pSoundSystem->GetMaxLevel() : kSoundMaxLevel), bLooping(false),
      bPaused(false), bMuted(false) {}

void FmodSoundChannel::AttachSample(SoundSampleRef* sample) {
    // The handle is taken now, so a sample loaded afterwards needs another attach. A running voice
    // is not touched, and the frequency falls back to the sample's default.
    hSample = SoundSampleHandle(sample);
    SoundSample* s = sample ? sample->Peek() : nullptr;
    iFrequency = s ? s->GetDefaultFrequency() : 0;
}

void FmodSoundChannel::Play() {
    if (!SystemEnabled() || !hSample) return;
    // Started paused (last argument 1), so no sound is heard before volume, mute, loop mode,
    // frequency and priority are set.
    iVoice = FSOUND_PlaySoundEx(FSOUND_FREE, hSample, nullptr, 1);
    if (iVoice == -1) return;
    SetVolume(iVolume);
    SetMuted(bMuted);
    SetLooping(bLooping);
    SetFrequency(iFrequency);
    SetPriority(iPriority);
    // Releases the voice last. Going through SetPaused keeps it held while the whole system is
    // paused.
    SetPaused(false);
}

void FmodSoundChannel::Stop() {
    if (iVoice != -1) FSOUND_StopSound(iVoice);
    iVoice = -1;
}

bool FmodSoundChannel::IsPlaying() { return iVoice != -1 && static_cast<uint8_t>(FSOUND_IsPlaying(iVoice)) == 1; }

void FmodSoundChannel::SetPriority(int32_t priority) {
    iPriority = priority;
    if (iVoice != -1) FSOUND_SetPriority(iVoice, priority);
}

void FmodSoundChannel::SetFrequency(int32_t hz) {
    iFrequency = hz;
    if (iVoice != -1) FSOUND_SetFrequency(iVoice, hz);
}

void FmodSoundChannel::SetVolume(int32_t volume) {
    // The unscaled value is kept; scaling by the system levels happens on each call, so a later
    // level change reaches the voice only when the volume is set again.
    iVolume = volume;
    if (iVoice != -1) FSOUND_SetVolume(iVoice, ScaleSoundVolume(volume));
}

void FmodSoundChannel::SetLooping(bool looping) {
    bLooping = looping;
    if (iVoice != -1) FSOUND_SetLoopMode(iVoice, looping ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
}

void FmodSoundChannel::SetPaused(bool paused) {
    bPaused = paused;
    // Only the channel's own wish is stored in bPaused; SetPaused(false) under a system pause
    // leaves the voice silent but IsPaused false.
    if (iVoice != -1) FSOUND_SetPaused(iVoice, paused || SystemPaused());
}

void FmodSoundChannel::SetMuted(bool muted) {
    bMuted = muted;
    if (iVoice != -1) FSOUND_SetMute(iVoice, muted || SystemMuted());
}
