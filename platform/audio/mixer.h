#pragma once
// The software mixer behind the engine's sound calls. Clips are mono 16-bit PCM at
// kAudioRate; the mixer's output is the same format (mono, 16-bit, kAudioRate).
//
// Every public call is safe from any thread. The main thread registers clips and starts
// sounds and music; a host's audio thread calls Mix. One mutex guards the state and every
// call holds it only for a short, bounded piece of work (no allocation of sample data,
// no I/O), so the audio thread never waits long.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Samples per second of every clip and of the mixed output.
inline constexpr int kAudioRate = 22050;
// Music pieces cross-fade over this many frames when one replaces another.
inline constexpr int kMusicCrossFadeFrames = kAudioRate / 2;
// A stopped piece (StopMusic, music switched off) fades out over this many frames.
inline constexpr int kMusicStopFadeFrames = kAudioRate / 20;
// At most this many sound effects sound at once; starting one more drops the oldest.
inline constexpr int kMaxSoundVoices = 16;
// The log of started sounds keeps this many recent entries (the counter counts them all).
inline constexpr int kSoundLogCapacity = 256;

// A registered clip. Default-constructed ids name no clip.
struct ClipId {
    int value = -1;
    explicit operator bool() const { return value >= 0; }
    friend bool operator==(const ClipId&, const ClipId&) = default;
};

// One entry of the log of started sounds.
struct StartedSound {
    std::string name;
    float volume = 1;    // the volume the caller asked for
    bool muted = false;  // sound effects were switched off or sound was paused: not heard
};

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Clips. Adding a name that exists replaces its samples and keeps its id; sounds
    // already playing finish with the old samples.
    ClipId AddClip(std::string name, std::vector<int16_t> samples);
    ClipId FindClip(std::string_view name) const;  // empty id when unknown
    std::string ClipName(ClipId id) const;         // "" when unknown
    int ClipFrames(ClipId id) const;               // 0 when unknown

    // Sound effects: any number may overlap (up to kMaxSoundVoices). An unknown id is ignored.
    void PlaySound(ClipId id, float volume = 1);
    void PlaySound(std::string_view name, float volume = 1);

    // Music: one piece at a time, looping. Starting a different piece cross-fades;
    // starting the piece that is already current does nothing.
    void PlayMusic(ClipId id);
    void PlayMusic(std::string_view name);
    void StopMusic();
    // A piece is current and music is switched on (pausing does not change this).
    bool IsMusicPlaying() const;
    // The current piece's name, "" when none. It stays set while music is switched off.
    std::string CurrentMusic() const;

    // Volumes in [0, 1]; out-of-range values are clamped, NaN reads as 0.
    void SetMasterVolume(float v);
    void SetSoundVolume(float v);
    void SetMusicVolume(float v);
    float MasterVolume() const;
    float SoundVolume() const;
    float MusicVolume() const;

    // The player's switches. Sounds off silences every playing effect at once and starts
    // no new ones until switched on again. Music off stops the piece but remembers it;
    // music on starts the remembered piece again from its beginning.
    void SetSoundsEnabled(bool on);
    void SetMusicEnabled(bool on);
    bool SoundsEnabled() const;
    bool MusicEnabled() const;

    // The app went to the background or a full-screen ad is up: the output goes silent
    // and every sound and the music hold their place until resumed. Effects started
    // while paused are dropped (logged as muted).
    void PauseAll(bool paused);
    bool IsPaused() const;

    // Vibration goes to the host's hook (none by default: nothing happens).
    void SetVibrationHook(std::function<void(int milliseconds)> hook);
    void SetVibrationEnabled(bool on);
    bool VibrationEnabled() const;
    void Vibrate(int milliseconds);  // ignored when off or milliseconds <= 0
    int VibrationCount() const;      // vibrations forwarded so far

    // What has been started, for tests and the headless host.
    int SoundsStartedCount() const;                  // every PlaySound of a known clip
    std::vector<StartedSound> SoundsStarted() const;  // the most recent kSoundLogCapacity
    void ClearSoundLog();
    int ActiveSoundCount() const;  // effects currently sounding
    int MusicStartCount() const;   // times a piece (re)started from its beginning

    // Fills `frames` mono samples. Called by a host's audio thread (or by a test).
    void Mix(int16_t* out, int frames);

    // Forgets every clip, sound and setting (volumes 1, switches on, not paused).
    void Reset();

private:
    struct Clip {
        std::string name;
        std::shared_ptr<const std::vector<int16_t>> samples;
    };
    struct Voice {
        std::shared_ptr<const std::vector<int16_t>> samples;
        size_t pos = 0;
        float gain = 1;
    };
    // A piece's fade level is at / length: counted in whole frames, so a finished fade-in
    // is exactly full level.
    struct MusicVoice {
        std::shared_ptr<const std::vector<int16_t>> samples;
        size_t pos = 0;
        int length = 1;
        int at = 0;
        int direction = 1;  // +1 fading in, -1 fading out, 0 steady at full level
    };

    ClipId FindLocked(std::string_view name) const;
    void PlaySoundLocked(ClipId id, float volume);
    void PlayMusicLocked(ClipId id);
    void StartMusicVoiceLocked(int fadeFrames);
    void FadeOutMusicLocked(int fadeFrames);
    void MixChunkLocked(int16_t* out, int frames);

    mutable std::mutex _mutex;
    std::vector<Clip> _clips;
    std::vector<Voice> _voices;
    std::vector<MusicVoice> _music;  // the current piece last; earlier ones are fading out
    ClipId _currentMusic;
    float _master = 1, _sound = 1, _musicVolume = 1;
    bool _soundsOn = true, _musicOn = true, _paused = false, _vibrationOn = true;
    std::function<void(int)> _vibrationHook;
    int _vibrations = 0;
    int _soundsStarted = 0;
    int _musicStarts = 0;
    std::vector<StartedSound> _log;  // ring buffer once full
    size_t _logNext = 0;
};

}  // namespace platform
