#include "app/dumps.h"
#include "engine/disk_data_folder.h"
#include "engine/preferences_store.h"
#include "tests/temp_dir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using tapfall::DiskDataFolder;
using tapfall::Log;
using tapfall::LogCapture;
using tapfall::LogLevel;
using tapfall::PreferencesStore;
using Entries = std::map<std::string, PreferencesStore::Value>;

using tapfall::testing::TempDir;
using tapfall::testing::writeFile;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> fileNames(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes the store hold exactly these entries, through setInt and setString.
void assign(PreferencesStore& store, const Entries& entries) {
    store.deleteAll();
    for (const auto& [key, value] : entries) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            store.setInt(key, *number);
        else
            store.setString(key, std::get<std::string>(value));
    }
}

std::string allLines(const LogCapture& capture) {
    std::string text;
    for (const auto& entry : capture.entries()) {
        text += std::string(tapfall::levelName(entry.level)) + ": " + entry.message + "\n";
    }
    return text;
}

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

class PreferencesStoreTest : public ::testing::Test {
protected:
    // Opens the store file, once every save has reached it, with a log of its own and expects it
    // to load without a word.
    Entries reloadQuietly() {
        folder.finish();
        Log reloadLog;
        LogCapture reloadCapture(reloadLog);
        PreferencesStore reloaded(folder, reloadLog, "prefs.json");
        EXPECT_EQ(allLines(reloadCapture), "");
        return reloaded.entries();
    }

    TempDir dir;
    fs::path file = dir.path() / "prefs.json";
    DiskDataFolder folder{dir.path()};
    Log log;
    LogCapture capture{log};
};

TEST(PreferencesStoreInMemory, GetSetHasDeleteAndTypeMismatchFallbacks) {
    PreferencesStore store;
    EXPECT_FALSE(store.hasKey("PlayerCoins"));
    EXPECT_EQ(store.getInt("PlayerCoins"), 0);
    EXPECT_EQ(store.getInt("PlayerCoins", 7), 7);
    EXPECT_EQ(store.getString("PlayerCoins"), "");
    EXPECT_EQ(store.getString("PlayerCoins", "none"), "none");

    store.setInt("PlayerCoins", 1500);
    store.setString("LastSignInDate", "638412345678901234");
    EXPECT_TRUE(store.hasKey("PlayerCoins"));
    EXPECT_EQ(store.getInt("PlayerCoins", 7), 1500);
    EXPECT_EQ(store.getString("LastSignInDate"), "638412345678901234");
    // The other type gives the fallback, never a conversion.
    EXPECT_EQ(store.getString("PlayerCoins", "none"), "none");
    EXPECT_EQ(store.getInt("LastSignInDate", -1), -1);

    // Setting a key again replaces the entry, type and all.
    store.setString("PlayerCoins", "1500");
    EXPECT_EQ(store.getInt("PlayerCoins", -1), -1);
    EXPECT_EQ(store.getString("PlayerCoins"), "1500");
    store.setInt("PlayerCoins", 0);
    EXPECT_EQ(store.getInt("PlayerCoins", -1), 0);
    EXPECT_EQ(store.getString("PlayerCoins", "none"), "none");

    store.deleteKey("PlayerCoins");
    store.deleteKey("NeverSet");
    EXPECT_FALSE(store.hasKey("PlayerCoins"));
    EXPECT_EQ(store.getInt("PlayerCoins", 7), 7);
    EXPECT_EQ(store.entries().size(), 1u);

    store.setInt("签到", 1);
    store.deleteAll();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(store.hasKey("LastSignInDate"));
}

TEST(PreferencesStoreInMemory, SaveWritesNothingAndSucceeds) {
    PreferencesStore store;
    store.setInt("PlayerCoins", 1500);
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(store.file().empty());
    EXPECT_EQ(store.getInt("PlayerCoins"), 1500);
}

TEST_F(PreferencesStoreTest, MissingFileStartsEmptyWithoutALogLine) {
    PreferencesStore store(folder, log, "prefs.json");
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(allLines(capture), "");
    EXPECT_EQ(store.file(), file.string());
    EXPECT_FALSE(fs::exists(file)); // opening alone writes nothing
}

TEST_F(PreferencesStoreTest, ReloadAfterSaveGivesTheSameEntries) {
    const Entries written = {
        {"PlayerCoins", 1500},
        {"LastSignInDate", "638412345678901234"},
        {"签到", "已签到"},
        {"连续签到天数", 7},
        {"emoji 🎉", "🪙 x3"},
        {"", "empty key"},
        {"EmptyValue", ""},
        {"Max", INT32_MAX},
        {"Min", INT32_MIN},
        {"Minus", -1},
        {"LooksLikeANumber", "1500"},
        {"Quotes \"and\" \\backslash\\", "line\nbreak\ttab\r\x01\x1f\x7f"},
        {"Long", std::string(10000, 'x')},
    };
    {
        PreferencesStore store(folder, log, "prefs.json");
        assign(store, written);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(store.entries(), written);
    }
    EXPECT_EQ(allLines(capture), "");
    EXPECT_EQ(reloadQuietly(), written);
    // Nothing but the store is left beside it.
    EXPECT_EQ(fileNames(dir.path()), std::vector<std::string>{"prefs.json"});

    // The file is the documented wrapper, readable by any JSON parser, UTF-8 written as is.
    const std::string text = readFile(file);
    EXPECT_NE(text.find("\"签到\": \"已签到\""), std::string::npos) << text.substr(0, 200);
    const auto doc = nlohmann::json::parse(text);
    EXPECT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc["tapfall-preferences"], 1);
    EXPECT_EQ(doc["entries"], preferencesJson(PreferencesStore(folder, log, "prefs.json")));
    EXPECT_TRUE(doc["entries"]["PlayerCoins"].is_number_integer());
    EXPECT_TRUE(doc["entries"]["LooksLikeANumber"].is_string());
}

TEST_F(PreferencesStoreTest, DeletionsReachTheFile) {
    PreferencesStore store(folder, log, "prefs.json");
    store.setInt("PlayerCoins", 1500);
    store.setInt("Level", 3);
    ASSERT_TRUE(store.save());

    store.deleteKey("Level");
    ASSERT_TRUE(store.save());
    EXPECT_EQ(reloadQuietly(), (Entries{{"PlayerCoins", 1500}}));

    store.deleteAll();
    ASSERT_TRUE(store.save());
    EXPECT_EQ(reloadQuietly(), Entries{});
}

TEST_F(PreferencesStoreTest, StringsThatAreNotUtf8AreSavedWithReplacementCharacters) {
    PreferencesStore store(folder, log, "prefs.json");
    store.setString("Name", "ab\xff\xfe"
                            "c");
    store.setString("Cut\xe7\xad", "\xed\xa0\x80"); // a cut sequence; a UTF-16 surrogate
    ASSERT_TRUE(store.save());
    EXPECT_EQ(allLines(capture), "");
    EXPECT_EQ(reloadQuietly(),
              (Entries{{"Name", "ab\uFFFD\uFFFDc"}, {"Cut\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD"}}));
}

TEST_F(PreferencesStoreTest, ReadsAnyWellFormedStoreNotOnlyItsOwnOutput) {
    // Hand-edited: members swapped, spacing, \u escapes (a surrogate pair too), a byte order
    // mark, keys given twice (the last one counts, as in most JSON readers, and one line says
    // so).
    writeFile(file, "\xEF\xBB\xBF"
                    "  {\n\t\"entries\" : { \"\\u7b7e\\u5230\" : \"\\ud83c\\udf89\",\r\n"
                    "  \"Coins\": 5, \"Debt\": -2147483648, \"Coins\":-0, \"Debt\": 1, "
                    "\"Debt\": -2147483648 },\n"
                    "\"tapfall-preferences\" : 1 }  \n");
    PreferencesStore store(folder, log, "prefs.json");
    EXPECT_EQ(allLines(capture), "warning: preferences store \"" + file.string() +
                                     "\" gives \"Coins\", \"Debt\" more than once; the last "
                                     "value of each is kept\n");
    EXPECT_EQ(store.entries(), (Entries{{"签到", "🎉"}, {"Coins", 0}, {"Debt", INT32_MIN}}));
}

struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* why; // a piece of what the error line must say was wrong
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) {
    *out << damaged.name;
}

// Each value case has a good entry before the bad one: the store must not keep half a file.
const std::string kGoodFile = "{\"tapfall-preferences\": 1, \"entries\": {\"A\": 1, \"B\": \"b\"}}";
std::string withValue(const std::string& value) {
    return "{\"tapfall-preferences\": 1, \"entries\": {\"A\": 1, \"Z\": " + value + "}}";
}

const DamagedCase kDamagedCases[] = {
    {"GarbageBytes", "\x00\x01\xfe\xff garbage, not JSON \x80"s, "not valid UTF-8 JSON"},
    {"EmptyFile", "", "not valid UTF-8 JSON"},
    {"TruncatedJson", kGoodFile.substr(0, kGoodFile.size() / 2), "not valid UTF-8 JSON"},
    {"TrailingBytes", kGoodFile + "}", "not valid UTF-8 JSON"},
    {"TopLevelArray", "[1, 2]", "not a preferences file"},
    {"PlainObjectWithoutWrapper", "{\"PlayerCoins\": 1500}", "not a preferences file"},
    {"WrapperWithAnExtraMember", "{\"tapfall-preferences\": 1, \"entries\": {}, \"more\": 0}",
     "not a preferences file"},
    {"TopLevelNumber", "5", "not a preferences file"},
    {"WrapperWithoutEntries", "{\"tapfall-preferences\": 1}", "not a preferences file"},
    {"WrapperMemberTwice",
     "{\"tapfall-preferences\": 1, \"tapfall-preferences\": 1, \"entries\": {}}",
     "not a preferences file"},
    {"OtherFormatVersion", "{\"tapfall-preferences\": 2, \"entries\": {}}", "version 2"},
    {"FormatVersionAsString", "{\"tapfall-preferences\": \"1\", \"entries\": {}}",
     "version a string"},
    {"EntriesNotAnObject", "{\"tapfall-preferences\": 1, \"entries\": [[\"A\", 1]]}",
     "\"entries\" is an array, not an object"},
    {"IntegerAboveInt32", withValue("2147483648"), "2147483648, outside the 32-bit"},
    {"IntegerBelowInt32", withValue("-2147483649"), "-2147483649, outside the 32-bit"},
    {"HugeInteger", withValue("18446744073709551616"), "holds 18446744073709551616, not a"},
    {"Float", withValue("1.5"), "entry \"Z\" holds 1.5, not a 32-bit integer or a string"},
    {"FloatWithIntegerValue", withValue("1500.0"), "holds 1500.0, not a"},
    {"Exponent", withValue("1e3"), "holds 1e3, not a"},
    {"NumberTooLargeForADouble", withValue("1e400"), "number overflow"},
    {"ArrayValue", withValue("[1, 2]"), "entry \"Z\" holds an array, not a"},
    {"ObjectValue", withValue("{\"x\": 1}"), "holds an object, not a"},
    {"BooleanValue", withValue("true"), "holds a boolean, not a"},
    {"NullValue", withValue("null"), "holds null, not a"},
    {"InvalidUtf8InValue", withValue("\"\xc3\x28\""), "UTF-8"},
    {"InvalidUtf8InKey", "{\"tapfall-preferences\": 1, \"entries\": {\"\xff\": 1}}", "UTF-8"},
    {"OverlongUtf8", withValue("\"\xc0\xaf\""), "UTF-8"},
    {"Utf8Surrogate", withValue("\"\xed\xa0\x80\""), "UTF-8"},
    {"Comment", "{\"tapfall-preferences\": 1, /* hi */ \"entries\": {}}", "not valid UTF-8 JSON"},
};

class DamagedFile : public PreferencesStoreTest,
                    public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsSetAsideLoggedOnceAndTheStoreStartsEmpty) {
    const DamagedCase& damaged = GetParam();
    writeFile(file, damaged.bytes);
    const fs::path setAside = dir.path() / "prefs.json.damaged-1";

    PreferencesStore store(folder, log, "prefs.json");
    EXPECT_TRUE(store.entries().empty());
    ASSERT_EQ(capture.entries().size(), 1u) << allLines(capture);
    const auto& line = capture.entries()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.message.find(file.string()), std::string::npos) << line.message;
    EXPECT_NE(line.message.find(damaged.why), std::string::npos) << line.message;
    EXPECT_NE(line.message.find(setAside.string()), std::string::npos) << line.message;

    // Kept byte for byte under the new name, and out of the way of the next save.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readFile(setAside), damaged.bytes);

    store.setInt("PlayerCoins", 10);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(reloadQuietly(), (Entries{{"PlayerCoins", 10}}));
    EXPECT_EQ(readFile(setAside), damaged.bytes);
}

INSTANTIATE_TEST_SUITE_P(PreferencesStore, DamagedFile, ::testing::ValuesIn(kDamagedCases),
                         caseName<DamagedCase>);

TEST_F(PreferencesStoreTest, SettingAsideNeverReplacesAnEarlierSetAsideFile) {
    writeFile(dir.path() / "prefs.json.damaged-1", "first");
    for (const char* expected : {"prefs.json.damaged-2", "prefs.json.damaged-3"}) {
        writeFile(file, "not json "s + expected);
        capture.clear();
        PreferencesStore store(folder, log, "prefs.json");
        ASSERT_EQ(capture.entries().size(), 1u) << allLines(capture);
        EXPECT_NE(capture.entries()[0].message.find(expected), std::string::npos)
            << capture.entries()[0].message;
        EXPECT_EQ(readFile(dir.path() / expected), "not json "s + expected);
    }
    EXPECT_EQ(readFile(dir.path() / "prefs.json.damaged-1"), "first");
}

TEST_F(PreferencesStoreTest, AnUnreadablePathIsReportedAndLeftWhereItIs) {
    fs::create_directory(file);
    writeFile(file / "keep", "mine");
    PreferencesStore store(folder, log, "prefs.json");
    EXPECT_TRUE(store.entries().empty());
    ASSERT_EQ(capture.entries().size(), 1u) << allLines(capture);
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
    EXPECT_NE(capture.entries()[0].message.find(file.string()), std::string::npos);
    EXPECT_EQ(readFile(file / "keep"), "mine");
    EXPECT_EQ(fileNames(dir.path()), std::vector<std::string>{"prefs.json"});
}

// Each case makes the store path impossible to write, in ways that stop root as well.
struct UnwritableCase {
    const char* name;
    void (*prepare)(const fs::path& directory); // makes directory/"prefs.json" unwritable
    fs::path (*storePath)(const fs::path& directory);
};

const UnwritableCase kUnwritableCases[] = {
    {"PathIsADirectory",
     [](const fs::path& d) {
         fs::create_directory(d / "prefs.json");
         writeFile(d / "prefs.json" / "keep", "mine");
     },
     [](const fs::path& d) { return d / "prefs.json"; }},
    {"ParentIsARegularFile", [](const fs::path& d) { writeFile(d / "data", "mine"); },
     [](const fs::path& d) { return d / "data" / "prefs.json"; }},
    {"ParentDoesNotExist", [](const fs::path&) {},
     [](const fs::path& d) { return d / "missing" / "prefs.json"; }},
};

void PrintTo(const UnwritableCase& unwritable, std::ostream* out) {
    *out << unwritable.name;
}

class UnwritablePath : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritablePath, SaveReturnsFalseLogsOnceAndTouchesNothing) {
    TempDir dir;
    GetParam().prepare(dir.path());
    const fs::path file = GetParam().storePath(dir.path());
    const auto before = fileNames(dir.path());
    Log log;
    LogCapture capture(log);
    DiskDataFolder folder(file.parent_path());
    PreferencesStore store(folder, log, "prefs.json");
    capture.clear(); // opening may already have said that the path cannot be read

    store.setInt("PlayerCoins", 1500);
    EXPECT_FALSE(store.save());
    ASSERT_EQ(capture.entries().size(), 1u) << allLines(capture);
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
    EXPECT_NE(capture.entries()[0].message.find(file.string()), std::string::npos)
        << capture.entries()[0].message;
    EXPECT_EQ(store.getInt("PlayerCoins"), 1500); // the entries stay for a later try
    EXPECT_EQ(fileNames(dir.path()), before);
    if (fs::exists(dir.path() / "data")) {
        EXPECT_EQ(readFile(dir.path() / "data"), "mine");
    }
    if (fs::is_directory(file)) {
        EXPECT_EQ(fileNames(file), std::vector<std::string>{"keep"});
    }
}

INSTANTIATE_TEST_SUITE_P(PreferencesStore, UnwritablePath, ::testing::ValuesIn(kUnwritableCases),
                         caseName<UnwritableCase>);

// Lowers the file size limit of this process (which binds root too) for one scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

TEST_F(PreferencesStoreTest, SaveThatFailsHalfWayLeavesTheOldFileIntact) {
    PreferencesStore store(folder, log, "prefs.json");
    store.setInt("PlayerCoins", 1500);
    ASSERT_TRUE(store.save());
    folder.finish();
    const std::string oldBytes = readFile(file);

    for (int i = 0; i < 1000; ++i)
        store.setString("Key" + std::to_string(i), "a longer value");
    bool saved = true;
    {
        FileSizeLimit limit(4096); // the new file grows past this; the old one is smaller
        saved = store.save();
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(capture.entries().size(), 1u) << allLines(capture);
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
    EXPECT_NE(capture.entries()[0].message.find(file.string()), std::string::npos);
    EXPECT_EQ(readFile(file), oldBytes);
    EXPECT_EQ(fileNames(dir.path()), std::vector<std::string>{"prefs.json"}); // no half file left
    EXPECT_EQ(reloadQuietly(), (Entries{{"PlayerCoins", 1500}}));

    EXPECT_TRUE(store.save()); // with room again, the same store saves
    EXPECT_EQ(reloadQuietly(), store.entries());
}

// A child process saves, over and over, a store whose 1,000 entries alternate between two
// versions, and is killed at a random moment. Whatever the moment, the file must hold one
// version or the other, complete.
TEST(PreferencesStoreKilledWhileSaving, LeavesTheOldOrTheNewStoreNeverABrokenOne) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    Entries versionA;
    Entries versionB;
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "Key" + std::to_string(i);
        versionA.emplace(key, 111111);
        versionB.emplace(key, "第二版 value " + std::to_string(i));
    }

    Log quiet;
    // Kill delays are measured in saves, so that they spread over the child's saves in an
    // optimised build as well as in a sanitised one: from a tenth of a save to six saves that
    // reached the disk, evenly on a log scale.
    double saveMicroseconds = 0;
    double durableMicroseconds = 0;
    {
        TempDir probeDir;
        DiskDataFolder folder(probeDir.path());
        PreferencesStore probe(folder, quiet, "probe.json");
        assign(probe, versionB);
        constexpr int kProbes = 4;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kProbes; ++i) {
            ASSERT_TRUE(probe.save());
        }
        const auto taken = std::chrono::steady_clock::now();
        for (int i = 0; i < kProbes; ++i) {
            ASSERT_TRUE(probe.save());
            folder.finish();
        }
        const std::chrono::duration<double, std::micro> took = taken - start;
        const std::chrono::duration<double, std::micro> durable =
            std::chrono::steady_clock::now() - taken;
        saveMicroseconds = took.count() / kProbes;
        durableMicroseconds = durable.count() / kProbes;
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", one save " + std::to_string(saveMicroseconds) +
                 " us, " + std::to_string(durableMicroseconds) + " us to the disk");
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> logDelay(std::log(saveMicroseconds / 10),
                                                    std::log(durableMicroseconds * 6));

    // Rounds go on until enough kills have landed between a save's creating its temporary file
    // and renaming it (the file is still there), so that the test never passes without having
    // tested anything. Few kills land there in an unoptimised build, where building the text
    // dominates a save, so it settles for fewer after a few seconds.
    int seen[3] = {0, 0, 0}; // nothing saved yet, version A, version B
    int killedInsideASave = 0;
    int round = 0;
    const auto began = std::chrono::steady_clock::now();
    const auto enough = [&] {
        if (round < 30) return false;
        if (killedInsideASave >= 10 || round >= 400) return true;
        return killedInsideASave >= 3 &&
               std::chrono::steady_clock::now() - began > std::chrono::seconds(4);
    };
    for (; !enough(); ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Two stores on the one file, saved in turn: the file alternates between the two
            // versions, and the child spends all of its time saving.
            DiskDataFolder folder(dir.path());
            PreferencesStore storeA(folder, quiet, "prefs.json");
            PreferencesStore storeB(folder, quiet, "prefs.json");
            assign(storeA, versionA);
            assign(storeB, versionB);
            ::close(ready[0]);
            if (::write(ready[1], "!", 1) != 1) ::_exit(1);
            while (storeA.save() && storeB.save()) {
            }
            ::_exit(1);
        }
        ::close(ready[1]);
        char signal = 0;
        ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the saving child did not start";
        ::close(ready[0]);
        const auto delay = std::chrono::duration<double, std::micro>(std::exp(logDelay(random)));
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, round " << round;
        const auto left = fileNames(dir.path());
        killedInsideASave +=
            static_cast<int>(std::count_if(left.begin(), left.end(), [](const std::string& name) {
                return name != "prefs.json";
            }));

        Log log;
        LogCapture capture(log);
        DiskDataFolder folder(dir.path());
        PreferencesStore reopened(folder, log, "prefs.json");
        EXPECT_EQ(allLines(capture), "") << "round " << round;
        const Entries& found = reopened.entries();
        if (found == versionA) {
            ++seen[1];
        } else if (found == versionB) {
            ++seen[2];
        } else if (found.empty() && seen[1] + seen[2] == 0) {
            ++seen[0];
        } else {
            ADD_FAILURE() << "round " << round << ": a store of " << found.size()
                          << " entries that is neither version";
        }
        // Reopening cleared away the killed save's temporary file, if any.
        EXPECT_LE(fileNames(dir.path()).size(), 1u) << "round " << round;
    }
    std::ostringstream tally;
    tally << round << " rounds, " << killedInsideASave << " killed inside a save; nothing saved "
          << seen[0] << ", version A " << seen[1] << ", version B " << seen[2];
    RecordProperty("outcomes", tally.str());
    EXPECT_GE(killedInsideASave, 3) << tally.str();
    EXPECT_GT(seen[1], 0) << tally.str();
    EXPECT_GT(seen[2], 0) << tally.str();
}

} // namespace
