/*
 * Checks the screenshot tool from the key press to the pixels in the written PNG. A press or a
 * call only raises a request, and the frame that follows renders the sizes in list order, writes
 * the files and logs the result. The tool keeps its clock and root folder in static state, so the
 * tests fix both to get predictable file names and reset them at the end. Further tests cover file
 * names, the default folder, PNG encoding, drawing inside a window's own GL context and the tool
 * within the started app. Tests that render are skipped where no headless GL is available.
 */
#include "app/tools/screen_shots.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "app/app.h"
#include "platform/core/log.h"
#include "platform/draw/headless_gl.h"
#include "platform/draw/png.h"
#include "platform/draw/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace kiv {
namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr float kStep = 1.0f / 60.0f;
// Red, green and blue all differ, so swapped channels would show in the pixel checks.
const Color kFill = Color::Rgb(0x3366cc);

// A std::tm counts years from 1900 and months from 0, so 125 and 2 mean March 2025. Neither
// appears in the file names; the other four values do.
std::tm FixedTime(int hour, int minute, int second, int day) {
    std::tm t{};
    t.tm_year = 125;
    t.tm_mon = 2;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// A fresh folder per test, removed afterwards.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // The process id keeps test processes running side by side apart, and the test name
        // separates tests within one process. The name comes from the running test, so a
        // TempFolder can only be made while one is running.
        path = fs::temp_directory_path() /
               ("kiv_shots_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        // With an error code, a failed removal is ignored and does not throw out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

bool GlAvailable() {
    // Tries one tiny 4 by 4 render on the first call and keeps the answer, so later tests do not
    // pay for it again.
    static const bool available = [] {
        std::string error;
        return !RenderToPixels(DrawList{}, 4, 4, Color{}, &error).empty();
    }();
    return available;
}

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the callers catch with a size
    // check.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scene of one full-screen picture in a known colour, with a text field, and the tool on a
// kept object rendering into a temporary root at a fixed time.
class ScreenShotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also skips the test body, but TearDown still runs, so it may only touch
        // things that need no finished SetUp.
        if (!GlAvailable()) GTEST_SKIP() << "no headless GL here";
        engine.RegisterScene(0, "Shots", [this](Object& root) {
            Object& ui = root.AddChild("UI");
            ui.Add<Canvas>();
            Object& bg = ui.AddChild("Background");
            bg.Fill();
            bg.Add<Picture>(kFill);
            Object& fieldObject = ui.AddChild("Field");
            fieldObject.Box(400, 100, 0.5f, 0.9f);
            field = &fieldObject.Add<TextField>();
        });
        engine.OpenScene(0);
        // Two levels that do not exist yet: the tool has to create them, and a missing root proves
        // that nothing was written.
        root = folder.path / "nested" / "root";
        ScreenShots::SetTimeSource([] { return FixedTime(15, 4, 9, 21); });
        Object& o = engine.KeptRoot().AddChild("ScreenShots");
        shots = &o.Add<ScreenShots>();
        ScreenShots::SetRootFolder(root.string());
        engine.Frame(kStep);
        // Drops the messages logged during setup, so the tests can count exact lines.
        Log::TakeNew();
    }
    void TearDown() override {
        ScreenShots::SetTimeSource({});
        ScreenShots::SetRootFolder("");
    }

    // The clock stands still, so asking for the name before or after the shot gives the same path,
    // as long as the orientation does not change.
    fs::path FileFor(int w, int h) const { return ScreenShots::ScreenShotName(w, h); }
    // Taking the lines also removes them, so a second call returns just what was logged since the
    // first.
    std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        for (auto& l : Log::TakeNew()) texts.push_back((l.error ? "[error] " : "") + l.text);
        return texts;
    }
    // Typing alone does nothing yet; the frame run here handles the key and takes the shots at its
    // end.
    void PressK() {
        engine.TypeText("k");
        engine.Frame(kStep);
    }

    Engine engine;
    TempFolder folder;
    fs::path root;
    // Both pointers refer to components owned by the engine's objects and are not freed here.
    ScreenShots* shots = nullptr;
    TextField* field = nullptr;
};

TEST_F(ScreenShotsTest, TheKeyWritesEverySizeInListOrderWithinOneFrame) {
    shots->ScreenSizes = {{90, 160}, {200, 120}};
    ASSERT_FALSE(fs::exists(root));
    PressK();

    EXPECT_FALSE(shots->takeHiResShot);
    const fs::path first = FileFor(90, 160), second = FileFor(200, 120);
    EXPECT_EQ(first.parent_path(), root / "screenshots");
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Took screenshot to: " + first.string(),
                                                    "Took screenshot to: " + second.string()}));
    for (auto [path, w, h] : {std::tuple{first, 90, 160}, std::tuple{second, 200, 120}}) {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_GT(bytes.size(), 26u) << path;
        // Byte 25 is the PNG colour type: 8 bytes of signature, 8 of chunk length and name, 8 of
        // width and height and 1 of bit depth come before it. The value 2 means RGB without alpha.
        EXPECT_EQ(bytes[25], 2) << "24-bit RGB, no alpha channel";
        std::string error;
        const PixelImage image = DecodePng(bytes, &error);
        ASSERT_FALSE(image.empty()) << error;
        EXPECT_EQ(image.width, w);
        EXPECT_EQ(image.height, h);
        // Four bytes per pixel, row by row: for 90 by 160 the centre is row 80, column 45, so (80
        // * 90 + 45) * 4 = 28980.
        const size_t centre = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
        EXPECT_NEAR(image.rgba[centre + 0], 0x33, 2);
        EXPECT_NEAR(image.rgba[centre + 1], 0x66, 2);
        EXPECT_NEAR(image.rgba[centre + 2], 0xcc, 2);
    }

    // The request is over: later frames write nothing more.
    for (int i = 0; i < 3; ++i) engine.Frame(kStep);
    EXPECT_TRUE(LogTexts().empty());
}

TEST_F(ScreenShotsTest, NothingIsTakenUnlessAskedAndTheCallAsksLikeTheKey) {
    shots->ScreenSizes = {{40, 40}};
    // Another letter must not raise the request.
    engine.TypeText("j");
    for (int i = 0; i < 3; ++i) engine.Frame(kStep);
    EXPECT_FALSE(fs::exists(root));

    // A "k" typed into a focused field is text, not the key.
    engine.SetFocus(field);
    PressK();
    EXPECT_EQ(field->Text(), "k");
    EXPECT_FALSE(fs::exists(root));
    engine.SetFocus(nullptr);

    shots->TakeHiResShot();
    EXPECT_FALSE(fs::exists(root)) << "shots are taken at the end of the frame";
    engine.Frame(kStep);
    EXPECT_TRUE(fs::exists(FileFor(40, 40)));
    EXPECT_FALSE(shots->takeHiResShot);
}

TEST_F(ScreenShotsTest, AnEmptyListKeepsTheRequestAndWritesNothing) {
    // ScreenSizes is left untouched and is empty by default. The request ends only once a size has
    // been written, so here it stays raised.
    PressK();
    for (int i = 0; i < 3; ++i) engine.Frame(kStep);
    EXPECT_TRUE(shots->takeHiResShot);
    EXPECT_FALSE(fs::exists(root));
    EXPECT_TRUE(LogTexts().empty());
}

TEST_F(ScreenShotsTest, AnUnwritableFolderLogsOnceAndTheSetIsTriedAgainUntilItWorks) {
    // A file where the root folder should be: no folder can be made under it.
    fs::create_directories(root.parent_path());
    // The temporary stream closes at the end of the statement, so the file is in place before the
    // key is pressed.
    std::ofstream(root) << "in the way";
    shots->ScreenSizes = {{32, 48}, {48, 32}};
    PressK();
    // With the frame inside PressK, five frames pass while the folder cannot be made, yet a single
    // error line is expected.
    for (int i = 0; i < 4; ++i) engine.Frame(kStep);

    EXPECT_TRUE(shots->takeHiResShot);
    const auto lines = LogTexts();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the line and leaves the reason after it open.
    EXPECT_EQ(lines[0].rfind("[error] Could not take screenshot to: " + FileFor(32, 48).string(), 0), 0u) << lines[0];

    fs::remove(root);
    // The request was still raised, so one frame without a new key press writes the whole set,
    // with one log line per file.
    engine.Frame(kStep);
    EXPECT_FALSE(shots->takeHiResShot);
    EXPECT_TRUE(fs::exists(FileFor(32, 48)));
    EXPECT_TRUE(fs::exists(FileFor(48, 32)));
    EXPECT_EQ(LogTexts().size(), 2u);
}

TEST_F(ScreenShotsTest, AFileThatCannotBeWrittenEndsTheSetAfterWhatWasWritten) {
    shots->ScreenSizes = {{30, 30}, {31, 31}, {32, 32}};
    // A folder where the second file should go.
    fs::create_directories(FileFor(31, 31));
    // The first size is written, the second hits the folder and the third is not tried. Unlike a
    // failure on the first size, this ends the request, so the frame further down does not try
    // again.
    PressK();

    EXPECT_FALSE(shots->takeHiResShot) << "one size was written, so the request is over";
    EXPECT_TRUE(fs::exists(FileFor(30, 30)));
    EXPECT_TRUE(fs::is_directory(FileFor(31, 31)));
    EXPECT_FALSE(fs::exists(FileFor(32, 32)));
    const auto lines = LogTexts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Took screenshot to: " + FileFor(30, 30).string());
    EXPECT_EQ(lines[1].rfind("[error] Could not take screenshot to: " + FileFor(31, 31).string(), 0), 0u);

    engine.Frame(kStep);
    EXPECT_FALSE(fs::exists(FileFor(32, 32)));
}

TEST_F(ScreenShotsTest, ASizeThatCannotBeRenderedCountsAsAFailedFile) {
    shots->ScreenSizes = {{0, 100}, {20, 20}};
    // The size with width 0 comes first and fails before anything is written. The valid size
    // behind it is therefore not reached and the request stays raised, with one error logged.
    PressK();
    EXPECT_TRUE(shots->takeHiResShot);
    EXPECT_FALSE(fs::exists(FileFor(20, 20)));
    ASSERT_EQ(LogTexts().size(), 1u);
}

TEST_F(ScreenShotsTest, TheShotShowsTheSceneAtTheShotSizeAndTheScreenKeepsItsLayout) {
    engine.SetScreenSize(540, 960);
    engine.Frame(kStep);
    // The shot needs a layout at 1080 by 1920 while the screen is 540 by 960. The rectangle is
    // kept to prove that the screen's own layout is back after the shot.
    const RectF before = engine.FindObject("UI/Field")->screenRect;
    shots->ScreenSizes = {{1080, 1920}};
    PressK();
    EXPECT_EQ(engine.FindObject("UI/Field")->screenRect, before);
    std::string error;
    const PixelImage image = ReadPng(FileFor(1080, 1920).string(), &error);
    ASSERT_FALSE(image.empty()) << error;
    // The white field sits at 90% of the height, centred, in the shot's own pixels.
    const size_t at = (static_cast<size_t>(1728) * 1080 + 540) * 4;
    // Row 1728 is 0.9 * 1920 and column 540 is half of 1080. The background has no channel at 255,
    // so white here can only come from the field.
    EXPECT_EQ(image.rgba[at], 255);
    EXPECT_EQ(image.rgba[at + 1], 255);
    EXPECT_EQ(image.rgba[at + 2], 255);
}

// ---------------------------------------------------------------- names and folders

struct NameCase {
    int hour, minute, second, day;
    Orientation orientation;
    const char* expected;
};

TEST(ScreenShotName, MinutesDayTwelveHourClockMinutesSeconds) {
    // The first case, 15:04:09 on day 21, gives "04 21 03 04 09": minute, day, hour on a 12-hour
    // clock, minute again, second. Midnight and noon both give hour 12, and 23 gives 11.
    const NameCase cases[] = {
        {15, 4, 9, 21, Orientation::Portrait, "/r/screenshots/1080x1920_Portrait04 21 03 04 09.png"},
        {0, 59, 0, 1, Orientation::Portrait, "/r/screenshots/1080x1920_Portrait59 01 12 59 00.png"},
        {12, 0, 59, 31, Orientation::LandscapeLeft, "/r/screenshots/1080x1920_LandscapeLeft00 31 12 00 59.png"},
        {23, 30, 5, 9, Orientation::Portrait, "/r/screenshots/1080x1920_Portrait30 09 11 30 05.png"},
        {1, 7, 7, 7, Orientation::Portrait, "/r/screenshots/1080x1920_Portrait07 07 01 07 07.png"},
    };
    Engine engine;
    // The trailing slash must not be doubled in the expected paths.
    ScreenShots::SetRootFolder("/r/");
    for (const NameCase& c : cases) {
        engine.SetOrientation(c.orientation);
        // The case is captured by value because the tool keeps the function in static state beyond
        // this loop step.
        ScreenShots::SetTimeSource([c] { return FixedTime(c.hour, c.minute, c.second, c.day); });
        EXPECT_EQ(ScreenShots::ScreenShotName(1080, 1920), c.expected);
    }
    ScreenShots::SetTimeSource({});
    ScreenShots::SetRootFolder("");
}

// Sets environment variables for one scope and puts the old values back.
class EnvScope {
public:
    void Set(const char* name, std::optional<std::string> value) {
        // Only the first Set of a name saves the old value. A second one, as for XDG_PICTURES_DIR
        // below, would otherwise save the test's own value as the original.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    // An empty optional means the variable was not set before, so the destructor unsets it again
    // and does not leave an empty string.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(ScreenShotFolder, DefaultsToAKivFolderInTheUsersPictures) {
    TempFolder home;
    const std::string h = home.path.string();
    fs::create_directories(home.path / "config");
    // Declared after the folder, so it is destroyed first: the variables are restored before the
    // folder they point to is removed.
    EnvScope env;
    env.Set("HOME", h);
    env.Set("XDG_CONFIG_HOME", h + "/config");

    // The variable wins over the config file and the fallback, and its trailing slash is not
    // doubled.
    env.Set("XDG_PICTURES_DIR", "/data/pics/");
    EXPECT_EQ(ScreenShots::DefaultRootFolder(), "/data/pics/kiv");

    env.Set("XDG_PICTURES_DIR", std::nullopt);
    EXPECT_EQ(ScreenShots::DefaultRootFolder(), h + "/Pictures/kiv");

    std::ofstream(home.path / "config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // The file holds the literal text $HOME, so the reader has to expand it, and it has to pass
    // over the comment and the desktop entry.
    EXPECT_EQ(ScreenShots::DefaultRootFolder(), h + "/Bilder/kiv");

    // A pictures folder set to the home folder itself means none is configured.
    std::ofstream(home.path / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
    EXPECT_EQ(ScreenShots::DefaultRootFolder(), h + "/Pictures/kiv");

    // An empty root setting goes back to the default.
    ScreenShots::SetRootFolder("/somewhere");
    EXPECT_EQ(ScreenShots::RootFolder(), "/somewhere");
    ScreenShots::SetRootFolder("");
    EXPECT_EQ(ScreenShots::RootFolder(), h + "/Pictures/kiv");
}

TEST(ScreenShotsPng, EncodesRgbAndRejectsAWrongBuffer) {
    // Two pixels with alpha 0 and 128. If alpha were multiplied in, the first would come back
    // black and the second at about half strength.
    const std::vector<uint8_t> rgba = {10, 20, 30, 0, 200, 100, 50, 128};
    const std::vector<uint8_t> png = EncodeRgbPng(2, 1, rgba);
    ASSERT_FALSE(png.empty());
    const PixelImage image = DecodePng(png);
    ASSERT_EQ(image.width, 2);
    // Alpha is dropped, not multiplied in.
    EXPECT_EQ(image.rgba, (std::vector<uint8_t>{10, 20, 30, 255, 200, 100, 50, 255}));
    // Three pixels need 12 bytes and the buffer has 8. In the next line the empty buffer does
    // match 0 by 0, but an image without pixels is refused as well.
    EXPECT_TRUE(EncodeRgbPng(3, 1, rgba).empty());
    EXPECT_TRUE(EncodeRgbPng(0, 0, {}).empty());
}

// A window's host draws shots in its own context: afterwards that context is still current
// and still draws into the framebuffer it had bound.
TEST(ScreenShotsInAWindow, TheCallersContextAndFramebufferStayAsTheyWere) {
    std::string error;
    auto window = HeadlessGl::Create(&error);  // stands in for the window's context
    if (!window) GTEST_SKIP() << error;
    RenderTarget screen;
    ASSERT_TRUE(screen.Create(8, 8, &error)) << error;
    // Binding a target of its own gives the render call a framebuffer that it must put back.
    screen.Bind();
    const EGLContext contextBefore = eglGetCurrentContext();
    GLint framebufferBefore = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBefore);

    DrawList list;
    list.FillRect({0, 0, 16, 16}, Color::Rgb(0xff0000));
    list.FillRect({16, 0, 16, 16}, Color::Rgb(0x00ff00));
    const std::vector<uint8_t> pixels = RenderInCurrentContext(list, 32, 16, &error);
    ASSERT_EQ(pixels.size(), 32u * 16u * 4u) << error;
    // Returns the colour of one pixel without alpha: (20, 8) starts at byte (8 * 32 + 20) * 4 =
    // 1104, in the right, green half.
    auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * 32 + static_cast<size_t>(x)) * 4;
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    EXPECT_EQ(at(4, 8), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(20, 8), (std::vector<int>{0, 255, 0}));

    EXPECT_EQ(eglGetCurrentContext(), contextBefore);
    GLint framebufferAfter = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferAfter);
    EXPECT_EQ(framebufferAfter, framebufferBefore);
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(&error)) << error;
    // Nothing is bound again before this clear, so the blue read from the target below proves that
    // drawing still lands there.
    renderer.Clear(Color::Rgb(0x0000ff));
    const std::vector<uint8_t> drawn = screen.ReadPixels();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[2], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Both are released while the window's context still exists and is current, since GL objects
    // can only be deleted through it.
    renderer.Release();
    screen.Release();
}

// ---------------------------------------------------------------- in the app

TEST(ScreenShotsInTheApp, KeptAcrossScenesWhenAFolderIsGivenAndDrivenByTheKeyCommand) {
    if (!GlAvailable()) GTEST_SKIP() << "no headless GL here";
    {
        Engine engine;
        StartApp(engine, {}, 1080, 1920);
        // Without a folder in the config the tool is not added at all. The block ends this engine
        // before the second one starts.
        EXPECT_EQ(engine.FindObject("ScreenShots"), nullptr);
    }
    TempFolder folder;
    Engine engine;
    StartApp(engine, AppConfig{folder.path.string()}, 1080, 1920);
    std::ostringstream out;
    HeadlessDriver driver(engine, out);
    // By then the app has reached the lobby scene. Finding the tool afterwards shows that it
    // survived the change of scene.
    ASSERT_TRUE(driver.Run("wait 0.6"));
    ASSERT_EQ(engine.SceneName(), "LobbyScene");
    Object* o = engine.FindObject("ScreenShots");
    ASSERT_NE(o, nullptr);
    auto* shots = o->Get<ScreenShots>();
    ASSERT_NE(shots, nullptr);
    EXPECT_EQ(shots->ScreenSizes, DefaultScreenSizes());
    ScreenShots::SetTimeSource([] { return FixedTime(9, 1, 2, 3); });
    // One small size replaces the default list to keep the render short.
    shots->ScreenSizes = {{108, 192}};
    Log::TakeNew();
    // The key command also runs the frame that takes the shot, as the file is expected straight
    // after it.
    ASSERT_TRUE(driver.Run("key k")) << out.str();
    const fs::path file = folder.path / "screenshots" / "108x192_Portrait01 03 09 01 02.png";
    EXPECT_TRUE(fs::exists(file));
    const auto lines = Log::TakeNew();
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, so other messages logged before it do no harm.
    EXPECT_EQ(lines.back().text, "Took screenshot to: " + file.string());
    ScreenShots::SetTimeSource({});
    // The root folder set through the app's config is static as well and would otherwise outlive
    // this engine.
    ScreenShots::SetRootFolder("");
}

}  // namespace
}  // namespace kiv
