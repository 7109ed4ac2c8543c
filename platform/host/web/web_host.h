#pragma once
// The web host: the game in a browser page. The browser's animation frames drive the engine,
// the shared renderer draws into a WebGL canvas at the device pixel ratio, touch and mouse
// become taps, a real input element over a focused text field raises the phone's keyboard,
// sound goes through Web Audio and a hidden tab stops game time and sound.
//
// The browser side lives in web_page.js (bundled into the script) and web_host.js (the
// functions this file calls); main_web.cpp starts it all.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/types.h"

namespace platform {

struct WebOptions {
    std::string canvas = "#screen";        // CSS selector of the canvas element
    std::string fontFolder = "/fonts";     // where the page put the font files
    Color clearColor = Color::Rgb(0x141d3b);
};

// Takes the engine over: sets its screen, hooks, store callbacks and input, then returns;
// the browser calls back every animation frame from then on. The engine must live for the
// rest of the page. Returns false (and tells the page) when WebGL cannot be had.
bool RunWebPage(Engine& engine, const WebOptions& options);

}  // namespace platform
