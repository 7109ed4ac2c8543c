/*
 * Builds the settings dialog and keeps its switches in step with the game manager's stored flags.
 * MakeSettingMenu creates the objects and fills the component's references; OnStarted then shows
 * the stored values and attaches the handlers. From there each change goes straight from the
 * switch through Bind's handler to SaveSetting, so closing the dialog has nothing left to save.
 */
#include "app/lobby/setting_menu.h"

#include "app/game_manager.h"
#include "app/lobby/lobby_look.h"
#include "app/theme.h"
#include "platform/audio/sound.h"

namespace kiv::lobby {

using namespace platform;

namespace {
// Each switch writes its flag into the manager's own record and saves it at once.
void Bind(Ref<Toggle> toggle, bool SettingData::*flag, bool feel) {
    // An empty reference is skipped, so a menu built without one of the switches still wires the
    // others.
    if (!toggle) return;
    toggle->AddChangeHandler([flag, feel](bool on) {
        // Asked again at each change, because the manager could be gone by the time a switch is
        // tapped. The handler holds only the member pointer and the feel flag, so it does not
        // depend on the menu.
        if (!HasGameManager()) return;
        SettingData& record = GameManager::_i->SettingData();
        record.*flag = on;
        GameManager::_i->SaveSetting(record);
        // Turning vibration on gives a short buzz, so the player feels what it does.
        if (feel && on) Vibrate(40);
    });
}
}  // namespace

void SettingMenu::OnStarted() {
    // Without a manager the switches get neither values nor handlers, while the close button below
    // still works.
    if (HasGameManager()) {
        const SettingData& record = GameManager::_i->SettingData();
        // The stored values go in before Bind attaches the handlers, so filling the switches
        // cannot trigger a save or a buzz.
        if (_bgmToggle) _bgmToggle->SetIsOn(record.BGM, false);
        if (_sfxToggle) _sfxToggle->SetIsOn(record.SFX, false);
        if (_vibrateToggle) _vibrateToggle->SetIsOn(record.VIBRATE, false);
        Bind(_bgmToggle, &SettingData::BGM, false);
        Bind(_sfxToggle, &SettingData::SFX, false);
        Bind(_vibrateToggle, &SettingData::VIBRATE, true);
    }
    if (_closeBtn) {
        Ref<SettingMenu> self(this);
        _closeBtn->AddClickHandler([self] {
            if (self) self->Close();
        });
    }
}

void SettingMenu::Close() { GetObject().Destroy(); }

SettingMenu& MakeSettingMenu(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "SettingMenu");
    auto& menu = root.Add<SettingMenu>();
    Object& panel = theme::MakePanel(root, "Panel", 920, 1120);
    look::DialogTitle(panel, "Cài đặt");
    menu._closeBtn = look::CornerCloseButton(panel);

    // Each entry points at the menu's own reference, so the loop can store the switch it creates
    // without testing which row it is on.
    struct Row {
        const char* name;
        const char* text;
        const char* hint;
        Ref<Toggle>* field;
    } rows[] = {
        {"SfxRow", "Âm thanh", "Tiếng bấm nút và hiệu ứng", &menu._sfxToggle},
        {"BgmRow", "Nhạc nền", "Nhạc ở sảnh chờ", &menu._bgmToggle},
        {"VibrateRow", "Rung", "Rung nhẹ khi chơi", &menu._vibrateToggle},
    };
    // Rows are 170 tall and start 200 apart, which leaves gaps of 30: they span 250 to 420, 450 to
    // 620 and 650 to 820.
    float y = 250;
    for (const Row& r : rows) {
        Object& row = panel.AddChild(r.name);
        row.rect = UiRect{{0, 0}, {1, 0}, {50, y}, {-50, y + 170}};
        auto& bg = row.Add<Picture>(theme::kNeutral.WithAlpha(0.45f), 32);
        bg.blocksTaps = false;
        Label& title = theme::MakeLabel(row, "Text", r.text, theme::kBody, theme::kInk, true);
        title.style.h = HAlign::Left;
        // Title and hint split the row at 58% of its height, and both end 260 short of the right
        // edge to leave room for the switch.
        title.GetObject().rect = UiRect{{0, 0}, {1, 0.58f}, {40, 18}, {-260, 0}};
        Label& hint = theme::MakeLabel(row, "Hint", r.hint, theme::kSmall, theme::kMuted);
        hint.style.h = HAlign::Left;
        hint.GetObject().rect = UiRect{{0, 0.58f}, {1, 1}, {40, -6}, {-260, -18}};
        Object& t = row.AddChild("Toggle");
        // 150 tall for the thumb; the switch itself draws 100 tall inside it.
        t.Box(210, 150, 1, 0.5f, -125, 0);
        *r.field = t.Add<Toggle>();
        y += 200;
    }
    Button& community = theme::MakeButton(panel, "CongDongButton", "Cộng đồng (sắp có)", theme::ButtonStyle::Neutral);
    community.GetObject().Box(620, look::kTapHeight, 0.5f, 1, 0, -150);
    look::MarkNotYetAvailable(community);
    menu._congDongButton = community;
    return menu;
}

}  // namespace kiv::lobby
