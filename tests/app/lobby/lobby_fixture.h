#pragma once
// A small app for the lobby's tests: the real start scene and lobby, with every game button
// bound to a stand-in game scene (or to the name a test chooses), and the headless driver.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/ads_manager.h"
#include "app/game_manager.h"
#include "platform/ads/scripted_ads.h"
#include "app/lobby/lobby_menu.h"
#include "app/scenes.h"
#include "platform/audio/sound.h"
#include "platform/core/log.h"
#include "platform/host/headless/driver.h"
#include "platform/store/pref_store.h"
#include "platform/ui/widgets.h"

namespace lobbytest {

using namespace platform;

// A game scene that only shows its name, so a test can tell where the player is.
inline void BuildStandInGame(Object& root, const std::string& name) {
    Object& ui = root.AddChild("UI");
    ui.Add<Canvas>();
    ui.AddChild("Marker").Add<Label>(name);
}

struct LobbyApp : ::testing::Test {
    std::unique_ptr<Engine> engine;
    std::ostringstream out;
    std::unique_ptr<HeadlessDriver> driver;
    // Scene name → the name its button passes; games not listed pass their scene name.
    std::map<std::string, std::string> binding;
    Vec2 screen{1080, 1920};
    // The ads service the app talks to: nothing loads until a test answers it.
    std::shared_ptr<platform::ads::ScriptedAds> ads;

    void SetUp() override {
        ads = std::make_shared<platform::ads::ScriptedAds>();
        kiv::AdsManager::OverrideServiceFactory([this] { return ads; });
        SoundMixer().Reset();
        AddClip("tap", std::vector<int16_t>(200, 100));
        AddClip(kiv::lobby::kLobbyMusic, std::vector<int16_t>(2000, 100));
        Button::TapFeedback() = [] { PlaySound("tap"); };
    }
    void TearDown() override {
        driver.reset();
        engine.reset();
        Button::TapFeedback() = nullptr;
        SoundMixer().Reset();
        kiv::AdsManager::OverrideServiceFactory(nullptr);
    }

    // Starts on the splash and waits until the lobby is up. prepare may fill the store first.
    void Start(const std::function<void(PrefStore&)>& prepare = {}) {
        engine = std::make_unique<Engine>();
        driver = std::make_unique<HeadlessDriver>(*engine, out);
        if (prepare) prepare(engine->Store());
        engine->RegisterScene(0, "StartScene", kiv::BuildStartScene);
        engine->RegisterScene(1, "LobbyScene", [this](Object& root) {
            kiv::lobby::BuildLobby(root, [this](const kiv::lobby::LobbyGame& g) {
                auto it = binding.find(g.sceneName);
                return it == binding.end() ? std::string(g.sceneName) : it->second;
            });
        });
        engine->AliasScene("MAIN", "LobbyScene");
        int number = 10;
        for (const kiv::lobby::LobbyGame& g : kiv::lobby::LobbyGames()) {
            const std::string name = g.sceneName;
            engine->RegisterScene(number++, name, [name](Object& root) { BuildStandInGame(root, name); });
        }
        engine->RegisterScene(50, "TestGame", [](Object& root) { BuildStandInGame(root, "TestGame"); });
        engine->SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        engine->OpenScene(0);
        Run("wait 0.6");
        ASSERT_EQ(engine->SceneName(), "LobbyScene");
        Run("wait 0.8");  // the lobby's entrance is over
        Log::TakeNew();
    }

    bool Run(const std::string& line) { return driver->Run(line); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) driver->StepFrame();
    }
    Object* Find(const std::string& path) const { return engine->FindObject(path); }
    template <class T>
    T* FindComp(const std::string& path) const {
        Object* o = Find(path);
        return o ? o->Get<T>() : nullptr;
    }
    kiv::lobby::LobbyMenu& Lobby() const {
        auto* m = FindComp<kiv::lobby::LobbyMenu>("UI");
        EXPECT_NE(m, nullptr);
        return *m;
    }
    std::string Text(const std::string& path) const {
        auto* l = FindComp<Label>(path);
        return l ? l->Text() : std::string("(no label at ") + path + ")";
    }
    // Log lines since the last call that contain `part`.
    static int Count(const std::vector<LogLine>& lines, const std::string& part) {
        int n = 0;
        for (const LogLine& l : lines)
            if (l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    // ShowInterAds writes one of these lines each time it runs.
    static int Interstitials(const std::vector<LogLine>& lines) {
        return Count(lines, "Interstitial ad is not ready yet.") + Count(lines, "Showing interstitial ad.");
    }
    // Dialogs directly under the lobby's canvas with this name.
    int Dialogs(const std::string& name) const {
        int n = 0;
        for (auto& c : Find("UI")->Children())
            if (c->Name() == name && !c->IsDestroyed()) ++n;
        return n;
    }
};

}  // namespace lobbytest
