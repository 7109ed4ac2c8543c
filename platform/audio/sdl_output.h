#pragma once
// Sends a mixer to the default sound device through SDL's audio callback. When there is no
// device (no sound card, a build machine), Open says so on stderr and returns false; the
// program goes on without sound.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/audio/mixer.h"

namespace platform {

class SdlAudioOutput {
public:
    explicit SdlAudioOutput(Mixer& mixer);
    SdlAudioOutput();  // feeds SoundMixer()
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Starts SDL's audio part if needed and opens the default device: mono 16-bit at
    // kAudioRate (SDL converts when the device wants another format). Opening twice is fine.
    bool Open();
    void Close();
    bool IsOpen() const { return _device != 0; }

    // The SDL driver in use ("" when closed) and the frames mixed so far.
    std::string Driver() const;
    int64_t FramesMixed() const { return _framesMixed.load(std::memory_order_relaxed); }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    Mixer& _mixer;
    uint32_t _device = 0;
    std::atomic<int64_t> _framesMixed{0};
};

}  // namespace platform
