/*
 * Plays a Mixer through an SDL audio device. Open starts the device, after which SDL calls
 * Callback on its own thread to pull samples from the mixer, until Close. A _device of 0 means
 * closed, which makes repeated calls to Open and Close harmless.
 */
#include "platform/audio/sdl_output.h"

#include <SDL.h>

#include <cstdio>

#include "platform/audio/sound.h"

namespace platform {

// The mixer is held by reference and must outlive the open device.
SdlAudioOutput::SdlAudioOutput(Mixer& mixer) : _mixer(mixer) {}

SdlAudioOutput::SdlAudioOutput() : SdlAudioOutput(SoundMixer()) {}

SdlAudioOutput::~SdlAudioOutput() { Close(); }

bool SdlAudioOutput::Open() {
    if (_device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no sound output, the game runs silent (SDL: %s)\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 23 ms per callback
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no format changes: SDL converts if the hardware differs, so Callback can
    // count on mono 16-bit samples.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        std::fprintf(stderr, "audio: cannot open the sound device, the game runs silent (SDL: %s)\n",
                     SDL_GetError());
        // Balances the successful init above, so a failed Open leaves nothing behind and can be
        // tried again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _device = device;
    // SDL opens devices paused; callbacks begin only after this.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (_device == 0) return;
    SDL_CloseAudioDevice(_device);  // waits for a callback in progress
    _device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::Driver() const {
    if (_device == 0) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // One mono frame is two bytes, so 1024 bytes make 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(int16_t));
    // SDL hands a byte buffer allocated for samples of the format asked for.
    out->_mixer.Mix(reinterpret_cast<int16_t*>(stream), frames);
    out->_framesMixed.fetch_add(frames, std::memory_order_relaxed);
}

}  // namespace platform
