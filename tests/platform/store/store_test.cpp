/*
 * Checks that a record survives the trip to and from JSON text, and that a key-value store
 * survives the trip to and from disk. The record tests work purely in memory through ToJson and
 * FromJson. The store tests share a fixture that gives each one its own temporary folder, and they
 * cover a normal save, a damaged file and a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/store/json_record.h"
#include "platform/store/pref_store.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Record {
    bool flag = false;
    int64_t amount = 0;
    std::string name = "guest";
    // The order of this tuple is the order of the keys the writer test expects.
    static constexpr auto Fields() {
        return std::make_tuple(KIV_FIELD(Record, flag), KIV_FIELD(Record, amount), KIV_FIELD(Record, name));
    }
};

TEST(JsonRecord, WritesCompactInDeclarationOrder) {
    Record r;
    r.flag = true;
    r.amount = -5;
    r.name = "Khách";
    EXPECT_EQ(ToJson(r), R"({"flag":true,"amount":-5,"name":"Khách"})");
    Record empty;
    empty.name.clear();
    EXPECT_EQ(ToJson(empty), R"({"flag":false,"amount":0,"name":""})");
}

// Only text that isn't a JSON object makes the read fail. A field of the wrong type or out of
// range keeps its default while its neighbours still load: "flag":"yes" stays false, yet amount
// becomes 3.
TEST(JsonRecord, ReadsByNameKeepingDefaultsForMissingOrOddFields) {
    struct Case {
        const char* text;
        bool ok;
        bool flag;
        int64_t amount;
        const char* name;
    } cases[] = {
        {R"({"name":"An","flag":true,"amount":7})", true, true, 7, "An"},
        {R"({"flag":true})", true, true, 0, "guest"},
        {R"({"flag":"yes","amount":3,"extra":1})", true, false, 3, "guest"},
        {R"({"amount":1e40})", true, false, 0, "guest"},
        {R"([1,2])", false, false, 0, "guest"},
        {"not json", false, false, 0, "guest"},
        {"", false, false, 0, "guest"},
    };
    for (const Case& c : cases) {
        Record r;
        EXPECT_EQ(FromJson(c.text, r), c.ok) << c.text;
        EXPECT_EQ(r.flag, c.flag) << c.text;
        EXPECT_EQ(r.amount, c.amount) << c.text;
        EXPECT_EQ(r.name, c.name) << c.text;
    }
    // A double would round 9223372036854775807 up to 2^63, so this passes only if the digits are
    // read as an integer.
    Record big;
    EXPECT_TRUE(FromJson(R"({"amount":9223372036854775807})", big));
    EXPECT_EQ(big.amount, INT64_MAX);
}

struct FileStoreTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kiv-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat in a later run, so leftovers of an interrupted one are
        // cleared first.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(FileStoreTest, SavesAtomicallyIntoMissingFoldersAndReadsBack) {
    const fs::path file = dir / "nested" / "store.json";
    {
        FileStore s(file.string());
        EXPECT_FALSE(s.HasKey("a"));
        s.SetString("a", "x\"y");
        s.SetInt("rate", 1);
        ASSERT_TRUE(s.Save());
    }
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    // The first store is already destroyed, so these values can come only from the file.
    FileStore again(file.string());
    EXPECT_EQ(again.GetString("a"), "x\"y");
    EXPECT_EQ(again.GetInt("rate"), 1);
    EXPECT_EQ(again.Keys().size(), 2u);
}

TEST_F(FileStoreTest, ACorruptFileIsSetAsideNotLost) {
    fs::create_directories(dir);
    const fs::path file = dir / "store.json";
    std::ofstream(file) << "{\"a\": tor";
    FileStore s(file.string());
    EXPECT_TRUE(s.Keys().empty());
    EXPECT_EQ(Read(file.string() + ".unreadable"), "{\"a\": tor");
    s.SetString("b", "1");
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(Read(file), R"({"b":"1"})");
}

TEST_F(FileStoreTest, AnUnwritableFolderFailsQuietly) {
    fs::create_directories(dir);
    // A regular file stands where the parent folder should be, so the folder cannot be created
    // whatever the user's permissions.
    std::ofstream(dir / "blocker") << "file";
    FileStore s((dir / "blocker" / "store.json").string());
    s.SetString("a", "1");
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(s.GetString("a"), "1");
}

}  // namespace
