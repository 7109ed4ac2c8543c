/*
 * Fades the splash out over half a second, then calls the game manager's CheckRegister, if there
 * is one, and removes the splash.
 */
#include "app/splash_screen.h"

#include "app/game_manager.h"
#include "platform/tween/tween.h"

namespace kiv::lobby {

using namespace platform;

void SplashScreen::OnStarted() {
    if (!_cg) return;
    Ref<SplashScreen> self(this);
    tweens::Fade(*_cg, 0, 0.5f).OnComplete([self] {
        if (HasGameManager()) GameManager::_i->CheckRegister();
        if (self) self->GetObject().Destroy();
    });
}

}  // namespace kiv::lobby
