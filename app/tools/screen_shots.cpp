/*
 * Turns the current scene into PNG files, one for every entry of ScreenSizes. An endless routine
 * wakes once a frame and checks a request flag. For each size, Shoot then builds a draw list, gets
 * RGBA pixels from the installed source or the built-in renderer, encodes them and writes the
 * file. The root folder, clock and pixel source live in one process-wide Settings object behind
 * the static setters, so they apply to every instance and can be set before a component exists.
 */
#include "app/tools/screen_shots.h"

#include <stb_image_write.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/theme.h"
#include "platform/core/log.h"
#if KIV_HAVE_RENDERER
#include <GLES2/gl2.h>

#include "platform/draw/renderer.h"
#endif
#if KIV_HAVE_SHOTS
#include "platform/draw/headless_gl.h"
#endif

namespace kiv {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// An empty time or pixels function selects the built-in behaviour at the point of use. rootSet
// tells whether root holds a usable value or must still be worked out.
struct Settings {
    std::string root;
    bool rootSet = false;
    ScreenShots::TimeSource time;
    ScreenShots::PixelSource pixels;
};

// A function-local static is built on the first call, so the setters work whatever order the
// program's other statics are initialised in.
Settings& TheSettings() {
    static Settings settings;
    return settings;
}

// Both variants fill a caller-owned struct instead of the C library's shared buffer; note that
// they take their arguments in opposite order.
std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

// getenv gives null for an unset variable, which must not reach the std::string constructor. Unset
// and empty therefore look the same to callers.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Stopping at one character keeps the root "/" intact: "/a//" becomes "/a", while "/" stays "/".
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

#if !defined(_WIN32) && !defined(__APPLE__) && !defined(__EMSCRIPTEN__)
// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs, with $HOME expanded.
std::string PicturesFromUserDirs(const std::string& home) {
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty()) {
        if (home.empty()) return {};
        config = home + "/.config";
    }
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // rfind with position 0 is a prefix test, so commented-out entries, which begin with "#",
        // are passed over. The first line that matches decides the result.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With HOME at /home/me, "$HOME/Pictures" loses its first five characters and becomes
        // /home/me/Pictures.
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return {};
            value = home + value.substr(5);
        }
        // A pictures folder equal to the home folder means the user switched it off.
        if (value.empty() || WithoutTrailingSlashes(value) == WithoutTrailingSlashes(home)) return {};
        return value;
    }
    return {};
}
#endif

}  // namespace

// ---------------------------------------------------------------- settings

std::string ScreenShots::DefaultRootFolder() {
#if defined(__EMSCRIPTEN__)
    return "/kiv";
#elif defined(_WIN32)
    const std::string profile = Env("USERPROFILE");
    return profile.empty() ? std::string("kiv") : profile + "\\Pictures\\kiv";
#else
    const std::string home = Env("HOME");
    std::string pictures;
#if !defined(__APPLE__)
    pictures = Env("XDG_PICTURES_DIR");
    if (pictures.empty()) pictures = PicturesFromUserDirs(home);
#endif
    // Reached when neither the environment nor the config file named a folder. With no home folder
    // either, the result is the relative "kiv", which resolves against the working directory.
    if (pictures.empty() && !home.empty()) pictures = home + "/Pictures";
    if (pictures.empty()) return "kiv";
    return WithoutTrailingSlashes(pictures) + "/kiv";
#endif
}

// An empty folder clears rootSet instead of storing a default, so the default is worked out at the
// next RootFolder call.
void ScreenShots::SetRootFolder(std::string folder) {
    Settings& s = TheSettings();
    s.rootSet = !folder.empty();
    s.root = s.rootSet ? WithoutTrailingSlashes(std::move(folder)) : std::string();
}

// The default is computed once and then kept; later changes to the environment go unnoticed until
// SetRootFolder is called with an empty string. The returned reference points into the shared
// settings, so its text changes with the next SetRootFolder.
const std::string& ScreenShots::RootFolder() {
    Settings& s = TheSettings();
    if (!s.rootSet) {
        s.root = DefaultRootFolder();
        s.rootSet = true;
    }
    return s.root;
}

void ScreenShots::SetTimeSource(TimeSource source) { TheSettings().time = std::move(source); }

void ScreenShots::SetPixelSource(PixelSource source) { TheSettings().pixels = std::move(source); }

std::string ScreenShots::ScreenShotName(int width, int height) {
    const Settings& s = TheSettings();
    const std::tm t = s.time ? s.time() : LocalTimeNow();
    // Hours 0 and 12 both become 12, and 15 becomes 3.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    char when[32];
    // 15:07:09 on the 4th gives "07 04 03 07 09".
    std::snprintf(when, sizeof when, "%02d %02d %02d %02d %02d", t.tm_min, t.tm_mday, hour12, t.tm_min, t.tm_sec);
    // Names can be asked for before an engine exists; portrait is assumed then.
    const Orientation o = Engine::Exists() ? Engine::Current().GetOrientation() : Orientation::Portrait;
    std::ostringstream name;
    name << RootFolder() << "/screenshots/" << width << "x" << height << "_" << OrientationName(o) << when << ".png";
    return name.str();
}

// ---------------------------------------------------------------- the tool

void ScreenShots::TakeHiResShot() { takeHiResShot = true; }

void ScreenShots::OnStarted() {
    routine_ = EndOfFrames();
    StartRoutine(routine_);
}

// The wait comes before the check, so a request is handled when the routine is resumed, not while
// it is being started.
Routine ScreenShots::EndOfFrames() {
    for (;;) {
        co_await NextFrame();
        AtEndOfFrame();
    }
}

void ScreenShots::AtEndOfFrame() {
    const std::string& typed = Engine::Current().UnfocusedText();
    // Typing the letter sets the same flag as TakeHiResShot, so both kinds of request share the
    // path below.
    if (typed.find_first_of("kK") != std::string::npos) takeHiResShot = true;
    if (!takeHiResShot) return;

    int written = 0;
    for (const ScreenSize& size : ScreenSizes) {
        std::string path, error;
        if (!Shoot(size, path, error)) {
            // One line per request: a request that keeps failing is retried every frame.
            if (!failureLogged_) Log::Error("Could not take screenshot to: " + path + " (" + error + ")");
            failureLogged_ = true;
            break;
        }
        Log::Info("Took screenshot to: " + path);
        ++written;
        // The flag falls with the first file written. A failure at the first size leaves it set,
        // so the request is tried again next frame.
        takeHiResShot = false;
    }
    if (written > 0) failureLogged_ = false;
}

// The path is filled in before anything can fail, because the caller logs it on failure as well as
// on success.
bool ScreenShots::Shoot(ScreenSize size, std::string& path, std::string& error) {
    path = ScreenShotName(size.W, size.H);
    if (size.W <= 0 || size.H <= 0) {
        error = "the size " + std::to_string(size.W) + " x " + std::to_string(size.H) + " is not a picture";
        return false;
    }
    // The folder and the file first: a folder that cannot be written costs no rendering.
    const fs::path file(path);
    // The error_code overload reports failure through ec instead of throwing. A folder that
    // already exists is not an error.
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open the file for writing";
        return false;
    }
    // From here on an empty file exists on disk, so later failures go through this helper to
    // remove it. The stream is closed first because Windows refuses to delete an open file.
    auto discard = [&](std::string why) {
        out.close();
        fs::remove(file, ec);
        error = std::move(why);
        return false;
    };

    // The scene is laid out anew for the shot's own size, rather than scaled from the window's
    // picture.
    Engine::Current().BuildDrawListFor(list_, {static_cast<float>(size.W), static_cast<float>(size.H)});
    std::vector<uint8_t> rgba;
    if (const PixelSource& source = TheSettings().pixels) {
        rgba = source(list_, size.W, size.H, &error);
    } else {
#if KIV_HAVE_SHOTS
        rgba = RenderToPixels(list_, size.W, size.H, theme::kBackgroundDeep, &error);
#else
        error = "this build cannot render shots";
#endif
    }
    if (rgba.empty()) return discard(error.empty() ? "the picture could not be rendered" : error);
    const std::vector<uint8_t> png = EncodeRgbPng(size.W, size.H, rgba);
    if (png.empty()) return discard("the picture could not be encoded");
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // Checked after close, since buffered bytes may reach the disk only then and a full disk would
    // show up late.
    if (!out) return discard("the file could not be written");
    return true;
}

// ---------------------------------------------------------------- helpers

std::vector<uint8_t> RenderInCurrentContext(const DrawList& list, int w, int h, std::string* error) {
#if KIV_HAVE_RENDERER
    // glGetString returns null when no context is current, which makes it a cheap test before any
    // other GL call.
    if (!glGetString(GL_VERSION)) {
        if (error) *error = "no GL context is current";
        return {};
    }
    // The binding is remembered here and restored below on success and failure alike, so the host
    // goes on drawing where it was.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // Made for this shot and gone with it: nothing outlives the context it was made in.
    Renderer renderer;
    RenderTarget target;
    std::vector<uint8_t> pixels;
    if (renderer.Init(error) && target.Create(w, h, error)) {
        target.Bind();
        renderer.Clear(theme::kBackgroundDeep);
        renderer.Draw(list, w, h);
        pixels = target.ReadPixels();
        if (pixels.empty() && error) *error = "the pixels could not be read";
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
#else
    (void)list;
    (void)w;
    (void)h;
    if (error) *error = "this build cannot render shots";
    return {};
#endif
}

std::vector<uint8_t> EncodeRgbPng(int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> png;
    // The byte count is multiplied as size_t because the int product could overflow. The limit on
    // w also keeps the row stride w * 3 within int.
    if (w <= 0 || h <= 0 || w > INT_MAX / 4 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return png;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    // i steps over four source bytes while j steps over three: 10 20 30 255 40 50 60 255 becomes
    // 10 20 30 40 50 60.
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    // It captures nothing so that it converts to the C callback stb expects; the output vector
    // arrives through context. Appending keeps the result right however many pieces the data comes
    // in.
    auto collect = [](void* context, void* data, int n) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + n);
    };
    // Zero means the encoder failed; clearing drops partial output so that callers can treat empty
    // as failure.
    if (!stbi_write_png_to_func(collect, &png, w, h, 3, rgb.data(), w * 3)) png.clear();
    return png;
}

std::vector<ScreenSize> DefaultScreenSizes() {
    // 9:16, 9:19.5 and 3:4 portrait screens (a common phone, a tall phone, a tablet).
    return {{1080, 1920}, {1242, 2688}, {1536, 2048}};
}

// The folder is set for the whole process, not just this instance. ScreenSizes starts out empty,
// so without the assignment below a request would write nothing.
ScreenShots& AddScreenShots(Engine& engine, const std::string& rootFolder) {
    ScreenShots::SetRootFolder(rootFolder);
    Object& o = engine.KeptRoot().AddChild("ScreenShots");
    auto& shots = o.Add<ScreenShots>();
    shots.ScreenSizes = DefaultScreenSizes();
    return shots;
}

}  // namespace kiv
