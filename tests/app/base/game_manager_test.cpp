/*
 * Starts the app's real scenes on a fresh engine and checks what the game manager reads from the
 * store, what it writes back and which scene follows. Start fills the store, registers the scenes
 * and opens the first one, where the manager comes to life. The manager is reached through a
 * static pointer, so a test that starts twice must end the first engine before making the next.
 */
#include <gtest/gtest.h>

#include "app/ads_manager.h"
#include "app/game_manager.h"
#include "app/scenes.h"
#include "platform/store/pref_store.h"

using namespace platform;

namespace {

// Compared as text, so the order of the fields and the lack of spaces count too.
const char* kFirstStart = R"({"SFX":true,"BGM":true,"VIBRATE":true,"RATED":false})";

struct ManagerTest : ::testing::Test {
    std::unique_ptr<Engine> engine;
    void Start(std::function<void(PrefStore&)> prepare = {}) {
        engine = std::make_unique<Engine>();
        // Must come before the scene opens, because the manager reads its records as it starts.
        if (prepare) prepare(engine->Store());
        kiv::RegisterScenes(*engine);
        engine->OpenScene(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1 / 60.f);
    }
};

TEST_F(ManagerTest, FirstStartWritesOnlyTheSettings) {
    Start();
    ASSERT_TRUE(kiv::HasGameManager());
    // The player's defaults, checked below, exist in memory only. No player record is stored until
    // a name is registered.
    EXPECT_EQ(engine->Store().Keys(), std::vector<std::string>{"SETTING_DATA"});
    EXPECT_EQ(engine->Store().GetString("SETTING_DATA"), kFirstStart);
    EXPECT_EQ(engine->sleepTimeout, -1);
    EXPECT_EQ(engine->vSyncCount, 0);
    EXPECT_EQ(engine->targetFrameRate, 60);
    EXPECT_EQ(kiv::GameManager::_i->PlayerData().Displayname, "Khách");
    EXPECT_EQ(kiv::GameManager::_i->PlayerData().Gold, 0);
}

TEST_F(ManagerTest, StoredSettingsAreReadNotRewritten) {
    struct Case {
        const char* stored;
        bool sfx, bgm, vibrate, rated;
        bool rewritten;
    } cases[] = {
        {R"({"SFX":false,"BGM":true,"VIBRATE":true,"RATED":true})", false, true, true, true, false},
        {R"({"SFX":false})", false, false, false, false, false},
        {"{broken", true, true, true, false, true},
    };
    // A field missing from a readable record becomes false, not its first-start value of true:
    // {"SFX":false} turns BGM and VIBRATE off as well. Only text that cannot be parsed brings back
    // the defaults and is overwritten.
    for (const Case& c : cases) {
        Start([&](PrefStore& s) { s.SetString("SETTING_DATA", c.stored); });
        auto& data = kiv::GameManager::_i->SettingData();
        EXPECT_EQ(data.SFX, c.sfx) << c.stored;
        EXPECT_EQ(data.BGM, c.bgm) << c.stored;
        EXPECT_EQ(data.VIBRATE, c.vibrate) << c.stored;
        EXPECT_EQ(data.RATED, c.rated) << c.stored;
        EXPECT_EQ(engine->Store().SaveCount(), c.rewritten ? 1 : 0) << c.stored;
        if (c.rewritten) {
            EXPECT_EQ(engine->Store().GetString("SETTING_DATA"), kFirstStart);
        }
        // Start builds the new engine before the assignment releases the old one, so without this
        // reset the two would exist side by side.
        engine.reset();
    }
}

TEST_F(ManagerTest, PlayerRecordIsReadBackAndAnUnreadableOneIsLeftAlone) {
    // A field of the wrong type falls back to its default without losing the rest: Gold becomes 0,
    // Displayname is kept, and the unknown field does no harm.
    Start([](PrefStore& s) { s.SetString(kiv::Constant::PLAYER_DATA, R"({"Displayname":"Lan","Gold":"odd","Extra":1})"); });
    EXPECT_EQ(kiv::GameManager::_i->PlayerData().Displayname, "Lan");
    EXPECT_EQ(kiv::GameManager::_i->PlayerData().Gold, 0);
    engine.reset();
    Start([](PrefStore& s) { s.SetString(kiv::Constant::PLAYER_DATA, "garbage"); });
    EXPECT_EQ(kiv::GameManager::_i->PlayerData().Displayname, "Khách");
    // Unlike broken settings, a broken player record is not replaced by defaults.
    EXPECT_EQ(engine->Store().GetString(kiv::Constant::PLAYER_DATA), "garbage");
}

TEST_F(ManagerTest, ASecondManagerDestroysItselfAndTheSplashOpensTheLobby) {
    Start();
    kiv::GameManager* first = kiv::GameManager::_i;
    kiv::AdsManager* firstAds = kiv::AdsManager::_i;
    first->SettingData().SFX = false;  // unsaved, so a second read would show
    Frames(40);                        // the splash fades for half a second, then the lobby loads
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
    engine->LoadScene(0);
    Frames(2);
    EXPECT_EQ(engine->SceneName(), "StartScene");
    EXPECT_EQ(kiv::GameManager::_i, first);
    EXPECT_EQ(kiv::AdsManager::_i, firstAds);
    EXPECT_FALSE(first->SettingData().SFX);
    // The splash has to open the lobby again even though the manager that came with this scene has
    // removed itself.
    Frames(40);
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
}

TEST_F(ManagerTest, DeviceRegisterStoresATrimmedNameAndRefusesABlankOne) {
    Start();
    auto* gm = kiv::GameManager::_i;
    std::vector<bool> answers;
    // The answer comes within the call, so it can be checked without running a frame. A name of
    // spaces only counts as blank and stores nothing.
    gm->DeviceRegister("   ", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(engine->Store().HasKey(kiv::Constant::PLAYER_DATA));
    gm->DeviceRegister("  Minh Anh ", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(engine->Store().GetString(kiv::Constant::PLAYER_DATA),
              R"({"UserId":"","Username":"","Pwr":"","Displayname":"Minh Anh","FacebookToken":"","Gold":0,"CountryCode":""})");
    // One overlay at a time; it closes itself.
    int overlays = 0;
    // Objects already marked as destroyed may still be in the list and are not counted.
    for (auto& c : engine->KeptRoot().Children())
        if (!c->IsDestroyed() && c->Get<kiv::LoadingMenu>()) ++overlays;
    EXPECT_EQ(overlays, 1);
    Frames(30);
    EXPECT_FALSE(gm->_loadingMenu);
}

TEST_F(ManagerTest, CheckRegisterAlwaysLoadsTheLobby) {
    Start();
    // No player has been registered at this point, and the lobby opens all the same.
    kiv::GameManager::_i->CheckRegister();
    Frames(1);
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
}

}  // namespace
