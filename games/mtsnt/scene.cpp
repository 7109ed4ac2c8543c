// The prime matrix scene in landscape (1920 x 1080 reference): a bar with the way back, the
// title, the clock and a new-board button; the board of 12 x 8 cells under it; the answer and
// result panels over it.
#include <algorithm>
#include <ostream>

#include "app/theme.h"
#include "games/mtsnt/game.h"
#include "games/mtsnt/logic/board_check.h"
#include "games/mtsnt/screens/game_control.h"

namespace kiv::mtsnt {

using namespace platform;

namespace {

// Cells are sized for five bold digits that read easily on a phone held sideways.
constexpr Vec2 kCellSize{146, 104};
constexpr Vec2 kCellSpacing{10, 10};
constexpr float kBarHeight = 124;
constexpr float kBoardInset = 14;
constexpr float kBoardMargin = 15;
// Room between a number and its cell's edge.
constexpr float kNumberInset = 8;

constexpr Color kCell = theme::kPanel;
constexpr Color kPrimeCell = theme::kGold;
constexpr Color kTargetCell = Color::Rgb(0x82aaff);
constexpr Color kLine = Color::Rgb(0xf04a00);

// What the bar keeps on its right for the clock and the new-board button.
constexpr float kBarRightSide = 30 + 320 + 24 + 300 + 24;
// Narrower cells than this would no longer hold five readable digits.
constexpr float kMinCellWidth = 96;

// Sizes the board to its grid. The board keeps its cells at full width where the screen is
// at least as wide as 16:9; on a narrower screen (a tablet, a browser window) the cells narrow
// so that the whole board stays in view, and the numbers shrink to fit them.
class BoardFit final : public Component {
public:
    void BeforeLayout() override {
        GridLayout* grid = _grid.get();
        Object* board = _board.get();
        if (!grid || !board) return;
        const int columns = std::max(1, grid->columns);
        int cells = 0;
        for (auto& child : grid->GetObject().Children()) cells += !child->IsDestroyed();
        // A board still being built keeps the height of a whole one.
        const int shownRows = std::max((cells + columns - 1) / columns, BOARD_HEIGHT);
        float across = 1920;
        if (const Canvas* canvas = GetObject().Get<Canvas>()) {
            const RectF r = GetObject().screenRect;
            const float scale = canvas->ScaleFor({r.w, r.h});
            if (r.w > 0 && scale > 0) across = r.w / scale;
        }
        const float room = across - 2 * kBoardMargin - 2 * kBoardInset - (columns - 1) * kCellSpacing.x;
        grid->cellSize.x = std::clamp(room / columns, kMinCellWidth, kCellSize.x);
        const Vec2 size{columns * grid->cellSize.x + (columns - 1) * kCellSpacing.x + 2 * kBoardInset,
                        shownRows * kCellSize.y + (shownRows - 1) * kCellSpacing.y + 2 * kBoardInset};
        board->Box(size.x, size.y, 0.5f, 0, 0, kBarHeight + 8 + size.y * 0.5f);
    }
    const char* TypeName() const override { return "BoardFit"; }

    Ref<Object> _board;
    Ref<GridLayout> _grid;
};

Label& MakeLeftLabel(Object& parent, const std::string& name, const std::string& text, float size, Color color,
                     bool bold) {
    Label& l = theme::MakeLabel(parent, name, text, size, color, bold);
    l.style.h = HAlign::Left;
    return l;
}

// A full-screen layer over the board with a dimmed backdrop that keeps taps from the board.
Object& MakeOverlay(Object& parent, const std::string& name, Color dim) {
    Object& o = parent.AddChild(name);
    o.Fill();
    Object& backdrop = o.AddChild("Backdrop");
    backdrop.Fill();
    backdrop.Add<Picture>(dim);
    return o;
}

// The question takes the place of the bar, so the whole board, with the picked cell ringed,
// stays in view under a light dim while the player decides.
AnswerMenu& MakeAnswerMenu(Object& ui) {
    Object& root = MakeOverlay(ui, "AnswerMenu", Color{0.04f, 0.06f, 0.12f, 0.16f});
    auto& menu = root.Add<AnswerMenu>();
    Object& panel = root.AddChild("Panel");
    panel.rect = UiRect{{0, 0}, {1, 0}, {0, 0}, {0, kBarHeight + 4}};
    auto& strip = panel.Add<Picture>(theme::kPanel);
    strip.borderWidth = 3;
    strip.borderColor = theme::kSecondary;
    Label& title = MakeLeftLabel(panel, "Title", "Bạn chọn số", theme::kHeading, theme::kInk, true);
    title.GetObject().Box(400, 90, 0, 0.5f, 40 + 200, 0);
    Label& number = MakeLeftLabel(panel, "Number", "", 100, theme::kSecondary, true);
    number.style.wrap = false;
    number.GetObject().rect = UiRect{{0, 0}, {1, 1}, {490, 6}, {-kBarRightSide, -6}};
    menu._resultText = number;
    Button& cancel = theme::MakeButton(panel, "CancelButton", "Chọn lại", theme::ButtonStyle::Neutral, 46);
    cancel.GetObject().Box(300, 92, 1, 0.5f, -30 - 320 - 24 - 150, 0);
    menu._cancelBtn = cancel;
    Button& confirm = theme::MakeButton(panel, "ConfirmButton", "Xác nhận", theme::ButtonStyle::Primary, 46);
    confirm.GetObject().Box(320, 92, 1, 0.5f, -30 - 160, 0);
    menu._confirmBtn = confirm;
    root.Hide();
    return menu;
}

// Rings the cell the player picked while the question about it is open. It notes the cell
// under the finger as it is pressed (the pick itself reports only the number).
class PickMarker final : public Component {
public:
    PickMarker() { WantFrames(); }
    void OnFrame() override {
        Object* grid = _grid.get();
        Object* ring = _ring.get();
        if (!grid || !ring) return;
        const bool asking = _question && _question->IsShownInTree();
        if (!asking) {
            for (auto& cell : grid->Children()) {
                const Button* b = cell->IsDestroyed() ? nullptr : cell->Get<Button>();
                if (b && b->IsPressed()) _picked = cell->GetRef();
            }
        }
        Object* cell = _picked.get();
        if (!asking || !cell) {
            ring->Hide();
            return;
        }
        const UiRect& r = cell->rect;
        ring->rect = UiRect{{0, 0}, {0, 0}, {r.offsetMin.x - kRingOut, r.offsetMin.y - kRingOut},
                            {r.offsetMax.x + kRingOut, r.offsetMax.y + kRingOut}};
        ring->Show();
    }
    const char* TypeName() const override { return "PickMarker"; }

    Ref<Object> _grid;
    Ref<Object> _ring;
    Ref<Object> _question;

private:
    static constexpr float kRingOut = 5;
    Ref<Object> _picked;
};

ResultMenu& MakeResultMenu(Object& ui) {
    Object& root = MakeOverlay(ui, "ResultMenu", theme::kDim);
    auto& menu = root.Add<ResultMenu>();
    menu._colors = {theme::kSuccess, theme::kDanger};
    Object& panel = theme::MakePanel(root, "Panel", 980, 760);
    Label& verdict = theme::MakeLabel(panel, "Verdict", "", 120, theme::kInk, true);
    verdict.GetObject().Box(860, 150, 0.5f, 0, 0, 115);
    menu._resultText = verdict;
    const char* captions[] = {"Bạn chọn", "Đáp án đúng", "Thời gian"};
    const char* names[] = {"YourAnswer", "CorrectAnswer", "Time"};
    Ref<Label>* values[] = {&menu._yourAnswerText, &menu._correctAnswerText, &menu._timeText};
    for (int i = 0; i < 3; ++i) {
        const float y = 255 + i * 95.0f;
        Object& row = panel.AddChild(std::string(names[i]) + "Row");
        row.Box(820, 84, 0.5f, 0, 0, y);
        row.Add<Picture>(i % 2 == 0 ? Color::Rgb(0xf2eee6) : theme::kPanel, 20);
        Label& caption = MakeLeftLabel(row, "Caption", captions[i], theme::kBody, theme::kMuted, false);
        caption.GetObject().rect = UiRect{{0, 0}, {0.55f, 1}, {36, 0}, {0, 0}};
        Label& value = theme::MakeLabel(row, "Value", "", 56, theme::kInk, true);
        value.style.h = HAlign::Right;
        value.GetObject().rect = UiRect{{0.45f, 0}, {1, 1}, {0, 0}, {-36, 0}};
        value.GetObject().SetName(names[i]);
        *values[i] = value;
    }
    Button& view = theme::MakeButton(panel, "ViewResultButton", "Xem lời giải", theme::ButtonStyle::Secondary);
    view.GetObject().Box(400, theme::kButtonHeight, 0.5f, 1, -215, -110);
    menu._viewResultBtn = view;
    Button& retry = theme::MakeButton(panel, "RetryButton", "Chơi lại", theme::ButtonStyle::Primary);
    retry.GetObject().Box(400, theme::kButtonHeight, 0.5f, 1, 215, -110);
    menu._retryBtn = retry;
    root.Hide();
    return menu;
}

// The cell a number belongs to, when the number lies in a layer apart from its cell.
class CellLink final : public Component {
public:
    Ref<Object> cell;
    const char* TypeName() const override { return "CellLink"; }
};

// The layer of the numbers, over the solution's line so that the line passes under the digits
// rather than through them. Each number takes its cell's box, name and shown state; a number
// whose cell is gone goes too.
class CellNumbers final : public Component {
public:
    void BeforeLayout() override {
        for (auto& child : GetObject().Children()) {
            if (child->IsDestroyed()) continue;
            const CellLink* link = child->Get<CellLink>();
            Object* cell = link ? link->cell.get() : nullptr;
            if (!cell) {
                child->Hide();
                child->Destroy();
                continue;
            }
            UiRect r = cell->rect;
            r.offsetMin = {r.offsetMin.x + kNumberInset, r.offsetMin.y + kNumberInset};
            r.offsetMax = {r.offsetMax.x - kNumberInset, r.offsetMax.y - kNumberInset};
            child->rect = r;
            child->SetShown(cell->IsShown());
            if (child->Name() != cell->Name()) child->SetName(cell->Name());
        }
    }
    const char* TypeName() const override { return "CellNumbers"; }
};

}  // namespace

NumberItem& MakeNumberItem(Object& parent) { return MakeNumberItem(parent, nullptr); }

NumberItem& MakeNumberItem(Object& parent, Object* numbers) {
    Object& o = parent.AddChild("Number");
    auto& picture = o.Add<Picture>(kCell, 16);
    auto& button = o.Add<Button>();
    auto& item = o.Add<NumberItem>();
    // One line always: a number never wraps, it shrinks to fit instead.
    Label& text = theme::MakeLabel(numbers ? *numbers : o, "Text", "", 52, theme::kInk, true);
    text.style.wrap = false;
    if (numbers) {
        text.GetObject().Add<CellLink>().cell = o;
        text.GetObject().rect = o.rect;
    } else {
        text.GetObject().Fill(kNumberInset);
    }
    item.numberText = text;
    item._image = picture;
    item._button = button;
    item._color = kPrimeCell;
    item._correctColor = kTargetCell;
    return item;
}

void BuildScene(Object& root) {
    Object& ui = theme::MakeCanvas(root, "UI", 0, true);
    Object& bg = ui.AddChild("Background");
    bg.Fill();
    bg.Add<Picture>(theme::kBackground);

    // The bar.
    Object& bar = ui.AddChild("TopBar");
    bar.rect = UiRect{{0, 0}, {1, 0}, {0, 0}, {0, kBarHeight}};
    Button& back = theme::MakeButton(bar, "BackButton", "Thoát", theme::ButtonStyle::Neutral, 46);
    back.GetObject().Box(200, 92, 0, 0.5f, 30 + 100, 0);
    // The title and the hint take what the buttons leave, shrinking on a narrow screen.
    Label& title = MakeLeftLabel(bar, "Title", "Ma trận số nguyên tố", 56, theme::kOnDark, true);
    title.GetObject().rect = UiRect{{0, 0}, {1, 0}, {270, 13}, {-kBarRightSide, 75}};
    Label& hint = MakeLeftLabel(bar, "Hint", "Tìm số nằm ở chỗ giao nhau của hai cặp số nguyên tố", 34, theme::kGold,
                                false);
    hint.style.wrap = false;
    hint.GetObject().rect = UiRect{{0, 0}, {1, 0}, {270, 72}, {-kBarRightSide, 116}};
    Object& clock = bar.AddChild("Clock");
    clock.Box(300, 88, 1, 0.5f, -30 - 320 - 24 - 150, 0);
    clock.Add<Picture>(theme::kBackgroundDeep, 44);
    Label& time = theme::MakeLabel(clock, "Time", "00:00:00", 54, theme::kOnDark, true);
    time.GetObject().Fill(6);
    Button& retry = theme::MakeButton(bar, "RetryButton", "Ván mới", theme::ButtonStyle::Primary, 46);
    retry.GetObject().Box(320, 92, 1, 0.5f, -30 - 160, 0);
    retry.interactable = false;

    // The board: the grid of cells and, over it in the same box, the line of the solution, the
    // numbers and the ring of a picked cell.
    Object& board = ui.AddChild("Board");
    board.Add<Picture>(theme::kBackgroundDeep, 28);
    Object& grid = board.AddChild("Grid");
    grid.Fill(kBoardInset);
    auto& layout = grid.Add<GridLayout>();
    layout.columns = BOARD_WIDTH;
    layout.cellSize = kCellSize;
    layout.spacing = kCellSpacing;
    auto& fit = ui.Add<BoardFit>();
    fit._board = board;
    fit._grid = layout;
    fit.BeforeLayout();
    Object& lineObject = board.AddChild("Line");
    lineObject.Fill(kBoardInset);
    auto& line = lineObject.Add<Polyline>();
    line.width = 6;
    line.color = kLine;
    Object& numbers = board.AddChild("Numbers");
    numbers.Fill(kBoardInset);
    numbers.Add<CellNumbers>();
    Object& marker = board.AddChild("Marker");
    marker.Fill(kBoardInset);
    Object& ring = marker.AddChild("Ring");
    auto& ringPicture = ring.Add<Picture>(Color{0, 0, 0, 0}, 22);
    ringPicture.borderWidth = 9;
    ringPicture.borderColor = theme::kSecondary;
    ringPicture.blocksTaps = false;
    ring.Hide();
    auto& pickMarker = marker.Add<PickMarker>();
    pickMarker._grid = grid;
    pickMarker._ring = ring;

    AnswerMenu& answerMenu = MakeAnswerMenu(ui);
    pickMarker._question = answerMenu.GetObject();
    ResultMenu& resultMenu = MakeResultMenu(ui);

    Object& controller = root.AddChild("GameControl");
    auto& control = controller.Add<GameControl>();
    control._numberPref = [layer = Ref<Object>(numbers)](Object& parent) -> NumberItem& {
        return MakeNumberItem(parent, layer.get());
    };
    control._retryBtn = retry;
    control._timeTextCounter = time;
    control._contentT = grid;
    control._line = line;
    control._resultMenu = resultMenu;
    control._answerMenu = answerMenu;
    control._backBtn = back;
    control._dialogRoot = ui;
    control._WIDTH = BOARD_WIDTH;
    control._HEIGHT = BOARD_HEIGHT;
}

int GenerateBoards(uint64_t seed, int count, std::ostream& out) {
    return ReportGenerated(count, out, [seed](int i) {
        const GenerateResult r = GenerateAndCheck(seed + static_cast<uint64_t>(i));
        return GeneratedBoard{r.text, r.error};
    });
}

GameInfo Entry() {
    GameInfo info;
    info.id = "mtsnt";
    info.sceneName = SCENE_NAME;
    info.sceneNumber = SCENE_NUMBER;
    info.orientation = Orientation::LandscapeLeft;
    info.build = BuildScene;
    info.generate = GenerateBoards;
    return info;
}

}  // namespace kiv::mtsnt
