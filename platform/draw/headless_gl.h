#pragma once
// A GL ES 2 context with no window, no display and no GPU (EGL surfaceless; on Mesa's
// software rasteriser when no GPU is present), and the one-call shots built on it.
// Desktop and test builds only: the web build draws through the page's WebGL context.
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/draw_list.h"

namespace platform {

class HeadlessGl {
public:
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    // A new context, current on the calling thread; null with the reason when EGL cannot start.
    static std::unique_ptr<HeadlessGl> Create(std::string* error = nullptr);
    bool MakeCurrent();
    // The GL renderer and version strings, for logs.
    std::string Describe() const;

private:
    HeadlessGl() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

// Draws the list over a clear colour into an off-screen w x h target and returns its pixels
// (RGBA8, top row first, straight alpha). Empty, with *error set, when GL cannot start or the
// size is unsupported. One shared context and renderer serve every call.
std::vector<uint8_t> RenderToPixels(const DrawList& list, int w, int h, Color clear, std::string* error = nullptr);

// The same, written to a PNG file.
bool RenderToPng(const DrawList& list, int w, int h, Color clear, const std::string& path, std::string* error = nullptr);

// Draw calls issued by the last RenderToPixels (or RenderToPng).
int LastShotDrawCalls();

}  // namespace platform
