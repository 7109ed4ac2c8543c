// kiv in the browser: the page (web/loader.js) downloads the script, the wasm and the fonts,
// then runs this main, which starts the app on the web host and returns; the browser's
// animation frames drive it from then on.
//
// Page arguments (from the address): --scene NAME opens that scene after the start scene
// (the browser tests open "DialogTest" and "WebTest" this way).
#include <emscripten/emscripten.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/game_manager.h"
#include "app/theme.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/headless/driver.h"
#include "platform/host/web/browser_store.h"
#include "platform/host/web/web_host.h"
#include "platform/ui/widgets.h"

namespace {

using namespace platform;

Engine* g_engine = nullptr;

// A page for the browser's own parts: two fields (digits, any text) whose Enter shows what
// was typed, the sound switch of the stored settings, and a button that turns the wanted
// orientation (as a landscape game does when it opens).
void BuildWebTestScene(Object& root) {
    using namespace kiv;
    const bool landscape = Engine::Current().GetOrientation() == Orientation::LandscapeLeft;
    Object& ui = theme::MakeCanvas(root, "UI", 0, landscape);
    Object& bg = ui.AddChild("Background");
    bg.Fill();
    bg.Add<Picture>(theme::kBackground);
    Label& title = theme::MakeLabel(ui, "Title", "Nhập và lưu", theme::kTitle, theme::kOnDark, true);
    title.GetObject().Box(960, 140, 0.5f, 0, 0, 200);
    Label& echo = theme::MakeLabel(ui, "Echo", "", theme::kBody, theme::kGold);
    echo.GetObject().Box(960, 120, 0.5f, 0.62f);
    Ref<Label> echoRef(echo);

    auto addField = [&](const std::string& name, TextField::Accept accept, const std::string& placeholder, float y) {
        Object& o = ui.AddChild(name);
        o.Box(760, 150, 0.5f, y);
        auto& f = o.Add<TextField>();
        f.accept = accept;
        f.placeholder = placeholder;
        f.style.size = theme::kBody;
        f.style.color = theme::kInk;
        f.style.h = HAlign::Left;
        Ref<TextField> fr(f);
        f.AddSubmitHandler([fr, echoRef, name] {
            if (fr && echoRef) echoRef->SetText(name + ": " + fr->Text());
        });
    };
    addField("Answer", TextField::Accept::Digits, "Nhập số", 0.30f);
    addField("Name", TextField::Accept::Any, "Nhập tên", 0.45f);

    Label& soundLabel = theme::MakeLabel(ui, "SoundLabel", "Âm thanh", theme::kBody, theme::kOnDark);
    soundLabel.GetObject().Box(400, 120, 0.5f, 0.75f, -150);
    Object& sound = ui.AddChild("Sound");
    sound.Box(200, 100, 0.5f, 0.75f, 200);
    Button& rotate = theme::MakeButton(ui, "Rotate", "Xoay màn hình", theme::ButtonStyle::Secondary);
    rotate.GetObject().Box(760, theme::kButtonHeight, 0.5f, 0.88f);
    rotate.AddClickHandler([] {
        Engine& e = Engine::Current();
        e.SetOrientation(e.GetOrientation() == Orientation::Portrait ? Orientation::LandscapeLeft : Orientation::Portrait);
        Scenes::Load("WebTest");  // built again for the new shape
    });
    auto& toggle = sound.Add<Toggle>();
    if (HasGameManager()) toggle.SetIsOn(GameManager::_i->SettingData().SFX, false);
    toggle.AddChangeHandler([](bool on) {
        if (!HasGameManager()) return;
        lobby::SettingData s = GameManager::_i->SettingData();
        s.SFX = on;
        GameManager::_i->SaveSetting(s);
    });
}

std::string SceneArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--scene") return argv[i + 1];
    return "";
}

}  // namespace

// Read-only questions about the running game, for the browser tests and for people at the
// browser's console: the headless driver's text, expect, dump, scene, store, stats and log.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kiv_web_query(const char* line) {
    static std::string answer;
    answer.clear();
    const std::string text = line ? line : "";
    const std::string cmd = text.substr(0, text.find(' '));
    static const char* const allowed[] = {"text", "expect", "dump", "scene", "store", "stats", "log"};
    bool ok = false;
    for (const char* a : allowed) ok = ok || cmd == a;
    if (!g_engine || !ok) {
        answer = "error: not a question: " + cmd + "\n";
        return answer.c_str();
    }
    std::ostringstream out;
    HeadlessDriver driver(*g_engine, out);
    if (!driver.Run(text) && out.str().empty()) out << "error\n";
    answer = out.str();
    return answer.c_str();
}

int main(int argc, char** argv) {
    g_engine = new Engine;  // lives as long as the page
    Log::SetEcho(true);
    Random::Seed(static_cast<uint64_t>(std::random_device{}()));
    g_engine->SetStore(std::make_unique<BrowserStore>("kiv.store"));
    kiv::StartApp(*g_engine, kiv::AppConfig{}, 1080, 1920);
    g_engine->RegisterScene(91, "WebTest", BuildWebTestScene);
    const std::string scene = SceneArgument(argc, argv);
    if (!scene.empty() && !g_engine->LoadScene(scene)) Log::Error("No scene answers to '" + scene + "'.");
    WebOptions options;
    options.clearColor = kiv::theme::kBackgroundDeep;
    return RunWebPage(*g_engine, options) ? 0 : 1;
}
