// The content check, `tapfall-run --check`: the game's own content has no mistake, and a table
// of small content folders, one for each kind of mistake, gets the line that names it, at its
// line and column, with the guess at what was meant.

#include "tests/runner_play.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace tapfall {
namespace {

using testing::TempDir;
using testing::writeFile;

using CheckRun = testing::RunResult;

// Hands the arguments to the runner as they are and returns its exit status with what it wrote to
// `out` and `err`. The tests below pin three statuses: 0 when there is no mistake, or only
// warnings; 1 when the content has a mistake; 2 when the command line itself is refused.
CheckRun check(const std::vector<std::string>& args) {
    return testing::runWith(args);
}

// With no `--content`, the check reads the folder the runner uses by default. A warning fails this
// test too: it would leave the status at 0, but its line would make `out` non-empty.
TEST(ContentCheck, TheGamesContentHasNoMistake) {
    const CheckRun run = check({"--check"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
}

// A scene list of two scenes, "Menu" and "Play", with a good "Play"; each case gives "Menu"
// and any other file.
struct Case {
    // Shown by SCOPED_TRACE when an expectation fails, so it has to tell the case apart from the
    // others in the table.
    const char* name;
    // Path under the content folder, to the whole text of the file. A path has to lie in one of
    // the folders that the test loop creates.
    std::map<std::string, std::string> files;
    // Compared with the output as a whole, so the order of the lines, their wording and the
    // newline after each one all count.
    std::string lines; // what the check prints, one mistake a line
    // Cases that print nothing, or nothing but warnings, set this to 0; the others keep the 1.
    int status = 1;
};

// Also serves as "Menu" in cases where the mistake lies in another file, so that no line about the
// scenes mixes with the expected one.
const std::string kGoodPlay = R"({"objects": [{"name": "Camera"}]})";

// A button whose listener runs an operation of a loading screen with a scene's name, and the
// start of the line about a mistake in that listener.
std::string loadingButton(const std::string& op, const std::string& scene) {
    // Both arguments are pasted into the JSON unescaped, so neither may hold a quote or a
    // backslash. They land on the third line of the text, while the `onClick` array opens on the
    // second; the position in `kListenerAt` therefore holds for any operation and scene name.
    return R"({"objects": [{"id": "l", "name": "L", "components": [{"class": "LoadingScreen"}]},
 {"name": "Go", "rect": {}, "components": [{"class": "Button", "onClick": [
  {"target": "l", "script": "LoadingScreen", "op": ")" +
           op + R"(", "arg": ")" + scene + R"("}]}]}]})";
}
const std::string kListenerAt =
    "scenes/Menu.json:2:75: Go: Button.onClick: expected an array of a click listener "
    "{\"target\": \"id\", \"script\": \"Class\", \"op\": \"Name\"} with an \"arg\" when the "
    "operation takes one (element 0: expected a click listener {\"target\": \"id\", \"script\": "
    "\"Class\", \"op\": \"Name\"} with an \"arg\" when the operation takes one ";

// Lines and columns count from 1. An unknown key is reported where the key starts: "positon" at
// 1:28. A bad value is reported where the value starts: "big" at 3:40, after four spaces, the
// class and the `fontSize` key. A required reference that is absent has no place of its own, so
// the component's opening brace stands for it (1:49); written as null, it is reported at the null
// (1:76). A leading byte-order mark takes up no column: the 1 given as a tag is at 1:35 all the
// same.
const Case kCases[] = {
    {"a comma too many",
     {{"scenes/Menu.json", "{\"objects\": [\n  {\"name\": \"A\"},\n]}"}},
     "scenes/Menu.json:3:1: not valid JSON: [json.exception.parse_error.101] parse error at line "
     "3, column 1: syntax error while parsing value - unexpected ']'; expected '[', '{', or a "
     "literal\n"},
    {"a misspelt class",
     {{"scenes/Menu.json",
       R"({"objects": [{"name": "A", "components": [{"class": "TextLabl"}]}]})"}},
     "scenes/Menu.json:1:53: A: unknown class \"TextLabl\"; did you mean \"TextLabel\"?\n"},
    {"a misspelt field",
     {{"scenes/Menu.json",
       R"({"objects": [{"name": "A", "components": [{"class": "TextLabel", "txt": "hi"}]}]})"}},
     "scenes/Menu.json:1:66: A: TextLabel has no field \"txt\" (its fields: text, color, "
     "fontSize, alignment); did you mean \"text\"?\n"},
    {"a misspelt object key",
     {{"scenes/Menu.json", R"({"objects": [{"name": "A", "positon": [0, 1, 0]}]})"}},
     "scenes/Menu.json:1:28: A: unknown key \"positon\"; did you mean \"position\"?\n"},
    {"a value of the wrong type, on its own line and column",
     {{"scenes/Menu.json", "{\"objects\": [\n  {\"name\": \"A\", \"components\": [\n"
                           "    {\"class\": \"TextLabel\", \"fontSize\": \"big\"}]}]}"}},
     "scenes/Menu.json:3:40: A: TextLabel.fontSize: expected a number\n"},
    {"every mistake of a file, not only the first",
     {{"scenes/Menu.json", "{\"objects\": [\n"
                           "  {\"name\": \"A\", \"scale\": 2},\n"
                           "  {\"name\": \"B\", \"components\": [{\"class\": \"Nope\"}]},\n"
                           "  {\"name\": \"C\", \"active\": \"yes\"}]}"}},
     "scenes/Menu.json:2:26: A: \"scale\": expected an array of 3 numbers\n"
     "scenes/Menu.json:3:42: B: unknown class \"Nope\"\n"
     "scenes/Menu.json:4:27: C: \"active\": expected true or false\n"},
    {"a required reference left empty",
     {{"scenes/Menu.json",
       R"({"objects": [{"name": "Spender", "components": [{"class": "ObjectDestroyer"}]}]})"}},
     "scenes/Menu.json:1:49: Spender: ObjectDestroyer.objectToDestroy: not set, and the script "
     "needs it to do its job\n"},
    {"an operation button with no target",
     {{"scenes/Menu.json",
       R"({"objects": [{"name": "Open", "components": [{"class": "OpButton", "OpUI": null}]}]})"}},
     "scenes/Menu.json:1:76: Open: OpButton.OpUI: not set, and the script needs it to do its "
     "job\n"},
    {"a scene field naming a scene not in the list",
     {{"scenes/Menu.json",
       R"({"objects": [{"id": "l", "name": "L", "components": [{"class": "LoadingScreen"}]},
 {"name": "M", "components": [{"class": "StartMenuManager", "loadingScreen": {"ref": "l"},
  "gameplaySceneName": "Plya"}]}]})"}},
     "scenes/Menu.json:3:24: M: StartMenuManager.gameplaySceneName: \"Plya\" is not in the scene "
     "list; did you mean \"Play\"?\n"},
    {"a button's argument naming a scene not in the list",
     {{"scenes/Menu.json", loadingButton("StartLoading", "Menus")}},
     kListenerAt + "(\"Menus\" is not in the scene list; did you mean \"Menu\"?))\n"},
    {"a misspelt operation",
     {{"scenes/Menu.json", loadingButton("StartLoadin", "Play")}},
     kListenerAt + "(LoadingScreen has no public operation \"StartLoadin\"; did you mean "
                   "\"StartLoading\"?))\n"},
    {"a misspelt template",
     {{"scenes/Menu.json", R"({"objects": [{"template": "templates/Crat.json"}]})"},
      {"templates/Crate.json", R"({"object": {"name": "Crate"}})"}},
     "scenes/Menu.json:1:27: objects[0]: templates/Crat.json: cannot be read: no such file; did "
     "you mean \"templates/Crate.json\"?\n"},
    {"a misspelt sprite",
     {{"scenes/Menu.json",
       R"({"objects": [{"name": "A", "components": [{"class": "Panel", "image": {"sprite": "sprites/coin.pgn"}}]}]})"},
      {"sprites/coin.png", "\x89PNG\r\n\x1A\n"}},
     "scenes/Menu.json:1:71: A: Panel.image: expected {\"sprite\": \"path under the content "
     "folder\"} or null "
     "(sprites/coin.pgn: no such file; did you mean \"sprites/coin.png\"?)\n"},
    {"a sprite that is not an image",
     {{"scenes/Menu.json",
       R"({"objects": [{"name": "A", "components": [{"class": "Panel", "image": {"sprite": "sprites/coin.png"}}]}]})"},
      {"sprites/coin.png", "not a picture"}},
     "scenes/Menu.json:1:71: A: Panel.image: expected {\"sprite\": \"path under the content "
     "folder\"} or null "
     "(sprites/coin.png: not a PNG image)\n"},
    {"a mistake in a template's own file",
     {{"scenes/Menu.json", kGoodPlay},
      {"templates/Crate.json", R"({"object": {"name": "Crate", "tag": 5}})"}},
     "templates/Crate.json:1:37: Crate: \"tag\": expected a string\n"},
    {"a sky that is not one",
     {{"scenes/Menu.json", kGoodPlay},
      {"skies/dusk.json", R"({"top": "#123456", "color": "#000000"})"}},
     "skies/dusk.json:1:1: expected a sky {\"color\": ...} or {\"top\": ..., \"horizon\": ...}\n"},
    {"a file that begins with a byte-order mark is read as the reader reads it",
     {{"scenes/Menu.json", "\xEF\xBB\xBF{\"objects\": [{\"name\": \"A\", \"tag\": 1}]}"}},
     "scenes/Menu.json:1:35: A: \"tag\": expected a string\n"},
    {"files that name their schema, which the loader leaves alone",
     {{"scenes/Menu.json", R"({"$schema": "../../schema/objects.schema.json", "objects": []})"},
      {"templates/Crate.json",
       R"({"$schema": "../../schema/objects.schema.json", "object": {"name": "Crate"}})"},
      {"skies/dusk.json", R"({"$schema": "../../schema/sky.schema.json", "color": "#000000"})"}},
     "",
     0},
    {"a button that nothing listens to: a warning",
     {{"scenes/Menu.json",
       R"({"objects": [{"name": "Mute", "rect": {}, "components": [{"class": "Button"}]}]})"}},
     "scenes/Menu.json:1:58: Mute: warning: Button: nothing listens to it (no \"onClick\", no "
     "script on its object, and nothing refers to it)\n",
     0},
    {"a panel over the whole screen in front of what waits for taps: a warning",
     {{"scenes/Menu.json",
       R"({"objects": [
 {"name": "Crate", "components": [{"class": "BoxCollider"}, {"class": "ClickEffect", "effectPrefab": {"template": "templates/Pop.json"}}]},
 {"name": "Cover", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": [{"class": "Panel"}]}]})"},
      {"templates/Pop.json", R"({"object": {"name": "Pop"}})"}},
     "scenes/Menu.json:3:2: Cover: warning: Panel: it covers the whole screen from the start, "
     "so taps never reach the world objects that wait for them (Crate: ClickEffect)\n",
     0},
    {"a copy's overrides, each mistake where it is",
     {{"scenes/Menu.json",
       R"({"objects": [{"template": "templates/Box.json", "overrides": [
 {"class": "MeshRenderer", "colr": "#FF0000"}, {"class": "TextLabel", "text": "x"},
 {"class": "MeshRenderer", "color": 5}]}]})"},
      {"templates/Box.json",
       R"({"object": {"name": "Box", "components": [{"class": "MeshRenderer"}]}})"}},
     "scenes/Menu.json:2:28: Box: MeshRenderer has no field \"colr\" (its fields: enabled, "
     "color, mesh, material); did you mean \"color\"?\n"
     "scenes/Menu.json:2:58: Box: \"overrides\": the template's object has no TextLabel (its "
     "components: MeshRenderer)\n"
     "scenes/Menu.json:3:12: Box: \"overrides\": MeshRenderer is given twice\n"
     "scenes/Menu.json:3:37: Box: MeshRenderer.color: expected a colour: \"#RRGGBB\", "
     "\"#RRGGBBAA\" or an array of 3 or 4 numbers from 0 to 1\n"},
    {"a scene file that the list leaves out: a warning",
     {{"scenes/Menu.json", kGoodPlay}, {"scenes/Shop.json", kGoodPlay}},
     "scenes/Shop.json:1:1: warning: the scene \"Shop\" is not in scenes.json\n",
     0},
};

// The expectations do not abort the loop, so one run reports all the cases that fail, each under
// its name.
TEST(ContentCheck, FindsEachKindOfMistakeWhereItIs) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so each case has a folder object of its own and a template or
        // sprite from one case is not there to be found, or suggested, in the next.
        TempDir dir("check");
        // Created whether or not the case uses them, since the loop that writes its files makes no
        // folders.
        for (const char* folder : {"scenes", "templates", "skies", "sprites"})
            std::filesystem::create_directories(dir.path() / folder);
        // The same list for all cases. The guesses depend on it: "Plya" leads to "Play" and
        // "Menus" to "Menu".
        writeFile(dir.path() / "scenes.json", R"({"scenes": ["Menu", "Play"]})");
        // Written before the case's own files, so a case can replace it by giving
        // `scenes/Play.json` itself.
        writeFile(dir.path() / "scenes/Play.json", kGoodPlay);
        for (const auto& [path, text] : c.files)
            writeFile(dir.path() / path, text);
        const CheckRun run = check({"--check", "--content", dir.path().string()});
        // An exact match also catches extra lines, such as a second complaint that follows from
        // the first mistake.
        EXPECT_EQ(run.out, c.lines);
        EXPECT_EQ(run.status, c.status);
    }
}

// Apart from the table, because there the scene list is the same for all cases. Only `scenes` is
// created here, so the test also shows that a content folder may do without templates, skies and
// sprites.
TEST(ContentCheck, TheSceneListMayNameItsSchema) {
    TempDir dir("check");
    std::filesystem::create_directories(dir.path() / "scenes");
    writeFile(dir.path() / "scenes.json",
              R"({"$schema": "../schema/scenes.schema.json", "scenes": ["Play"]})");
    writeFile(dir.path() / "scenes/Play.json", kGoodPlay);
    const CheckRun run = check({"--check", "--content", dir.path().string()});
    // Only the status is pinned, so a warning would pass; the output is shown if the check fails.
    EXPECT_EQ(run.status, 0) << run.out;
}

// The folder holds nothing but the list, and still exactly one line is expected: no further
// complaint about scenes or folders may follow it.
TEST(ContentCheck, ABadSceneListIsTheOneMistake) {
    const std::pair<const char*, const char*> lists[] = {
        {R"({"scenes": []})", "scenes.json:1:1: scenes.json: expected {\"scenes\": "
                              "[\"FirstScene\", ...]} with at least one scene\n"},
        {"{\"scenes\": [\n  \"A\",\n]}",
         "scenes.json:3:1: not valid JSON: [json.exception.parse_error.101] parse error at line 3, "
         "column 1: syntax error while parsing value - unexpected ']'; expected '[', '{', or a "
         "literal\n"}};
    for (const auto& [list, line] : lists) {
        TempDir dir("check");
        writeFile(dir.path() / "scenes.json", list);
        const CheckRun run = check({"--check", "--content", dir.path().string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, line);
    }
}

// Status 2 keeps a wrong command line apart from wrong content, which gives 1.
TEST(ContentCheck, TakesNoFlagButTheContentFolder) {
    const CheckRun run = check({"--check", "--frames", "3"});
    EXPECT_EQ(run.status, 2);
    // The message goes to `err`, not to `out` where the mistakes are listed. Searching for a part
    // of it leaves the text around it free to change.
    EXPECT_NE(run.err.find("--check takes no other flag than --content"), std::string::npos);
}

} // namespace
} // namespace tapfall
