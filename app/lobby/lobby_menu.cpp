/*
 * Runs the lobby screen and builds its object tree. BuildLobby creates the canvas, adds LobbyMenu
 * and fills its references, which must happen before OnStarted, because that attaches handlers
 * just to the buttons set by then. The binding turns each game into a name; the card keeps it and
 * passes it to OnSelectGameBtnClick, which picks a message, the ad menu or a scene load. The name
 * and gold labels start empty and are written by ShowPlayer, both when the menu is shown and when
 * the records listener calls.
 */
#include "app/lobby/lobby_menu.h"

#include "app/ads_manager.h"
#include "app/game_manager.h"
#include "app/lobby/lobby_look.h"
#include "app/theme.h"
#include "content/icons/game_icons.h"
#include "platform/audio/sound.h"
#include "platform/ui/canvas.h"

namespace kiv::lobby {

using namespace platform;

// ---------------------------------------------------------------- LobbyMenu

void LobbyMenu::OnCreated() {
    // The listener holds a Ref and tests it before use, so a call that comes after the menu is
    // gone does nothing. The click handlers in OnStarted follow the same rule.
    Ref<LobbyMenu> self(this);
    _records = RecordsListener([self] {
        if (self) self->ShowPlayer();
    });
}

void LobbyMenu::OnShown() { ShowPlayer(); }

void LobbyMenu::ShowPlayer() {
    // Without a game manager there is no record to read, and the labels keep the text they had.
    if (!HasGameManager()) return;
    const data::PlayerData& p = GameManager::_i->PlayerData();
    if (_displayName) _displayName->SetText(p.Displayname);
    if (_gold) _gold->SetText(std::to_string(p.Gold));
}

Object& LobbyMenu::DialogParent() { return GetObject(); }

void LobbyMenu::OnStarted() {
    Ref<LobbyMenu> self(this);
    if (_settingBtn)
        _settingBtn->AddClickHandler([self] {
            if (!self || !self->_settingBtn) return;
            // Create runs inside this handler, so the button is off just while the dialog is being
            // built and takes presses again before the handler returns.
            self->_settingBtn->interactable = false;
            if (self->_settingMenu) Create(self->_settingMenu, self->DialogParent());
            self->_settingBtn->interactable = true;
        });
    if (_profileBtn)
        _profileBtn->AddClickHandler([self] {
            if (self) self->OnProfileBtnClick();
        });
    if (_rateBtn)
        _rateBtn->AddClickHandler([self] {
            if (self) self->OnRateBtnClick();
        });
    // Plays only while music is switched on; switching it on later starts it.
    PlayMusic(kLobbyMusic);
}

void LobbyMenu::OnSelectGameBtnClick(const std::string& sceneName) {
    if (GetObject().IsDestroyed()) return;
    // A game button takes one press: the game asked for is on its way.
    if (Engine::Current().SceneLoadPending()) return;
    // Both markers are tested ahead of the loads, since the last branch takes whatever name is
    // left as a scene to load.
    if (sceneName == kLockedGame) {
        if (_messagePopup) Create(_messagePopup, DialogParent()).Open("Chưa mở khóa game này !");
        return;
    }
    if (sceneName == kMaintenanceGame) {
        if (_messagePopup) Create(_messagePopup, DialogParent()).Open("Game hiện đang bảo trì !");
        return;
    }
    if (sceneName == "GNKM") {
        Scenes::LoadAsync("GNKM");
        return;
    }
    if (sceneName == "GNBB") {
        // Nothing is loaded from here: the scene name is handed to the dialog.
        if (_aTPMenu) Create(_aTPMenu, DialogParent()).Open("GNBB");
        return;
    }
    // The interstitial is skipped when there is no live ads manager. The load is requested either
    // way and does not look at any result of the ad call.
    if (AdsManager::_i && !AdsManager::_i->GetObject().IsDestroyed()) AdsManager::_i->ShowInterAds();
    Scenes::LoadAsync(sceneName);
}

void LobbyMenu::OnProfileBtnClick() {
    if (_profileMenuPref) Create(_profileMenuPref, DialogParent());
}

void LobbyMenu::OnRateBtnClick() {
    if (_rateMenu) Create(_rateMenu, DialogParent()).Open({});
}

// ---------------------------------------------------------------- the scene

namespace {

// A round button of the header with an icon in it.
Button& HeaderButton(Object& parent, const std::string& name, const std::string& icon, float dx) {
    // dx runs from the header's right edge to the button's centre, so it is negative for a button
    // inside the header.
    Object& o = parent.AddChild(name);
    o.Box(look::kTapHeight, look::kTapHeight, 1, 0.5f, dx, 0);
    auto& disc = o.Add<Picture>(Color{1, 1, 1, 0.12f});
    disc.circle = true;
    auto& b = o.Add<Button>();
    look::Icon(o, "Icon", icon, theme::kOnDark).GetObject().Box(92, 92);
    return b;
}

void BuildHeader(Object& content, LobbyMenu& menu) {
    Object& header = content.AddChild("Header");
    header.rect = UiRect{{0, 0}, {1, 0}, {40, 50}, {-40, 210}};

    Object& profile = header.AddChild("ProfileButton");
    // The header is 160 tall and 5 comes off at both ends, which leaves 150. The corner radius of
    // 75 is half of that, so the ends are fully round.
    profile.rect = UiRect{{0, 0}, {0, 1}, {0, 5}, {600, -5}};
    profile.Add<Picture>(Color{1, 1, 1, 0.10f}, 75);
    menu._profileBtn = profile.Add<Button>();
    Object& avatar = profile.AddChild("Avatar");
    avatar.Box(120, 120, 0, 0.5f, 75, 0);
    auto& disc = avatar.Add<Picture>(theme::kSecondary);
    disc.circle = true;
    disc.borderWidth = 5;
    disc.borderColor = theme::kGold;
    look::Icon(avatar, "Icon", "avatar", Color::Rgb(0xdfe7ff)).GetObject().Box(84, 84);
    Label& name = theme::MakeLabel(profile, "DisplayName", "", theme::kBody, theme::kOnDark, true);
    name.style.h = HAlign::Left;
    // The name takes the upper 55 percent of the button and the gold the rest, so both scale
    // together if the header's height changes.
    name.GetObject().rect = UiRect{{0, 0}, {1, 0.55f}, {160, 10}, {-30, 0}};
    menu._displayName = name;
    // The coin is 50 wide around x 185, so it ends at 210 and the amount starts 12 further on, at
    // 222.
    look::Icon(profile, "Coin", "coin", theme::kGold).GetObject().Box(50, 50, 0, 0.76f, 185, 0);
    Label& gold = theme::MakeLabel(profile, "Gold", "", theme::kSmall + 4, theme::kGold, true);
    gold.style.h = HAlign::Left;
    gold.GetObject().rect = UiRect{{0, 0.55f}, {1, 1}, {222, -4}, {-30, -12}};
    menu._gold = gold;

    // The centres sit at -245 and -75. With buttons 150 wide that leaves a gap of 20 between them.
    menu._rateBtn = HeaderButton(header, "RateButton", "star", -75 - 170);
    menu._settingBtn = HeaderButton(header, "SettingButton", "gear", -75);
}

// One game: its icon, its name, what it trains, and whether it can be played now.
void BuildGameCard(Object& games, LobbyMenu& menu, const LobbyGame& game, const std::string& bound, float top,
                   float height) {
    // BuildLobby finds the card again by this name to animate it, so it has to be unique among the
    // cards. It is the game's own scene name even when the bound name is a marker.
    Object& card = games.AddChild(game.sceneName);
    card.rect = UiRect{{0, 0}, {1, 0}, {0, top}, {0, top + height}};
    card.Add<Picture>(theme::kPanel, 44);
    auto& button = card.Add<Button>();
    Ref<LobbyMenu> lobby(menu);
    // The bound name is copied into the handler, so what a press asks for is fixed when the card
    // is built. A changed binding takes effect when the lobby is built again.
    button.AddClickHandler([lobby, bound] {
        if (lobby) lobby->OnSelectGameBtnClick(bound);
    });

    // For a height of 180 the icon is 136 wide and centred at 90, so it spans 22 to 158. The text
    // then starts at 180, leaving 22 on both sides of the icon.
    const float iconSize = height - 44;
    Picture& icon = look::Icon(card, "Icon", game.id, Color::Rgb(content::GameIconColour(game.id)));
    icon.circle = false;
    icon.radius = iconSize * 0.24f;
    icon.GetObject().Box(iconSize, iconSize, 0, 0.5f, 22 + iconSize / 2, 0);

    const float textLeft = 44 + iconSize;
    Label& title = theme::MakeLabel(card, "Title", game.title, theme::kBody + 2, theme::kInk, true);
    title.style.h = HAlign::Left;
    title.GetObject().rect = UiRect{{0, 0}, {1, 0.56f}, {textLeft, 14}, {-220, 0}};
    Label& trains = theme::MakeLabel(card, "Trains", game.trains, theme::kSmall, theme::kMuted);
    trains.style.h = HAlign::Left;
    trains.GetObject().rect = UiRect{{0, 0.56f}, {1, 1}, {textLeft, -2}, {-220, -16}};

    // This changes just the look of the tag. A card with a marker still takes presses, because its
    // message is shown by the click handler.
    const bool playable = bound != kLockedGame && bound != kMaintenanceGame;
    Object& tag = card.AddChild("Tag");
    // The tag covers 32 to 192 from the card's right edge. The title and the line below it stop at
    // 220, so their boxes stay clear of it.
    tag.Box(160, 88, 1, 0.5f, -112, 0);
    tag.Add<Picture>(playable ? theme::kPrimary : theme::kNeutral, 44).blocksTaps = false;
    const char* tagText = bound == kLockedGame ? "Đã khóa" : bound == kMaintenanceGame ? "Sắp có" : "Chơi";
    Label& tagLabel = theme::MakeLabel(tag, "Text", tagText, theme::kSmall, playable ? Color::Rgb(0xffffff) : theme::kMuted,
                                       true);
    tagLabel.GetObject().Fill(8);
}

void BuildBackground(Object& ui) {
    Object& bg = ui.AddChild("Background");
    bg.Fill();
    bg.Add<Picture>(theme::kBackground);
    // Soft discs of light behind the content.
    struct Glow {
        float ax, ay, size;
        Color color;
    } glows[] = {
        {0.92f, 0.06f, 760, theme::kSecondary.WithAlpha(0.20f)},
        {0.04f, 0.50f, 620, theme::kPrimary.WithAlpha(0.08f)},
        {0.86f, 0.97f, 560, theme::kGold.WithAlpha(0.07f)},
    };
    int i = 0;
    for (const Glow& g : glows) {
        Object& o = bg.AddChild("Glow" + std::to_string(i++));
        // ax and ay are fractions of the background, so the discs keep their relative places on
        // any screen shape, while their size stays in reference pixels.
        o.Box(g.size, g.size, g.ax, g.ay);
        auto& p = o.Add<Picture>(g.color);
        p.circle = true;
        p.blocksTaps = false;
    }
}

}  // namespace

void BuildLobby(Object& root, const SceneBinding& bind) {
    // The lobby is upright, whichever way the game before it was turned.
    Engine::Current().SetOrientation(Orientation::Portrait);
    Object& ui = theme::MakeCanvas(root, "UI");
    ui.Add<look::FitInside>();
    auto& menu = ui.Add<LobbyMenu>();
    // The handlers test each template before creating from it, so a menu left without one simply
    // does not open that dialog.
    menu._settingMenu = kSettingMenu;
    menu._rateMenu = kRateMenu;
    menu._messagePopup = kMessagePopup;
    menu._aTPMenu = kWATPMenu;
    menu._profileMenuPref = kProfileMenu;

    BuildBackground(ui);
    // The layout is 1920 tall; a taller screen gets even margins above and below it.
    Object& content = ui.AddChild("Content");
    content.rect = UiRect{{0, 0.5f}, {1, 0.5f}, {0, -960}, {0, 960}};
    BuildHeader(content, menu);

    Label& title = theme::MakeLabel(content, "Title", "Rèn luyện trí não", theme::kTitle + 6, theme::kOnDark, true);
    title.GetObject().rect = UiRect{{0, 0}, {1, 0}, {60, 240}, {-60, 340}};
    Label& sub = theme::MakeLabel(content, "Subtitle", "Mỗi ngày một thử thách nhỏ", theme::kSmall + 4, theme::kGold);
    sub.GetObject().rect = UiRect{{0, 0}, {1, 0}, {60, 340}, {-60, 410}};

    Object& games = content.AddChild("Games");
    // The area is 1420 tall. Cards repeat every 200, so seven end at 1380 and fit, while an eighth
    // would end at 1580, past this area and past the content's lower edge at 1920.
    games.rect = UiRect{{0, 0}, {1, 0}, {50, 450}, {-50, 1870}};
    constexpr float kCard = 180, kGap = 20;
    float top = 0;
    float delay = 0.05f;
    for (const LobbyGame& g : LobbyGames()) {
        BuildGameCard(games, menu, g, bind(g), top, kCard);
        // The card must have its final rect by now, because RiseIn takes the current offsets as
        // the resting place. Starts are 0.05 seconds apart: the third card begins at 0.15 and
        // settles at 0.57.
        look::RiseIn(*games.FindChild(g.sceneName), 60, 0.42f, delay);
        top += kCard + kGap;
        delay += 0.05f;
    }
    // The negative distance brings the header down from above, while the titles and cards come up
    // from below.
    look::RiseIn(*content.FindChild("Header"), -40, 0.4f, 0);
    look::RiseIn(title.GetObject(), 30, 0.4f, 0.02f);
    look::RiseIn(sub.GetObject(), 30, 0.4f, 0.04f);
}

}  // namespace kiv::lobby
