/*
 * Extends the lobby fixture to the profile dialog and the sign-up dialog that opens from it. A
 * test enters through the lobby's profile button, as a guest with no stored record or as a player
 * whose record was put into the store first. A sign-up runs from the typed name through the
 * registration and its overlay into the store, and the name then shows on the profile and in the
 * lobby behind it. A refused or cancelled one must leave the store without a record.
 */
#include <gtest/gtest.h>

#include "app/dialogs.h"
#include "app/lobby/profile_menu.h"
#include "app/lobby/register_menu.h"
#include "lobby_fixture.h"

using namespace platform;
using lobbytest::LobbyApp;

namespace {

struct ProfileTest : LobbyApp {
    // `prepare` fills the store before the app starts. A failed ASSERT in here leaves just this
    // helper, not the test that called it.
    void OpenProfile(const std::function<void(PrefStore&)>& prepare = {}) {
        Start(prepare);
        ASSERT_TRUE(Run("tap UI/Content/Header/ProfileButton"));
        ASSERT_NE(Find("UI/ProfileMenu"), nullptr);
    }
    // False for a missing object as well as for one hidden by itself or by a parent, so a check
    // that something is not shown depends on a correct path.
    bool Shown(const std::string& path) const {
        Object* o = Find(path);
        return o && o->IsShownInTree();
    }
    // The sign-up dialog must exist, since the component is used without a null check. At 1 the
    // dialog is fully visible.
    float RegisterAlpha() const { return FindComp<CanvasGroup>("UI/RegisterMenu")->alpha; }
};

TEST_F(ProfileTest, AGuestSeesKhachAndZeroAndCanCloseIt) {
    OpenProfile();
    EXPECT_EQ(Text("UI/ProfileMenu/Panel/PlayerName"), "Khách");
    EXPECT_EQ(Text("UI/ProfileMenu/Panel/Gold/Amount"), "0");
    EXPECT_TRUE(Shown("UI/ProfileMenu/Panel/RegisterButton"));
    EXPECT_FALSE(Shown("UI/ProfileMenu/Panel/RegisteredNote"));
    ASSERT_TRUE(Run("tap UI/ProfileMenu/Panel/CloseButton"));
    Frames(1);
    EXPECT_EQ(Find("UI/ProfileMenu"), nullptr);
}

TEST_F(ProfileTest, TheLayoutsAccountButtonsAnswerNothing) {
    OpenProfile();
    for (const char* b : {"LeaderBoardButton", "StoreButton", "ConnectButton", "SetPasswordButton",
                          "ChangePasswordButton"}) {
        const std::string path = std::string("UI/ProfileMenu/Panel/") + b;
        auto* button = FindComp<Button>(path);
        ASSERT_NE(button, nullptr) << b;
        EXPECT_FALSE(button->interactable) << b;
        // The tap must succeed as a command even though the button is disabled. What has to be
        // missing is its effect, checked after the loop.
        ASSERT_TRUE(Run("tap " + path));
    }
    Frames(1);
    EXPECT_EQ(Dialogs("ProfileMenu"), 1);
    EXPECT_EQ(engine->SceneName(), "LobbyScene");
}

TEST_F(ProfileTest, ASignedUpPlayersRecordIsShownWithoutTheSignUpButton) {
    OpenProfile([](PrefStore& s) { s.SetString("UFSMGKS45SAVASS4588S", R"({"Displayname":"Minh","Gold":1250})"); });
    EXPECT_EQ(Text("UI/ProfileMenu/Panel/PlayerName"), "Minh");
    EXPECT_EQ(Text("UI/ProfileMenu/Panel/Gold/Amount"), "1250");
    // The sign-up button and the note are alternatives: a guest sees the first, a registered
    // player the second.
    EXPECT_FALSE(Shown("UI/ProfileMenu/Panel/RegisterButton"));
    EXPECT_TRUE(Shown("UI/ProfileMenu/Panel/RegisteredNote"));
}

TEST_F(ProfileTest, SigningUpShowsTheNameOnTheProfileAndInTheLobby) {
    OpenProfile();
    ASSERT_TRUE(Run("tap UI/ProfileMenu/Panel/RegisterButton"));
    ASSERT_NE(Find("UI/RegisterMenu"), nullptr);
    // Everything after the path is typed, including the space within the name.
    ASSERT_TRUE(Run("type UI/RegisterMenu/Panel/DisplayName Lan Anh"));
    ASSERT_TRUE(Run("tap UI/RegisterMenu/Panel/OkButton"));
    Frames(1);
    EXPECT_EQ(Find("UI/RegisterMenu"), nullptr);
    EXPECT_EQ(Text("UI/ProfileMenu/Panel/PlayerName"), "Lan Anh");
    EXPECT_FALSE(Shown("UI/ProfileMenu/Panel/RegisterButton"));
    EXPECT_EQ(Text("UI/Content/Header/ProfileButton/DisplayName"), "Lan Anh");
    // Looks at the stored text itself, since the labels alone would not prove that the name was
    // saved.
    EXPECT_NE(engine->Store().GetString("UFSMGKS45SAVASS4588S").find(R"("Displayname":"Lan Anh")"), std::string::npos);
    // The registration's overlay went again.
    Run("wait 0.4");
    // The overlay is looked up without "UI/", as it does not sit under the lobby's canvas.
    EXPECT_EQ(engine->FindObject("LoadingMenu"), nullptr);
}

TEST_F(ProfileTest, ABlankNameShowsTheDialogAgainWithTheNameStillTyped) {
    OpenProfile();
    ASSERT_TRUE(Run("tap UI/ProfileMenu/Panel/RegisterButton"));
    Run("wait 0.3");
    // Both rounds use the same open dialog, so the second also shows that it can be used again
    // after a refusal.
    for (const char* typed : {"", "   "}) {
        FindComp<TextField>("UI/RegisterMenu/Panel/DisplayName")->SetText(typed);
        // Counted just before the press, so an unchanged number means that the refused name caused
        // no save at all.
        const auto saves = engine->Store().SaveCount();
        ASSERT_TRUE(Run("tap UI/RegisterMenu/Panel/OkButton"));
        // The registration ran (its overlay came up) and answered no.
        EXPECT_NE(engine->FindObject("LoadingMenu"), nullptr) << '"' << typed << '"';
        EXPECT_FLOAT_EQ(RegisterAlpha(), 1.0f);
        EXPECT_EQ(engine->Store().SaveCount(), saves);
        EXPECT_FALSE(engine->Store().HasKey("UFSMGKS45SAVASS4588S"));
        // Lets this round's overlay disappear. Otherwise the next round could find the old one and
        // pass without a new registration.
        Run("wait 0.4");
    }
    // The field still holds the spaces from the last round: a refusal does not clear or trim what
    // was typed.
    EXPECT_EQ(FindComp<TextField>("UI/RegisterMenu/Panel/DisplayName")->Text(), "   ");
    EXPECT_EQ(Text("UI/ProfileMenu/Panel/PlayerName"), "Khách");
}

TEST_F(ProfileTest, TheSignUpDialogCanBeClosedWithoutSigningUp) {
    OpenProfile();
    ASSERT_TRUE(Run("tap UI/ProfileMenu/Panel/RegisterButton"));
    ASSERT_TRUE(Run("type UI/RegisterMenu/Panel/DisplayName Lan"));
    ASSERT_TRUE(Run("tap UI/RegisterMenu/Panel/CloseButton"));
    Frames(1);
    EXPECT_EQ(Find("UI/RegisterMenu"), nullptr);
    // Closing drops the typed name. Nothing is stored, and the profile still offers the sign-up.
    EXPECT_FALSE(engine->Store().HasKey("UFSMGKS45SAVASS4588S"));
    EXPECT_TRUE(Shown("UI/ProfileMenu/Panel/RegisterButton"));
}

}  // namespace
