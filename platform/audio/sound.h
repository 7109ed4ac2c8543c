#pragma once
// The engine's sound calls for games and the app. They act on one mixer shared by the
// whole program (SoundMixer()), which the running host feeds to its audio output.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/mixer.h"

namespace platform {

// The program's mixer. Hosts call SoundMixer().Mix from their audio thread.
Mixer& SoundMixer();

ClipId AddClip(std::string name, std::vector<int16_t> samples);
ClipId FindClip(std::string_view name);

void PlaySound(ClipId id, float volume = 1);
void PlaySound(std::string_view name, float volume = 1);

void PlayMusic(ClipId id);
void PlayMusic(std::string_view name);
void StopMusic();
bool IsMusicPlaying();

void SetMasterVolume(float volume);
void SetSoundVolume(float volume);
void SetMusicVolume(float volume);

void SetSoundsEnabled(bool on);
void SetMusicEnabled(bool on);
void PauseAll(bool paused);

void Vibrate(int milliseconds);
void SetVibrationEnabled(bool on);
// Set by the host: what a vibration does on this device.
void SetVibrationHook(std::function<void(int milliseconds)> hook);

}  // namespace platform
