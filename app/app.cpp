#include "app/app.h"

#include <algorithm>
#include <ostream>

#include "app/game_registry.h"
#include "app/scenes.h"
#include "content/sounds/register_sounds.h"
#include "platform/audio/sound.h"
#include "platform/ui/widgets.h"
#include "platform/core/log.h"

namespace kiv {

using namespace platform;

void StartApp(Engine& engine, const AppConfig&, int width, int height) {
    engine.SetScreenSize(width, height);
    engine.OnOrientationChange([&engine](Orientation o) {
        const Vec2 s = engine.ScreenSize();
        const float longSide = std::max(s.x, s.y), shortSide = std::min(s.x, s.y);
        if (o == Orientation::LandscapeLeft)
            engine.SetScreenSize(static_cast<int>(longSide), static_cast<int>(shortSide));
        else
            engine.SetScreenSize(static_cast<int>(shortSide), static_cast<int>(longSide));
    });
    content::RegisterSounds();
    Button::TapFeedback() = [] { PlaySound("tap"); };
    RegisterScenes(engine);
    engine.OpenScene(0);
}

void AttachShooter(HeadlessDriver&) {}

int RunGenerator(const std::string& game, uint64_t seed, int count, std::ostream& out) {
    const GameInfo* g = FindGame(game);
    if (!g || !g->generate) {
        out << "no generator for '" << game << "'\n";
        return 2;
    }
    return g->generate(seed, count, out) == 0 ? 0 : 1;
}

int RunDesktop(int, char**, const std::function<int()>& fallback) { return fallback(); }

}  // namespace kiv
