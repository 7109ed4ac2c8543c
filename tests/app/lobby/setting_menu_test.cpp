/*
 * Opens the settings menu from the lobby header and flips its switches, then compares three places
 * that must agree: the JSON text in the store, the game manager's record and the sound mixer's own
 * switches. Save counts are taken before an action and compared after it, so a needless write
 * fails as surely as a missing one. Tests that need other starting values fill the store through
 * the function given to Start.
 */
#include <gtest/gtest.h>

#include "app/lobby/setting_menu.h"
#include "lobby_fixture.h"

using namespace platform;
using lobbytest::LobbyApp;

namespace {

// The text stored after a first start. It is compared as a whole string, so key order and spacing
// count as well as the values.
const char* kFirstStart = R"({"SFX":true,"BGM":true,"VIBRATE":true,"RATED":false})";

struct SettingsTest : LobbyApp {
    // Returns void because the ASSERT macros leave the function with a plain return.
    void OpenSettings() {
        Start();
        ASSERT_TRUE(Run("tap UI/Content/Header/SettingButton"));
        ASSERT_NE(Find("UI/SettingMenu"), nullptr);
    }
    bool IsOn(const std::string& row) const {
        return FindComp<Toggle>("UI/SettingMenu/Panel/" + row + "/Toggle")->IsOn();
    }
    // Reads the raw text in the store, not the manager's record, so a change that was never
    // written shows up.
    std::string Stored() const { return engine->Store().GetString("SETTING_DATA"); }
};

TEST_F(SettingsTest, OpeningAndClosingWritesNothing) {
    Start();
    // Counted after Start, so whatever the start itself writes is left out.
    const int saves = engine->Store().SaveCount();
    ASSERT_TRUE(Run("tap UI/Content/Header/SettingButton"));
    EXPECT_TRUE(IsOn("SfxRow"));
    EXPECT_TRUE(IsOn("BgmRow"));
    EXPECT_TRUE(IsOn("VibrateRow"));
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/CloseButton"));
    Frames(1);
    EXPECT_EQ(Find("UI/SettingMenu"), nullptr);
    EXPECT_EQ(engine->Store().SaveCount(), saves);
    EXPECT_EQ(Stored(), kFirstStart);
}

TEST_F(SettingsTest, EachSwitchIsSavedTheMomentItChanges) {
    OpenSettings();
    struct Step {
        const char* row;
        const char* stored;
    } steps[] = {
        {"BgmRow", R"({"SFX":true,"BGM":false,"VIBRATE":true,"RATED":false})"},
        {"SfxRow", R"({"SFX":false,"BGM":false,"VIBRATE":true,"RATED":false})"},
        {"VibrateRow", R"({"SFX":false,"BGM":false,"VIBRATE":false,"RATED":false})"},
        {"BgmRow", R"({"SFX":false,"BGM":true,"VIBRATE":false,"RATED":false})"},
        {"SfxRow", R"({"SFX":true,"BGM":true,"VIBRATE":false,"RATED":false})"},
        {"VibrateRow", kFirstStart},
    };
    // The steps build on each other: the first turns BGM off, the second keeps that and turns SFX
    // off too. Each row is flipped twice, so the last step is back at the first-start text.
    for (const Step& s : steps) {
        const int saves = engine->Store().SaveCount();
        ASSERT_TRUE(Run(std::string("tap UI/SettingMenu/Panel/") + s.row + "/Toggle"));
        EXPECT_EQ(Stored(), s.stored) << s.row;
        EXPECT_EQ(engine->Store().SaveCount(), saves + 1) << s.row;
        // The manager's record and the engine's switches follow.
        const auto& record = kiv::GameManager::_i->SettingData();
        EXPECT_EQ(SoundMixer().SoundsEnabled(), record.SFX) << s.row;
        EXPECT_EQ(SoundMixer().MusicEnabled(), record.BGM) << s.row;
        EXPECT_EQ(SoundMixer().VibrationEnabled(), record.VIBRATE) << s.row;
    }
    const int saves = engine->Store().SaveCount();
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/CloseButton"));
    EXPECT_EQ(engine->Store().SaveCount(), saves);
}

TEST_F(SettingsTest, TwoScreensShareTheManagersOneRecord) {
    Start();
    auto* button = FindComp<Button>("UI/Content/Header/SettingButton");
    // Two direct clicks with no frame between them open two menus side by side.
    button->Click();
    button->Click();
    Frames(1);
    std::vector<kiv::lobby::SettingMenu*> menus;
    for (auto& c : Find("UI")->Children())
        if (auto* m = c->Get<kiv::lobby::SettingMenu>()) menus.push_back(m);
    ASSERT_EQ(menus.size(), 2u);
    menus[0]->_bgmToggle->SetIsOn(false);
    EXPECT_EQ(Stored(), R"({"SFX":true,"BGM":false,"VIBRATE":true,"RATED":false})");
    // The other screen's switch keeps its place; a change there saves the shared record.
    EXPECT_TRUE(menus[1]->_bgmToggle->IsOn());
    // This menu still shows BGM as on, yet the text saved next has BGM false. A change therefore
    // writes its own flag into the shared record and does not copy the other switches on its
    // screen.
    menus[1]->_sfxToggle->SetIsOn(false);
    EXPECT_EQ(Stored(), R"({"SFX":false,"BGM":false,"VIBRATE":true,"RATED":false})");
}

TEST_F(SettingsTest, StoredSwitchesAreShownAndAppliedAtStart) {
    Start([](PrefStore& s) { s.SetString("SETTING_DATA", R"({"SFX":false,"BGM":true,"VIBRATE":false,"RATED":true})"); });
    EXPECT_FALSE(SoundMixer().SoundsEnabled());
    EXPECT_TRUE(SoundMixer().MusicEnabled());
    EXPECT_FALSE(SoundMixer().VibrationEnabled());
    ASSERT_TRUE(Run("tap UI/Content/Header/SettingButton"));
    EXPECT_FALSE(IsOn("SfxRow"));
    EXPECT_TRUE(IsOn("BgmRow"));
    EXPECT_FALSE(IsOn("VibrateRow"));
    // RATED is kept as stored by a change of another flag.
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/SfxRow/Toggle"));
    EXPECT_EQ(Stored(), R"({"SFX":true,"BGM":true,"VIBRATE":false,"RATED":true})");
}

TEST_F(SettingsTest, SoundSwitchSilencesEveryTapAtOnce) {
    OpenSettings();
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/SfxRow/Toggle"));
    // Cleared after the switch is tapped, so the two sounds counted below belong to the close
    // button and the game tile.
    SoundMixer().ClearSoundLog();
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/CloseButton"));
    ASSERT_TRUE(Run("tap UI/Content/Games/STN"));
    const auto started = SoundMixer().SoundsStarted();
    // Muted sounds still enter the log of started sounds, which is why two are expected here while
    // the active count is zero.
    ASSERT_EQ(started.size(), 2u);
    for (const StartedSound& s : started) EXPECT_TRUE(s.muted) << s.name;
    EXPECT_EQ(SoundMixer().ActiveSoundCount(), 0);
}

TEST_F(SettingsTest, MusicSwitchStopsAndRestartsTheLobbyMusic) {
    OpenSettings();
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(SoundMixer().CurrentMusic(), kiv::lobby::kLobbyMusic);
    // The count is compared with its value before the two taps: switching off must add no start,
    // switching on exactly one.
    const int starts = SoundMixer().MusicStartCount();
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/BgmRow/Toggle"));
    EXPECT_FALSE(IsMusicPlaying());
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/BgmRow/Toggle"));
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(SoundMixer().MusicStartCount(), starts + 1);
}

TEST_F(SettingsTest, MusicOffAtStartKeepsTheLobbyQuietUntilSwitchedOn) {
    Start([](PrefStore& s) { s.SetString("SETTING_DATA", R"({"SFX":true,"BGM":false,"VIBRATE":true,"RATED":false})"); });
    EXPECT_FALSE(IsMusicPlaying());
    // Zero starts means the music was held back from the beginning, not started and then stopped.
    EXPECT_EQ(SoundMixer().MusicStartCount(), 0);
    ASSERT_TRUE(Run("tap UI/Content/Header/SettingButton"));
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/BgmRow/Toggle"));
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(SoundMixer().CurrentMusic(), kiv::lobby::kLobbyMusic);
}

TEST_F(SettingsTest, VibrationSwitchGatesTheEnginesVibration) {
    OpenSettings();
    int felt = 0;
    // The hook holds a reference to the local counter, so it has to be removed before this test
    // returns.
    SetVibrationHook([&](int) { ++felt; });
    Vibrate(30);
    EXPECT_EQ(felt, 1);
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/VibrateRow/Toggle"));
    Vibrate(30);
    EXPECT_EQ(felt, 1);
    // Switching it back on buzzes once, so the player feels it.
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/VibrateRow/Toggle"));
    EXPECT_EQ(felt, 2);
    SetVibrationHook({});
}

TEST_F(SettingsTest, CommunityButtonIsPresentButAnswersNothing) {
    OpenSettings();
    auto* community = FindComp<Button>("UI/SettingMenu/Panel/CongDongButton");
    ASSERT_NE(community, nullptr);
    EXPECT_FALSE(community->interactable);
    const int saves = engine->Store().SaveCount();
    // The tap command itself succeeds on a button that is not interactable; what must not happen
    // is the menu closing or a save.
    ASSERT_TRUE(Run("tap UI/SettingMenu/Panel/CongDongButton"));
    EXPECT_NE(Find("UI/SettingMenu"), nullptr);
    EXPECT_EQ(engine->Store().SaveCount(), saves);
}

}  // namespace
