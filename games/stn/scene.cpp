// The mental arithmetic scene, portrait (1080 x 1920 reference): a bar with the way out, the
// title and retry; the clock; the progress line; a card with the number or the expression on
// show; the answer field with its confirm button. The level menu and the end screen cover the
// whole screen over it.
#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "app/theme.h"
#include "games/stn/game.h"
#include "games/stn/logic/round_generator.h"
#include "games/stn/screens/end_game_menu.h"
#include "games/stn/screens/game_control.h"
#include "games/stn/screens/hud_menu.h"
#include "games/stn/screens/level_select_menu.h"

namespace kiv::stn {

using namespace platform;

namespace {

constexpr float kBarHeight = 170;
// The number's full size. GameControl reads it back from the label when it starts and scales each
// number's entrance from it.
constexpr float kNumberSize = 240;
constexpr Color kCardShade = Color::Rgb(0xf3efe6);
// The card of the number on show, and how far the answer area moves up into its place when
// the card is hidden (the addition modes, once the numbers are done).
constexpr float kCardWidth = 960;
constexpr float kCardHeight = 520;
// Measured from the top of the 1920 reference, so the card spans 700 - 260 = 440 to 700 + 260 =
// 960, between the progress line ending at 435 and the answer field starting at 1005.
constexpr float kCardCentre = 700;
// Used twice in BuildScene, as the number label's margin and in the width given to WholeWords. The
// two must agree, or texts are fitted to a width the label does not have.
constexpr float kCardInset = 40;
// Takes the centre of the answer field from 1090 to 670 and that of the confirm button from 1290
// to 870, so both lie within the card's 440 to 960.
constexpr float kAnswerLift = 420;

// Keeps every word of a label whole: when its longest word (a long number) is wider than the
// label, the label's size comes down until the word fits, so a number is never split over two
// lines. A short expression that fits on one line at a readable size stays on one line. Runs
// before each layout, after whatever set the size this frame.
class WholeWords final : public Component {
public:
    Ref<Label> label;
    float width = 0;        // the label's width in reference pixels
    float oneLineMin = 0;   // the smallest size worth keeping a text on one line for

    // Only ever lowers the size. The label keeps the lowered value, so a short text after a long
    // one would stay small if GameControl did not set the size again from numberSize_ for each new
    // number.
    void BeforeLayout() override {
        if (!label || width <= 0) return;
        const std::string text = label->Plain();
        std::string longest, word;
        // Runs one step past the last character so that the end of the text closes a word just as
        // a space does; otherwise a lone number with no space after it would give no longest word.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == ' ' || text[i] == '\n') {
                if (word.size() > longest.size()) longest = word;
                word.clear();
            } else {
                word += text[i];
            }
        }
        if (longest.empty()) return;
        const float size = label->style.size;
        const float whole = FittingSize(text, size);
        if (whole >= size) return;
        // BuildScene gives a width of 880 and a minimum of 110. A text 1200 wide at size 240 gives
        // 240 x 880 / 1200 x 0.98, about 172, and stays on one line. One 2400 wide gives about 86,
        // too small, and goes on to the longest word, as does a text with its own line breaks.
        if (whole >= oneLineMin && text.find('\n') == std::string::npos) {
            label->style.size = whole;
            return;
        }
        // The label may wrap between words here, so only the longest word has to fit the width.
        label->style.size = std::min(size, FittingSize(longest, size));
    }

private:
    // The size at which the text, on one line, is as wide as the label.
    float FittingSize(const std::string& text, float size) const {
        // Measured on a copy of the style with wrapping and best fit off; left on, they could fold
        // or shrink the text and hide how wide it is on one line.
        TextStyle s = label->style;
        s.wrap = false;
        s.bestFit = false;
        const float w = LayoutText(text, s, 0, 0).width;
        return w > width ? size * width / w * 0.98f : size;
    }
};

// Moves the answer area up into the card's place while the card is hidden.
class AnswerPlacement final : public Component {
public:
    Ref<Object> question;
    Ref<Object> answer;
    float lift = 0;

    // Both offsets get the same value, which shifts the area without changing its height. The
    // value is written outright, not added, so repeated layouts do not push the area further, and
    // it returns to 0 when the card is shown again.
    void BeforeLayout() override {
        if (!question || !answer) return;
        const float dy = question->IsShown() ? 0 : -lift;
        answer->rect.offsetMin.y = dy;
        answer->rect.offsetMax.y = dy;
    }
};

struct ModeButton {
    const char* name;
    const char* text;
    const char* hint;
    theme::ButtonStyle style;
};
// The position in this table is the mode number: MakeLevelSelectMenu passes the index to
// SelectMode and pushes the texts into _modeNames in the same order. Reordering the rows changes
// which mode a button starts.
constexpr std::array<ModeButton, 4> kModes = {{
    {"AddButton", "Cộng", "Nhớ và cộng dồn các số hiện lần lượt", theme::ButtonStyle::Primary},
    {"AddMinusButton", "Cộng trừ", "Các số hiện lần lượt, có số âm", theme::ButtonStyle::Primary},
    {"MultiplyButton", "Nhân", "Tính tích của hai số", theme::ButtonStyle::Secondary},
    {"DivideButton", "Chia", "Tính thương của phép chia hết", theme::ButtonStyle::Secondary},
}};

struct LevelButton {
    const char* name;
    const char* text;
};
// A row's index plus MIN_LEVEL is the level it starts, so a row beyond MAX_LEVEL would be a button
// whose round InitGame refuses.
constexpr std::array<LevelButton, 3> kLevels = {{
    {"Level1Button", "Cấp 1"},
    {"Level2Button", "Cấp 2"},
    {"Level3Button", "Cấp 3"},
}};

// A button with its text on top and a smaller line under it.
Button& MakeTwoLineButton(Object& parent, const std::string& name, const std::string& text, const std::string& hint,
                          theme::ButtonStyle style) {
    Button& b = theme::MakeButton(parent, name, text, style, theme::kHeading);
    Object& o = b.GetObject();
    // The label is looked up by name and confined to the top 62 percent: on a button 200 high it
    // spans 14 to 124, and the hint below spans 116 to 184.
    if (Object* t = o.Find("Text")) t->rect = UiRect{{0, 0}, {1, 0.62f}, {24, 14}, {-24, 0}};
    Label& h = theme::MakeLabel(o, "Hint", hint, theme::kSmall, Color::Rgb(0xffffff, 0.9f));
    h.GetObject().rect = UiRect{{0, 0.58f}, {1, 1}, {24, 0}, {-24, -16}};
    return b;
}

// A bar along the top of a screen: a button on the left, a title in the middle.
Object& MakeBar(Object& parent, const std::string& title) {
    Object& bar = parent.AddChild("Bar");
    bar.rect = UiRect{{0, 0}, {1, 0}, {0, 0}, {0, kBarHeight}};
    bar.Add<Picture>(theme::kBackgroundDeep);
    Label& t = theme::MakeLabel(bar, "Title", title, theme::kHeading, theme::kOnDark, true);
    t.GetObject().Box(520, 100, 0.5f, 0.5f);
    return bar;
}

// A caption and a value on one row of the end screen.
Label& MakeRow(Object& panel, const std::string& name, const std::string& caption, float y, float height,
               float valueSize) {
    Object& row = panel.AddChild(name);
    // y counts from the panel's top. The caption takes a fixed strip from 14 to 62 and the value
    // the rest, down to 14 above the bottom, so a row 150 high leaves its value 150 - 62 - 14 =
    // 74.
    row.rect = UiRect{{0, 0}, {1, 0}, {50, y}, {-50, y + height}};
    row.Add<Picture>(kCardShade, 24);
    Label& c = theme::MakeLabel(row, "Caption", caption, theme::kSmall, theme::kMuted, true);
    c.style.h = HAlign::Left;
    c.GetObject().rect = UiRect{{0, 0}, {1, 0}, {32, 14}, {-32, 62}};
    Label& v = theme::MakeLabel(row, "Value", "", valueSize, theme::kInk, true);
    v.style.h = HAlign::Left;
    v.GetObject().rect = UiRect{{0, 0}, {1, 1}, {32, 62}, {-32, -14}};
    return v;
}

// Builds the end screen with empty values and leaves it hidden. EndGameMenu::Open fills the labels
// through the refs set here, and OnStarted attaches the handlers to the buttons.
EndGameMenu& MakeEndGameMenu(Object& ui) {
    Object& root = ui.AddChild("EndGameMenu");
    root.Fill();
    auto& cg = root.Add<CanvasGroup>();
    auto& menu = root.Add<EndGameMenu>();
    menu._rootCg = cg;
    Object& backdrop = root.AddChild("Backdrop");
    backdrop.Fill();
    backdrop.Add<Picture>(theme::kBackground);
    MakeBar(root, "Kết quả");

    Object& panel = root.AddChild("Panel");
    panel.rect = UiRect{{0.5f, 0}, {0.5f, 0}, {-480, 230}, {480, 1300}};
    auto& p = panel.Add<Picture>(theme::kPanel, theme::kPanelRadius);
    p.borderWidth = 3;
    p.borderColor = theme::kPanelLine;

    Label& verdict = theme::MakeLabel(panel, "Result", "", 84, theme::kInk, true);
    verdict.GetObject().rect = UiRect{{0, 0}, {1, 0}, {40, 40}, {-40, 190}};
    menu._resultText = verdict;
    menu._questionText = MakeRow(panel, "Question", "Câu hỏi", 220, 300, 52);
    menu._questionText->style.v = VAlign::Top;
    menu._questionText->style.minSize = 30;
    menu._ansText = MakeRow(panel, "Answer", "Đáp án đúng", 550, 150, 60);
    menu._replyText = MakeRow(panel, "Reply", "Bạn trả lời", 730, 150, 60);
    menu._timeCounterText = MakeRow(panel, "Time", "Thời gian", 910, 120, 52);
    // At 120 high this row would leave a stacked value only 44 for text of size 52, so caption and
    // value stand side by side instead, replacing the places MakeRow gave them.
    menu._timeCounterText->GetObject().rect = UiRect{{0.42f, 0}, {1, 1}, {0, 0}, {-32, 0}};
    menu._timeCounterText->style.h = HAlign::Right;
    if (Object* caption = panel.Find("Time/Caption")) caption->rect = UiRect{{0, 0}, {0.5f, 1}, {32, 0}, {0, 0}};
    if (Object* caption = panel.Find("Time/Caption")) caption->Get<Label>()->style.size = theme::kBody;

    Button& replay = theme::MakeButton(root, "ReplayButton", "Chơi lại", theme::ButtonStyle::Primary);
    replay.GetObject().Box(900, theme::kButtonHeight, 0.5f, 0, 0, 1430);
    menu._replayBtn = replay;
    Button& level = theme::MakeButton(root, "LevelSelectButton", "Chọn phép tính khác", theme::ButtonStyle::Secondary);
    level.GetObject().Box(900, theme::kButtonHeight, 0.5f, 0, 0, 1600);
    menu._levelSelectBtn = level;
    Button& lobby = theme::MakeButton(root, "BackToLobbyButton", "Về sảnh chờ", theme::ButtonStyle::Neutral);
    lobby.GetObject().Box(900, theme::kButtonHeight, 0.5f, 0, 0, 1770);
    menu._backToLobbyBtn = lobby;

    menu.questionLineLength = 20;
    // Stores the building function, not a menu: OnLevelSelectBtnClick creates a fresh level menu
    // from it when the player asks for one.
    menu._levelSelectMenu = MakeLevelSelectMenu;
    root.Hide();
    return menu;
}

}  // namespace

// Serves two callers: BuildScene for the menu shown at the start, and the end screen, which builds
// another when asked. The menu comes back without a controller, so _gameControl has to be set
// afterwards.
LevelSelectMenu& MakeLevelSelectMenu(Object& parent) {
    Object& root = parent.AddChild("LevelSelectMenu");
    root.Fill();
    auto& menu = root.Add<LevelSelectMenu>();
    Object& backdrop = root.AddChild("Backdrop");
    backdrop.Fill();
    backdrop.Add<Picture>(theme::kBackground);
    Object& bar = MakeBar(root, "Tính nhẩm");
    // The handlers hold a Ref and test it on each press, so a press with no menu left behind it
    // does nothing.
    Ref<LevelSelectMenu> self(menu);
    Button& close = theme::MakeButton(bar, "CloseButton", "Thoát", theme::ButtonStyle::Neutral, 44);
    close.GetObject().Box(220, 110, 0, 0.5f, 40 + 110, 0);
    close.AddClickHandler([self] {
        if (self) self->Close();
    });

    // The first page: one button per mode.
    Object& modes = root.AddChild("ModeSelect");
    modes.Fill();
    menu._modeSelectGo = modes;
    Label& modeTitle = theme::MakeLabel(modes, "Heading", "Chọn phép tính", theme::kTitle, theme::kOnDark, true);
    modeTitle.GetObject().Box(960, 120, 0.5f, 0, 0, 330);
    Label& modeNote =
        theme::MakeLabel(modes, "Note", "Tính nhẩm thật nhanh rồi điền đáp án", theme::kBody, theme::kGold);
    modeNote.GetObject().Box(960, 80, 0.5f, 0, 0, 430);
    for (size_t i = 0; i < kModes.size(); ++i) {
        const ModeButton& m = kModes[i];
        Button& b = MakeTwoLineButton(modes, m.name, m.text, m.hint, m.style);
        b.GetObject().Box(880, 200, 0.5f, 0, 0, 640 + static_cast<float>(i) * 250);
        const int mode = static_cast<int>(i);
        b.AddClickHandler([self, mode] {
            if (self) self->SelectMode(mode);
        });
        menu._modeNames.push_back(m.text);
    }

    // The second page: one button per level, and the way back.
    Object& levels = root.AddChild("LevelSelect");
    levels.Fill();
    menu._levelSelectGo = levels;
    Label& chosen = theme::MakeLabel(levels, "Mode", "", theme::kTitle, theme::kOnDark, true);
    chosen.GetObject().Box(960, 120, 0.5f, 0, 0, 330);
    menu._selectedModeText = chosen;
    Label& levelNote = theme::MakeLabel(levels, "Note", "Chọn cấp độ", theme::kBody, theme::kGold);
    levelNote.GetObject().Box(960, 80, 0.5f, 0, 0, 430);
    for (size_t i = 0; i < kLevels.size(); ++i) {
        Button& b = theme::MakeButton(levels, kLevels[i].name, kLevels[i].text, theme::ButtonStyle::Primary,
                                      theme::kHeading);
        b.GetObject().Box(760, 180, 0.5f, 0, 0, 640 + static_cast<float>(i) * 230);
        const int level = static_cast<int>(i) + MIN_LEVEL;
        b.AddClickHandler([self, level] {
            if (self) self->SelectLevel(level);
        });
    }
    Button& back = theme::MakeButton(levels, "BackButton", "Quay lại", theme::ButtonStyle::Neutral);
    back.GetObject().Box(760, theme::kButtonHeight, 0.5f, 0, 0, 1400);
    back.AddClickHandler([self] {
        if (self) self->OnBackBtnClick();
    });
    levels.Hide();
    return menu;
}

// Builds the play area hidden, then the two menus, then the controller, which is given refs to
// objects that must already exist. GameControl::OnStarted reads the number's size and links the
// level menu to itself, so _numberText and _levelSelectMenu have to be set before it runs.
void BuildScene(Object& root) {
    Engine::Current().SetOrientation(Orientation::Portrait);
    Object& ui = theme::MakeCanvas(root, "UI");
    Object& bg = ui.AddChild("Background");
    bg.Fill();
    bg.Add<Picture>(theme::kBackground);

    // The play area.
    Object& game = ui.AddChild("GameCanvas");
    game.Fill();

    Object& bar = MakeBar(game, "Tính nhẩm");
    auto& hud = bar.Add<HudMenu>();
    Button& exit = theme::MakeButton(bar, "ExitButton", "Thoát", theme::ButtonStyle::Neutral, 44);
    exit.GetObject().Box(220, 110, 0, 0.5f, 40 + 110, 0);
    Button& retry = theme::MakeButton(bar, "RetryButton", "Chơi lại", theme::ButtonStyle::Primary, 44);
    retry.GetObject().Box(240, 110, 1, 0.5f, -40 - 120, 0);
    hud._retryButton = retry;
    hud._exitButton = exit;
    hud._confirmPopup = kConfirmPopup;

    // The clock: empty while the numbers show, then the answering time.
    Object& clock = game.AddChild("Clock");
    clock.Box(560, 110, 0.5f, 0, 0, 275);
    clock.Add<Picture>(theme::kBackgroundDeep, 55);
    Label& caption = theme::MakeLabel(clock, "Caption", "Thời gian", theme::kSmall, theme::kOnDark.WithAlpha(0.7f));
    caption.style.h = HAlign::Left;
    caption.GetObject().rect = UiRect{{0, 0}, {0.45f, 1}, {40, 0}, {0, 0}};
    Label& time = theme::MakeLabel(clock, "Time", "", 60, theme::kGold, true);
    time.style.h = HAlign::Right;
    time.GetObject().rect = UiRect{{0.4f, 0}, {1, 1}, {0, 8}, {-40, -8}};

    Label& step = theme::MakeLabel(game, "Step", "", theme::kBody, theme::kOnDark, true);
    step.GetObject().Box(960, 80, 0.5f, 0, 0, 395);

    Object& question = game.AddChild("Question");
    question.Fill();
    Object& card = theme::MakePanel(question, "Card", kCardWidth, kCardHeight, 0, kCardCentre - 960);
    Label& number = theme::MakeLabel(card, "Number", "", kNumberSize, theme::kInk, true);
    number.style.minSize = 56;
    number.GetObject().Fill(kCardInset);
    auto& whole = number.GetObject().Add<WholeWords>();
    whole.label = number;
    whole.width = kCardWidth - 2 * kCardInset;
    whole.oneLineMin = 110;

    Object& answer = game.AddChild("Answer");
    answer.Fill();
    auto& placement = game.Add<AnswerPlacement>();
    placement.question = question;
    placement.answer = answer;
    placement.lift = kAnswerLift;
    Object& fieldObject = answer.AddChild("Field");
    fieldObject.Box(800, 170, 0.5f, 0, 0, 1090);
    auto& field = fieldObject.Add<TextField>();
    field.accept = TextField::Accept::Digits;
    field.placeholder = "Đáp án";
    field.style.size = 88;
    field.style.bold = true;
    field.style.color = theme::kInk;
    field.radius = 28;
    Button& confirm = theme::MakeButton(answer, "ConfirmButton", "Xác nhận", theme::ButtonStyle::Primary);
    confirm.GetObject().Box(800, 150, 0.5f, 0, 0, 1290);
    // GameRoutine shows the answer area when a reply is due. CheckResult ignores calls while it is
    // hidden, so showing it early would let a round be marked before its numbers are done.
    answer.Hide();
    game.Hide();

    LevelSelectMenu& levelMenu = MakeLevelSelectMenu(ui);
    EndGameMenu& endMenu = MakeEndGameMenu(ui);

    Object& controller = root.AddChild("GameControl");
    auto& control = controller.Add<GameControl>();
    control._levelSelectMenu = levelMenu;
    control._timeCounter = time;
    control._ansInput = field;
    control._endGameMenu = endMenu;
    control._numberText = number;
    control._stepCounter = step;
    control._gameCanvas = game;
    control._questionGo = question;
    control._answerGo = answer;
    control._confirmPopupPref = kConfirmPopup;
    hud._gameControl = control;

    Ref<GameControl> self(control);
    confirm.AddClickHandler([self] {
        if (self) self->CheckResult();
    });
    field.AddSubmitHandler([self] {
        if (self) self->CheckResult();
    });
    exit.AddClickHandler([self] {
        if (self) self->QuitGame();
    });
}

// The mode changes with every i and the level after each four rounds. With three levels, i = 5 is
// mode 1 at the second level, and i = 0 to 11 covers every pairing once. Each round draws from
// seed + i, so a single one can be drawn again without those before it.
int GenerateRounds(uint64_t seed, int count, std::ostream& out) {
    return ReportGenerated(count, out, [seed](int i) {
        const auto mode = static_cast<GameMode>(i % 4);
        const int level = MIN_LEVEL + (i / 4) % (MAX_LEVEL - MIN_LEVEL + 1);
        const RoundDescription round = DescribeRound(mode, level, seed + static_cast<uint64_t>(i));
        return GeneratedBoard{round.text, round.error};
    });
}

GameInfo Entry() {
    GameInfo info;
    info.id = "stn";
    info.sceneName = SCENE_NAME;
    info.sceneNumber = SCENE_NUMBER;
    info.orientation = Orientation::Portrait;
    info.build = BuildScene;
    info.generate = GenerateRounds;
    return info;
}

}  // namespace kiv::stn
