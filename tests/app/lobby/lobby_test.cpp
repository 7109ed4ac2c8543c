/*
 * Drives the real lobby by taps and by direct calls, then reads labels, dialogs, the log and the
 * engine's current scene. What a button passes decides its path: "---" and "+++" open a message,
 * GNBB opens the rewarded-ad menu, GNKM loads directly, and the other games ask for an
 * interstitial before they request their load. A load takes effect on a later frame, so many tests
 * look at the pending state first and step frames afterwards. Bindings, screen size and stored
 * data must be set before or through Start, which builds the lobby from them and empties the log.
 */
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/game_registry.h"
#include "app/lobby/lobby_games.h"
#include "app/lobby/rate_menu.h"
#include "app/lobby/watp_menu.h"
#include "lobby_fixture.h"
#include "platform/draw/images.h"

using namespace platform;
using lobbytest::LobbyApp;

namespace {

// Scene names from the top card down. They also name the card objects, so the tests build paths
// from them.
const char* kOrder[] = {"STN", "MTSNT", "LGTH", "GNKM", "GNBB", "SLIDEBLOCKS", "KTIQ"};

TEST_F(LobbyApp, ShowsTheSevenGamesInOrderWithThumbSizedButtons) {
    Start();
    Object* games = Find("UI/Content/Games");
    ASSERT_NE(games, nullptr);
    // Must stop the test on a mismatch, since the loop below indexes seven children.
    ASSERT_EQ(games->Children().size(), 7u);
    // Below zero, so that a first card at the very top would pass. Every later card must start
    // strictly lower, which rules out two cards side by side.
    float lastTop = -1;
    for (size_t i = 0; i < 7; ++i) {
        Object& card = *games->Children()[i];
        EXPECT_EQ(card.Name(), kOrder[i]);
        EXPECT_NE(card.Get<Button>(), nullptr);
        EXPECT_FALSE(Text(card.Path() + "/Title").empty());
        EXPECT_FALSE(Text(card.Path() + "/Trains").empty());
        // 48 points of a 360-point-wide phone: 144 pixels of a 1080-pixel-wide screen.
        EXPECT_GE(card.screenRect.h, 144.0f) << card.Name();
        EXPECT_GT(card.screenRect.y, lastTop) << card.Name();
        EXPECT_LE(card.screenRect.y + card.screenRect.h, 1920.0f) << card.Name();
        lastTop = card.screenRect.y;
    }
    EXPECT_EQ(Text("UI/Content/Games/STN/Title"), "Siêu tính nhẩm");
    // Each card shows its game's generated icon.
    for (const kiv::lobby::LobbyGame& g : kiv::lobby::LobbyGames()) {
        auto* icon = FindComp<Picture>(std::string("UI/Content/Games/") + g.sceneName + "/Icon");
        ASSERT_NE(icon, nullptr) << g.id;
        // Checked apart from the equality below, because two zero handles would be equal as well.
        EXPECT_NE(icon->image, 0u) << g.id;
        EXPECT_EQ(icon->image, FindImage(std::string("icon_") + g.id)) << g.id;
    }
    EXPECT_EQ(Text("UI/Content/Games/GNBB/Title"), "Ghi nhớ bản đồ bướm");
    for (const char* b : {"UI/Content/Header/ProfileButton", "UI/Content/Header/RateButton",
                          "UI/Content/Header/SettingButton"})
        EXPECT_GE(Find(b)->screenRect.h, 144.0f) << b;
    // The entrance has settled: everything is fully shown.
    EXPECT_FLOAT_EQ(Find("UI/Content/Games/KTIQ")->Get<CanvasGroup>()->alpha, 1.0f);
}

TEST_F(LobbyApp, EveryGameStaysOnScreenFromTallPhonesToTablets) {
    for (Vec2 size : {Vec2{1080, 1920}, Vec2{720, 1600}, Vec2{1080, 2400}, Vec2{1536, 2048}, Vec2{1200, 1600}}) {
        // Set before Start, which hands it to the engine ahead of opening the first scene.
        screen = size;
        Start();
        // Brings the rectangles up to date before they are read.
        engine->UpdateLayout();
        for (const char* name : kOrder) {
            const RectF r = Find(std::string("UI/Content/Games/") + name)->screenRect;
            EXPECT_GE(r.y, 0) << name << " " << size.x << "x" << size.y;
            EXPECT_LE(r.y + r.h, size.y) << name << " " << size.x << "x" << size.y;
            EXPECT_LE(r.x + r.w, size.x) << name << " " << size.x << "x" << size.y;
        }
        // Gives the next size a new engine and store. The SetUp after the last size leaves the
        // fixture ready for the TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(LobbyApp, ABoundButtonNeverPointsAtAMissingScene) {
    // Whatever games are built, each shipped button passes a scene the app has, or "+++".
    Engine e;
    kiv::RegisterScenes(e);
    for (const kiv::lobby::LobbyGame& g : kiv::lobby::LobbyGames()) {
        const std::string bound = kiv::lobby::BoundSceneName(g);
        if (bound == kiv::lobby::kMaintenanceGame) {
            // The maintenance marker is right just for a game the registry doesn't have, so a game
            // that is built cannot stay closed by mistake.
            EXPECT_EQ(kiv::FindGame(g.sceneName), nullptr) << g.sceneName;
        } else {
            EXPECT_EQ(bound, g.sceneName);
            EXPECT_TRUE(e.HasScene(bound)) << bound;
        }
    }
}

TEST_F(LobbyApp, ShowsThePlayerRecordAndFollowsASignUp) {
    Start();
    EXPECT_EQ(Text("UI/Content/Header/ProfileButton/DisplayName"), "Khách");
    EXPECT_EQ(Text("UI/Content/Header/ProfileButton/Gold"), "0");
    // Signs up while the lobby is open. The header must follow at once, with no frame or reload in
    // between, and show the name without its outer spaces.
    kiv::GameManager::_i->DeviceRegister("  Lan Anh ", {});
    EXPECT_EQ(Text("UI/Content/Header/ProfileButton/DisplayName"), "Lan Anh");
}

TEST_F(LobbyApp, StoredPlayerRecordIsShownOnArrival) {
    // Written before any scene opens, so the record is already there when the app first reads it.
    // Negative gold is shown as it is.
    Start([](PrefStore& s) { s.SetString("UFSMGKS45SAVASS4588S", R"({"Displayname":"Hà","Gold":-25})"); });
    EXPECT_EQ(Text("UI/Content/Header/ProfileButton/DisplayName"), "Hà");
    EXPECT_EQ(Text("UI/Content/Header/ProfileButton/Gold"), "-25");
}

TEST_F(LobbyApp, LockedGameOnlyEverOpensMessages) {
    // The lobby asks for bindings while it is being built, so this has to come before Start.
    binding["STN"] = "---";
    Start();
    ASSERT_TRUE(Run("tap UI/Content/Games/STN"));
    EXPECT_EQ(Text("UI/MessagePopup/Panel/Message"), "Chưa mở khóa game này !");
    EXPECT_EQ(Text("UI/Content/Games/STN/Tag/Text"), "Đã khóa");
    ASSERT_TRUE(Run("tap UI/MessagePopup/Panel/CloseButton"));
    EXPECT_EQ(Dialogs("MessagePopup"), 0);
    // Each press opens one more message, and none loads anything.
    for (int i = 0; i < 3; ++i) Lobby().OnSelectGameBtnClick("---");
    // Messages stack: an open one neither blocks nor replaces the next.
    EXPECT_EQ(Dialogs("MessagePopup"), 3);
    EXPECT_FALSE(engine->SceneLoadPending());
    // Time for a load to land if one had been requested after all.
    Run("wait 0.5");
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
    // Covers everything since Start, the tap as well as the direct calls.
    EXPECT_EQ(Interstitials(Log::TakeNew()), 0);
}

TEST_F(LobbyApp, GameUnderMaintenanceShowsItsMessageAndStays) {
    binding["KTIQ"] = "+++";
    Start();
    EXPECT_EQ(Text("UI/Content/Games/KTIQ/Tag/Text"), "Sắp có");
    ASSERT_TRUE(Run("tap UI/Content/Games/KTIQ"));
    EXPECT_EQ(Text("UI/MessagePopup/Panel/Message"), "Game hiện đang bảo trì !");
    ASSERT_TRUE(Run("tap UI/MessagePopup/Panel/CloseButton"));
    Run("wait 0.3");
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
    EXPECT_EQ(Dialogs("MessagePopup"), 0);
    EXPECT_EQ(Interstitials(Log::TakeNew()), 0);
}

TEST_F(LobbyApp, FaceMemoryLoadsWithoutAnInterstitial) {
    Start();
    ASSERT_TRUE(Run("tap UI/Content/Games/GNKM"));
    // Lets the requested load land before the scene is read.
    Run("frames 2");
    EXPECT_EQ(engine->SceneName(), "GNKM");
    EXPECT_EQ(Interstitials(Log::TakeNew()), 0);
}

TEST_F(LobbyApp, OrdinaryGamesAskForOneInterstitialBeforeTheirLoad) {
    for (const char* scene : {"STN", "MTSNT", "LGTH", "SLIDEBLOCKS", "KTIQ"}) {
        Start();
        // Called directly, because a tap steps frames itself and the load could move on before the
        // checks below.
        Lobby().OnSelectGameBtnClick(scene);
        // Asked for once, and the load has only been requested: the lobby is still there.
        EXPECT_EQ(Interstitials(Log::TakeNew()), 1) << scene;
        EXPECT_TRUE(engine->SceneLoadPending()) << scene;
        EXPECT_EQ(engine->SceneName(), "LobbyScene") << scene;
        Run("frames 2");
        EXPECT_EQ(engine->SceneName(), scene);
        // The earlier TakeNew consumed the first request, so this proves that the load itself
        // brings no second one.
        EXPECT_EQ(Interstitials(Log::TakeNew()), 0) << scene;
        TearDown();
        SetUp();
    }
}

TEST_F(LobbyApp, AButtonTakesOnePressWhileItsGameLoads) {
    Start();
    ASSERT_TRUE(Run("tap UI/Content/Games/STN"));
    // The tap's last frame started the load; a second press before it lands does nothing.
    ASSERT_TRUE(engine->SceneLoadPending());
    // One press of each other kind: an ordinary game, a locked one and the one behind the ad menu.
    // All three must be dropped while STN is pending.
    Lobby().OnSelectGameBtnClick("MTSNT");
    Lobby().OnSelectGameBtnClick("---");
    Lobby().OnSelectGameBtnClick("GNBB");
    EXPECT_EQ(Dialogs("MessagePopup"), 0);
    EXPECT_EQ(Dialogs("WATPMenu"), 0);
    Run("frames 2");
    EXPECT_EQ(engine->SceneName(), "STN");
    // The one request belongs to STN. If the press for MTSNT had been accepted, there would be
    // two.
    EXPECT_EQ(Interstitials(Log::TakeNew()), 1);
}

TEST_F(LobbyApp, AnUnknownSceneIsLoggedAndThePlayerStays) {
    binding["LGTH"] = "NO_SUCH_GAME";
    Start();
    ASSERT_TRUE(Run("tap UI/Content/Games/LGTH"));
    Run("frames 3");
    auto lines = Log::TakeNew();
    EXPECT_EQ(Count(lines, "Scene 'NO_SUCH_GAME' couldn't be loaded"), 1);
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
    // A failed load must clear the pending state, or the lobby would go on ignoring presses as it
    // does during a real load.
    EXPECT_FALSE(engine->SceneLoadPending());
    // and the lobby still answers
    ASSERT_TRUE(Run("tap UI/Content/Games/GNKM"));
    Run("frames 2");
    EXPECT_EQ(engine->SceneName(), "GNKM");
}

TEST_F(LobbyApp, ButterflyGameGoesThroughTheWatchAnAdMenu) {
    Start();
    ASSERT_TRUE(Run("tap UI/Content/Games/GNBB"));
    auto* menu = FindComp<kiv::WATPMenu>("UI/WATPMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->SceneName(), "GNBB");
    EXPECT_NE(Find("UI/WATPMenu/Panel/Message")->Get<Label>()->Plain().find("Ghi nhớ bản đồ bướm"), std::string::npos);
    EXPECT_FALSE(engine->SceneLoadPending());
    // Opening the menu neither requests a load nor asks for an interstitial. Both wait for the
    // player's decision.
    EXPECT_EQ(Interstitials(Log::TakeNew()), 0);

    // No rewarded advertisement is ready: accepting leaves the menu open.
    ASSERT_TRUE(Run("tap UI/WATPMenu/Panel/AcceptButton"));
    Run("frames 3");
    EXPECT_EQ(Dialogs("WATPMenu"), 1);
    EXPECT_EQ(engine->SceneName(), "LobbyScene");

    // Closing it leaves the lobby as it was.
    ASSERT_TRUE(Run("tap UI/WATPMenu/Panel/CloseButton"));
    Run("frames 2");
    EXPECT_EQ(Dialogs("WATPMenu"), 0);
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
    // A tap on the header works again, so the closed menu no longer catches presses.
    EXPECT_TRUE(Run("tap UI/Content/Header/SettingButton"));
    EXPECT_EQ(Dialogs("SettingMenu"), 1);
}

TEST_F(LobbyApp, WatchingTheRewardedAdToTheEndEntersTheButterflyGame) {
    Start();
    // Comes after Start, once the app has asked for a rewarded ad, and before the tap, so that the
    // menu finds one ready.
    ASSERT_TRUE(ads->AnswerLoad(platform::ads::AdKind::Rewarded));
    Run("frames 2");
    ASSERT_TRUE(Run("tap UI/Content/Games/GNBB"));
    ASSERT_TRUE(Run("tap UI/WATPMenu/Panel/AcceptButton"));
    // Makes sure that accepting really started the ad, since the next line ends a running one.
    ASSERT_TRUE(ads->Showing());
    ads->WatchToEnd();
    Run("frames 3");
    EXPECT_EQ(engine->SceneName(), "GNBB");
    // The rewarded ad takes the place of the interstitial: the player never gets both.
    EXPECT_EQ(Interstitials(Log::TakeNew()), 0);
}

TEST_F(LobbyApp, ClosingTheRewardedAdEarlyKeepsThePlayerInTheLobby) {
    Start();
    ASSERT_TRUE(ads->AnswerLoad(platform::ads::AdKind::Rewarded));
    Run("frames 2");
    ASSERT_TRUE(Run("tap UI/Content/Games/GNBB"));
    ASSERT_TRUE(Run("tap UI/WATPMenu/Panel/AcceptButton"));
    ads->CloseEarly();
    Run("frames 3");
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
    // No reward, no load: the menu stays open, so the player can try again or close it.
    EXPECT_EQ(Dialogs("WATPMenu"), 1);
}

TEST_F(LobbyApp, AnEarnedRewardLoadsTheRememberedSceneAtOnce) {
    Start();
    ASSERT_TRUE(Run("tap UI/Content/Games/GNBB"));
    auto* menu = FindComp<kiv::WATPMenu>("UI/WATPMenu");
    ASSERT_NE(menu, nullptr);
    // Hands the reward to the menu directly, without an ad, to show that the load is requested
    // within this call and not on a later frame.
    menu->OnRewarded(true);
    EXPECT_TRUE(engine->SceneLoadPending());
    // A second reward while the game loads changes nothing.
    menu->OnRewarded(true);
    Run("frames 1");
    EXPECT_EQ(engine->SceneName(), "GNBB");
    EXPECT_EQ(Interstitials(Log::TakeNew()), 0);
}

TEST_F(LobbyApp, TheWayBackFromAGameReachesTheLobby) {
    Start();
    kiv::GameManager* manager = kiv::GameManager::_i;
    // Taken after the first arrival, so the comparison at the end covers just the trips to the
    // game and back.
    const int saves = engine->Store().SaveCount();
    struct Way {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"LobbyScene", [] { Scenes::Load("LobbyScene"); }},
        {"MAIN", [] { Scenes::Load("MAIN"); }},
        {"scene 0", [] { Scenes::LoadAsync(0); }},
    };
    for (const Way& w : ways) {
        // Turned away from portrait on purpose, so that the check below proves that arriving in
        // the lobby turns it back.
        engine->SetOrientation(Orientation::LandscapeLeft);
        Scenes::Load("TestGame");
        Run("frames 1");
        ASSERT_EQ(engine->SceneName(), "TestGame");
        w.leave();
        // Long enough for the slowest way: scene 0 is the splash, which moves on to the lobby by
        // itself and gets 0.6 seconds in Start.
        Run("wait 0.7");
        EXPECT_EQ(engine->SceneName(), "LobbyScene") << w.name;
        EXPECT_NE(Find("UI/Content/Games/STN"), nullptr) << w.name;
        EXPECT_EQ(engine->GetOrientation(), Orientation::Portrait) << w.name;
        // The managers of the start scene came back only as copies that went at once.
        EXPECT_EQ(kiv::GameManager::_i, manager) << w.name;
    }
    // None of the three ways back writes to the store.
    EXPECT_EQ(engine->Store().SaveCount(), saves);
}

TEST_F(LobbyApp, SettingsButtonOpensOneScreenPerPressAndStaysUsable) {
    Start();
    auto* button = FindComp<Button>("UI/Content/Header/SettingButton");
    ASSERT_NE(button, nullptr);
    button->Click();
    // The second click comes before any frame has run. Unlike the game buttons, this one has no
    // lock, so both clicks count.
    button->Click();
    EXPECT_TRUE(button->interactable);
    Frames(1);
    EXPECT_EQ(Dialogs("SettingMenu"), 2);
}

TEST_F(LobbyApp, StarButtonOpensTheRatingMenuWithNothingToRun) {
    Start();
    ASSERT_TRUE(Run("tap UI/Content/Header/RateButton"));
    auto* rate = FindComp<kiv::RateMenu>("UI/RateMenu");
    ASSERT_NE(rate, nullptr);
    // Opened from the star button, the menu has no follow-up action, and the taps below must close
    // it without one.
    EXPECT_FALSE(rate->openCallback);
    ASSERT_TRUE(Run("tap UI/RateMenu/Panel/Ask/Stars/Star3"));
    ASSERT_TRUE(Run("tap UI/RateMenu/Panel/Thanks/UnlockButton"));
    Frames(1);
    EXPECT_EQ(Dialogs("RateMenu"), 0);
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
}

TEST_F(LobbyApp, MonkeyPressesInTheLobbyLeaveNoEngineErrors) {
    // Every game bound to a marker: random presses open and close the lobby's dialogs only.
    for (const char* s : kOrder) binding[s] = "+++";
    Start();
    EXPECT_TRUE(Run("monkey 200 11")) << out.str();
    // Stricter than the driver, which lets a game's own error lines pass: here any error line
    // fails the test.
    for (const LogLine& l : Log::TakeNew()) EXPECT_FALSE(l.error) << l.text;
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
}

}  // namespace
