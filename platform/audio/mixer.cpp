/*
 * Mixes sound effects and looping music into one stream of samples. Public calls take the mutex
 * and hand over to the methods ending in Locked, which expect it held and must not take it again.
 * Starting a clip adds a voice that shares ownership of the samples, so the voice outlives a
 * replacement of its clip. Mix moves the voices forward and drops those that are done. Starting
 * and stopping music only sets up fades; they advance in Mix, so they stand still while the mixer
 * is paused.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float ClampVolume(float v) {
    if (!(v > 0)) return 0;  // also NaN
    return v < 1 ? v : 1;
}

int16_t ToSample(float v) {
    // The limits are tested before rounding because loud voices add up past 16 bits: two samples
    // of 20000 sum to 40000 and come out as 32767 instead of wrapping.
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return static_cast<int16_t>(std::lround(v));
}

// Frames mixed per step; the accumulator lives on the stack.
constexpr int kChunk = 256;
// Pieces still fading out besides the current one.
constexpr size_t kMaxLeavingPieces = 2;

}  // namespace

Mixer::Mixer() {
    // Both lists are capped at these sizes before each push, so starting a voice never reallocates
    // them while the audio thread may be waiting for the lock.
    _voices.reserve(kMaxSoundVoices);
    _music.reserve(kMaxLeavingPieces + 1);
}

Mixer::~Mixer() = default;

ClipId Mixer::AddClip(std::string name, std::vector<int16_t> samples) {
    auto data = std::make_shared<const std::vector<int16_t>>(std::move(samples));
    std::lock_guard lock(_mutex);
    ClipId id = FindLocked(name);
    if (id) {
        // The old samples are freed when `data` goes, after the lock is released.
        std::swap(_clips[static_cast<size_t>(id.value)].samples, data);
        return id;
    }
    // The id is the clip's index. Clips are only appended or replaced in place until Reset, so ids
    // handed out earlier keep naming the same clip.
    _clips.push_back({std::move(name), std::move(data)});
    return ClipId{static_cast<int>(_clips.size()) - 1};
}

ClipId Mixer::FindLocked(std::string_view name) const {
    for (size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i].name == name) return ClipId{static_cast<int>(i)};
    return {};
}

ClipId Mixer::FindClip(std::string_view name) const {
    std::lock_guard lock(_mutex);
    return FindLocked(name);
}

std::string Mixer::ClipName(ClipId id) const {
    std::lock_guard lock(_mutex);
    if (!id || static_cast<size_t>(id.value) >= _clips.size()) return {};
    return _clips[static_cast<size_t>(id.value)].name;
}

int Mixer::ClipFrames(ClipId id) const {
    std::lock_guard lock(_mutex);
    if (!id || static_cast<size_t>(id.value) >= _clips.size()) return 0;
    return static_cast<int>(_clips[static_cast<size_t>(id.value)].samples->size());
}

void Mixer::PlaySound(ClipId id, float volume) {
    std::lock_guard lock(_mutex);
    PlaySoundLocked(id, volume);
}

void Mixer::PlaySound(std::string_view name, float volume) {
    std::lock_guard lock(_mutex);
    PlaySoundLocked(FindLocked(name), volume);
}

void Mixer::PlaySoundLocked(ClipId id, float volume) {
    if (!id || static_cast<size_t>(id.value) >= _clips.size()) return;
    const Clip& clip = _clips[static_cast<size_t>(id.value)];
    volume = ClampVolume(volume);
    const bool muted = !_soundsOn || _paused;

    // Counted and logged before the muted check, so sounds nobody hears and clips without samples
    // still show up in the log.
    ++_soundsStarted;
    StartedSound entry{clip.name, volume, muted};
    if (_log.size() < static_cast<size_t>(kSoundLogCapacity)) {
        _log.push_back(std::move(entry));
    } else {
        _log[_logNext] = std::move(entry);
        // Once the log is full, _logNext is the slot of the oldest entry. The 257th sound
        // overwrites slot 0 and moves it to 1, where the second sound now is the oldest.
        _logNext = (_logNext + 1) % _log.size();
    }

    if (muted || clip.samples->empty()) return;
    // Voices are kept in starting order, so the first one is the oldest.
    if (_voices.size() >= static_cast<size_t>(kMaxSoundVoices)) _voices.erase(_voices.begin());
    _voices.push_back({clip.samples, 0, volume});
}

void Mixer::PlayMusic(ClipId id) {
    std::lock_guard lock(_mutex);
    PlayMusicLocked(id);
}

void Mixer::PlayMusic(std::string_view name) {
    std::lock_guard lock(_mutex);
    PlayMusicLocked(FindLocked(name));
}

void Mixer::PlayMusicLocked(ClipId id) {
    if (!id || static_cast<size_t>(id.value) >= _clips.size()) return;
    if (id == _currentMusic) return;
    // Must be read before _currentMusic changes. A piece that replaces another fades in over 11025
    // frames; one that starts with no current piece takes the short 1102.
    const bool replacing = _currentMusic && _musicOn;
    _currentMusic = id;
    // With music off the choice is only remembered; SetMusicEnabled starts it later.
    if (!_musicOn) return;
    // Has to come before the new voice is added, or the new piece would be sent fading out as
    // well.
    FadeOutMusicLocked(kMusicCrossFadeFrames);
    StartMusicVoiceLocked(replacing ? kMusicCrossFadeFrames : kMusicStopFadeFrames);
}

void Mixer::StartMusicVoiceLocked(int fadeFrames) {
    const auto& samples = _clips[static_cast<size_t>(_currentMusic.value)].samples;
    // Counts a clip without samples too, but such a clip gets no voice: the mixing loop reads a
    // sample before it checks for the end.
    ++_musicStarts;
    if (samples->empty()) return;
    while (_music.size() > kMaxLeavingPieces) _music.erase(_music.begin());
    _music.push_back({samples, 0, fadeFrames, 0, +1});
}

// Turns every music voice towards silence without a jump in level, by rescaling its position to
// the new length. A piece 5512 frames into an 11025-frame fade-in, about half level, goes on from
// 551 of 1102. A voice that would end sooner on its present fade is left alone, so a later, slower
// fade can't prolong it.
void Mixer::FadeOutMusicLocked(int fadeFrames) {
    for (MusicVoice& m : _music) {
        // The same level, reached from silence in fadeFrames: the frames left to fade out.
        const int at = static_cast<int>(std::lround(static_cast<double>(m.at) * fadeFrames / m.length));
        if (m.direction < 0 && m.at <= at) continue;  // already leaving at least as fast
        m.length = fadeFrames;
        m.at = at;
        m.direction = -1;
    }
}

void Mixer::StopMusic() {
    std::lock_guard lock(_mutex);
    _currentMusic = {};
    FadeOutMusicLocked(kMusicStopFadeFrames);
}

bool Mixer::IsMusicPlaying() const {
    std::lock_guard lock(_mutex);
    return _currentMusic && _musicOn;
}

std::string Mixer::CurrentMusic() const {
    std::lock_guard lock(_mutex);
    if (!_currentMusic) return {};
    return _clips[static_cast<size_t>(_currentMusic.value)].name;
}

void Mixer::SetMasterVolume(float v) {
    std::lock_guard lock(_mutex);
    _master = ClampVolume(v);
}

void Mixer::SetSoundVolume(float v) {
    std::lock_guard lock(_mutex);
    _sound = ClampVolume(v);
}

void Mixer::SetMusicVolume(float v) {
    std::lock_guard lock(_mutex);
    _musicVolume = ClampVolume(v);
}

float Mixer::MasterVolume() const {
    std::lock_guard lock(_mutex);
    return _master;
}

float Mixer::SoundVolume() const {
    std::lock_guard lock(_mutex);
    return _sound;
}

float Mixer::MusicVolume() const {
    std::lock_guard lock(_mutex);
    return _musicVolume;
}

void Mixer::SetSoundsEnabled(bool on) {
    std::lock_guard lock(_mutex);
    _soundsOn = on;
    if (!on) _voices.clear();
}

void Mixer::SetMusicEnabled(bool on) {
    std::lock_guard lock(_mutex);
    // Without this, switching on twice would add a second voice of the same piece on top of the
    // first.
    if (on == _musicOn) return;
    _musicOn = on;
    if (!on) {
        FadeOutMusicLocked(kMusicStopFadeFrames);
    } else if (_currentMusic) {
        StartMusicVoiceLocked(kMusicStopFadeFrames);
    }
}

bool Mixer::SoundsEnabled() const {
    std::lock_guard lock(_mutex);
    return _soundsOn;
}

bool Mixer::MusicEnabled() const {
    std::lock_guard lock(_mutex);
    return _musicOn;
}

void Mixer::PauseAll(bool paused) {
    std::lock_guard lock(_mutex);
    _paused = paused;
}

bool Mixer::IsPaused() const {
    std::lock_guard lock(_mutex);
    return _paused;
}

void Mixer::SetVibrationHook(std::function<void(int)> hook) {
    std::lock_guard lock(_mutex);
    _vibrationHook = std::move(hook);
}

void Mixer::SetVibrationEnabled(bool on) {
    std::lock_guard lock(_mutex);
    _vibrationOn = on;
}

bool Mixer::VibrationEnabled() const {
    std::lock_guard lock(_mutex);
    return _vibrationOn;
}

void Mixer::Vibrate(int milliseconds) {
    std::function<void(int)> hook;
    {
        std::lock_guard lock(_mutex);
        if (!_vibrationOn || milliseconds <= 0) return;
        ++_vibrations;
        // Copied under the lock, so another thread can replace the hook while this copy runs. The
        // count above goes up even when no hook is set.
        hook = _vibrationHook;
    }
    // Called outside the lock: a hook may call back into the mixer.
    if (hook) hook(milliseconds);
}

int Mixer::VibrationCount() const {
    std::lock_guard lock(_mutex);
    return _vibrations;
}

int Mixer::SoundsStartedCount() const {
    std::lock_guard lock(_mutex);
    return _soundsStarted;
}

std::vector<StartedSound> Mixer::SoundsStarted() const {
    std::lock_guard lock(_mutex);
    std::vector<StartedSound> out;
    out.reserve(_log.size());
    // Reads from the oldest entry to the newest. Until the log is full _logNext is 0, so this is
    // plain order; an empty log never reaches the modulo.
    for (size_t i = 0; i < _log.size(); ++i) out.push_back(_log[(_logNext + i) % _log.size()]);
    return out;
}

void Mixer::ClearSoundLog() {
    std::lock_guard lock(_mutex);
    _log.clear();
    // Has to return to 0 with the log, since refilling appends from the front and reading starts
    // at this slot.
    _logNext = 0;
}

int Mixer::ActiveSoundCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

int Mixer::MusicStartCount() const {
    std::lock_guard lock(_mutex);
    return _musicStarts;
}

void Mixer::Reset() {
    std::lock_guard lock(_mutex);
    // Ids start from 0 again after this, so an id kept from before may name a different clip. Look
    // clips up anew.
    _clips.clear();
    _voices.clear();
    _music.clear();
    _currentMusic = {};
    _master = _sound = _musicVolume = 1;
    _soundsOn = _musicOn = _vibrationOn = true;
    _paused = false;
    _vibrationHook = nullptr;
    _vibrations = _soundsStarted = _musicStarts = 0;
    _log.clear();
    _logNext = 0;
}

void Mixer::Mix(int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard lock(_mutex);
    // Returns before any voice is touched, so positions and fades resume exactly where they
    // stopped.
    if (_paused) {
        std::fill(out, out + frames, int16_t{0});
        return;
    }
    while (frames > 0) {
        const int n = std::min(frames, kChunk);
        MixChunkLocked(out, n);
        out += n;
        frames -= n;
    }
}

void Mixer::MixChunkLocked(int16_t* out, int frames) {
    // Sums are kept in float and limited once at the end, so a loud moment in one voice can still
    // be cancelled by another.
    float acc[kChunk] = {};

    const float sfxGain = _master * _sound;
    for (Voice& v : _voices) {
        const auto& s = *v.samples;
        // A voice's pos stays below its clip's size between chunks, because finished voices are
        // erased below and empty clips get none. The subtraction therefore can't wrap.
        const size_t n = std::min(static_cast<size_t>(frames), s.size() - v.pos);
        const float g = v.gain * sfxGain;
        for (size_t i = 0; i < n; ++i) acc[i] += static_cast<float>(s[v.pos + i]) * g;
        v.pos += n;
    }
    std::erase_if(_voices, [](const Voice& v) { return v.pos >= v.samples->size(); });

    const float musicGain = _master * _musicVolume;
    for (MusicVoice& m : _music) {
        const auto& s = *m.samples;
        for (int i = 0; i < frames; ++i) {
            float level = 1;
            if (m.direction != 0) {
                m.at += m.direction;
                // Only a fade-in gets here: a piece leaving from full level has already stepped
                // down to length - 1.
                if (m.at >= m.length) {
                    m.at = m.length;
                    m.direction = 0;
                } else if (m.at <= 0) {
                    m.at = 0;
                    break;  // faded out; removed below
                } else {
                    level = static_cast<float>(m.at) / static_cast<float>(m.length);
                }
            }
            acc[i] += static_cast<float>(s[m.pos]) * (level * musicGain);
            // Music loops by wrapping at the end of its samples, even in the middle of a chunk or
            // a fade.
            if (++m.pos == s.size()) m.pos = 0;
        }
    }
    std::erase_if(_music, [](const MusicVoice& m) { return m.direction < 0 && m.at <= 0; });

    for (int i = 0; i < frames; ++i) out[i] = ToSample(acc[i]);
}

}  // namespace platform
