/*
 * Builds the player detail dialog from a small table of text lines and leaves it hidden, with its
 * labels empty and their references stored in the component.
 */
#include "app/leaderboard/player_detail_popup.h"

#include "app/lobby/lobby_look.h"
#include "app/theme.h"

namespace kiv::leaderboard {

using namespace platform;

PlayerDetailPopup& MakePlayerDetailPopup(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "PlayerDetailPopup");
    auto& popup = root.Add<PlayerDetailPopup>();
    Object& panel = theme::MakePanel(root, "Panel", 860, 820);
    popup._closeBtn = lobby::look::CornerCloseButton(panel);
    // The field pointers let one loop create each label and store it in the matching popup member.
    struct Line {
        const char* name;
        float top, size;
        Ref<Label>* field;
    } lines[] = {
        {"PlayerName", 70, theme::kHeading, &popup._playerName},
        {"ShortDes", 220, theme::kBody, &popup._shortDes},
        {"Score", 400, theme::kBody, &popup._scoreText},
        {"Time", 540, theme::kBody, &popup._timeText},
    };
    for (const Line& l : lines) {
        Label& label = theme::MakeLabel(panel, l.name, "", l.size, theme::kInk, l.size >= theme::kHeading);
        // Each line is 120 high, so the tops must stay at least that far apart: the lines span 70
        // to 190, 220 to 340, 400 to 520 and 540 to 660.
        label.GetObject().rect = UiRect{{0, 0}, {1, 0}, {60, l.top}, {-180, l.top + 120}};
        *l.field = label;
    }
    root.Hide();
    return popup;
}

}  // namespace kiv::leaderboard
