#pragma once
// Every scene of the app, registered with the engine by number and name.
#include "platform/core/engine.h"

namespace kiv {

// Registers the start scene (number 0), the lobby and the game scenes, and the "MAIN" alias.
void RegisterScenes(platform::Engine& engine);

// Scene builders, for tests that build one scene on its own.
void BuildStartScene(platform::Object& root);
void BuildLobbyScene(platform::Object& root);
// A scene for trying the shared dialogs by hand and in tests.
void BuildDialogTestScene(platform::Object& root);

}  // namespace kiv
