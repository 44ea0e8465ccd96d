/*
 * Checks the arcade's save file at two levels: the codec alone, by decoding and encoding byte
 * strings, and a running game, whose manager reads the file at launch and writes it on Save.
 * Expected files come from the fixture's Values and SaveFile, so a test states the members it
 * cares about and compares whole files byte for byte. The tests with a game prepare the data
 * directory before open(), because the launch already loads and saves. Load decides what becomes
 * of a bad file, while Save merges the manager's settings into the record it holds. Log lines are
 * checked along with the bytes, as a file refused in silence would count as a failure too.
 */
#include "engine/game.h"
#include "tests/arcade_fixture.h"

#include <functional>
#include <optional>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using namespace tapfall::testing;

// Gives these tests a suite name of their own on the shared fixture; the codec tests below use
// plain TEST, as they need neither a game nor a data directory.
class ArcadeSaveFileTest : public ArcadeTest {};

// A record unlike a first run's in every member, read into the manager at launch.
const Values kHeld{.isMusicOn = false,
                   .hiScore = 9,
                   .points = 7,
                   .textureStyle = 3,
                   .canShowAds = true,
                   .showRate = false};

// Swaps the first occurrence only. If `from` does not occur, find gives npos and replace throws
// std::out_of_range, so a misspelt name fails the test instead of passing on unchanged text.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST_F(ArcadeSaveFileTest, AFirstRunWritesTheFreshRecordWithMusicAndRatingOn) {
    open();
    const std::string file = saved();
    EXPECT_EQ(file, saveFileBytes());
    ASSERT_EQ(SaveFile().classRecord().size(), 117u);
    // The fixed parts are a header of 17 bytes, 5 before the library name, the class record's 117,
    // 16 of values and 1 for the message end: 156. The extra 1 is the length byte in front of the
    // library name.
    EXPECT_EQ(file.size(), 156 + 1 + save_file::kLibraryName.size());
    // Four Booleans of one byte and three integers of four make 16 bytes, and the message end is
    // the 17th.
    EXPECT_EQ(file.substr(file.size() - 17),
              "\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x0B"s);
    // Written beside the file and renamed over it: nothing else is left.
    EXPECT_EQ(filesInDataDirectory(), std::vector<std::string>{"GameInfo.dat"});
    EXPECT_TRUE(takeLog().empty());
}

// A link planted where the save used to write its temporary copy: nothing is written through it.
TEST_F(ArcadeSaveFileTest, ASaveNeverWritesThroughALinkPlantedBesideTheFile) {
    TempDir elsewhere("elsewhere");
    writeFile(elsewhere.path() / "target", "mine");
    // The link must stand before open(), so that the launch's own save meets it as well as the
    // explicit one below.
    fs::create_symlink(elsewhere.path() / "target", saveFile().string() + ".tmp");
    open();
    manager().Save();
    EXPECT_EQ(saved(), saveFileBytes());
    EXPECT_EQ(bytesOf(elsewhere.path() / "target"), "mine");
    EXPECT_TRUE(takeLog().empty());
}

// The numbers are chosen to show a lost byte or sign: 123456 is 0x1E240 and fills three of its
// four bytes, and -5 needs the sign kept. hiScore is not read through a getter here, so encoding
// the record again is what checks it.
TEST(ArcadeSaveFileCodec, EveryMemberRoundTrips) {
    const std::string bytes = saveFileBytes({.isGameStartedFirstTime = true,
                                             .isMusicOn = false,
                                             .hiScore = -5,
                                             .points = 123456,
                                             .textureStyle = 3,
                                             .canShowAds = true,
                                             .showRate = false});
    std::optional<GameData> record = save_file::decode(bytes);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->getIsGameStartedFirstTime());
    EXPECT_FALSE(record->getIsMusicOn());
    EXPECT_EQ(record->getPoints(), 123456);
    EXPECT_EQ(record->getTexture(), 3);
    EXPECT_TRUE(record->getCanShowAds());
    EXPECT_FALSE(record->getShowRate());
    EXPECT_EQ(save_file::encode(*record), bytes); // hiScore too

    // Flips three Booleans through the setters; the second encoding must show these changes and
    // leave the other four members as they were decoded.
    record->setIsGameStartedFirstTime(false);
    record->setIsMusicOn(true);
    record->setShowRate(true);
    EXPECT_EQ(save_file::encode(*record), saveFileBytes({.isGameStartedFirstTime = false,
                                                         .isMusicOn = true,
                                                         .hiScore = -5,
                                                         .points = 123456,
                                                         .textureStyle = 3,
                                                         .canShowAds = true,
                                                         .showRate = true}));
}

// The name is read past, not kept: whatever the file calls its library, encoding writes the
// standard one again. The lengths cover an empty name, a prefix of one byte and a prefix of two,
// where C8 01 is 72 + 1 * 128 = 200.
TEST(ArcadeSaveFileCodec, AnyLibraryNameIsRead) {
    const std::string names[] = {
        lengthPrefixed(""),
        lengthPrefixed(
            "Feathergame.Scripts, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null"),
        "\xC8\x01"s + std::string(200, 'n'), // a length of two bytes
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        SaveFile file;
        // The s suffix keeps the zero bytes of the literal; as a plain C string it would end at
        // the first of them.
        file.library = "\x0C\x02\x00\x00\x00"s + name;
        file.values = valueBytes(kHeld);
        const std::optional<GameData> record = save_file::decode(file.bytes());
        ASSERT_TRUE(record);
        EXPECT_EQ(save_file::encode(*record), saveFileBytes(kHeld));
    }
}

TEST_F(ArcadeSaveFileTest, AFileThatIsNotTheRecordIsSetAsideWithAnErrorLineAndTheHeldRecordStays) {
    const std::string held = saveFileBytes(kHeld);
    writeSaveFile(held);
    open();
    ASSERT_EQ(fieldsOf(manager()).points, 7);

    // Each file holds other numbers than the held record, so that one read by mistake shows.
    SaveFile other;
    other.values = valueBytes({.hiScore = 1, .points = 1000, .textureStyle = 1});
    // The unchanged file has to decode, or the cases below could be refused for a fault they all
    // share instead of for their own change.
    ASSERT_TRUE(save_file::decode(other.bytes()));
    // Each entry breaks one thing in a fresh copy of `other`. The length of 2^32 matters because a
    // 32-bit sum would wrap to 0 and pass for the empty name, which is valid. The count of eight
    // is set in its lowest byte, four from the end of classStart, while seven names follow.
    const std::pair<const char*, std::function<void(SaveFile&)>> changes[] = {
        {"header record type 01", [](SaveFile& f) { f.header[0] = 1; }},
        {"root id 2", [](SaveFile& f) { f.header[1] = 2; }},
        {"header id 0", [](SaveFile& f) { f.header.replace(5, 4, int32Bytes(0)); }},
        {"major version 2", [](SaveFile& f) { f.header[9] = 2; }},
        {"minor version 1", [](SaveFile& f) { f.header[13] = 1; }},
        {"no library", [](SaveFile& f) { f.library.clear(); }},
        {"two libraries", [](SaveFile& f) { f.library += f.library; }},
        {"library id 3", [](SaveFile& f) { f.library[1] = 3; }},
        {"library name past the end",
         [](SaveFile& f) { f.library = "\x0C\x02\x00\x00\x00\xFF\xFF\xFF\xFF\x07"s; }},
        {"library name length of 2^32, 0 in 32 bits",
         [](SaveFile& f) { f.library = "\x0C\x02\x00\x00\x00\x80\x80\x80\x80\x10"s; }},
        {"a system class record", [](SaveFile& f) { f.classStart[0] = 4; }},
        {"object id 2", [](SaveFile& f) { f.classStart[1] = 2; }},
        {"class Gamedata",
         [](SaveFile& f) { f.classStart = replaced(f.classStart, "GameData", "Gamedata"); }},
        {"class in a namespace",
         [](SaveFile& f) {
             // The length prefix is replaced together with the name, so the string stays well
             // formed and the name itself is the reason for the refusal.
             f.classStart = replaced(f.classStart, lengthPrefixed("GameData"),
                                     lengthPrefixed("tapfall.GameData"));
         }},
        {"class name past the end",
         [](SaveFile& f) { f.classStart = "\x05\x01\x00\x00\x00\xFF\x7F"s; }},
        {"eight members", [](SaveFile& f) { f.classStart[f.classStart.size() - 4] = 8; }},
        {"member name IsMusicOn",
         [](SaveFile& f) { f.memberNames = replaced(f.memberNames, "isMusicOn", "IsMusicOn"); }},
        {"hiScore and points swapped",
         [](SaveFile& f) {
             // Both members are 32-bit integers, so the types still fit after the swap. Without a
             // check of the names' order the file would load with 1 and 1000 exchanged.
             f.memberNames =
                 replaced(f.memberNames, lengthPrefixed("hiScore") + lengthPrefixed("points"),
                          lengthPrefixed("points") + lengthPrefixed("hiScore"));
         }},
        {"hiScore of binary type String", [](SaveFile& f) { f.binaryTypes[2] = 1; }},
        {"hiScore of type Int64", [](SaveFile& f) { f.memberTypes[2] = 9; }},
        {"isMusicOn of type Int32", [](SaveFile& f) { f.memberTypes[1] = 8; }},
        {"class of library 3", [](SaveFile& f) { f.classLibrary[0] = 3; }},
        {"a Boolean of 2", [](SaveFile& f) { f.values[1] = 2; }},
        {"no message end", [](SaveFile& f) { f.end.clear(); }},
        {"a byte after the message end", [](SaveFile& f) { f.end += '\0'; }},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [what, change] : changes) {
        SaveFile changed = other;
        change(changed);
        files.emplace_back(what, changed.bytes());
    }
    files.emplace_back("a null root", other.header + "\x0A"s + other.end);
    const std::string whole = other.bytes();
    // Cuts the file at every length from 0, an empty file, to one byte short; the whole file is
    // left out because it is valid.
    for (std::size_t length = 0; length < whole.size(); ++length)
        files.emplace_back("the first " + std::to_string(length) + " bytes",
                           whole.substr(0, length));

    // Earlier copies stay in the directory, so the number in the expected name has to rise with
    // each file.
    int setAside = 0;
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        writeSaveFile(bytes);
        manager().Load();
        // Kept under a name of its own, with one error line, before anything replaces it.
        ++setAside;
        EXPECT_EQ(bytesOf(damagedCopy(setAside)), bytes);
        const std::vector<std::string> log = takeLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], "error arcade save file \"" + saveFile().string() +
                              "\" is damaged (not the record of an arcade save file); set aside "
                              "as \"" +
                              damagedCopy(setAside).string() + "\", going on without it");
        manager().Save(); // the held record, with the manager's settings, which it had already
        EXPECT_EQ(saved(), held);
    }
    // One copy per damaged file, plus the save file itself; a leftover temporary file would raise
    // the count.
    EXPECT_EQ(filesInDataDirectory().size(), files.size() + 1);

    // A missing file; a directory in its place, which can be neither read nor replaced: it is
    // left as it is, and so it stays until a load finds it gone.
    fs::remove(saveFile());
    manager().Load();
    EXPECT_TRUE(takeLog().empty());
    fs::create_directory(saveFile());
    manager().Load();
    manager().Save();
    manager().Save();
    EXPECT_TRUE(fs::is_directory(saveFile()));
    // The count is the same as before because the directory now stands where the save file was,
    // and no copy was set aside.
    EXPECT_EQ(filesInDataDirectory().size(), files.size() + 1);
    const std::vector<std::string> log = takeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "error arcade save file \"" + saveFile().string() +
                          "\" cannot be read (not a regular file); going on without it, and this "
                          "session leaves the file as it is");
    EXPECT_EQ(log[1], "error arcade save file \"" + saveFile().string() +
                          "\" not saved: it could not be read at start and is kept as it was");
    fs::remove(saveFile());
    // This load finds nothing there, which lifts the refusal to save; the record held since launch
    // is then written in full.
    manager().Load();
    manager().Save();
    EXPECT_EQ(saved(), held);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ArcadeSaveFileTest, AFolderInThePlaceOfTheFileIsToldOnceAtLaunchAndOnceAtTheFirstSave) {
    // The launch reads the file, saves a fresh record and reads again: one line for the read,
    // one for the save, however often either comes back.
    fs::create_directory(saveFile());
    open();
    // The launch has already given both messages, so neither this save nor this load may add a
    // line.
    manager().Save();
    manager().Load();
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{
                  "error arcade save file \"" + saveFile().string() +
                      "\" cannot be read (not a regular file); going on without it, and this "
                      "session leaves the file as it is",
                  "error arcade save file \"" + saveFile().string() +
                      "\" not saved: it could not be read at start and is kept as it was"}));
    EXPECT_TRUE(fs::is_directory(saveFile()));
}

TEST_F(ArcadeSaveFileTest, SaveTakesOnlyTheThreeSettingsFromTheManager) {
    writeSaveFile(saveFileBytes(kHeld));
    open();
    GameManager& m = manager();
    m.isGameStartedFirstTime = true;
    m.isMusicOn = true;
    m.showRate = true;
    // From here on the fields differ from the held record but must not reach the file: hiScore
    // stays 9, not 1000, and points 7, not 500. currentScore has no member in the record at all.
    m.hiScore = 1000;
    m.points = 500;
    m.textureStyle = 0; // the shop's animal choice
    m.canShowAds = false;
    m.currentScore = 42;
    m.Save();
    EXPECT_EQ(saved(), saveFileBytes({.isGameStartedFirstTime = true,
                                      .isMusicOn = true,
                                      .hiScore = 9,
                                      .points = 7,
                                      .textureStyle = 3,
                                      .canShowAds = true,
                                      .showRate = true}));
}

TEST_F(ArcadeSaveFileTest, AManagerHoldingNoRecordWritesNothingUntilALoadGivesItOne) {
    open("Elsewhere");
    SceneObject& object = game().createObject("Unmade");
    // Has to come before addComponent, so that the manager stays uncreated and without a record.
    object.setActive(false);
    GameManager& unmade = object.addComponent<GameManager>(); // not created: no record yet
    unmade.Save();
    EXPECT_FALSE(fs::exists(saveFile()));

    writeSaveFile("left as it was");
    // Save does not look at what is there: without a record it neither replaces the unreadable
    // file nor sets it aside.
    unmade.Save();
    EXPECT_EQ(saved(), "left as it was");

    writeSaveFile(saveFileBytes(kHeld));
    unmade.Load();
    // Only this setting is changed after the load, so the file must equal kHeld in every other
    // member.
    unmade.isMusicOn = true;
    unmade.Save();
    Values expected = kHeld;
    expected.isMusicOn = true;
    EXPECT_EQ(saved(), saveFileBytes(expected));
}

} // namespace
} // namespace tapfall
