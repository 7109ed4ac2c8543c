/*
 * Tells the engine which builder answers to which scene number and name, and builds the start
 * scene and the dialog try-out scene itself. The start scene holds both the splash and the
 * managers, because the splash calls the game manager when its fade ends. The lobby, the
 * leaderboard test and the games are built by functions from elsewhere that are only registered or
 * called here.
 */
#include "app/scenes.h"

#include "app/ads_manager.h"
#include "app/dialogs.h"
#include "app/game_manager.h"
#include "app/game_registry.h"
#include "app/leaderboard/leader_board_canvas.h"
#include "app/lobby/app_settings.h"
#include "app/lobby/lobby_menu.h"
#include "app/lobby/register_menu.h"
#include "app/splash_screen.h"
#include "app/theme.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace kiv {

using namespace platform;

void BuildStartScene(Object& root) {
    Object& ui = theme::MakeCanvas(root, "UI");
    Object& splash = ui.AddChild("Splash");
    splash.Fill();
    // One group on the splash object lets a single fade take the background, the emblem and the
    // labels together.
    auto& cg = splash.Add<CanvasGroup>();
    auto& screen = splash.Add<lobby::SplashScreen>();
    // SplashScreen returns at once when this reference is empty, so without this line the splash
    // would stay up and CheckRegister would not be called from it.
    screen._cg = cg;
    splash.Add<Picture>(theme::kBackground);
    // The emblem: a warm disc with the game's name under it.
    Object& emblem = splash.AddChild("Emblem");
    emblem.Box(420, 420, 0.5f, 0.42f);
    auto& disc = emblem.Add<Picture>(theme::kPrimary);
    disc.circle = true;
    disc.borderWidth = 18;
    disc.borderColor = theme::kGold;
    Label& mark = theme::MakeLabel(emblem, "Mark", "kiv", 150, Color::Rgb(0xffffff), true);
    mark.GetObject().Fill();
    Label& title = theme::MakeLabel(splash, "Title", "Rèn luyện trí não", theme::kTitle, theme::kOnDark, true);
    title.GetObject().Box(960, 120, 0.5f, 0.62f);
    Label& tag = theme::MakeLabel(splash, "Tagline", "Bảy trò chơi, mỗi ngày một chút", theme::kBody, theme::kGold);
    tag.GetObject().Box(960, 90, 0.5f, 0.68f);

    // The managers hang from the root beside the UI, not under the splash, whose object destroys
    // itself after the fade.
    Object& managers = root.AddChild("Managers");
    Object& gm = managers.AddChild("GameManager");
    auto& manager = gm.Add<GameManager>();
    // The manager receives its menus as templates, so which builders it uses is decided here.
    manager._loadingMenuPref = kLoadingMenu;
    manager.registerMenuPref = lobby::kRegisterMenu;
    gm.Add<lobby::SettingsLink>();
    Object& ads = managers.AddChild("AdsManager");
    // MakeHouseAds is handed over as a function and is not called on this line.
    ads.Add<AdsManager>(MakeHouseAds);
}

void BuildLobbyScene(Object& root) { lobby::BuildLobby(root); }

// Stacks one button per dialog at steps of a tenth of the height, from 0.40 to 0.80. The demo
// script in main.cpp finds this scene's objects by path, such as UI/OpenConfirm and UI/Result, so
// renaming them means changing that script as well.
void BuildDialogTestScene(Object& root) {
    Object& ui = theme::MakeCanvas(root, "UI");
    Object& bg = ui.AddChild("Background");
    bg.Fill();
    bg.Add<Picture>(theme::kBackground);
    Label& result = theme::MakeLabel(ui, "Result", "", theme::kBody, theme::kOnDark);
    result.GetObject().Box(960, 120, 0.5f, 0.2f);
    // The click handlers run after this builder has returned, so they copy Refs and test them
    // before use; capturing the local references would leave them dangling.
    Ref<Label> out(result);
    Ref<Object> uiRef(ui);
    auto addButton = [&](const std::string& name, const std::string& text, float y, std::function<void()> f) {
        Button& b = theme::MakeButton(ui, name, text);
        b.GetObject().Box(760, theme::kButtonHeight, 0.5f, y);
        b.AddClickHandler(std::move(f));
    };
    addButton("OpenConfirm", "Hỏi xác nhận", 0.40f, [out, uiRef] {
        if (!uiRef) return;
        ConfirmPopup& p = Create(kConfirmPopup, *uiRef);
        // The answer is logged before the label is checked, so the log shows it even if the label
        // has gone in the meantime.
        p.Open(
            [out](bool yes) {
                Log::Info(std::string("confirm callback ") + (yes ? "true" : "false"));
                if (out) out->SetText(yes ? "Đồng ý" : "Không");
            },
            "Bạn có chắc chắn muốn thoát khỏi trò chơi và quay về sảnh chờ không? Tiến trình của lượt này sẽ không được lưu lại.");
    });
    addButton("OpenMessage", "Thông báo", 0.50f, [uiRef] {
        if (!uiRef) return;
        Create(kMessagePopup, *uiRef).Open("Game hiện đang bảo trì !");
    });
    addButton("OpenResult", "Kết quả", 0.60f, [uiRef] {
        if (!uiRef) return;
        Create(kResultPopup, *uiRef).Init("01:15:45", 12, [] { Log::Info("result closed"); });
    });
    addButton("OpenLoading", "Đang tải", 0.70f, [uiRef] {
        if (!uiRef) return;
        LoadingMenu& l = Create(kLoadingMenu, *uiRef);
        l.BindingText("Đang kết nối...");
        // The try-out overlay goes away by itself after a moment.
        Ref<LoadingMenu> lr(l);
        // The tween serves as a timer: its step function does nothing, and after 1.5 seconds
        // OnComplete closes the overlay unless it is already gone.
        tweens::Value(l.GetObject(), 0, 1, 1.5f, [](float) {}).OnComplete([lr] {
            if (lr) lr->Close();
        });
    });
    addButton("OpenInstructions", "Hướng dẫn", 0.80f, [uiRef] {
        if (!uiRef) return;
        // The lambda wraps MakeInstructionMenu to supply the pages, since a template is called
        // with the parent alone. Its written return type matters: without it the lambda would
        // return the menu by value instead of by reference.
        Create<InstructionMenu>(
            [](Object& parent) -> InstructionMenu& {
                return MakeInstructionMenu(parent, {"Trang một: đọc kỹ câu hỏi.", "Trang hai: trả lời thật nhanh.",
                                                    "Trang ba: xem kết quả và chơi lại."});
            },
            *uiRef);
    });
}

// Scene numbers and names are matched up here for the app's own scenes, while the games bring
// theirs in their GameInfo entries.
void RegisterScenes(Engine& engine) {
    engine.RegisterScene(0, "StartScene", BuildStartScene);
    engine.RegisterScene(1, "LobbyScene", BuildLobbyScene);
    // A second name for the lobby, so code that loads "MAIN" arrives at LobbyScene.
    engine.AliasScene("MAIN", "LobbyScene");
    engine.RegisterScene(90, "DialogTest", BuildDialogTestScene);
    engine.RegisterScene(91, "LeaderboardTest", leaderboard::BuildLeaderboardTestScene);
    // A game added to the Games() table is registered here without a change to this function.
    for (const GameInfo& g : Games()) engine.RegisterScene(g.sceneNumber, g.sceneName, g.build);
}

}  // namespace kiv
