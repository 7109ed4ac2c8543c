// Prints the code points the engine's glyph atlases hold, one hexadecimal number a line, so
// the web build's font subset keeps exactly the characters the game can draw. Built by the
// web preset for node and run while the page is packed.
#include <cstdio>

#include "platform/draw/font.h"

int main() {
    for (uint32_t cp : platform::AtlasCodePoints()) std::printf("%x\n", static_cast<unsigned>(cp));
    return 0;
}
