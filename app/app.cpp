/*
 * Starts the app on an engine and holds the entry points that hosts call. StartApp prepares the
 * engine and opens the first scene; RunDesktop makes an engine with a file store, passes it to
 * StartApp and runs the window, or hands over to a fallback. AttachShooter and RunGenerator serve
 * runs without a window, giving the driver a renderer and printing boards from a seed.
 */
#include "app/app.h"

#include <algorithm>
#include <ostream>

#include "app/game_registry.h"
#include "app/scenes.h"
#include "content/sounds/register_sounds.h"
#include "platform/audio/sound.h"
#include "platform/ui/widgets.h"
#include "app/theme.h"
#include "app/tools/screen_shots.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/pref_store.h"
#if KIV_HAVE_GL
#include "platform/draw/headless_gl.h"
#endif
#if KIV_HAVE_DESKTOP
#include "platform/host/desktop/desktop_host.h"
#endif
#include <cstdio>
#include <memory>
#include <random>

namespace kiv {

using namespace platform;

void StartApp(Engine& engine, const AppConfig& config, int width, int height) {
    engine.SetScreenSize(width, height);
    engine.OnOrientationChange([&engine](Orientation o) {
        const Vec2 s = engine.ScreenSize();
        // Sorting the sides makes a repeated request harmless: 1080 by 1920 becomes 1920 by 1080
        // for LandscapeLeft and stays so if asked again. Other orientations give portrait.
        const float longSide = std::max(s.x, s.y), shortSide = std::min(s.x, s.y);
        if (o == Orientation::LandscapeLeft)
            engine.SetScreenSize(static_cast<int>(longSide), static_cast<int>(shortSide));
        else
            engine.SetScreenSize(static_cast<int>(shortSide), static_cast<int>(longSide));
    });
    content::RegisterSounds();
    Button::TapFeedback() = [] { PlaySound("tap"); };
    RegisterScenes(engine);
    // The screenshot tool ("k" or ScreenShots::TakeHiResShot) lives beside every scene.
    if (!config.screenshotFolder.empty()) AddScreenShots(engine, config.screenshotFolder);
    // Last, because the scene it opens needs the sounds, scenes and hooks set up above.
    engine.OpenScene(0);
}

void AttachShooter(HeadlessDriver& driver) {
#if KIV_HAVE_GL
    driver.SetShooter([](const DrawList& list, int w, int h, const std::string& path, std::string* error) {
        return RenderToPng(list, w, h, theme::kBackgroundDeep, path, error);
    });
#else
    (void)driver;
#endif
}

int RunGenerator(const std::string& game, uint64_t seed, int count, std::ostream& out) {
    const GameInfo* g = FindGame(game);
    if (!g || !g->generate) {
        out << "no generator for '" << game << "'\n";
        return 2;
    }
    // Any failure becomes 1, which keeps 2 for a game that is unknown or has no generator.
    return g->generate(seed, count, out) == 0 ? 0 : 1;
}

int RunDesktop(int argc, char** argv, const std::function<int()>& fallback) {
#if KIV_HAVE_DESKTOP
    DesktopOptions options;
    AppConfig config{ScreenShots::DefaultRootFolder()};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--time-start") options.timeStart = true;
        // The extra step skips the folder, so it is not read as an option. Without a folder after
        // it, --shots is ignored.
        if (a == "--shots" && i + 1 < argc) config.screenshotFolder = argv[++i];
    }
    // 3 stands for no window shown and leads to the fallback; other codes are returned as they
    // are.
    int code = 3;
    {
        // The inner block destroys this engine before the fallback runs, so the two do not
        // overlap.
        Engine engine;
        Log::SetEcho(true);
        Random::Seed(static_cast<uint64_t>(std::random_device{}()));
        engine.SetStore(std::make_unique<FileStore>(FileStore::DefaultPath()));
        StartApp(engine, config, options.width, options.height);
        // Shots are drawn in the window's own context, which stays current for the window.
        ScreenShots::SetPixelSource(RenderInCurrentContext);
        code = RunDesktopWindow(engine, options);
        ScreenShots::SetPixelSource({});
    }
    if (code != 3) return code;
    std::fprintf(stderr, "kiv: showing the game headless instead\n");
#else
    (void)argc;
    (void)argv;
#endif
    return fallback();
}

}  // namespace kiv
