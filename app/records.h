/*
 * Each record lists its members in Fields as a tuple of KIV_FIELD entries, so generic code can go
 * through them without knowing the type. A new member needs both its declaration and an entry
 * there, or such code will not see it.
 */
#pragma once
// The stored records, the store's keys and the shared enumerations.
#include <cstdint>
#include <string>
#include <tuple>

#include "platform/store/json_record.h"

namespace kiv::lobby {

// The settings menu reaches SFX, BGM and VIBRATE through pointers to bool members, so these must
// stay plain bools.
struct SettingData {
    bool SFX = false;
    bool BGM = false;
    bool VIBRATE = false;
    bool RATED = false;
    static constexpr auto Fields() {
        return std::make_tuple(KIV_FIELD(SettingData, SFX), KIV_FIELD(SettingData, BGM), KIV_FIELD(SettingData, VIBRATE),
                               KIV_FIELD(SettingData, RATED));
    }
};

}  // namespace kiv::lobby

namespace kiv::data {

struct PlayerData {
    std::string UserId;
    std::string Username;
    std::string Pwr;
    std::string Displayname = "Khách";
    std::string FacebookToken;
    int64_t Gold = 0;
    std::string CountryCode;
    static constexpr auto Fields() {
        return std::make_tuple(KIV_FIELD(PlayerData, UserId), KIV_FIELD(PlayerData, Username), KIV_FIELD(PlayerData, Pwr),
                               KIV_FIELD(PlayerData, Displayname), KIV_FIELD(PlayerData, FacebookToken),
                               KIV_FIELD(PlayerData, Gold), KIV_FIELD(PlayerData, CountryCode));
    }
};

}  // namespace kiv::data

namespace kiv {

struct Constant {
    static constexpr const char* PLAYER_DATA = "UFSMGKS45SAVASS4588S";
    // The std::string keys may be built during start-up, unlike the constexpr pointers beside
    // them, so another file's static initialiser should not rely on them.
    static inline const std::string SETTING_KEY = "SETTING_DATA";
    static inline const std::string LAST_TIME_SHARED = "LAST_TIME_SHARED";
    static constexpr const char* SIEU_TINH_NHAM = "SIEU_TINH_NHAM";
    static constexpr const char* HOAN_DOI_SO_LOGIC = "HOAN_DOI_SO_LOGIC";
    static constexpr const char* LOGIC_TUNG_HOANH = "LOGIC_TUNG_HOANH";
    // The rating menu's entry.
    static constexpr const char* RATE = "rate";
};

// The values are written out, so adding a level does not silently renumber the others.
enum class GameLevel { Easy = 0, Normal = 1, Medium = 2, Hard = 3, Expert = 4 };

}  // namespace kiv
