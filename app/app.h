#pragma once
// Starting the app on a host.
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/core/engine.h"
#include "platform/host/headless/driver.h"

namespace kiv {

struct AppConfig {
    std::string screenshotFolder;
};

// Registers the scenes, wires the app's engine hooks and opens the start scene.
void StartApp(platform::Engine& engine, const AppConfig& config, int width, int height);
// Gives the headless driver its renderer for `shot`, when this build has one.
void AttachShooter(platform::HeadlessDriver& driver);
// Prints and checks boards of a game from seeds; non-zero when a check failed.
int RunGenerator(const std::string& game, uint64_t seed, int count, std::ostream& out);
// Opens the desktop window; runs fallback when this build has none.
int RunDesktop(int argc, char** argv, const std::function<int()>& fallback);

}  // namespace kiv
