#pragma once
// The persistent key-value store: has a key, get and set strings, set integers, save.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class PrefStore {
public:
    virtual ~PrefStore() = default;
    bool HasKey(const std::string& key) const { return entries_.count(key) > 0; }
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int fallback = 0) const;
    void DeleteKey(const std::string& key) { entries_.erase(key); }
    std::vector<std::string> Keys() const;
    // Writes the entries where they persist. Returns false (and logs) when that failed.
    virtual bool Save() = 0;
    // How many saves ran (tests check that opening a screen wrote nothing).
    int SaveCount() const { return saves_; }

    // The entries as one JSON object: strings as strings, integers as numbers.
    std::string ToText() const;
    // Replaces the entries from ToText's form; false when the text is not such an object.
    bool FromText(const std::string& text);

protected:
    struct Entry {
        bool isInt = false;
        std::string text;
        int number = 0;
    };
    std::map<std::string, Entry> entries_;
    int saves_ = 0;
};

// Kept in memory only (tests, the headless host by default).
class MemoryStore final : public PrefStore {
public:
    bool Save() override {
        ++saves_;
        return true;
    }
};

// One file in the user's data folder, written atomically: a temporary file is written and
// flushed, then renamed over the old one, so a crash never leaves a torn file.
class FileStore final : public PrefStore {
public:
    explicit FileStore(std::string path);
    bool Save() override;
    const std::string& Path() const { return path_; }
    // The folder where the desktop keeps its file ($XDG_DATA_HOME/kiv or ~/.local/share/kiv).
    static std::string DefaultPath();

private:
    std::string path_;
};

}  // namespace platform
