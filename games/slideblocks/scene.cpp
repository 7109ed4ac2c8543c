// The sliding blocks scene: the world (camera, backgrounds, the board's controller), the game
// screen over it, the templates of its blocks, tiles and menus, and the registry entry.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/background_tracking.h"
#include "app/dialogs.h"
#include "app/theme.h"
#include "games/slideblocks/game.h"
#include "games/slideblocks/logic/board_generator.h"
#include "games/slideblocks/screens/block.h"
#include "games/slideblocks/screens/camera_controller.h"
#include "games/slideblocks/screens/end_game_menu.h"
#include "games/slideblocks/screens/game_control.h"
#include "games/slideblocks/screens/level_select_menu.h"
#include "games/slideblocks/screens/slide_block_data.h"
#include "platform/draw/images.h"

namespace kiv::slideblocks {

using namespace platform;

namespace {

// World colours: a deep blue night behind cream tiles with dark numbers.
constexpr Color kCameraClear = Color::Rgb(0x1b2750);
constexpr Color kBoardFrame = Color::Rgb(0x0e1633, 0.78f);
constexpr Color kBoardEdge = Color::Rgb(0x5a74c4, 0.55f);
constexpr Color kShadowTile = Color::Rgb(0x060b1f, 0.72f);
constexpr Color kShadowEdge = Color::Rgb(0x24325f);
constexpr Color kBlockSide = Color::Rgb(0xd2ae78);
constexpr Color kBlockFace = Color::Rgb(0xfff3dc);
constexpr Color kBlockInk = Color::Rgb(0x1f2d5c);

constexpr float kTile = 0.9f;         // a tile's side, world units (cells are 1 apart)
constexpr float kTileRadius = 0.14f;
constexpr float kFaceLift = 0.035f;   // the face sits a little above the block's side
constexpr float kNumberHeight = 0.5f;

// The full-screen background: a vertical blue gradient with a few soft lights.
ImageId BackgroundImage() {
    // The name is the lookup key: when a picture is already stored under it, the pixels are not
    // computed again. BuildScene repeats the same text as the sprite's imageName, so change both
    // together.
    static const char* kName = "slideblocks_background";
    if (ImageId id = FindImage(kName)) return id;
    constexpr int w = 108, h = 192;
    // x and y place the centre as fractions of the picture's width and height, r is the radius as
    // a fraction of the height, and strength is the share of light colour mixed in at the centre.
    struct Light {
        float x, y, r, strength;
    };
    const Light lights[] = {{0.18f, 0.14f, 0.22f, 0.20f}, {0.86f, 0.30f, 0.28f, 0.14f}, {0.10f, 0.78f, 0.30f, 0.12f},
                            {0.80f, 0.90f, 0.20f, 0.16f}, {0.55f, 0.52f, 0.45f, 0.07f}};
    const Color top = Color::Rgb(0x32509a), bottom = Color::Rgb(0x141d40);
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            float r = top.r + (bottom.r - top.r) * v;
            float g = top.g + (bottom.g - top.g) * v;
            float b = top.b + (bottom.b - top.b) * v;
            for (const Light& l : lights) {
                // Distances measured in screen proportions (the picture is 9:16).
                const float dx = (u - l.x) * 9.0f / 16.0f, dy = v - l.y;
                // d is the distance as a share of the light's radius. Both offsets are in picture
                // heights, so r = 0.22 reaches about 0.22 × 192 = 42 pixels in every direction.
                const float d = std::sqrt(dx * dx + dy * dy) / l.r;
                if (d < 1) {
                    // The squared falloff reaches zero smoothly at d = 1, so a light has no
                    // visible rim. Halfway out, k is 0.75 × 0.75 = 0.5625 of the strength, or
                    // 0.1125 for a strength of 0.20.
                    const float k = l.strength * (1 - d * d) * (1 - d * d);
                    // Each light pulls the colour left by the lights before it towards one pale
                    // blue. As k is below 1, overlapping lights brighten the pixel without pushing
                    // a channel past that blue.
                    r += (0.62f - r) * k;
                    g += (0.78f - g) * k;
                    b += (1.00f - b) * k;
                }
            }
            // Adding 0.5 before the cast rounds to the nearest byte instead of cutting down: 0.5
            // gives 127.5 + 0.5 = 128, and a full 1.0 gives 255.5, cut to 255.
            auto byte = [](float c) { return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
            uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
            p[0] = byte(r);
            p[1] = byte(g);
            p[2] = byte(b);
            p[3] = 255;
        }
    }
    return AddImage(kName, w, h, std::move(rgba));
}

SpriteRenderer& RoundTile(Object& o, Vec2 size, Color fill, float radius) {
    auto& s = o.Add<SpriteRenderer>();
    s.size = size;
    s.color = fill;
    s.radius = radius;
    return s;
}

// A card of the game screen with a caption over a value.
Label& MakeStat(Object& parent, const std::string& name, const std::string& caption, const std::string& value,
                float ax) {
    Object& card = parent.AddChild(name);
    card.Box(400, 170, ax, 0.5f);
    auto& back = card.Add<Picture>(Color::Rgb(0x0e1633, 0.6f), 34);
    back.borderWidth = 3;
    back.borderColor = Color::Rgb(0x5a74c4, 0.6f);
    back.blocksTaps = false;
    Label& c = theme::MakeLabel(card, "Caption", caption, theme::kSmall, theme::kGold, true);
    c.GetObject().Box(360, 56, 0.5f, 0, 0, 42);
    Label& v = theme::MakeLabel(card, "Value", value, 64, theme::kOnDark, true);
    v.GetObject().Box(360, 84, 0.5f, 0, 0, 114);
    return v;
}

}  // namespace

// ---------------------------------------------------------------- templates

SpriteRenderer& MakeShadow(Object& parent) {
    Object& o = parent.AddChild("Shadow");
    SpriteRenderer& s = RoundTile(o, {kTile, kTile}, kShadowTile, kTileRadius);
    s.borderWidth = 0.025f;
    s.borderColor = kShadowEdge;
    return s;
}

// Builds one block with its number still blank. GameControl::SpawnBlock places it and calls
// Block::Init, which writes the number and supplies the controller; until then a tap only plays
// the sound. The side is on the root object and the face and number are its children, so moving
// the root carries all three.
Block& MakeBlock(Object& parent) {
    Object& o = parent.AddChild("Block");
    RoundTile(o, {kTile, kTile}, kBlockSide, kTileRadius);
    auto& block = o.Add<Block>();
    auto& tap = o.Add<WorldTap>();
    // The handler holds a checked reference rather than a plain pointer, so a tap delivered after
    // ClearBoard has destroyed the block does nothing.
    Ref<Block> self(block);
    tap.onTap = [self] {
        if (self) self->OnTapped();
    };
    Object& face = o.AddChild("Face");
    face.position = {0, kFaceLift, 0};
    // The face is 0.07 shorter than the side and its centre is 0.035 higher: it spans -0.38 to
    // 0.45 against the side's -0.45 to 0.45. The top edges meet and a 0.07 strip of the side shows
    // below, which gives the block its thickness.
    RoundTile(face, {kTile, kTile - 2 * kFaceLift}, kBlockFace, kTileRadius - 0.01f);
    Object& number = o.AddChild("Number");
    number.position = {0, kFaceLift, 0};
    auto& text = number.Add<WorldText>();
    text.height = kNumberHeight;
    text.box = {kTile, kTile - 2 * kFaceLift};
    text.style.bold = true;
    text.style.color = kBlockInk;
    text.style.wrap = false;
    block._numberText = text;
    return block;
}

// Lays out one button for each entry of LEVEL_SIZES. The menu's _gameController is not set here,
// so whoever creates the menu must do it afterwards, as BuildScene and EndGameMenu::OnLevelSelect
// do.
LevelSelectMenu& MakeLevelSelectMenu(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "LevelSelectMenu");
    auto& menu = root.Add<LevelSelectMenu>();
    Object& panel = theme::MakePanel(root, "Panel", 920, 1080);
    Label& title = theme::MakeLabel(panel, "Title", "Chọn kích thước", theme::kHeading, theme::kInk, true);
    title.GetObject().Box(820, 110, 0.5f, 0, 0, 110);
    Label& note = theme::MakeLabel(panel, "Note", "Trượt các khối về đúng thứ tự từ 1", theme::kSmall, theme::kMuted);
    note.GetObject().Box(820, 70, 0.5f, 0, 0, 200);
    Ref<LevelSelectMenu> self(menu);
    const int columns = 2;
    int i = 0;
    for (int size : LEVEL_SIZES) {
        const std::string n = std::to_string(size);
        Button& b = theme::MakeButton(panel, "Level" + n, n + " × " + n,
                                      i < 2 ? theme::ButtonStyle::Primary : theme::ButtonStyle::Secondary, 64);
        // Even indices go left and odd ones right, two to a row. For i = 3 that is dx = 195 and dy
        // = 360 + 1 × 200 = 560. The steps of 390 and 200 leave gaps of 30 and 40 between buttons
        // of 360 by 160.
        const float dx = (i % columns == 0) ? -195.0f : 195.0f;
        const float dy = 360.0f + static_cast<float>(i / columns) * 200.0f;
        b.GetObject().Box(360, 160, 0.5f, 0, dx, dy);
        // size is captured by value, so each button keeps its own size after the loop has moved
        // on.
        b.AddClickHandler([self, size] {
            if (self) self->OnLevelBtnClick(size);
        });
        ++i;
    }
    Button& close = theme::MakeButton(panel, "CloseButton", "Về sảnh", theme::ButtonStyle::Neutral);
    close.GetObject().Box(520, theme::kButtonHeight, 0.5f, 1, 0, -110);
    close.AddClickHandler([self] {
        if (self) self->Close();
    });
    return menu;
}

// Builds the menu without click handlers or results: EndGameMenu::Open adds both, so a menu made
// from this template needs that call before its buttons work.
EndGameMenu& MakeEndGameMenu(Object& parent) {
    Object& root = theme::MakeDialogRoot(parent, "EndGameMenu");
    auto& menu = root.Add<EndGameMenu>();
    // EndGameMenu clears interactable on this group at the first press, which is what makes the
    // buttons act once.
    menu._rootCg = root.Get<CanvasGroup>();
    menu._levelSelectMenu = MakeLevelSelectMenu;
    Object& panel = theme::MakePanel(root, "Panel", 920, 1220);
    Label& title = theme::MakeLabel(panel, "Title", "Hoàn thành!", theme::kTitle, theme::kSuccess, true);
    title.GetObject().Box(820, 120, 0.5f, 0, 0, 115);
    Label& note = theme::MakeLabel(panel, "Note", "Bạn đã xếp xong bảng số", theme::kBody, theme::kMuted);
    note.GetObject().Box(820, 80, 0.5f, 0, 0, 210);

    // Each result on a card of its own: the caption above, the value large under it.
    auto row = [&](const std::string& name, const std::string& caption, float y) -> Label& {
        Object& r = panel.AddChild(name + "Row");
        r.Box(780, 170, 0.5f, 0, 0, y);
        auto& back = r.Add<Picture>(Color::Rgb(0xf1ece2), 28);
        back.blocksTaps = false;
        Label& c = theme::MakeLabel(r, "Caption", caption, theme::kSmall, theme::kMuted, true);
        c.GetObject().Box(700, 56, 0.5f, 0, 0, 42);
        Label& v = theme::MakeLabel(r, "Value", "", theme::kHeading + 4, theme::kInk, true);
        v.GetObject().Box(720, 90, 0.5f, 0, 0, 116);
        return v;
    };
    menu._timeCounterText = row("Time", "Thời gian", 345);
    menu._stepCountText = row("Step", "Số bước", 535);

    Button& replay = theme::MakeButton(panel, "ReplayButton", "Chơi lại", theme::ButtonStyle::Primary);
    replay.GetObject().Box(640, theme::kButtonHeight, 0.5f, 1, 0, -450);
    Button& level = theme::MakeButton(panel, "LevelSelectButton", "Chọn kích thước", theme::ButtonStyle::Secondary);
    level.GetObject().Box(640, theme::kButtonHeight, 0.5f, 1, 0, -280);
    Button& lobby = theme::MakeButton(panel, "LobbyButton", "Về sảnh", theme::ButtonStyle::Neutral);
    lobby.GetObject().Box(640, theme::kButtonHeight, 0.5f, 1, 0, -110);
    menu._replayBtn = replay;
    menu._levelSelectBtn = level;
    menu._backToLobbyBtn = lobby;
    return menu;
}

// ---------------------------------------------------------------- the scene

void BuildScene(Object& root) {
    Engine::Current().SetOrientation(Orientation::Portrait);

    // The world: the camera with the full-screen background riding on it, the board's frame,
    // and the controller whose children are the shadow tiles and the blocks.
    Object& cameraObject = root.AddChild("Camera");
    // The centre of a 3 × 3 board, whose cells run from 0 to 2. CameraController::ReTrack computes
    // the same for size 3, 3 × 0.5 - 0.5 = 1, and recentres the camera for other sizes.
    cameraObject.position = {1, 1, -10};
    auto& camera = cameraObject.Add<Camera>();
    // ReTrack keeps this value for boards of up to 3 cells a side unless the screen is too narrow,
    // so it matters beyond the first frame.
    camera.orthographicSize = SCENE_CAMERA_SIZE;
    camera.background = kCameraClear;
    auto& cameraController = cameraObject.Add<CameraController>();
    Object& background = cameraObject.AddChild("Background");
    auto& backgroundSprite = background.Add<SpriteRenderer>();
    backgroundSprite.image = BackgroundImage();
    backgroundSprite.imageName = "slideblocks_background";
    auto& tracking = background.Add<BackgroundTracking>();
    tracking._camera = camera;
    cameraController._backgroundTracking = tracking;

    Object& boardBackground = root.AddChild("BoardBackground");
    boardBackground.position = {1, 1, 0};
    // 3.2 is the 3 cells plus 0.2, the margin ReTrack also uses when it resizes this frame for the
    // chosen board.
    SpriteRenderer& frame = RoundTile(boardBackground, {3.2f, 3.2f}, kBoardFrame, 0.2f);
    frame.borderWidth = 0.04f;
    frame.borderColor = kBoardEdge;
    cameraController._background = frame;

    Object& controllerObject = root.AddChild("GameControl");
    auto& gc = controllerObject.Add<GameControl>();
    gc._camera = cameraController;
    gc._shadow = MakeShadow;
    gc._blockPref = MakeBlock;
    gc._endGameMenuPref = MakeEndGameMenu;
    gc._confirmPopupPref = kConfirmPopup;

    // The game screen.
    Object& ui = theme::MakeCanvas(root, "UI");
    gc._menuParent = ui.GetRef();
    Object& top = ui.AddChild("TopBar");
    top.rect = UiRect{{0, 0}, {1, 0}, {0, 0}, {0, 200}};
    Button& back = theme::MakeButton(top, "BackButton", "Thoát", theme::ButtonStyle::Neutral, theme::kSmall + 4);
    back.GetObject().Box(230, 110, 0, 0.5f, 160, 10);
    Label& title = theme::MakeLabel(top, "Title", "Khối trượt", theme::kTitle, theme::kOnDark, true);
    title.GetObject().Box(520, 120, 0.5f, 0.5f, 0, 10);
    Button& retry = theme::MakeButton(top, "RetryButton", "Chơi lại", theme::ButtonStyle::Primary, theme::kSmall + 4);
    retry.GetObject().Box(230, 110, 1, 0.5f, -160, 10);
    // GameControl::OnStarted adds the click handlers to these two buttons, so they must be
    // assigned before it runs.
    gc._backBtn = back;
    gc._retryBtn = retry;

    Object& stats = ui.AddChild("Stats");
    stats.rect = UiRect{{0, 0}, {1, 0}, {0, 215}, {0, 400}};
    // These starting texts show until the first board; from then on the clock and ShowMoveCount
    // write to the labels. The anchors 0.29 and 0.71 lie equally far from the middle.
    gc._timeCounter = MakeStat(stats, "Time", "Thời gian", "00:00:00", 0.29f);
    gc._moveCountText = MakeStat(stats, "Moves", "Số bước", "0", 0.71f);

    Label& hint = theme::MakeLabel(ui, "Hint", "Chạm vào khối nằm cạnh ô trống để trượt nó", theme::kSmall,
                                   Color::Rgb(0xc9d3f0));
    hint.GetObject().Box(940, 110, 0.5f, 1, 0, -250);

    // On screen when the game opens.
    LevelSelectMenu& levels = MakeLevelSelectMenu(ui);
    // No board exists yet: its size is 0 until GameControl::Init accepts one, and taps and retries
    // are ignored until then.
    levels._gameController = gc;
    gc._levelSelectMenu = levels;
}

// ---------------------------------------------------------------- registry and generator

// One board of every offered size per seed.
int GenerateBoards(uint64_t seed, int count, std::ostream& out) {
    constexpr int kSizes = static_cast<int>(std::size(LEVEL_SIZES));
    return ReportGenerated(count * kSizes, out, [seed](int i) {
        // The quotient picks the seed and the remainder the size, so all sizes of one seed come
        // before the next seed. If there were four sizes, i = 5 would give seed + 1 and the second
        // size.
        const GenerateReport r = GenerateAndCheck(seed + static_cast<uint64_t>(i / kSizes), LEVEL_SIZES[i % kSizes]);
        return GeneratedBoard{r.description, r.error};
    });
}

GameInfo Entry() {
    GameInfo info;
    info.id = "slideblocks";
    info.sceneName = SCENE_NAME;
    info.sceneNumber = SCENE_NUMBER;
    info.orientation = Orientation::Portrait;
    info.build = BuildScene;
    info.generate = GenerateBoards;
    return info;
}

}  // namespace kiv::slideblocks
