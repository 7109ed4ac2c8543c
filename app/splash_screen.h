#pragma once
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace kiv::lobby {

// The start scene's splash: fades out, then the manager opens the lobby.
class SplashScreen final : public platform::Component {
public:
    void OnStarted() override;
    const char* TypeName() const override { return "SplashScreen"; }
    platform::Ref<platform::CanvasGroup> _cg;
};

}  // namespace kiv::lobby
