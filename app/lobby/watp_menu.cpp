/*
 * Puts a dialog in front of a game and loads the game's scene when the ad call reports back.
 * MakeWATPMenu builds the dialog with general wording; Open must follow, since it stores the scene
 * name and attaches the handlers. A press on the accept button then runs through
 * OnAcceptButtonClick to the ad manager, whose callback ends in OnRewarded.
 */
#include "app/lobby/watp_menu.h"

#include "app/ads_manager.h"
#include "app/lobby/lobby_games.h"
#include "app/lobby/lobby_look.h"
#include "app/theme.h"

namespace kiv {

using namespace platform;

void WATPMenu::Open(std::string sceneName) {
    sceneName_ = std::move(sceneName);
    for (const lobby::LobbyGame& g : lobby::LobbyGames()) {
        // A scene name that matches no lobby game leaves the general message and icon in place,
        // yet the buttons are still wired and the name is still the one loaded.
        if (sceneName_ != g.sceneName) continue;
        if (_messageText)
            _messageText->SetText(std::string("Xem một quảng cáo ngắn để vào chơi <color=#ff8a3d>") + g.title +
                                  "</color>.");
        if (_gameIcon) lobby::look::SetIcon(*_gameIcon, g.id);
    }
    Ref<WATPMenu> self(this);
    if (_closeBtn)
        _closeBtn->AddClickHandler([self] {
            if (self) self->GetObject().Destroy();
        });
    if (_acceptButton)
        _acceptButton->AddClickHandler([self] {
            if (self) self->OnAcceptButtonClick();
        });
}

void WATPMenu::OnAcceptButtonClick() {
    // One way in: a second press while the game is loading does nothing.
    if (Engine::Current().SceneLoadPending()) return;
    if (!AdsManager::_i || AdsManager::_i->GetObject().IsDestroyed()) return;
    // The ad can outlast this dialog, so the callback holds a Ref and drops the result if the menu
    // is gone.
    Ref<WATPMenu> self(this);
    AdsManager::_i->ShowRewardAds([self](bool success) {
        if (self) self->OnRewarded(success);
    });
}

void WATPMenu::OnRewarded(bool) {
    // Checked again here because two presses can both request an ad before any load begins; once
    // one callback has started the load, the other stops here.
    if (Engine::Current().SceneLoadPending()) return;
    Scenes::Load(sceneName_);
}

WATPMenu& MakeWATPMenu(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "WATPMenu");
    auto& menu = root.Add<WATPMenu>();
    Object& panel = theme::MakePanel(root, "Panel", 920, 980);
    lobby::look::DialogTitle(panel, "Xem quảng cáo");
    menu._closeBtn = lobby::look::CornerCloseButton(panel);
    Object& badge = panel.AddChild("Badge");
    badge.Box(220, 220, 0.5f, 0, 0, 330);
    auto& disc = badge.Add<Picture>(theme::kPrimary.WithAlpha(0.15f));
    disc.circle = true;
    disc.blocksTaps = false;
    // A starting icon only: Open replaces it when it finds the game.
    menu._gameIcon = lobby::look::Icon(badge, "Icon", "gnbb", theme::kSecondary);
    menu._gameIcon->GetObject().Box(170, 170);
    Label& msg = theme::MakeLabel(panel, "Message", "Xem một quảng cáo ngắn để vào chơi.", theme::kBody, theme::kInk);
    msg.GetObject().rect = UiRect{{0, 0}, {1, 0}, {70, 470}, {-70, 700}};
    menu._messageText = msg;
    Button& accept = theme::MakeButton(panel, "AcceptButton", "Xem ngay", theme::ButtonStyle::Primary);
    accept.GetObject().Box(560, lobby::look::kTapHeight, 0.5f, 1, 0, -140);
    menu._acceptButton = accept;
    return menu;
}

}  // namespace kiv
