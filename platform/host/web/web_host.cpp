/*
 * Runs a game in a browser page through Emscripten: it sets up a WebGL canvas, feeds touch, mouse
 * and key events to the engine and draws on animation frames. One global host object holds the
 * state that the event callbacks, the animation frame and the page's input calls share. Events
 * reach the engine, a step advances it by the time passed, and a draw follows only when something
 * asked for one. While a text field has the focus, an input element of the page stands in for it,
 * and changes to the text travel both ways.
 */
#include "platform/host/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/audio/sound.h"
#include "platform/core/log.h"
#include "platform/draw/font.h"
#include "platform/draw/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

// The browser side (web_host.js).
extern "C" {
void kiv_web_page_start();
void kiv_web_set_orientation(int landscape);
void kiv_web_first_frame();
void kiv_web_fatal(const char* reason);
void kiv_web_input_show(float x, float y, float w, float h, float fontPx, float padPx, float radiusPx, float borderPx,
                        int textRgb, int backgroundRgb, int borderRgb, int mode, int maxLength);
void kiv_web_input_set_value(const char* text);
void kiv_web_input_hide();
void kiv_web_audio_pause(int paused);
void kiv_web_vibrate(int milliseconds);
void kiv_web_open_url(const char* url);
}

namespace platform {
namespace {

// Packs a colour as 0xRRGGBB and drops its alpha. Channels are clamped and rounded: red 1, green
// 0.5 and blue 0 give 255, 128 and 0, so 0xFF8000.
int Rgb(Color c) {
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

// True when the byte at i is a UTF-8 continuation byte (binary 10xxxxxx), so that cutting the text
// at i would split a character. Past the end it is false.
bool Continues(const std::string& s, size_t i) {
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// Everything the page keeps between animation frames.
struct WebHost {
    Engine* engine = nullptr;
    WebOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    std::unique_ptr<Renderer> renderer;
    double lastFrameMs = 0;
    // Stays set while the context is lost, so the picture is drawn once drawing is possible again.
    bool needsDraw = true;
    bool drawnOnce = false;
    bool contextLost = false;
    long activeTouch = -1;  // one finger at a time
    bool mouseDown = false;
    int pixelW = 0, pixelH = 0;

    // The text-entry overlay.
    Ref<TextField> field;
    std::string overlayValue;  // what the input element shows
    RectF overlayRect;
    // 0 marks an overlay that is not placed; SyncOverlay relies on it to avoid hiding again on
    // each frame.
    float overlayScale = 0;

    // Events come in CSS pixels and the engine works in canvas pixels: on a canvas 540 CSS and
    // 1080 real pixels wide, x 100 becomes 200. The floor of 1 avoids a division by zero.
    Vec2 ToPixels(float cssX, float cssY) const {
        double cw = 1, ch = 1;
        emscripten_get_element_css_size(options.canvas.c_str(), &cw, &ch);
        return {static_cast<float>(cssX * pixelW / std::max(1.0, cw)), static_cast<float>(cssY * pixelH / std::max(1.0, ch))};
    }

    // Gives the canvas one pixel for each device pixel: 360 CSS pixels at a ratio of 3 make 1080.
    // It runs on each animation frame and must return early when nothing changed, because setting
    // a canvas's size clears it.
    void UpdateSize() {
        double cw = 0, ch = 0;
        if (emscripten_get_element_css_size(options.canvas.c_str(), &cw, &ch) != EMSCRIPTEN_RESULT_SUCCESS) return;
        const double dpr = emscripten_get_device_pixel_ratio();
        const int w = std::max(1, static_cast<int>(std::lround(cw * dpr)));
        const int h = std::max(1, static_cast<int>(std::lround(ch * dpr)));
        if (w == pixelW && h == pixelH) return;
        pixelW = w;
        pixelH = h;
        emscripten_set_canvas_element_size(options.canvas.c_str(), w, h);
        engine->SetScreenSize(w, h);
        needsDraw = true;
    }

    // One engine frame; called from the animation frame and, for taps, right inside the
    // touch or mouse handler so a field's focus (and the phone's keyboard) follows the
    // player's gesture.
    void Step(double nowMs) {
        // Time is measured from the previous step, whoever called it, so a step inside a tap
        // handler shortens the next one instead of adding time. A clock that went back counts as
        // zero.
        const float dt = static_cast<float>(std::max(0.0, nowMs - lastFrameMs) / 1000.0);
        lastFrameMs = nowMs;
        engine->Frame(dt);
        if (engine->FrameChanged()) needsDraw = true;
        SyncOverlay();
    }

    void AnimationFrame() {
        const double now = emscripten_get_now();
        UpdateSize();
        // Honour the target frame rate on faster displays; a frame is due a little early
        // rather than a whole display refresh late.
        const int fps = std::max(1, engine->targetFrameRate);
        // At 60 frames a second the budget is 16.7 ms and a step is due from 14.7 ms on, so a 120
        // Hz display steps on every second refresh.
        const double budgetMs = 1000.0 / fps;
        if (now - lastFrameMs >= budgetMs - 2.0) Step(now);
        if (needsDraw && !contextLost && renderer && renderer->ready()) {
            emscripten_webgl_make_context_current(gl);
            renderer->Clear(options.clearColor);
            renderer->Draw(engine->LastDrawList(), pixelW, pixelH);
            needsDraw = false;
            if (!drawnOnce) {
                drawnOnce = true;
                // Starting up (fonts, atlases, the first upload) is no game time: the
                // splash's fade starts from the first frame the player sees.
                lastFrameMs = emscripten_get_now();
                kiv_web_first_frame();
            }
        }
    }

    // ---- text entry

    void FocusChanged(TextField* f, bool focused) {
        if (focused && f) {
            field = Ref<TextField>(f);
            overlayValue = f->Text();
            overlayScale = 0;  // placed on the next sync
            PlaceOverlay(true);
            kiv_web_input_set_value(overlayValue.c_str());
        } else if (!f || field.Is(f) || !field) {
            // A loss reported by a field other than the one held does not get here: if a new field
            // took the focus first, the late report from the old one must not hide the new
            // overlay.
            field.reset();
            kiv_web_input_hide();
        }
    }

    void PlaceOverlay(bool force) {
        TextField* f = field.get();
        if (!f) return;
        const Object& o = f->GetObject();
        const Canvas* canvas = o.GetInParents<Canvas>();
        const float scale = canvas ? canvas->ScaleFor(engine->ScreenSize()) : 1.0f;
        if (!force && o.screenRect == overlayRect && scale == overlayScale) return;
        overlayRect = o.screenRect;
        overlayScale = scale;
        const int mode = f->accept == TextField::Accept::Digits ? 1 : f->accept == TextField::Accept::SignedDigits ? 2 : 0;
        kiv_web_input_show(overlayRect.x, overlayRect.y, overlayRect.w, overlayRect.h, f->style.size * scale, 24 * scale,
                           f->radius * scale, 5 * scale, Rgb(f->style.color), Rgb(f->background), Rgb(f->focusFrame), mode,
                           static_cast<int>(f->maxLength));
    }

    void SyncOverlay() {
        // No field but a nonzero scale means that an overlay was placed and its field is gone.
        // Clearing the scale makes this one call and not one a frame.
        if (!field) {
            if (overlayScale != 0) {
                overlayScale = 0;
                kiv_web_input_hide();
            }
            return;
        }
        TextField* f = field.get();
        // Hiding a parent hides the field too, so focus alone does not tell whether the overlay
        // may stay.
        if (!f->IsFocused() || !f->GetObject().IsShownInTree()) {
            field.reset();
            overlayScale = 0;
            kiv_web_input_hide();
            return;
        }
        PlaceOverlay(false);
        // The field filters what it takes; the input element shows the field's text again.
        if (f->Text() != overlayValue) {
            overlayValue = f->Text();
            kiv_web_input_set_value(overlayValue.c_str());
        }
    }

    // The input element's whole text changed: the difference reaches the field as
    // deletions from the end and typed text, as a keyboard would deliver it.
    void InputChanged(const std::string& value) {
        if (!field) return;
        // "123" changed to "1245" shares "12", so one Backspace and then "45" are sent. An edit in
        // the middle works the same way: "abc" to "axbc" sends two Backspaces and "xbc".
        size_t common = 0;
        while (common < value.size() && common < overlayValue.size() && value[common] == overlayValue[common]) ++common;
        while (common > 0 && (Continues(value, common) || Continues(overlayValue, common))) --common;
        // The loop above steps back to the start of a character, since é and è share their first
        // byte and half a character must not be typed. Here only lead bytes count, so a character
        // of several bytes takes one Backspace.
        for (size_t i = common; i < overlayValue.size(); ++i)
            if ((static_cast<unsigned char>(overlayValue[i]) & 0xC0) != 0x80) engine->KeyPress(Key::Backspace);
        if (common < value.size()) engine->TypeText(value.substr(common));
        // Holds what the element shows, not what the field took. If the field refused a character,
        // its text differs from this and the next SyncOverlay writes it back.
        overlayValue = value;
    }
};

// The callbacks are registered without user data, so they reach the host through this. It is null
// until RunWebPage sets it, hence the tests in the input functions the page calls.
WebHost* g_host = nullptr;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    WebHost& h = *g_host;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 p = h.ToPixels(static_cast<float>(t.targetX), static_cast<float>(t.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (h.activeTouch != -1) continue;
            h.activeTouch = t.identifier;
            h.engine->PointerDown(p);
        } else if (t.identifier == h.activeTouch) {
            h.activeTouch = -1;
            // A cancelled touch lets go far outside everything, so nothing is clicked.
            h.engine->PointerUp(type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? Vec2{-1e6f, -1e6f} : p);
            h.Step(emscripten_get_now());
        }
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    WebHost& h = *g_host;
    if (e->button != 0) return EM_FALSE;
    const Vec2 p = h.ToPixels(static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        h.mouseDown = true;
        h.engine->PointerDown(p);
    } else if (h.mouseDown) {
        // Reached only after a press on the canvas, so a button pressed elsewhere and released
        // here clicks nothing.
        h.mouseDown = false;
        h.engine->PointerUp(p);
        h.Step(emscripten_get_now());
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    // Keys typed into the overlay arrive through the input element itself.
    if (g_host->field) return EM_FALSE;
    if (std::string_view(e->key) == "Escape") {
        g_host->engine->KeyPress(Key::Escape);
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    WebHost& h = *g_host;
    h.engine->SetPaused("background", e->hidden);
    PauseAll(e->hidden);
    kiv_web_audio_pause(e->hidden);
    if (!e->hidden) {
        // The time spent hidden is no game time.
        h.lastFrameMs = emscripten_get_now();
        h.needsDraw = true;
    }
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    g_host->contextLost = true;
    if (g_host->renderer) g_host->renderer->ForgetContext();
    Log::Error("The WebGL context was lost; waiting for it to come back.");
    // Returning true prevents the browser's default action, without which the context would not be
    // restored.
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    WebHost& h = *g_host;
    emscripten_webgl_make_context_current(h.gl);
    std::string error;
    // GL objects are lost with their context, so the renderer starts anew. contextLost is cleared
    // only on success; otherwise drawing stays off.
    if (h.renderer && h.renderer->Init(&error)) {
        h.contextLost = false;
        h.needsDraw = true;
        Log::Info("The WebGL context is back.");
    } else {
        Log::Error("The renderer could not start again: " + error);
    }
    return EM_TRUE;
}

void AnimationFrame() { g_host->AnimationFrame(); }

}  // namespace

// Sets the page up and returns. After true the game goes on from the browser's callbacks, so the
// engine must outlive this call. On false the page has been told the reason, and neither the
// callbacks nor the loop are installed.
bool RunWebPage(Engine& engine, const WebOptions& options) {
    g_host = new WebHost;  // lives as long as the page
    WebHost& h = *g_host;
    h.engine = &engine;
    h.options = options;
    SetFontFolder(options.fontFolder);
    kiv_web_page_start();

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // Unchanged frames are not drawn again, so what was drawn must stay readable.
    attrs.preserveDrawingBuffer = EM_TRUE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    h.gl = emscripten_webgl_create_context(options.canvas.c_str(), &attrs);
    if (h.gl <= 0) {
        kiv_web_fatal("webgl");
        return false;
    }
    emscripten_webgl_make_context_current(h.gl);
    h.renderer = std::make_unique<Renderer>();
    std::string error;
    if (!h.renderer->Init(&error)) {
        Log::Error("The renderer could not start: " + error);
        kiv_web_fatal("webgl");
        return false;
    }

    h.UpdateSize();
    engine.OnOrientationChange([](Orientation o) {
        kiv_web_set_orientation(o == Orientation::LandscapeLeft ? 1 : 0);
        g_host->needsDraw = true;
    });
    // The listener hears only of changes, so the orientation at the start is sent by hand.
    kiv_web_set_orientation(engine.GetOrientation() == Orientation::LandscapeLeft ? 1 : 0);
    engine.openUrl = [](const std::string& url) {
        // Addresses that begin with "http", https included, are passed on; others are dropped
        // without a message.
        if (url.rfind("http", 0) == 0) kiv_web_open_url(url.c_str());
    };
    SoundMixer().SetVibrationHook([](int ms) { kiv_web_vibrate(ms); });
    TextField::FocusListener() = [](TextField* f, bool focused) { g_host->FocusChanged(f, focused); };

    const char* c = h.options.canvas.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(c, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(c, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(c, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(c, nullptr, EM_FALSE, OnMouse);
    // Set on the window and not on the canvas, so Escape arrives whichever element has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback(c, nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(c, nullptr, EM_FALSE, OnContextRestored);

    // A page opened in a background tab waits, paused, until it is shown.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
        OnVisibility(EMSCRIPTEN_EVENT_VISIBILITYCHANGE, &visibility, nullptr);

    h.lastFrameMs = emscripten_get_now();
    // A rate of 0 follows the browser's animation frames, and the false lets this call return at
    // once.
    emscripten_set_main_loop(AnimationFrame, 0, EM_FALSE);
    return true;
}

}  // namespace platform

// ---- called by the browser side
extern "C" {

EMSCRIPTEN_KEEPALIVE void kiv_web_input_changed(const char* value) {
    if (platform::g_host) platform::g_host->InputChanged(value ? value : "");
}

// 0: Enter (Done), 1: Escape.
EMSCRIPTEN_KEEPALIVE void kiv_web_input_key(int key) {
    if (!platform::g_host) return;
    platform::g_host->engine->KeyPress(key == 0 ? platform::Key::Enter : platform::Key::Escape);
    // Steps at once, as a tap does, so what the key does to the focus happens inside the player's
    // own event.
    platform::g_host->Step(emscripten_get_now());
}

// The player closed the keyboard or left the input: the field keeps its text and lets go.
EMSCRIPTEN_KEEPALIVE void kiv_web_input_closed() {
    platform::WebHost* h = platform::g_host;
    if (!h || !h->field) return;
    // Another field may hold the focus by now, and it keeps it. The reset below lets go of the old
    // field in that case too.
    if (h->engine->Focus() == h->field.get()) h->engine->SetFocus(nullptr);
    h->field.reset();
}

// A null buffer or a count below 1 is ignored and nothing is written. Unlike the input calls it
// does not need the host.
EMSCRIPTEN_KEEPALIVE void kiv_web_mix(int16_t* out, int frames) {
    if (out && frames > 0) platform::SoundMixer().Mix(out, frames);
}
}
