#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "app/lobby/lobby_menu.h"
#include "platform/audio/sound.h"
#include "platform/core/log.h"
#include "platform/host/headless/driver.h"

using namespace platform;

namespace {

std::string ScriptPath() {
    const char* root = std::getenv("KIV_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/app/lobby/sound_switches.kiv";
}

// The shipped app on the headless host, run through the script a person would run by hand.
TEST(SoundSwitchScript, SoundOffSilencesTapsAndMusicOffStopsTheLobbyMusic) {
    SoundMixer().Reset();
    Log::TakeNew();
    Engine engine;
    std::ostringstream out;
    kiv::StartApp(engine, {}, 1080, 1920);
    HeadlessDriver driver(engine, out);

    std::ifstream script(ScriptPath());
    ASSERT_TRUE(script) << ScriptPath();
    // Run up to the point where the lobby is up, to look at the music first.
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(script, line)) lines.push_back(line);
    size_t i = 0;
    for (; i < lines.size() && lines[i] != "log"; ++i) ASSERT_TRUE(driver.Run(lines[i])) << lines[i] << "\n" << out.str();
    EXPECT_EQ(engine.SceneName(), "LobbyScene");
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(SoundMixer().CurrentMusic(), kiv::lobby::kLobbyMusic);

    size_t startedBefore = 0;
    for (; i < lines.size(); ++i) {
        ASSERT_TRUE(driver.Run(lines[i])) << lines[i] << "\n" << out.str();
        if (lines[i] == "tap UI/SettingMenu/Panel/SfxRow/Toggle") startedBefore = SoundMixer().SoundsStarted().size();
    }
    const std::string o = out.str();
    EXPECT_NE(o.find("Sound effects off.\n"), std::string::npos) << o;
    EXPECT_NE(o.find("Music off.\n"), std::string::npos) << o;
    EXPECT_NE(o.find(R"(SETTING_DATA = {"SFX":false,"BGM":true,"VIBRATE":true,"RATED":false})"), std::string::npos) << o;
    EXPECT_NE(o.find(R"(SETTING_DATA = {"SFX":false,"BGM":false,"VIBRATE":true,"RATED":false})"), std::string::npos) << o;

    // Every tap after the switch went off started its clip muted: nothing was heard.
    const auto started = SoundMixer().SoundsStarted();
    ASSERT_GT(started.size(), startedBefore);
    EXPECT_EQ(started.size() - startedBefore, 4u);  // music switch, close, profile, close
    for (size_t k = startedBefore; k < started.size(); ++k) {
        EXPECT_EQ(started[k].name, "tap");
        EXPECT_TRUE(started[k].muted) << k;
    }
    EXPECT_FALSE(started.front().muted);  // the taps before it were heard
    EXPECT_EQ(SoundMixer().ActiveSoundCount(), 0);
    EXPECT_FALSE(IsMusicPlaying());
    // Nothing heard from the mixer either.
    std::vector<int16_t> pcm(4096);
    SoundMixer().Mix(pcm.data(), static_cast<int>(pcm.size()));
    SoundMixer().Mix(pcm.data(), static_cast<int>(pcm.size()));
    for (int16_t s : pcm) ASSERT_EQ(s, 0);
    SoundMixer().Reset();
}

}  // namespace
