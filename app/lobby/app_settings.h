#pragma once
// The player's switches put to work, and the small notice the shell's screens listen to when
// the manager's records change.
#include <functional>
#include <map>

#include "app/records.h"
#include "platform/core/object.h"

namespace kiv::lobby {

// Points the engine's sound effects, music and vibration at the switches. Each change of a
// switch writes one log line ("Sound effects off.", "Music on.", ...); the same settings again
// change nothing.
void ApplySettings(const SettingData& settings);

// Listeners of the manager's records (the lobby's labels, the profile). A listening object
// holds a RecordsListener; it stops listening when the holder goes.
class RecordsListener {
public:
    RecordsListener() = default;
    explicit RecordsListener(std::function<void()> onChange);
    RecordsListener(const RecordsListener&) = delete;
    RecordsListener& operator=(const RecordsListener&) = delete;
    RecordsListener(RecordsListener&& other) noexcept;
    RecordsListener& operator=(RecordsListener&& other) noexcept;
    ~RecordsListener();

    // Tells every listener that a record changed.
    static void NotifyAll();

private:
    void Release();
    int id_ = 0;
};

// Sits beside the GameManager in the start scene: applies the stored switches when the app
// starts and again after every change of the records, and passes the change on to the
// listeners. A copy beside a manager that destroyed itself does nothing.
class SettingsLink final : public platform::Component {
public:
    void OnCreated() override;
    const char* TypeName() const override { return "SettingsLink"; }
};

}  // namespace kiv::lobby
