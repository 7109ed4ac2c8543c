/*
 * Asks for a star rating, then thanks the player, and hands control on through a callback.
 * MakeRateMenu builds both pages at once with the second hidden, and Open stores what to run when
 * the player moves on. A star press leads to UnlockGame, which swaps the pages and writes the
 * rating flag; the button on the thanks page then runs the callback and closes. The later button
 * runs the callback too, but leaves the flag untouched.
 */
#include "app/lobby/rate_menu.h"

#include <algorithm>

#include "app/lobby/lobby_look.h"
#include "app/lobby/store_page.h"
#include "app/records.h"
#include "app/theme.h"
#include "platform/store/pref_store.h"

namespace kiv {

using namespace platform;

void RateMenu::Open(std::function<void()> callback) { openCallback = std::move(callback); }

void RateMenu::OnStarted() {
    Ref<RateMenu> self(this);
    if (_rateLaterBtn)
        _rateLaterBtn->AddClickHandler([self] {
            if (!self) return;
            // Copied out first, because destroying the object may take openCallback with it. Here
            // the dialog is destroyed before the callback runs, while OnUnlockBtnClick does it the
            // other way round.
            auto callback = self->openCallback;
            self->GetObject().Destroy();
            if (callback) callback();
        });
    // Five stars are wired, whatever else the array holds.
    const size_t wired = std::min<size_t>(5, stars.size());
    for (size_t i = 0; i < wired; ++i) {
        if (!stars[i]) continue;
        // Indexes start at 0, so 3 and 4 are four and five stars. Three stars, index 2, go
        // straight to the thanks.
        const bool toStore = i >= 3;
        stars[i]->AddClickHandler([self, toStore] {
            if (!self) return;
            if (toStore) lobby::OpenStorePage();
            self->UnlockGame();
        });
    }
}

void RateMenu::UnlockGame() {
    // The flag is written even when the pages are not set, and already at the star press, so
    // closing the thanks page is not needed for it.
    if (_steps.size() >= 2) {
        if (_steps[0]) _steps[0]->Hide();
        if (_steps[1]) _steps[1]->Show();
    }
    Engine::Current().Store().SetInt(Constant::RATE, 1);
}

void RateMenu::OnUnlockBtnClick() {
    // A further press after Destroy must not run the callback a second time.
    if (GetObject().IsDestroyed()) return;
    if (openCallback) openCallback();
    GetObject().Destroy();
}

RateMenu& MakeRateMenu(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "RateMenu");
    auto& menu = root.Add<RateMenu>();
    Object& panel = theme::MakePanel(root, "Panel", 940, 1060);

    Object& ask = panel.AddChild("Ask");
    ask.Fill();
    lobby::look::DialogTitle(ask, "Đánh giá trò chơi");
    Label& askText = theme::MakeLabel(ask, "Message", "Bạn thấy trò chơi thế nào?\nHãy chọn số sao bạn muốn tặng.",
                                      theme::kBody, theme::kInk);
    askText.GetObject().rect = UiRect{{0, 0}, {1, 0}, {70, 220}, {-70, 460}};
    Object& row = ask.AddChild("Stars");
    // Five stars of 150 and four gaps of 18 make 822. Centres step by 168 from 75, so the fifth
    // sits at 747 and ends at 822, the row's right edge.
    row.Box(5 * 150 + 4 * 18, 150, 0.5f, 0, 0, 600);
    for (int i = 0; i < 5; ++i) {
        Object& s = row.AddChild("Star" + std::to_string(i + 1));
        s.Box(150, 150, 0, 0.5f, 75 + static_cast<float>(i) * 168, 0);
        // Fully transparent: it spans the whole 150 square, while the icon drawn over it is 128
        // and lets taps through.
        s.Add<Picture>(Color{0, 0, 0, 0}, 75);
        menu.stars.emplace_back(s.Add<Button>());
        lobby::look::Icon(s, "Icon", "star_empty", theme::kGold).GetObject().Box(128, 128);
    }
    Button& later = theme::MakeButton(ask, "RateLaterButton", "Để sau", theme::ButtonStyle::Neutral);
    later.GetObject().Box(480, lobby::look::kTapHeight, 0.5f, 1, 0, -140);
    menu._rateLaterBtn = later;

    Object& thanks = panel.AddChild("Thanks");
    thanks.Fill();
    lobby::look::DialogTitle(thanks, "Cảm ơn bạn!");
    Object& badge = thanks.AddChild("Badge");
    badge.Box(240, 240, 0.5f, 0, 0, 360);
    auto& disc = badge.Add<Picture>(theme::kGold.WithAlpha(0.2f));
    disc.circle = true;
    disc.blocksTaps = false;
    lobby::look::Icon(badge, "Icon", "star", theme::kGold).GetObject().Box(170, 170);
    Label& thanksText = theme::MakeLabel(thanks, "Message", "Mỗi lượt đánh giá giúp chúng tôi làm trò chơi hay hơn.",
                                         theme::kBody, theme::kInk);
    thanksText.GetObject().rect = UiRect{{0, 0}, {1, 0}, {70, 520}, {-70, 740}};
    Button& unlock = theme::MakeButton(thanks, "UnlockButton", "Tiếp tục", theme::ButtonStyle::Primary);
    unlock.GetObject().Box(480, lobby::look::kTapHeight, 0.5f, 1, 0, -140);
    menu._unlockBtn = unlock;
    Ref<RateMenu> self(menu);
    // This button is wired here and not in OnStarted; wiring it there as well would add a second
    // handler.
    unlock.AddClickHandler([self] {
        if (self) self->OnUnlockBtnClick();
    });
    thanks.Hide();

    // UnlockGame hides index 0 and shows index 1, so these two must be added in this order.
    menu._steps.emplace_back(ask);
    menu._steps.emplace_back(thanks);
    return menu;
}

}  // namespace kiv
