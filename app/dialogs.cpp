/*
 * Builds and drives the app's popups, the loading overlay and the instruction pages. A Make
 * function builds the object tree, adds the component, links it to its labels and returns it; the
 * caller then supplies text and callback through Open or Init where the popup takes them. Button
 * handlers hold a Ref, so a tap after the popup has gone does nothing. Callbacks run before the
 * popup destroys its object, so they can still use it.
 */
#include "app/dialogs.h"

#include <cmath>

#include "app/theme.h"
#include "platform/tween/tween.h"

namespace kiv {

using namespace platform;

namespace {
// A round badge with a symbol at the top of a dialog's panel.
void MakeBadge(Object& panel, const std::string& symbol, Color color) {
    Object& badge = panel.AddChild("Icon");
    badge.Box(150, 150, 0.5f, 0, 0, 115);
    auto& disc = badge.Add<Picture>(color.WithAlpha(0.14f));
    disc.circle = true;
    // The badge is decoration and must not catch taps.
    disc.blocksTaps = false;
    Label& mark = theme::MakeLabel(badge, "Mark", symbol, 88, color, true);
    mark.GetObject().Fill();
}
}  // namespace

// ---------------------------------------------------------------- ConfirmPopup

void ConfirmPopup::Open(std::function<void(bool)> cb, std::string messageText) {
    if (_messageText) _messageText->SetText(std::move(messageText));
    callback = std::move(cb);
}

void ConfirmPopup::OnOkBtnClick() {
    // The object can still receive a tap after Destroy was asked for. This check, also in
    // OnCancelBtnClick, lets one popup give one answer, even if both buttons are tapped quickly.
    if (GetObject().IsDestroyed()) return;
    if (callback) callback(true);
    Close();
}

void ConfirmPopup::OnCancelBtnClick() {
    if (GetObject().IsDestroyed()) return;
    if (callback) callback(false);
    Close();
}

void ConfirmPopup::Close() { GetObject().Destroy(); }

ConfirmPopup& MakeConfirmPopup(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "ConfirmPopup");
    auto& popup = root.Add<ConfirmPopup>();
    Object& panel = theme::MakePanel(root, "Panel", 920, 760);
    MakeBadge(panel, "?", theme::kPrimary);
    Label& msg = theme::MakeLabel(panel, "Message", "", theme::kBody, theme::kInk);
    // Stretched over the panel with margins of 60 at the sides, 200 above for the badge and 220
    // below for the buttons. On the 920 by 760 panel that leaves 800 by 340 for the text.
    msg.GetObject().rect = UiRect{{0, 0}, {1, 1}, {60, 200}, {-60, -220}};
    popup._messageText = msg;
    Button& cancel = theme::MakeButton(panel, "CancelButton", "Không", theme::ButtonStyle::Neutral);
    // The two buttons are 360 wide and their positions 400 apart, which leaves a gap of 40.
    cancel.GetObject().Box(360, theme::kButtonHeight, 0.5f, 1, -200, -125);
    Button& ok = theme::MakeButton(panel, "OkButton", "Đồng ý", theme::ButtonStyle::Primary);
    ok.GetObject().Box(360, theme::kButtonHeight, 0.5f, 1, 200, -125);
    // The handlers capture this Ref and not the popup itself, because a plain reference would
    // dangle once the popup is destroyed.
    Ref<ConfirmPopup> self(popup);
    ok.AddClickHandler([self] {
        if (self) self->OnOkBtnClick();
    });
    cancel.AddClickHandler([self] {
        if (self) self->OnCancelBtnClick();
    });
    return popup;
}

// ---------------------------------------------------------------- MessagePopup

void MessagePopup::Open(std::string message) {
    if (_messageText) _messageText->SetText(std::move(message));
    GetObject().Show();
    // The close button is wired here and not in MakeMessagePopup, so it does nothing until the
    // popup is opened. Each call adds a handler, so call Open once for a popup.
    if (closeBtn) {
        Ref<MessagePopup> self(this);
        closeBtn->AddClickHandler([self] {
            if (self) self->Close();
        });
    }
}

void MessagePopup::Close() { GetObject().Destroy(); }

MessagePopup& MakeMessagePopup(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "MessagePopup");
    auto& popup = root.Add<MessagePopup>();
    Object& panel = theme::MakePanel(root, "Panel", 900, 620);
    MakeBadge(panel, "!", theme::kSecondary);
    Label& msg = theme::MakeLabel(panel, "Message", "", theme::kBody, theme::kInk);
    msg.GetObject().rect = UiRect{{0, 0}, {1, 1}, {60, 200}, {-60, -210}};
    popup._messageText = msg;
    Button& close = theme::MakeButton(panel, "CloseButton", "Đóng", theme::ButtonStyle::Secondary);
    close.GetObject().Box(420, theme::kButtonHeight, 0.5f, 1, 0, -125);
    popup.closeBtn = close;
    return popup;
}

// ---------------------------------------------------------------- ResultPopup

void ResultPopup::Init(const std::string& time, int moveCount, std::function<void()> cb) {
    // A time of "01:20" and 34 moves give "Thời gian: 01:20" with "Số bước: 34" on the line below.
    if (_totalTimeText) _totalTimeText->SetText("Thời gian: " + time + " \n Số bước: " + std::to_string(moveCount));
    callback = std::move(cb);
}

void ResultPopup::Init(std::string result, std::function<void()> cb) {
    if (_totalTimeText) _totalTimeText->SetText(std::move(result));
    callback = std::move(cb);
}

void ResultPopup::OnOkButtonClick() {
    // Keeps a second tap from running the callback again while the object waits to be removed.
    if (GetObject().IsDestroyed()) return;
    if (callback) callback();
    GetObject().Destroy();
}

ResultPopup& MakeResultPopup(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "ResultPopup");
    auto& popup = root.Add<ResultPopup>();
    Object& panel = theme::MakePanel(root, "Panel", 880, 660);
    Label& title = theme::MakeLabel(panel, "Title", "Kết quả", theme::kHeading, theme::kInk, true);
    title.GetObject().Box(760, 110, 0.5f, 0, 0, 100);
    Label& text = theme::MakeLabel(panel, "TotalTime", "", theme::kBody, theme::kInk);
    text.GetObject().rect = UiRect{{0, 0}, {1, 1}, {60, 170}, {-60, -200}};
    popup._totalTimeText = text;
    Button& ok = theme::MakeButton(panel, "OkButton", "Đồng ý", theme::ButtonStyle::Primary);
    ok.GetObject().Box(420, theme::kButtonHeight, 0.5f, 1, 0, -110);
    Ref<ResultPopup> self(popup);
    ok.AddClickHandler([self] {
        if (self) self->OnOkButtonClick();
    });
    return popup;
}

// ---------------------------------------------------------------- LoadingMenu

void LoadingMenu::OnCreated() { GetObject().KeepAcrossScenes(); }

void LoadingMenu::OnStarted() {
    // Fades in from the alpha of 0 that MakeLoadingMenu sets; Close fades back over the same
    // quarter second.
    if (_cgRoot) tweens::Fade(*_cgRoot, 1, 0.25f);
}

void LoadingMenu::OnFrame() {
    // The dots pulse one after another while the overlay is up.
    spin_ += Time::Delta();
    for (size_t i = 0; i < loadingImages.size(); ++i) {
        if (!loadingImages[i]) continue;
        // The wave moves 4 radians a second, so one pulse takes about 1.57 seconds. Each dot is
        // 0.7 radians, or 0.175 seconds, behind the one before it.
        const float phase = spin_ * 4.0f - static_cast<float>(i) * 0.7f;
        // The sine is first brought into 0 to 1, so alpha runs from 0.35 to 1 and a dot does not
        // vanish: a sine of 0 gives 0.675.
        loadingImages[i]->color.a = 0.35f + 0.65f * (0.5f + 0.5f * std::sin(phase));
    }
}

void LoadingMenu::BindingText(std::string messagetext) {
    if (_loadingText) _loadingText->SetText(std::move(messagetext));
}

void LoadingMenu::Close(std::function<void()> cb) {
    // With no group there is nothing to fade, so the callback and the removal happen at once, in
    // the same order as after a fade.
    if (!_cgRoot) {
        if (cb) cb();
        GetObject().Destroy();
        return;
    }
    Ref<LoadingMenu> self(this);
    // Runs when the fade ends, after Close has returned. The menu may have been destroyed by then,
    // in which case the callback is not run either.
    tweens::Fade(*_cgRoot, 0, 0.25f).OnComplete([self, cb] {
        if (!self) return;
        // Stops tweens on the group's object before that object is destroyed below.
        tweens::Stop(self->_cgRoot->GetObject());
        if (cb) cb();
        self->GetObject().Destroy();
    });
}

LoadingMenu& MakeLoadingMenu(Object& parent) {
    // The overlay survives scene changes, so it is a canvas of its own above everything.
    Object& root = theme::MakeCanvas(parent, "LoadingMenu", 500);
    auto& group = root.Add<CanvasGroup>();
    // Starts invisible; without this the fade in OnStarted would have nothing to show.
    group.alpha = 0;
    auto& menu = root.Add<LoadingMenu>();
    menu._cgRoot = group;
    Object& dim = root.AddChild("Backdrop");
    dim.Fill();
    dim.Add<Picture>(theme::kDim);
    Object& icon = root.AddChild("Icon");
    icon.Box(260, 60, 0.5f, 0.5f, 0, -40);
    // A fully transparent picture: the icon itself is not seen and only carries the dots.
    menu.loadingIcon = icon.Add<Picture>(Color{0, 0, 0, 0});
    icon.Get<Picture>()->blocksTaps = false;
    for (int i = 0; i < 3; ++i) {
        Object& dot = icon.AddChild("Dot" + std::to_string(i));
        // i - 1 gives -1, 0 and 1, so the dots sit at -80, 0 and 80 around the middle, with 36
        // between neighbours that are 44 wide.
        dot.Box(44, 44, 0.5f, 0.5f, static_cast<float>(i - 1) * 80.0f, 0);
        auto& p = dot.Add<Picture>(theme::kPrimary);
        p.circle = true;
        // Stored in the order of their positions, which is what makes the pulse in OnFrame travel
        // along the row.
        menu.loadingImages.push_back(p);
    }
    Label& text = theme::MakeLabel(root, "Text", "Đang tải...", theme::kBody, theme::kOnDark);
    text.GetObject().Box(900, 120, 0.5f, 0.5f, 0, 70);
    menu._loadingText = text;
    return menu;
}

// ---------------------------------------------------------------- InstructionMenu

void InstructionMenu::OnStarted() { currentStep = 0; }

void InstructionMenu::OnNextBtnClick() {
    if (GetObject().IsDestroyed()) return;
    // Signed on purpose: with no pages last is -1, so the first tap closes the menu before _steps
    // is indexed. With three pages, taps on 0 and 1 move on and a tap on 2 closes.
    const int last = static_cast<int>(_steps.size()) - 1;
    if (currentStep >= last) {
        GetObject().Destroy();
        return;
    }
    if (_steps[static_cast<size_t>(currentStep)]) _steps[static_cast<size_t>(currentStep)]->Hide();
    ++currentStep;
    if (_steps[static_cast<size_t>(currentStep)]) _steps[static_cast<size_t>(currentStep)]->Show();
}

InstructionMenu& MakeInstructionMenu(Object& parent, const std::vector<std::string>& pages) {
    Object& root = theme::MakeDialogRoot(parent, "InstructionMenu");
    auto& menu = root.Add<InstructionMenu>();
    Object& panel = theme::MakePanel(root, "Panel", 920, 1100);
    Label& title = theme::MakeLabel(panel, "Title", "Hướng dẫn", theme::kHeading, theme::kInk, true);
    title.GetObject().Box(800, 110, 0.5f, 0, 0, 100);
    for (size_t i = 0; i < pages.size(); ++i) {
        Label& page = theme::MakeLabel(panel, "Page" + std::to_string(i), pages[i], theme::kBody, theme::kInk);
        page.GetObject().rect = UiRect{{0, 0}, {1, 1}, {60, 190}, {-60, -220}};
        // Only the first page is visible at the start, matching currentStep 0; OnNextBtnClick then
        // hides one page and shows the next.
        if (i != 0) page.GetObject().Hide();
        menu._steps.emplace_back(page.GetObject());
    }
    Button& next = theme::MakeButton(panel, "NextButton", "Tiếp", theme::ButtonStyle::Primary);
    next.GetObject().Box(420, theme::kButtonHeight, 0.5f, 1, 0, -110);
    Ref<InstructionMenu> self(menu);
    next.AddClickHandler([self] {
        if (self) self->OnNextBtnClick();
    });
    return menu;
}

// ---------------------------------------------------------------- GameModeSelectMenuBase

void GameModeSelectMenuBase::Close() { GetObject().Destroy(); }

}  // namespace kiv
