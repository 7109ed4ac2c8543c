// The prime matrix scene in landscape (1920 x 1080 reference): a bar with the way back, the
// title, the clock and a new-board button; the board of 12 x 8 cells under it; the answer and
// result panels over it.
#include <ostream>

#include "app/theme.h"
#include "games/mtsnt/game.h"
#include "games/mtsnt/logic/board_check.h"
#include "games/mtsnt/screens/game_control.h"

namespace kiv::mtsnt {

using namespace platform;

namespace {

// Cells are sized for five bold digits that read easily on a phone held sideways.
constexpr Vec2 kCellSize{146, 98};
constexpr Vec2 kCellSpacing{10, 10};
constexpr float kBarHeight = 124;
constexpr float kBoardInset = 14;

constexpr Color kCell = theme::kPanel;
constexpr Color kPrimeCell = theme::kGold;
constexpr Color kTargetCell = Color::Rgb(0x5b8cff);
constexpr Color kLine = Color::Rgb(0xff6a2b, 0.85f);

Vec2 GridSize(int columns, int rows) {
    return {columns * kCellSize.x + (columns - 1) * kCellSpacing.x, rows * kCellSize.y + (rows - 1) * kCellSpacing.y};
}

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

AnswerMenu& MakeAnswerMenu(Object& ui) {
    Object& root = MakeOverlay(ui, "AnswerMenu", Color{0.04f, 0.06f, 0.12f, 0.45f});
    auto& menu = root.Add<AnswerMenu>();
    Object& panel = theme::MakePanel(root, "Panel", 820, 540);
    Label& title = theme::MakeLabel(panel, "Title", "Bạn chọn số", theme::kHeading, theme::kInk, true);
    title.GetObject().Box(700, 90, 0.5f, 0, 0, 90);
    Label& number = theme::MakeLabel(panel, "Number", "", 132, theme::kSecondary, true);
    number.GetObject().Box(700, 160, 0.5f, 0, 0, 235);
    menu._resultText = number;
    Button& cancel = theme::MakeButton(panel, "CancelButton", "Chọn lại", theme::ButtonStyle::Neutral);
    cancel.GetObject().Box(330, theme::kButtonHeight, 0.5f, 1, -185, -105);
    menu._cancelBtn = cancel;
    Button& confirm = theme::MakeButton(panel, "ConfirmButton", "Xác nhận", theme::ButtonStyle::Primary);
    confirm.GetObject().Box(330, theme::kButtonHeight, 0.5f, 1, 185, -105);
    menu._confirmBtn = confirm;
    root.Hide();
    return menu;
}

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

}  // namespace

NumberItem& MakeNumberItem(Object& parent) {
    Object& o = parent.AddChild("Number");
    auto& picture = o.Add<Picture>(kCell, 16);
    auto& button = o.Add<Button>();
    auto& item = o.Add<NumberItem>();
    Label& text = theme::MakeLabel(o, "Text", "", 54, theme::kInk, true);
    text.GetObject().Fill(6);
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
    Label& title = MakeLeftLabel(bar, "Title", "Ma trận số nguyên tố", 56, theme::kOnDark, true);
    title.GetObject().Box(900, 62, 0, 0, 270 + 450, 44);
    Label& hint = MakeLeftLabel(bar, "Hint", "Tìm số nằm ở chỗ giao nhau của hai cặp số nguyên tố", 34, theme::kGold,
                                false);
    hint.GetObject().Box(900, 44, 0, 0, 270 + 450, 94);
    Object& clock = bar.AddChild("Clock");
    clock.Box(300, 88, 1, 0.5f, -30 - 320 - 24 - 150, 0);
    clock.Add<Picture>(theme::kBackgroundDeep, 44);
    Label& time = theme::MakeLabel(clock, "Time", "00:00:00", 54, theme::kOnDark, true);
    time.GetObject().Fill(6);
    Button& retry = theme::MakeButton(bar, "RetryButton", "Ván mới", theme::ButtonStyle::Primary, 46);
    retry.GetObject().Box(320, 92, 1, 0.5f, -30 - 160, 0);
    retry.interactable = false;

    // The board: the grid of cells and, over it, the line of the solution in the same box.
    const Vec2 gridSize = GridSize(BOARD_WIDTH, BOARD_HEIGHT);
    const Vec2 boardSize{gridSize.x + 2 * kBoardInset, gridSize.y + 2 * kBoardInset};
    Object& board = ui.AddChild("Board");
    board.Box(boardSize.x, boardSize.y, 0.5f, 0, 0, kBarHeight + 14 + boardSize.y * 0.5f);
    board.Add<Picture>(theme::kBackgroundDeep, 28);
    Object& grid = board.AddChild("Grid");
    grid.Box(gridSize.x, gridSize.y);
    auto& layout = grid.Add<GridLayout>();
    layout.cellSize = kCellSize;
    layout.spacing = kCellSpacing;
    Object& lineObject = board.AddChild("Line");
    lineObject.Box(gridSize.x, gridSize.y);
    auto& line = lineObject.Add<Polyline>();
    line.width = 7;
    line.color = kLine;

    AnswerMenu& answerMenu = MakeAnswerMenu(ui);
    ResultMenu& resultMenu = MakeResultMenu(ui);

    Object& controller = root.AddChild("GameControl");
    auto& control = controller.Add<GameControl>();
    control._numberPref = MakeNumberItem;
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
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const GenerateResult result = GenerateAndCheck(seed + static_cast<uint64_t>(i));
        out << result.text;
        if (result.error.empty()) {
            out << "ok\n";
        } else {
            out << "check failed: " << result.error << "\n";
            ++failed;
        }
    }
    return failed;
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
