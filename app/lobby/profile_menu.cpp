/*
 * Shows the player's record with a way to sign up, and decides who counts as a guest.
 * MakeProfileMenu builds the dialog and stores its labels and buttons in the component, and
 * OnStarted then wires the close and register buttons. ShowRecord rewrites the texts and the
 * sign-up state on showing and when the records listener calls. The sign-up dialog is a separate
 * object that is given no link to this one, so that listener is how its result gets here.
 */
#include "app/lobby/profile_menu.h"

#include <string>

#include "app/game_manager.h"
#include "app/lobby/lobby_look.h"
#include "app/lobby/register_menu.h"
#include "app/theme.h"

namespace kiv {

using namespace platform;

bool IsGuest() {
    // With no manager there is no record to judge, so the player counts as a guest.
    if (!HasGameManager()) return true;
    const data::PlayerData& p = GameManager::_i->PlayerData();
    // Both parts must hold: a user id, or a display name other than the one a fresh PlayerData
    // starts with, is enough to end guest status. The default name is read from a new record, so a
    // change of it there needs no change here.
    return p.UserId.empty() && p.Displayname == data::PlayerData{}.Displayname;
}

void ProfileMenu::OnCreated() {
    // A sign-up made from this screen shows here at once.
    Ref<ProfileMenu> self(this);
    _records = lobby::RecordsListener([self] {
        if (self) self->ShowRecord();
    });
}

void ProfileMenu::OnShown() { ShowRecord(); }

void ProfileMenu::ShowRecord() {
    if (!HasGameManager()) return;
    const data::PlayerData& p = GameManager::_i->PlayerData();
    if (_playerNameText) _playerNameText->SetText(p.Displayname);
    if (_goldText) _goldText->SetText(std::to_string(p.Gold));
    const bool guest = IsGuest();
    // The register button and the note are laid out at the same spot, y 800, so one has to be
    // hidden whenever the other is shown.
    if (_registerBtn) _registerBtn->GetObject().SetShown(guest);
    if (_registeredNote) _registeredNote->GetObject().SetShown(!guest);
}

void ProfileMenu::OnStarted() {
    Ref<ProfileMenu> self(this);
    if (_closeBtn)
        _closeBtn->AddClickHandler([self] {
            if (self) self->GetObject().Destroy();
        });
    if (_registerBtn)
        _registerBtn->AddClickHandler([self] {
            if (self) self->OnRegisterBtnClick();
        });
}

void ProfileMenu::OnRegisterBtnClick() {
    // The dialog is created beside the profile, under the same parent, not inside it. A profile
    // without a parent therefore opens nothing.
    Object* parent = GetObject().Parent();
    if (!parent || GetObject().IsDestroyed()) return;
    // HasGameManager is tested first, so _i is not followed when there is no manager. A template
    // set on the manager wins over the built-in dialog.
    const Template<lobby::RegisterMenu>& tmpl =
        HasGameManager() && GameManager::_i->registerMenuPref ? GameManager::_i->registerMenuPref : lobby::kRegisterMenu;
    Create(tmpl, *parent);
}

ProfileMenu& MakeProfileMenu(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "ProfileMenu");
    auto& menu = root.Add<ProfileMenu>();
    Object& panel = theme::MakePanel(root, "Panel", 940, 1450);
    lobby::look::DialogTitle(panel, "Hồ sơ");
    menu._closeBtn = lobby::look::CornerCloseButton(panel);

    Object& avatar = panel.AddChild("Avatar");
    avatar.Box(240, 240, 0.5f, 0, 0, 340);
    auto& disc = avatar.Add<Picture>(theme::kSecondary);
    disc.circle = true;
    disc.borderWidth = 8;
    disc.borderColor = theme::kGold;
    menu.profileImage = lobby::look::Icon(avatar, "Picture", "avatar", Color::Rgb(0xdfe7ff));
    menu.profileImage->GetObject().Box(170, 170);

    Label& name = theme::MakeLabel(panel, "PlayerName", "", theme::kHeading, theme::kInk, true);
    name.GetObject().rect = UiRect{{0, 0}, {1, 0}, {60, 480}, {-60, 580}};
    menu._playerNameText = name;

    Object& gold = panel.AddChild("Gold");
    gold.Box(420, 100, 0.5f, 0, 0, 640);
    gold.Add<Picture>(theme::kGold.WithAlpha(0.18f), 50).blocksTaps = false;
    // The coin covers 25 to 95 from the left, and the amount starts at 110.
    lobby::look::Icon(gold, "Coin", "coin", theme::kGold).GetObject().Box(70, 70, 0, 0.5f, 60, 0);
    Label& goldText = theme::MakeLabel(gold, "Amount", "", theme::kBody, theme::kInk, true);
    goldText.GetObject().rect = UiRect{{0, 0}, {1, 1}, {110, 0}, {-30, 0}};
    menu._goldText = goldText;

    Button& reg = theme::MakeButton(panel, "RegisterButton", "Đăng ký tên", theme::ButtonStyle::Primary);
    reg.GetObject().Box(620, lobby::look::kTapHeight, 0.5f, 0, 0, 800);
    menu._registerBtn = reg;
    Label& note = theme::MakeLabel(panel, "RegisteredNote", "Đã đăng ký trên thiết bị này", theme::kSmall, theme::kSuccess);
    note.GetObject().Box(820, 100, 0.5f, 0, 0, 800);
    menu._registeredNote = note;

    // The account buttons belong to the layout; nothing answers them yet, so they show dimmed.
    struct Item {
        const char* name;
        const char* text;
        // Points at the menu's own field, so the loop can store each button there once it is made.
        Ref<Button>* field;
    } items[] = {
        {"LeaderBoardButton", "Bảng xếp hạng", &menu._leaderBoardBtn},
        {"StoreButton", "Cửa hàng", &menu._storeBtn},
        {"ConnectButton", "Liên kết tài khoản", &menu.FacebookConnectBtn},
        {"SetPasswordButton", "Đặt mật khẩu", &menu._setPasswordBtn},
        {"ChangePasswordButton", "Đổi mật khẩu", &menu._changePasswordBtn},
    };
    for (int i = 0; i < 5; ++i) {
        const Item& it = items[i];
        Button& b = theme::MakeButton(panel, it.name, it.text, theme::ButtonStyle::Neutral, theme::kSmall + 4);
        // Columns are centred at -210 and 210, and rows are 175 apart. Index 3 gives column 1 and
        // row 1, so x 210 and y 1135. Index 4 has row 2 to itself at y 1310, centred and 820 wide:
        // two buttons of 400 and the gap of 20.
        const int col = i % 2, row = i / 2;
        const bool last = i == 4;
        b.GetObject().Box(last ? 820 : 400, lobby::look::kTapHeight, 0.5f, 0, last ? 0 : (col == 0 ? -210.0f : 210.0f),
                          960 + static_cast<float>(row) * 175);
        // Comes after MakeButton, because it recolours parts the button must already have.
        lobby::look::MarkNotYetAvailable(b);
        *it.field = b;
    }
    return menu;
}

}  // namespace kiv
