#pragma once
// The screenshot tool: a developer presses "k" (or calls TakeHiResShot) and the scene is
// rendered at every size of ScreenSizes, one PNG file per size, all in the same frame.
//
// The tool's work runs at the very end of each frame: an end-of-frame routine started when
// the component starts resumes after the frame's draw list has been built and after the
// per-frame hooks, tweens and timed routines have run.
//
// Files go to "{root}/screenshots/{W}x{H}_{orientation}{mm dd hh mm ss}.png" (minutes, day
// of the month, hour on the 12-hour clock, minutes, seconds). Missing folders are made.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/engine.h"
#include "platform/routine/routine.h"
#include "platform/store/json_record.h"
#include "platform/world/camera.h"

namespace kiv {

struct ScreenSize {
    int W = 0;  // width in pixels
    int H = 0;  // height in pixels
    static constexpr auto Fields() { return std::make_tuple(KIV_FIELD(ScreenSize, W), KIV_FIELD(ScreenSize, H)); }
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

class ScreenShots final : public platform::Component {
public:
    // A set of shots has been asked for and not yet written.
    bool takeHiResShot = false;
    // A second camera shown together with the main one. The engine draws a scene in one pass
    // (the world through the main camera, then every canvas over it), so a shot always holds
    // what both cameras show together; this reference is kept for scenes that name one.
    platform::Ref<platform::Camera> _secondCamera;
    // The resolutions to render, in order.
    std::vector<ScreenSize> ScreenSizes;

    // Asks for one set of shots at the end of the current frame.
    void TakeHiResShot();
    // The file a shot of this size goes to, now.
    static std::string ScreenShotName(int width, int height);

    // The root folder of every shot ("{root}/screenshots/..."). Empty restores the default.
    static void SetRootFolder(std::string folder);
    static const std::string& RootFolder();
    // The user's pictures folder with a "kiv" folder under it: $XDG_PICTURES_DIR (from the
    // environment or ~/.config/user-dirs.dirs) or ~/Pictures on Linux, ~/Pictures on macOS,
    // %USERPROFILE%\Pictures on Windows; "/kiv" in the browser's file system.
    static std::string DefaultRootFolder();

    // Where the local time of a file name comes from; empty: the system clock.
    using TimeSource = std::function<std::tm()>;
    static void SetTimeSource(TimeSource source);

    // Renders a draw list into w x h RGBA8 pixels (top row first); empty, with *error, when it
    // cannot. Empty: the shared headless GL context (platform::RenderToPixels).
    using PixelSource = std::function<std::vector<uint8_t>(const platform::DrawList&, int w, int h, std::string* error)>;
    static void SetPixelSource(PixelSource source);

    void OnStarted() override;
    const char* TypeName() const override { return "ScreenShots"; }

private:
    platform::Routine EndOfFrames();
    void AtEndOfFrame();
    // Writes one shot; false (with the reason) when the file could not be written.
    bool Shoot(ScreenSize size, std::string& path, std::string& error);

    platform::Routine routine_;
    platform::DrawList list_;
    bool failureLogged_ = false;
};

// A pixel source for hosts with a window: draws into an off-screen target of the GL context
// current on the calling thread (the window's, during a frame) with a renderer made for the
// shot, then binds the framebuffer that was bound before. The window's context stays current,
// which the shared headless context of the default source would not leave it.
std::vector<uint8_t> RenderInCurrentContext(const platform::DrawList& list, int w, int h, std::string* error);

// The RGB PNG of a w x h RGBA8 picture (alpha dropped); empty when the sizes do not match.
std::vector<uint8_t> EncodeRgbPng(int w, int h, const std::vector<uint8_t>& rgba);

// The sizes the app's screenshot object renders: phone portrait screens of the common shapes.
std::vector<ScreenSize> DefaultScreenSizes();

// Makes the object "ScreenShots", kept across scenes, that takes shots into rootFolder.
ScreenShots& AddScreenShots(platform::Engine& engine, const std::string& rootFolder);

}  // namespace kiv
