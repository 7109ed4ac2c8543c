/*
 * Runs the engine in a desktop window: it opens an SDL window with a GL ES 2 context, starts the
 * renderer and audio, then loops until quit. Each turn of the loop drains the SDL events into
 * engine calls, advances the engine by the measured time, draws if something changed and sleeps
 * off the rest of the frame's time. Pointer positions reach the engine in drawable pixels, the
 * same unit as its screen size. Setup and teardown mirror each other, because the renderer needs
 * the GL context and the context needs the window.
 */
#include "platform/host/desktop/desktop_host.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/audio/sdl_output.h"
#include "platform/audio/sound.h"
#include "platform/core/log.h"
#include "platform/draw/renderer.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

// Set during static initialisation, before main, so times measured from it include the startup
// work done before the window opens. The steady clock keeps them unaffected by changes to the
// system time.
const auto g_processStart = std::chrono::steady_clock::now();

// Writes out only when it returns true, so a caller may pass an uninitialised Key but must check
// the result before using it.
bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = Key::Enter; return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: out = Key::Escape; return true;
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        case SDLK_DELETE: out = Key::Delete; return true;
        default: return false;
    }
}

}  // namespace

double SecondsSinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

// Blocks until the window closes. Returns 0 after a normal run and 3 when the window, context or
// renderer could not be set up; each failure path undoes just the steps that had succeeded.
int RunDesktopWindow(Engine& engine, const DesktopOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "kiv: no window can be opened here (%s)\n", SDL_GetError());
        return 3;
    }
    // Without a display SDL may fall back to a driver that draws nowhere; a player would see
    // nothing, so that counts as no window (unless it was asked for, as the benchmarks do).
    const char* driver = SDL_GetCurrentVideoDriver();
    // A variable that is set but empty counts as not asked for.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0)) {
        std::fprintf(stderr, "kiv: no display to open a window on\n");
        SDL_Quit();
        return 3;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Both hints stop SDL from turning touches into mouse events and the reverse. Otherwise one
    // tap would arrive twice, once through each branch of the event loop.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "kiv: the window could not be opened (%s)\n", SDL_GetError());
        SDL_Quit();
        return 3;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::fprintf(stderr, "kiv: no GL ES 2 context (%s)\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 3;
    }
    // Applies to the current context, which SDL_GL_CreateContext has just set. It is read once
    // here, so a later change to vSyncCount has no effect on the open window.
    SDL_GL_SetSwapInterval(engine.vSyncCount > 0 ? 1 : 0);

    auto renderer = std::make_unique<Renderer>();
    std::string error;
    if (!renderer->Init(&error)) {
        std::fprintf(stderr, "kiv: the renderer could not start (%s)\n", error.c_str());
        renderer.reset();
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 3;
    }
    SdlAudioOutput audio;
    audio.Open();

    // Takes the drawable size, not the window size: on a high-DPI display the drawable can have
    // more pixels than the window has points.
    auto updateSize = [&] {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        engine.SetScreenSize(w, h);
    };
    updateSize();
    engine.OnOrientationChange([&](Orientation o) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Sorting the sides makes the result independent of how the window is turned now: 1280 x
        // 720 becomes 720 x 1280 for portrait, and asking for portrait again leaves it so.
        const int longSide = std::max(w, h), shortSide = std::min(w, h);
        if (o == Orientation::LandscapeLeft)
            SDL_SetWindowSize(window, longSide, shortSide);
        else
            SDL_SetWindowSize(window, shortSide, longSide);
        // Keep the turned window on the screen.
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        // Updates the engine at once instead of waiting for the resize event, which is only
        // handled on a later pass of the event loop.
        updateSize();
    });
    engine.openUrl = [](const std::string& url) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; other strings are ignored.
        if (url.rfind("http", 0) == 0) SDL_OpenURL(url.c_str());
    };
    TextField::FocusListener() = [](TextField*, bool focused) {
        if (focused)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    };
    // SDL may begin with text input active on desktop. Turning it off lets the key handling below
    // see that no field has focus.
    SDL_StopTextInput();

    // Points (mouse) to drawable pixels.
    auto toPixels = [&](int x, int y) {
        // Starting at 1 and clamping avoid a division by zero. With a window 800 points wide and a
        // drawable of 1600 pixels, x = 100 becomes 200.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const Vec2 s = engine.ScreenSize();
        return Vec2{x * s.x / std::max(1, ww), y * s.y / std::max(1, wh)};
    };

    bool running = true, forceDraw = true;
    int drawnFrames = 0;
    double firstDrawn = -1;
    auto last = std::chrono::steady_clock::now();
    const std::string startScene = engine.SceneName();
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                // Only ends the outer loop: the remaining events and the rest of this pass,
                // including one engine frame, still run.
                case SDL_QUIT: running = false; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        engine.PointerDown(toPixels(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        engine.PointerUp(toPixels(e.button.x, e.button.y));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP: {
                    // One finger at a time: a second finger does not press twice.
                    static SDL_FingerID active = -1;
                    const Vec2 s = engine.ScreenSize();
                    // SDL gives finger positions as fractions of the window, so they scale
                    // straight to pixels: 0.5 across 1600 pixels is 800.
                    const Vec2 p{e.tfinger.x * s.x, e.tfinger.y * s.y};
                    if (e.type == SDL_FINGERDOWN && active == -1) {
                        active = e.tfinger.fingerId;
                        engine.PointerDown(p);
                    } else if (e.type == SDL_FINGERUP && e.tfinger.fingerId == active) {
                        active = -1;
                        engine.PointerUp(p);
                    }
                    break;
                }
                case SDL_TEXTINPUT: engine.TypeText(e.text.text); break;
                case SDL_KEYDOWN: {
                    Key k;
                    if (MapKey(e.key.keysym.sym, k)) {
                        engine.KeyPress(k);
                    } else if (!SDL_IsTextInputActive() && e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z &&
                               (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
                        // Without a focused field no text arrives: letters still reach the
                        // engine (the screenshot key, for one).
                        engine.TypeText(std::string(1, static_cast<char>(e.key.keysym.sym)));
                    }
                    break;
                }
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            engine.SetPaused("background", true);
                            PauseAll(true);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                            engine.SetPaused("background", false);
                            PauseAll(false);
                            // The engine may report no change after the window returns, so the
                            // redraw is forced.
                            forceDraw = true;
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_RESIZED:
                            updateSize();
                            forceDraw = true;
                            break;
                        case SDL_WINDOWEVENT_EXPOSED: forceDraw = true; break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        // Spans the whole previous pass, its sleep included.
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // The scene this frame draws: a load asked for during the frame completes after its
        // draw list is built, so the new scene is first drawn by the next frame.
        const bool drawsStartScene = engine.SceneName() == startScene;
        engine.Frame(dt);
        // Skipping the swap as well leaves the last presented image on screen.
        if (engine.FrameChanged() || forceDraw) {
            const Vec2 s = engine.ScreenSize();
            renderer->Clear(Color::Rgb(0x141d3b));
            renderer->Draw(engine.LastDrawList(), static_cast<int>(s.x), static_cast<int>(s.y));
            SDL_GL_SwapWindow(window);
            forceDraw = false;
            ++drawnFrames;
            if (firstDrawn < 0) firstDrawn = SecondsSinceProcessStart();
        }
        if (options.timeStart && drawnFrames > 0 && !drawsStartScene) {
            std::printf("first drawn frame (splash): %.1f ms\nfirst lobby frame: %.1f ms\n", firstDrawn * 1000.0,
                        SecondsSinceProcessStart() * 1000.0);
            running = false;
        }
        // Pace to the target frame rate; an idle screen costs next to nothing.
        const int fps = std::max(1, engine.targetFrameRate);
        const float budget = 1.0f / static_cast<float>(fps);
        const float spent = std::chrono::duration<float>(std::chrono::steady_clock::now() - now).count();
        // Time spent waiting in the swap counts as spent. At 60 fps the budget is about 16.7 ms;
        // after 5 ms of work the cast truncates the remaining 11.7 to an 11 ms sleep.
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0f));
    }
    TextField::FocusListener() = nullptr;
    audio.Close();
    // The renderer goes explicitly here, while its GL context still exists; left to the end of the
    // scope, it would outlive the context.
    renderer.reset();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace platform
