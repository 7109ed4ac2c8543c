/*
 * Carries record changes from the manager to the sound engine and to the listening screens.
 * SettingsLink hooks onRecordsChanged; each change then runs the earlier handler, ApplySettings
 * and RecordsListener::NotifyAll in that order, so listeners run with the switches already
 * applied. A RecordsListener owns just an id, while the callbacks sit in one shared map.
 */
#include "app/lobby/app_settings.h"

#include <utility>
#include <vector>

#include "app/game_manager.h"
#include "platform/audio/sound.h"
#include "platform/core/log.h"

namespace kiv::lobby {

using namespace platform;

void ApplySettings(const SettingData& s) {
    Mixer& mixer = SoundMixer();
    // Compared before the setters below run; afterwards the values would match and no change would
    // be logged.
    if (mixer.SoundsEnabled() != s.SFX) Log::Info(s.SFX ? "Sound effects on." : "Sound effects off.");
    if (mixer.MusicEnabled() != s.BGM) Log::Info(s.BGM ? "Music on." : "Music off.");
    if (mixer.VibrationEnabled() != s.VIBRATE) Log::Info(s.VIBRATE ? "Vibration on." : "Vibration off.");
    SetSoundsEnabled(s.SFX);
    SetMusicEnabled(s.BGM);
    SetVibrationEnabled(s.VIBRATE);
}

// ---------------------------------------------------------------- RecordsListener

namespace {
struct Listeners {
    int next = 1;
    std::map<int, std::function<void()>> byId;
};
Listeners& All() {
    static Listeners listeners;
    return listeners;
}
}  // namespace

// Ids count up from 1, leaving 0 to mean "holds nothing". The map is ordered by id, so listeners
// are called in order of registration.
RecordsListener::RecordsListener(std::function<void()> onChange) : id_(All().next++) {
    All().byId.emplace(id_, std::move(onChange));
}

RecordsListener::RecordsListener(RecordsListener&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

RecordsListener& RecordsListener::operator=(RecordsListener&& other) noexcept {
    if (this != &other) {
        // Drops the entry held so far; overwriting the id alone would leave its callback
        // registered with no owner.
        Release();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

RecordsListener::~RecordsListener() { Release(); }

void RecordsListener::Release() {
    if (id_ != 0) All().byId.erase(id_);
    id_ = 0;
}

void RecordsListener::NotifyAll() {
    // A listener may add or drop listeners: call the ones present now that are still there.
    std::vector<int> ids;
    for (auto& [id, f] : All().byId) ids.push_back(id);
    for (int id : ids) {
        auto it = All().byId.find(id);
        if (it == All().byId.end()) continue;
        // Copied because the callback may release its own listener, which would destroy the stored
        // function while it runs.
        auto f = it->second;
        if (f) f();
    }
}

// ---------------------------------------------------------------- SettingsLink

void SettingsLink::OnCreated() {
    GameManager* manager = GetObject().Get<GameManager>();
    // The manager's OnCreated must have run first, since it sets _i; otherwise the link returns
    // without hooking anything.
    if (!manager || GameManager::_i != manager || GetObject().IsDestroyed()) return;
    // Applied directly because the manager loaded its records before the hook below existed.
    ApplySettings(manager->SettingData());
    manager->onRecordsChanged = [previous = std::move(manager->onRecordsChanged)] {
        if (previous) previous();
        if (HasGameManager()) ApplySettings(GameManager::_i->SettingData());
        RecordsListener::NotifyAll();
    };
}

}  // namespace kiv::lobby
