/*
 * Keeps string and integer entries in a map and turns them into one JSON object and back. The
 * file-backed store loads that text once, in its constructor, and from then on reads and changes
 * touch memory alone until Save writes the whole map out again. Both directions report failure
 * through return values and the log, and a failed load or save leaves the previous entries or file
 * in place.
 */
#include "platform/store/pref_store.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

// Integers are readable as strings, so SetInt with 5 gives "5" here. GetInt does not convert the
// other way: a stored string "5" yields its fallback.
std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    return it->second.isInt ? std::to_string(it->second.number) : it->second.text;
}

void PrefStore::SetString(const std::string& key, std::string value) {
    entries_[key] = Entry{false, std::move(value), 0};
}

void PrefStore::SetInt(const std::string& key, int value) { entries_[key] = Entry{true, {}, value}; }

int PrefStore::GetInt(const std::string& key, int fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.isInt) return fallback;
    return it->second.number;
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    for (auto& [k, v] : entries_) keys.push_back(k);
    return keys;
}

std::string PrefStore::ToText() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // The map iterates in key order, so equal entries give equal text whatever order they were set
    // in.
    for (auto& [k, v] : entries_) {
        if (v.isInt)
            j[k] = v.number;
        else
            j[k] = v.text;
    }
    return j.dump();
}

bool PrefStore::FromText(const std::string& text) {
    // The false turns parse exceptions off; bad text comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    // Filled apart from entries_ so that a bad value halfway changes nothing: {"a":1,"b":true} is
    // refused at b, and a is not taken over either.
    std::map<std::string, Entry> read;
    for (auto& [k, v] : j.items()) {
        if (v.is_string())
            read[k] = Entry{false, v.get<std::string>(), 0};
        else if (v.is_number_integer())
            read[k] = Entry{true, {}, v.get<int>()};
        else
            return false;
    }
    entries_ = std::move(read);
    return true;
}

FileStore::FileStore(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // a first start: nothing stored yet
    std::stringstream ss;
    ss << in.rdbuf();
    // A file of zero length lands here too, since it holds no JSON object.
    if (!FromText(ss.str())) {
        // Keep the unreadable file beside the new one instead of overwriting it silently.
        std::error_code ec;
        std::filesystem::rename(path_, path_ + ".unreadable", ec);
        Log::EngineError("The stored data in " + path_ + " could not be read; it was set aside as " + path_ +
                   ".unreadable and the game starts with empty data.");
    }
}

bool FileStore::Save() {
    // Counts attempts, failed ones included.
    ++saves_;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path_);
    // A bare file name has no parent to create. An error here is not checked, as opening the
    // temporary file then fails and is reported below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Beside the target, so the rename stays within one file system, where it can replace the old
    // file in a single step.
    const std::string temp = path_ + ".tmp";
    const std::string text = ToText();
    bool ok = false;
#if !defined(_WIN32)
    // Mode 0600 creates the file readable and writable by its user alone.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        const char* p = text.data();
        size_t left = text.size();
        ok = true;
        while (left > 0) {
            // write may take fewer bytes than asked: if 4 of 10 go out, p moves on by 4 and the
            // loop writes the other 6.
            ssize_t n = ::write(fd, p, left);
            if (n <= 0) {
                ok = false;
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        // The data must reach the disk before the rename, or a power loss could leave the new name
        // on incomplete contents.
        if (ok && ::fsync(fd) != 0) ok = false;
        if (::close(fd) != 0) ok = false;
    }
#else
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        ok = static_cast<bool>(out);
    }
#endif
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        Log::EngineError("Saving the stored data to " + path_ + " failed.");
    }
    return ok;
}

std::string FileStore::DefaultPath() {
    // A variable that is set but empty counts as unset. With neither variable the file goes into
    // the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kiv/store.json";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kiv/store.json";
    return "kiv-store.json";
}

}  // namespace platform
