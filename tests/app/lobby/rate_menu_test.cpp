/*
 * Starts the lobby app, opens the rating menu under its UI object and taps through it. The checks
 * look at which panel page is shown, the stored "rate" entry, the links handed to the engine and
 * the caller's callback. The fixture swaps the engine's link opener for a recorder, so links
 * arrive as text in a list.
 */
#include <gtest/gtest.h>

#include "app/lobby/rate_menu.h"
#include "app/lobby/store_page.h"
#include "lobby_fixture.h"

using namespace platform;
using lobbytest::LobbyApp;

namespace {

struct RateTest : LobbyApp {
    std::vector<std::string> opened;
    int called = 0;
    kiv::RateMenu* Open(bool withCallback) {
        Start();
        engine->openUrl = [this](const std::string& url) { opened.push_back(url); };
        auto& menu = Create(kiv::kRateMenu, *Find("UI"));
        if (withCallback) menu.Open([this] { ++called; });
        else menu.Open({});
        Frames(1);
        return &menu;
    }
    bool Shown(const std::string& page) const { return Find("UI/RateMenu/Panel/" + page)->IsShown(); }
    // The flag is a reference to state that outlives the app, so it is put back here; otherwise a
    // later test would see market links where it expects web links.
    void TearDown() override {
        kiv::lobby::HostOpensStoreAppLinks() = false;
        LobbyApp::TearDown();
    }
};

TEST_F(RateTest, EveryStarUnlocksAndOnlyFourOrFiveOpenTheStore) {
    for (int star = 1; star <= 5; ++star) {
        Open(true);
        ASSERT_TRUE(Shown("Ask"));
        ASSERT_FALSE(Shown("Thanks"));
        const int saves = engine->Store().SaveCount();
        ASSERT_TRUE(Run("tap UI/RateMenu/Panel/Ask/Stars/Star" + std::to_string(star)));
        EXPECT_FALSE(Shown("Ask")) << star;
        EXPECT_TRUE(Shown("Thanks")) << star;
        EXPECT_EQ(engine->Store().GetInt("rate"), 1) << star;
        // The entry is set but not flushed.
        EXPECT_EQ(engine->Store().SaveCount(), saves) << star;
        if (star >= 4)
            EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=kiv"}) << star;
        else
            EXPECT_TRUE(opened.empty()) << star;
        EXPECT_EQ(called, 0);
        // The next star gets a new app, so the unlock stored by this one cannot stand in for it.
        // The fixture object stays the same, so its list of links is cleared by hand.
        TearDown();
        SetUp();
        opened.clear();
    }
}

TEST_F(RateTest, AHostThatOpensStoreLinksGetsTheStoresOwnLink) {
    Open(false);
    kiv::lobby::HostOpensStoreAppLinks() = true;
    ASSERT_TRUE(Run("tap UI/RateMenu/Panel/Ask/Stars/Star5"));
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=kiv"});
    EXPECT_EQ(Count(Log::TakeNew(), "Opening market://details?id=kiv"), 1);
}

TEST_F(RateTest, PickingAgainOnlyRepeatsTheUnlock) {
    kiv::RateMenu* menu = Open(false);
    // Indexes start at 0: this is the third star, which opens nothing, and the next line clicks
    // the fourth, which opens the one link counted below. Clicks go straight to the buttons
    // because the first pick hides the Ask page.
    menu->stars[2]->Click();
    menu->stars[3]->Click();
    EXPECT_TRUE(Shown("Thanks"));
    EXPECT_FALSE(Shown("Ask"));
    EXPECT_EQ(engine->Store().GetInt("rate"), 1);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(RateTest, RateLaterWithoutACallbackJustCloses) {
    Open(false);
    ASSERT_TRUE(Run("tap UI/RateMenu/Panel/Ask/RateLaterButton"));
    Frames(1);
    EXPECT_EQ(Find("UI/RateMenu"), nullptr);
    EXPECT_FALSE(engine->Store().HasKey("rate"));
}

TEST_F(RateTest, RateLaterAndUnlockRunTheCallbackOnce) {
    Open(true);
    ASSERT_TRUE(Run("tap UI/RateMenu/Panel/Ask/RateLaterButton"));
    Frames(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Find("UI/RateMenu"), nullptr);

    TearDown();
    SetUp();
    called = 0;
    Open(true);
    ASSERT_TRUE(Run("tap UI/RateMenu/Panel/Ask/Stars/Star1"));
    ASSERT_TRUE(Run("tap UI/RateMenu/Panel/Thanks/UnlockButton"));
    Frames(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Find("UI/RateMenu"), nullptr);
}

TEST_F(RateTest, OnlyFiveStarsAreWiredHoweverManyTheArrayHolds) {
    Start();
    auto& menu = Create<kiv::RateMenu>(
        [](Object& parent) -> kiv::RateMenu& {
            kiv::RateMenu& m = kiv::MakeRateMenu(parent);
            Object& extra = parent.AddChild("ExtraStar");
            // The sixth button joins the array inside the builder, so wiring that ran over the
            // array's whole length would give it a handler too.
            m.stars.emplace_back(extra.Add<Button>());
            return m;
        },
        *Find("UI"));
    Frames(1);
    ASSERT_EQ(menu.stars.size(), 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(menu.stars[i]->HandlerCount(), 1u) << i;
    EXPECT_EQ(menu.stars[5]->HandlerCount(), 0u);
}

}  // namespace
