/*
 * Forwards free functions to one shared mixer, so game code can add clips, play them and change
 * volumes without holding a Mixer. The functions keep no state of their own: each call goes to the
 * mixer that SoundMixer() returns, and clip names, sample vectors and hooks taken by value are
 * moved on rather than copied again.
 */
#include "platform/audio/sound.h"

namespace platform {

Mixer& SoundMixer() {
    // Built on the first call, so code that adds clips during static initialisation still finds a
    // constructed mixer.
    static Mixer mixer;
    return mixer;
}

ClipId AddClip(std::string name, std::vector<int16_t> samples) {
    return SoundMixer().AddClip(std::move(name), std::move(samples));
}
ClipId FindClip(std::string_view name) { return SoundMixer().FindClip(name); }

void PlaySound(ClipId id, float volume) { SoundMixer().PlaySound(id, volume); }
void PlaySound(std::string_view name, float volume) { SoundMixer().PlaySound(name, volume); }

void PlayMusic(ClipId id) { SoundMixer().PlayMusic(id); }
void PlayMusic(std::string_view name) { SoundMixer().PlayMusic(name); }
void StopMusic() { SoundMixer().StopMusic(); }
bool IsMusicPlaying() { return SoundMixer().IsMusicPlaying(); }

void SetMasterVolume(float volume) { SoundMixer().SetMasterVolume(volume); }
void SetSoundVolume(float volume) { SoundMixer().SetSoundVolume(volume); }
void SetMusicVolume(float volume) { SoundMixer().SetMusicVolume(volume); }

void SetSoundsEnabled(bool on) { SoundMixer().SetSoundsEnabled(on); }
void SetMusicEnabled(bool on) { SoundMixer().SetMusicEnabled(on); }
void PauseAll(bool paused) { SoundMixer().PauseAll(paused); }

void Vibrate(int milliseconds) { SoundMixer().Vibrate(milliseconds); }
void SetVibrationEnabled(bool on) { SoundMixer().SetVibrationEnabled(on); }
void SetVibrationHook(std::function<void(int)> hook) { SoundMixer().SetVibrationHook(std::move(hook)); }

}  // namespace platform
