// kiv: the game. Without arguments it opens the game; --headless runs it without a window
// from a script of commands.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/app.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/headless/driver.h"
#include "platform/store/pref_store.h"

namespace {

// Goes to standard error after a bad option, and to standard output together with the driver's own
// help for --help.
const char* kUsage =
    "usage: kiv [options]\n"
    "  (no options)            open the game\n"
    "  --headless              run without a window; commands come from --script or standard input\n"
    "  --script FILE           the commands to run (headless)\n"
    "  --store FILE            keep the stored data in FILE (headless; default: in memory)\n"
    "  --seed N                seed of every random draw (headless; default 1)\n"
    "  --shots DIR             folder for the screenshot tool\n"
    "  --time-start            open the window, print the time to the first frames, quit\n"
    "  --generate GAME --seed S --count N   print and check N boards of a game\n";

// Shown by scripts/play until the window exists: the path a player takes from the start.
const char* kDemoScript =
    "scene\n"
    "wait 1.5\n"
    "scene\n"
    "text UI/Content/Games/STN/Title\n"
    "text UI/Content/Games/MTSNT/Title\n"
    "text UI/Content/Games/LGTH/Title\n"
    "text UI/Content/Games/GNKM/Title\n"
    "text UI/Content/Games/GNBB/Title\n"
    "text UI/Content/Games/SLIDEBLOCKS/Title\n"
    "text UI/Content/Games/KTIQ/Title\n"
    "tap UI/Content/Games/STN\n"
    "frames 3\n"
    "scene\n"
    "load DialogTest\n"
    "tap UI/OpenConfirm\n"
    "text UI/ConfirmPopup/Panel/Message\n"
    "tap UI/ConfirmPopup/Panel/OkButton\n"
    "frames 2\n"
    "text UI/Result\n"
    "store SETTING_DATA\n";

// What Parse read from the command line. When error is filled, the other fields may be incomplete,
// because parsing stops at the first mistake; main therefore looks at error before anything else.
struct Options {
    bool headless = false;
    std::string script, store, shots, generate;
    uint64_t seed = 1;
    int count = 1;
    bool help = false;
    bool timeStart = false;
    std::string error;
};

// Reads the options from left to right, so a repeated option keeps its last value. It prints
// nothing itself and leaves the message in error for main to report.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the value and moves i onto it, so the loop does not read
        // it as an option. With "--seed 7" at i = 1 it reads argv[2] and leaves i at 2, and the
        // loop goes on at 3.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                o.error = a + " needs a value";
                return;
            }
            out = argv[++i];
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--time-start") o.timeStart = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--script") value(o.script);
        else if (a == "--store") value(o.store);
        else if (a == "--shots") value(o.shots);
        else if (a == "--generate") value(o.generate);
        else if (a == "--seed" || a == "--count") {
            value(v);
            // The conversions throw both for text that does not begin with a number and for a
            // number out of range; catching everything turns either case into a usage message.
            try {
                if (a == "--seed") o.seed = std::stoull(v);
                else o.count = std::stoi(v);
            } catch (...) {
                o.error = a + " needs a number";
            }
        } else {
            o.error = "unknown option " + a;
        }
        if (!o.error.empty()) break;
    }
    return o;
}

// Runs the app at 1080 x 1920 without a window. Commands come from the given stream, or from
// standard input when the pointer is null; the stream stays the caller's and must live until this
// returns.
int RunHeadless(const Options& o, std::istream* script) {
    platform::Engine engine;
    // Seed and store are both set before StartApp, so whatever the app draws or reads while
    // starting already uses them.
    platform::Random::Seed(o.seed);
    if (!o.store.empty()) engine.SetStore(std::make_unique<platform::FileStore>(o.store));
    kiv::AppConfig config;
    config.screenshotFolder = o.shots.empty() ? "shots" : o.shots;
    kiv::StartApp(engine, config, 1080, 1920);
    platform::HeadlessDriver driver(engine, std::cout);
    kiv::AttachShooter(driver);
    int failed = 0;
    if (script) failed = driver.RunScript(*script);
    else failed = driver.RunScript(std::cin);
    std::cout.flush();
    // Any nonzero result of the script becomes exit code 1, which keeps it apart from the 2 that
    // main returns for a bad option or an unreadable script.
    return failed == 0 ? 0 : 1;
}

}  // namespace

// The order of the checks decides which option wins: an error comes before --help, --help before
// --generate, and --generate before --headless. The desktop path is what remains.
int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    if (!o.error.empty()) {
        std::fprintf(stderr, "kiv: %s\n%s", o.error.c_str(), kUsage);
        return 2;
    }
    if (o.help) {
        std::printf("%s\nheadless %s", kUsage, platform::HeadlessDriver::Help());
        return 0;
    }
    if (!o.generate.empty()) return kiv::RunGenerator(o.generate, o.seed, o.count, std::cout);
    if (o.headless) {
        if (o.script.empty()) return RunHeadless(o, nullptr);
        std::ifstream in(o.script);
        // Tested before an engine is built, so an unreadable script neither starts the app nor
        // touches the store file.
        if (!in) {
            std::fprintf(stderr, "kiv: cannot read %s\n", o.script.c_str());
            return 2;
        }
        return RunHeadless(o, &in);
    }
    // The fallback refers to o by reference, which holds because main's frame is still there
    // during the call. It goes through RunHeadless, so --seed, --store and --shots apply to the
    // demo too.
    return kiv::RunDesktop(argc, argv, [&] {
        // No window on this build: show what a player would see on the way in.
        std::istringstream demo(kDemoScript);
        return RunHeadless(o, &demo);
    });
}
