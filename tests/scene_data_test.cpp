// The scene-data loader: every kind of value read into its field, templates and their copies,
// click listeners, and bad data refused whole with a message that says where and what.

#include "app/runner.h"
#include "engine/assets.h"
#include "engine/content.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "engine/ui_rect.h"
#include "tests/expect_near.h"
#include "tests/field_probe.h"

#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using testing::expectNear;

// A public operation for each kind of argument; every call is written down.
class OpProbe : public Script {
public:
    // Holds one entry per call, in call order: the operation's name, then a space and the argument
    // if it takes one. Tests compare the whole list, so a wrong order, a doubled call or a changed
    // argument all show.
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void TakeInt(int v) { calls.push_back("TakeInt " + std::to_string(v)); }
    // Stream formatting drops trailing zeros, so 2.5f is written as "TakeFloat 2.5" and 3.0f as
    // "TakeFloat 3". std::to_string would give "3.000000" and break the strings the click test
    // expects.
    void TakeFloat(float v) {
        std::ostringstream s;
        s << "TakeFloat " << v;
        calls.push_back(s.str());
    }
    void TakeString(const std::string& v) { calls.push_back("TakeString " + v); }
    void TakeBool(bool v) { calls.push_back(v ? "TakeBool true" : "TakeBool false"); }

    // The strings given here are the names that a listener's "op" must match and that error
    // messages print after "OpProbe.". Nothing states the kind of argument separately: it can come
    // only from the type of the member pointer, so changing a parameter type changes what "arg"
    // the data may give.
    static void describe(ClassBuilder<OpProbe>& c) {
        c.op("Ping", &OpProbe::Ping);
        c.op("TakeInt", &OpProbe::TakeInt);
        c.op("TakeFloat", &OpProbe::TakeFloat);
        c.op("TakeString", &OpProbe::TakeString);
        c.op("TakeBool", &OpProbe::TakeBool);
    }
};

// Scene data finds these classes by their written names, FieldProbe and OpProbe, in "class",
// "script" and the expected messages below. Renaming either one means changing the JSON and the
// messages with it.
TAPFALL_REGISTER(FieldProbe)
TAPFALL_REGISTER(OpProbe)

const fs::path kData = fs::path(TAPFALL_TEST_DATA_DIR) / "scene_data";

// A game on a content folder, keeping the error lines of its log.
class LoadedGame {
public:
    // The sink is set in the options before the Game is built, so errors logged during
    // construction are kept too. It captures this, so a LoadedGame must stay where it was built: a
    // moved one would leave the sink writing to the old address. With a bad scenes.json the
    // constructor lets the ContentError through, which the scene-list test relies on.
    explicit LoadedGame(const fs::path& content) {
        GameOptions options;
        options.contentDirectory = content;
        options.logSink = [this](const LogEntry& e) {
            // Entries of other levels are dropped, so a test that wants errors to be empty is not
            // upset by information or warnings.
            if (e.level == LogLevel::Error) errors.push_back(e.message);
        };
        game = std::make_unique<Game>(std::move(options));
    }

    SceneObject& at(std::string_view path) const {
        // A missing path throws instead of returning null, so a mistake in a test's path ends that
        // test with the path in the message and is not dereferenced.
        SceneObject* o = game->findByPath(path);
        if (!o) throw std::runtime_error("no object at " + std::string(path));
        return *o;
    }
    template <class T>
    T& get(std::string_view path) const {
        // An object may hold several components of one class. The tests rely on this giving the
        // first: on "Canvas/Label" it yields the label whose text is "first", and the second one
        // has to be found by walking components().
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }

    // Declared before game on purpose: members are built in order and destroyed in reverse, so the
    // list exists before the Game can log its first error and outlives anything the Game logs
    // while it is being destroyed.
    std::vector<std::string> errors;
    std::unique_ptr<Game> game;
};

// A content folder of a test's own, inside a directory of its own (so that a path can lead
// out of the content folder to a file that exists), removed afterwards.
class ContentFolder {
public:
    ContentFolder() {
        static std::atomic<int> counter{0};
        // The process id keeps apart test programs running at the same time, the counter keeps
        // apart folders within one process, and the random number keeps a reused process id from
        // meeting a folder left by a run that was cut short.
        root_ = fs::temp_directory_path() /
                ("tapfall-scene-data-test-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
        // Creates root_ as well as "content" inside it, so files written to "../" have a place
        // that still belongs to this test and is removed with it.
        fs::create_directories(root_ / "content");
    }
    ~ContentFolder() {
        std::error_code ignored;
        // The overload with an error code reports failure without throwing. A destructor is
        // noexcept by default, so an exception from here would end the whole test program.
        fs::remove_all(root_, ignored);
    }
    // Each object removes its directory when destroyed, so a copy would delete the files while the
    // other one still uses them.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    fs::path dir() const { return root_ / "content"; }
    fs::path outside() const { return root_; }

    // Writes a file under the content folder ("../x" writes beside it).
    void write(const std::string& relative, const std::string& text) const {
        const fs::path file = dir() / relative;
        // Makes folders such as "scenes" or "templates" on first use, since opening a file does
        // not create its directory. For "../x" the parent is "content/..", which already exists.
        fs::create_directories(file.parent_path());
        // An existing file is replaced, not added to. Tests depend on that when they write
        // scenes.json a second time. Binary mode keeps the bytes as given.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed open also leaves the stream in a failed state, so this one check reports it
        // before a test goes on to load a file that is not there.
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }

private:
    fs::path root_;
};

// Channels such as 215 / 255 have no exact float value, and the loader may round differently from
// the expression in the test. The tolerance of 1e-6 absorbs that, yet one step of a hex channel, 1
// / 255 or about 0.0039, still fails.
void expectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

bool sameRefs(const std::vector<Ref<SceneObject>>& refs,
              const std::vector<const SceneObject*>& expected) {
    // Must come before the loop, which indexes both lists by the length of refs. Beyond that the
    // comparison is by address and in order, so an equal but different object does not count. A
    // null in expected says only that get() gives null, which is why a caller that cares also
    // checks isSet().
    if (refs.size() != expected.size()) return false;
    for (std::size_t i = 0; i < refs.size(); ++i)
        if (refs[i].get() != expected[i]) return false;
    return true;
}

// ---- good data -------------------------------------------------------------------------

// tests/data/scene_data/scenes/Values.json: "Probe" gives every field; all its references
// point forward, to objects written later in the file.
TEST(SceneDataValues, EveryKindOfValueReadsIntoItsField) {
    LoadedGame g(kData);
    ASSERT_TRUE(g.game->start("Values"));
    EXPECT_TRUE(g.errors.empty());
    Content& content = g.game->content();

    const FieldProbe& p = g.get<FieldProbe>("Probe");
    // The lowest int, with INT_MAX among the levels below: both ends of the range must be
    // accepted. The bad cases hold the other side of the border, -2147483649 and 2147483648.
    EXPECT_EQ(p.count, INT_MIN);
    // Exact comparison is right here because 2.5 has an exact binary value, as do the vector
    // elements below (-1.5, 2, 1, -2.25, 300). Values without one go through expectColor or
    // expectNear.
    EXPECT_EQ(p.speed, 2.5f);
    EXPECT_FALSE(p.visible);
    // Text outside ASCII and quotation marks inside the string must both arrive unchanged, with
    // the JSON escapes resolved.
    EXPECT_EQ(p.title, "金币 \"Coins\"");
    EXPECT_EQ(p.offset, (Vec2{-1.5f, 2}));
    EXPECT_EQ(p.spawnPoint, (Vec3{1, -2.25f, 300}));
    // The divisor has to be a float: 128 / 255 in whole numbers would be 0, and the expected green
    // would silently become black.
    expectColor(p.tint, {1, 128 / 255.0f, 0, 64 / 255.0f});
    EXPECT_EQ(p.levels, (std::vector<int>{3, INT_MAX, -1}));

    const SceneObject& deep = g.at("Canvas/Box/Deep");
    // The null keeps its place as an element, so the list has three entries and index 1 is the
    // empty one. The last entry points back to the object that holds the list.
    EXPECT_TRUE(sameRefs(p.targets, {&deep, nullptr, &g.at("Probe")}));
    EXPECT_FALSE(p.targets[1].isSet());
    EXPECT_EQ(p.target.get(), &deep);
    // The first TextLabel of the object, past a Panel before it.
    ASSERT_TRUE(p.label);
    EXPECT_EQ(&p.label->object(), &g.at("Canvas/Label"));
    EXPECT_EQ(p.label->text, "first");
    EXPECT_EQ(p.partner.get(), &g.get<FieldProbe>("Other"));

    // Comparing addresses checks more than the path: asking Content again for a path must give the
    // very object the field was set to, so a template, sound or sprite is held once however many
    // fields name it.
    EXPECT_EQ(p.prefab, &content.objectTemplate("templates/Coin.json"));
    EXPECT_EQ(p.clip, &content.sound("sounds/tap.wav"));
    EXPECT_EQ(p.icon, &content.sprite("sprites/coin.png"));
    ASSERT_NE(p.material, nullptr);
    // The material is checked by what it holds. Its path shows which file was named, and its
    // colour shows that the file was really read.
    EXPECT_EQ(p.material->path, "materials/gold.json");
    expectColor(p.material->color, {1, 215 / 255.0f, 0, 1});

    // The engine's own components.
    const Panel& canvas = g.get<Panel>("Canvas");
    expectColor(canvas.color, {0x1e / 255.0f, 0x3a / 255.0f, 0x5f / 255.0f, 1});
    EXPECT_EQ(canvas.image, &content.sprite("sprites/coin.png"));
    const SceneObject& labelObject = g.at("Canvas/Label");
    std::vector<const TextLabel*> labels;
    // Collects every TextLabel in component order, since getComponent yields only one. The size is
    // asserted before labels[1] is used.
    for (const auto& c : labelObject.components())
        if (const auto* t = dynamic_cast<const TextLabel*>(c.get())) labels.push_back(t);
    ASSERT_EQ(labels.size(), 2u);
    const TextLabel& second = *labels[1];
    EXPECT_EQ(second.text, "second");
    expectColor(second.color, {0, 0, 0, 0.5f});
    EXPECT_EQ(second.fontSize, 72.5f);
    EXPECT_EQ(second.alignment, TextAlignment::Right);
    EXPECT_FALSE(g.get<Button>("Canvas/Box/Deep").interactable);

    // Object values: tag, active, transform (rotation in Euler degrees), rectangle.
    const SceneObject& box = g.at("Canvas/Box");
    EXPECT_EQ(box.tag(), "Crate");
    EXPECT_FALSE(box.activeSelf());
    // Deep is reached through Box, which is switched off itself, so Deep counts as inactive in the
    // hierarchy without any flag of its own being checked.
    EXPECT_FALSE(deep.activeInHierarchy());
    EXPECT_EQ(box.localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(box.localScale(), (Vec3{2, 0.5f, 1}));
    // The rotation is checked by its effect: a quarter turn about z carries the x axis onto the y
    // axis. Comparing quaternions directly would be brittle, because q and -q are the same turn
    // and the sines and cosines are rounded.
    expectNear(box.localRotation().rotate({1, 0, 0}), {0, 1, 0}, 1e-5f);

    // rect() is a pointer that is null for an object without a rectangle, as "Probe" shows in the
    // next test, so it is asserted before being dereferenced.
    ASSERT_TRUE(labelObject.rect());
    const UiRect& r = *labelObject.rect();
    EXPECT_EQ(r.anchorMin, (Vec2{0.25f, 0.75f}));
    EXPECT_EQ(r.anchorMax, (Vec2{0.25f, 0.75f}));
    EXPECT_EQ(r.pivot, (Vec2{0, 1}));
    EXPECT_EQ(r.position, (Vec2{10, -20}));
    EXPECT_EQ(r.size, (Vec2{300, 80}));
    // On the 1080 × 1920 canvas, y up from the bottom-left corner: the top-left corner sits
    // 10 right of and 20 below the point a quarter across and three quarters up.
    const Rect onCanvas = Canvas{}.rectOf(labelObject);
    // Across: 0.25 × 1080 = 270, plus 10 gives 280, and pivot x 0 makes that the left edge. Up:
    // 0.75 × 1920 = 1440, minus 20 gives 1420, and pivot y 1 makes that the top edge, so the
    // bottom is 1420 - 80 = 1340. Both anchors are the same point, so the size is used as written.
    EXPECT_FLOAT_EQ(onCanvas.x, 280);
    EXPECT_FLOAT_EQ(onCanvas.y, 1340);
    EXPECT_FLOAT_EQ(onCanvas.width, 300);
    EXPECT_FLOAT_EQ(onCanvas.height, 80);
}

TEST(SceneDataValues, CodeDefaultsStayWhereTheDataIsSilent) {
    LoadedGame g(kData);
    ASSERT_TRUE(g.game->start("Values"));
    // Field by field against a probe as the code makes it, with what the data gave.
    auto expectFields = [](const FieldProbe& p, const FieldProbe& want) {
        EXPECT_EQ(p.count, want.count);
        EXPECT_EQ(p.speed, want.speed);
        EXPECT_EQ(p.visible, want.visible);
        EXPECT_EQ(p.title, want.title);
        EXPECT_EQ(p.offset, want.offset);
        EXPECT_EQ(p.spawnPoint, want.spawnPoint);
        expectColor(p.tint, want.tint);
        EXPECT_EQ(p.levels, want.levels);
        // The reference and asset fields are checked against empty and null here, not against
        // want, because neither probe is meant to have any. Only the value fields before this vary
        // between the two callers.
        EXPECT_TRUE(p.targets.empty());
        EXPECT_FALSE(p.target.isSet());
        EXPECT_FALSE(p.label.isSet());
        EXPECT_FALSE(p.partner.isSet());
        EXPECT_EQ(p.prefab, nullptr);
        EXPECT_EQ(p.clip, nullptr);
        EXPECT_EQ(p.icon, nullptr);
        EXPECT_EQ(p.material, nullptr);
    };
    {
        SCOPED_TRACE("Quiet: no field given");
        expectFields(g.get<FieldProbe>("Quiet"), FieldProbe{});
    }
    {
        SCOPED_TRACE("Other: a few fields given, null for two references");
        // Starts from the defaults in code and changes only what the data gives, so every field
        // not named here is still expected at its default. A changed default in FieldProbe needs
        // no edit in this test.
        FieldProbe want;
        want.count = 12;
        want.tint = {0.5f, 0.25f, 1, 1}; // three channels: opaque
        want.levels = {};                // given empty, not left at the default
        expectFields(g.get<FieldProbe>("Other"), want);
    }

    // The engine's components given one field, or none, keep the defaults the format's
    // documentation gives.
    const TextLabel& first = g.get<TextLabel>("Canvas/Label");
    // From here on the expected values are written out, not taken from a fresh component. A
    // changed default in the engine therefore fails here, which is the reminder that the
    // documented format has changed as well.
    EXPECT_EQ(first.text, "first");
    EXPECT_EQ(first.color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(first.fontSize, 40);
    EXPECT_EQ(first.alignment, TextAlignment::Center);
    const Panel& panel = g.get<Panel>("Canvas/Label");
    EXPECT_EQ(panel.color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(panel.image, nullptr);
    const Button& button = g.get<Button>("Canvas/Box/Deep");
    EXPECT_EQ(button.color, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(button.onClick.empty());

    // An object that gives only its name.
    const SceneObject& probe = g.at("Probe");
    EXPECT_EQ(probe.tag(), "Untagged");
    EXPECT_TRUE(probe.activeSelf());
    EXPECT_EQ(probe.localPosition(), (Vec3{0, 0, 0}));
    // Quat{} is the identity, so an object with no rotation in its data must not be turned at all.
    // Exact equality holds because nothing is computed.
    EXPECT_EQ(probe.localRotation(), Quat{});
    EXPECT_EQ(probe.localScale(), Vec3::one());
    EXPECT_FALSE(probe.rect());
    // A rectangle that gives some of its values.
    ASSERT_TRUE(g.at("Canvas").rect());
    const UiRect& stretched = *g.at("Canvas").rect();
    // The pivot defaults to the middle and the position to zero even though "rect" itself is
    // present: defaults apply to each value, not to the rectangle as a whole.
    EXPECT_EQ(stretched.pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(stretched.position, (Vec2{0, 0}));
}

// ---- templates -------------------------------------------------------------------------

// Each copy of templates/Coin.json: a TextLabel and a FieldProbe on the root whose
// references name the root ("coin") and its child "Shine".
void expectCopyOfCoin(const SceneObject& root) {
    // Several copies go through this helper in one test, so the path tells which one failed. The
    // ASSERTs below return only from the helper, and the calling test carries on with its next
    // check.
    SCOPED_TRACE(root.path());
    ASSERT_EQ(root.children().size(), 1u);
    const SceneObject& shine = *root.children()[0];
    EXPECT_EQ(shine.name(), "Shine");
    ASSERT_NE(shine.getComponent<Panel>(), nullptr);
    expectColor(shine.getComponent<Panel>()->color, {1, 1, 1, 128 / 255.0f});
    const auto* label = root.getComponent<TextLabel>();
    const auto* probe = root.getComponent<FieldProbe>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(label->text, "coin");
    // These are the checks that matter most for a copy. References written inside the template
    // must be led to the new objects; if they were copied as they stand, they would point into the
    // template or into another copy, and the address comparison would fail.
    EXPECT_EQ(probe->target.get(), &shine);
    EXPECT_EQ(probe->label.get(), label);
    // A component that refers to its own object's component: in the copy it must be the copy
    // itself.
    EXPECT_EQ(probe->partner.get(), probe);
    EXPECT_TRUE(sameRefs(probe->targets, {&shine, &root}));
}

TEST(SceneDataTemplates, PlacedCopiesTakeTheirOverridesAndReferToTheirOwnObjects) {
    LoadedGame g(kData);
    ASSERT_TRUE(g.game->start("Copies"));
    EXPECT_TRUE(g.errors.empty());

    const SceneObject& left = g.at("LeftCoin");
    // This copy kept the template's name, so it is found as "Coin", while the other was renamed in
    // the scene to "LeftCoin". Distinct names are what let findByPath tell them apart.
    const SceneObject& right = g.at("Coin");
    expectCopyOfCoin(left);
    expectCopyOfCoin(right);
    // States directly that the two copies share no child, which would be the result of setting up
    // the references once and reusing them.
    EXPECT_NE(left.getComponent<FieldProbe>()->target.get(),
              right.getComponent<FieldProbe>()->target.get());

    // Overridden in the scene...
    EXPECT_EQ(left.tag(), "Pickup");
    EXPECT_FALSE(left.activeSelf());
    EXPECT_EQ(left.localPosition(), (Vec3{-3, 0, 0}));
    EXPECT_EQ(left.localScale(), (Vec3{2, 2, 2}));
    expectNear(left.localRotation().rotate({1, 0, 0}), {0, 1, 0}, 1e-5f);
    // ... or kept from the template.
    EXPECT_EQ(right.tag(), "Coin");
    EXPECT_TRUE(right.activeSelf());
    EXPECT_EQ(right.localPosition(), (Vec3{0, 5, 0}));
    EXPECT_EQ(right.localScale(), Vec3::one());
    // The rectangle is expected on both copies, so overriding other values on the left one must
    // not drop what the template gave.
    for (const SceneObject* copy : {&left, &right}) {
        ASSERT_TRUE(copy->rect());
        EXPECT_EQ(copy->rect()->size, (Vec2{64, 64}));
    }

    // The scene refers to a copy by the id it gave the copy, and finds the template's
    // components on it.
    const FieldProbe& watcher = g.get<FieldProbe>("Watcher");
    EXPECT_EQ(watcher.target.get(), &left);
    EXPECT_EQ(watcher.label.get(), left.getComponent<TextLabel>());
    EXPECT_EQ(watcher.partner.get(), right.getComponent<FieldProbe>());

    // templates/Chest.json is itself a copy of the coin, with overrides of its own, placed
    // with one more override.
    const SceneObject& chest = g.at("Shelf/Chest");
    // The references have to survive two rounds of copying, coin into chest and chest into scene.
    // The same helper therefore applies: the child and the probe's targets must belong to this
    // chest.
    expectCopyOfCoin(chest);
    EXPECT_EQ(chest.tag(), "Loot");
    EXPECT_EQ(chest.localScale(), (Vec3{3, 3, 3}));
    EXPECT_EQ(chest.localPosition(), (Vec3{0, 1, 0}));
}

TEST(SceneDataTemplates, ACopyOverridesFieldsOfItsComponentsAndLeavesOtherCopiesAlone) {
    LoadedGame g(kData);
    ASSERT_TRUE(g.game->start("Copies"));
    EXPECT_TRUE(g.errors.empty());

    // The variant's own override, on every copy of it.
    const FieldProbe& chest = *g.at("Shelf/Chest").getComponent<FieldProbe>();
    // The template sets these two values on a component it got from the coin, so an override
    // inside a template must reach every object later made from it.
    EXPECT_EQ(chest.count, 5);
    EXPECT_EQ(chest.title, "chest");

    // A copy of the variant overrides one of the variant's values, keeps the other, and
    // overrides fields of two components; its references still lead to its own objects.
    const SceneObject& red = g.at("Shelf/RedChest");
    const FieldProbe& probe = *red.getComponent<FieldProbe>();
    // The outer override wins for the field it names, 9 over the variant's 5, and the title it
    // does not name stays "chest". Overrides are thus merged field by field and never replace the
    // component.
    EXPECT_EQ(probe.count, 9);
    EXPECT_EQ(probe.title, "chest");
    expectColor(probe.tint, {1, 0, 0, 1});
    EXPECT_EQ(red.getComponent<TextLabel>()->text, "red");
    // Setting fields on a copy must not disturb its references: target and label still have to
    // lead to this chest's own child and label.
    EXPECT_EQ(probe.target.get(), red.children()[0]);
    EXPECT_EQ(probe.label.get(), red.getComponent<TextLabel>());

    // The template itself is untouched: a plain copy keeps its values.
    const FieldProbe& plain = *g.at("Coin").getComponent<FieldProbe>();
    // A template serves many copies. If an override were written into the template and not into
    // the copy, the 5 or the 9 from the chests would turn up here, so the values are compared with
    // a fresh FieldProbe.
    EXPECT_EQ(plain.count, FieldProbe{}.count);
    EXPECT_EQ(plain.title, FieldProbe{}.title);
}

TEST(SceneDataTemplates, CopiesMadeInPlayReferToTheirOwnObjects) {
    LoadedGame g(kData);
    ASSERT_TRUE(g.game->start("Values"));
    // Takes the template from a loaded field, the way a script would get its prefab, so the
    // pointer in the field is shown to be usable for making objects and not only equal to the one
    // in Content.
    const ObjectTemplate* coin = g.get<FieldProbe>("Probe").prefab;
    ASSERT_NE(coin, nullptr);
    SceneObject& one = g.game->instantiate(*coin, {1, 0, 0}, Quat{});
    // The last argument is the parent. Only the first copy's position is compared below: it has no
    // parent, so the position asked for is its position in the world without any other transform
    // coming in.
    SceneObject& two = g.game->instantiate(*coin, {2, 0, 0}, Quat{}, &g.at("Canvas"));
    expectCopyOfCoin(one);
    expectCopyOfCoin(two);
    EXPECT_EQ(one.position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(two.parent(), &g.at("Canvas"));
    EXPECT_TRUE(g.errors.empty());
}

// ---- click listeners -------------------------------------------------------------------

TEST(SceneDataClicks, ListenersCallTheirOperationWithTheWrittenArgument) {
    LoadedGame g(kData);
    ASSERT_TRUE(g.game->start("Clicks"));
    // One frame runs before the click, so the listeners are tried in a scene that is already in
    // play and not just loaded.
    g.game->step(1.0 / 60);
    g.get<Button>("Button").click();
    // The list fixes the order as well as the arguments: listeners run in the order they are
    // written. A float argument may be whole, hence "TakeFloat 3" beside "TakeFloat 2.5".
    EXPECT_EQ(g.get<OpProbe>("Sink").calls,
              (std::vector<std::string>{"Ping", "TakeInt -7", "TakeFloat 2.5", "TakeFloat 3",
                                        "TakeString hello", "TakeBool true"}));
    // A target written after the button, whose script is not its first component.
    EXPECT_EQ(g.get<OpProbe>("Late").calls, (std::vector<std::string>{"Ping"}));
    g.get<Button>("Button").click();
    // The first click left six entries and the second adds the same six, making 12. Listeners are
    // neither used up by a click nor added again.
    EXPECT_EQ(g.get<OpProbe>("Sink").calls.size(), 12u);
    EXPECT_TRUE(g.errors.empty());
}

// ---- bad data --------------------------------------------------------------------------

// A scene whose first object is fine, with the case's object as the last child of "Root",
// after objects to refer to: "plain" (no components), "labelled" (a TextLabel) and "sink"
// (an OpProbe). Nothing of it may be built.
std::string sceneWith(const std::string& lastChild) {
    // The three helpers are children 0 to 2, so the case's own object is children[3], the index
    // several expected messages name. Another helper here would shift them all. The text before
    // lastChild ends in a comma, so lastChild must not be empty, but it may hold several objects
    // separated by commas, as the case of an id inside a placed copy does.
    return R"({"objects": [
        {"name": "Before", "components": [{"class": "Panel"}]},
        {"name": "Root", "children": [
            {"id": "plain", "name": "Plain"},
            {"id": "labelled", "name": "Labelled", "components": [{"class": "TextLabel"}]},
            {"id": "sink", "name": "Sink", "components": [{"class": "OpProbe"}]},
            )" +
           lastChild + "]}]}";
}
// "Root/Probe" with a FieldProbe giving these fields.
std::string probeWith(const std::string& fields) {
    // The fields follow straight after the class and a comma, so they must be at least one "key":
    // value pair without surrounding braces. For example, "count": "7" in quotes gives a
    // FieldProbe whose count is a string.
    return sceneWith(R"({"name": "Probe", "components": [{"class": "FieldProbe", )" + fields +
                     "}]}");
}
// "Root/Probe" with a Button whose one click listener is this.
std::string listener(const std::string& binding) {
    // The binding is a whole JSON object and becomes element 0 of the onClick array, which is why
    // a message can say "element 0". Its target may be "sink", "labelled" or "plain" from
    // sceneWith.
    return sceneWith(R"({"name": "Probe", "components": [{"class": "Button", "onClick": [)" +
                     binding + "]}]}");
}

using Files = std::map<std::string, std::string>;

// One row of the table. Every part in expected must occur somewhere in the single error line, in
// any order, so a row can pin the place, the field and the reason separately without fixing the
// words between them.
struct BadCase {
    const char* what;
    Files files; // besides the base files; "scenes/Bad.json" is the scene that is loaded
    std::vector<std::string> expected; // parts of the error line, besides "scenes/Bad.json"
};

// These strings are used to build kBadScenes at start-up. Objects at namespace scope in one source
// file are initialised in the order they are defined, so they have to stay above the table.
const std::string kProbe = "object \"Root/Probe\"";
// The message repeats the limits of a 32-bit int, and the same text serves for a string, a decimal
// and a number out of range.
const std::string kInt = "FieldProbe.count: expected a whole number from -2147483648 to 2147483647";
const std::string kColour = "FieldProbe.tint: expected a colour";
const std::string kListener = "Button.onClick: expected an array of a click listener";

Files bad(const std::string& scene, Files more = {}) {
    // Sets the scene last, into a map taken by value, so the caller's map is left alone and
    // scenes/Bad.json is the given scene even if more already had an entry for it.
    more["scenes/Bad.json"] = scene;
    return more;
}

// A copy named "Probe" of a template with a TextLabel and a FieldProbe, with these overrides.
Files copyWith(const std::string& overrides) {
    // The copy is named "Probe" under "Root", so its messages carry the same place, kProbe, as the
    // other cases. The template lists TextLabel before FieldProbe, and the message about a lacking
    // class repeats the components in that order.
    return bad(sceneWith(R"({"template": "templates/Probed.json", "name": "Probe", "overrides": )" +
                         overrides + "}"),
               {{"templates/Probed.json", R"({"object": {"name": "Probed", "components": [
                    {"class": "TextLabel"}, {"class": "FieldProbe"}]}})"}});
}

const BadCase kBadScenes[] = {
    // The file as a whole.
    {"not valid JSON", bad(R"({"objects": [{"name": "A",}]})"), {"not valid JSON", "line 1"}},
    {"not a scene", bad(R"([{"name": "A"}])"), {"expected {\"objects\": [...]}"}},
    {"unknown key beside the objects",
     bad(R"({"objects": [], "object": {}})"),
     {"unknown key \"object\""}},
    {"objects not an array",
     bad(R"({"objects": {"name": "A"}})"),
     {"\"objects\" must be an array of objects"}},
    {"a scene listed without its file", {}, {"scenes/Bad.json: cannot be read"}},

    // Objects.
    {"an object that is not an object",
     bad(sceneWith("3")),
     {"object \"Root\"", "children[3]: expected an object"}},
    {"missing name",
     bad(sceneWith(R"({"id": "nameless"})")),
     {"object \"Root\"", "children[3]: an object needs a \"name\""}},
    {"missing name on a root",
     bad(R"({"objects": [{"tag": "A"}]})"),
     {"objects[0]: an object needs a \"name\""}},
    {"name not a string",
     bad(sceneWith(R"({"name": 5})")),
     {"object \"Root\"", "\"name\": expected a string"}},
    {"unknown key on an object",
     bad(sceneWith(R"({"name": "Probe", "positon": [0, 0, 0]})")),
     {kProbe, "unknown key \"positon\""}},
    {"duplicate id",
     bad(sceneWith(R"({"id": "plain", "name": "Again"})")),
     {"object \"Root/Again\"", "the id \"plain\" is used twice"}},
    {"position of two numbers",
     bad(sceneWith(R"({"name": "Probe", "position": [0, 0]})")),
     {kProbe, "\"position\": expected an array of 3 numbers"}},
    {"position too large for a float",
     bad(sceneWith(R"({"name": "Probe", "position": [1e39, 0, 0]})")),
     {kProbe, "\"position\": expected an array of 3 numbers (too large"}},
    {"active not a bool",
     bad(sceneWith(R"({"name": "Probe", "active": "yes"})")),
     {kProbe, "\"active\": expected true or false"}},
    {"unknown key in a rect",
     bad(sceneWith(R"({"name": "Probe", "rect": {"anchors": [0, 0]}})")),
     {kProbe, "\"rect\": unknown key \"anchors\""}},
    {"rect size of one number",
     bad(sceneWith(R"({"name": "Probe", "rect": {"size": [1]}})")),
     {kProbe, "\"size\": expected an array of 2 numbers"}},
    {"children not an array",
     bad(sceneWith(R"({"name": "Probe", "children": {}})")),
     {kProbe, "\"children\" must be an array"}},

    // Components and fields.
    {"unknown class",
     bad(sceneWith(R"({"name": "Probe", "components": [{"class": "Nope"}]})")),
     {kProbe, "unknown class \"Nope\""}},
    {"component without a class",
     bad(sceneWith(R"({"name": "Probe", "components": [{}]})")),
     {kProbe, "each component needs a \"class\""}},
    {"unknown field",
     bad(probeWith(R"("cuont": 1)")),
     {kProbe, "FieldProbe has no field \"cuont\"", "count, speed"}},
    {"string for an int", bad(probeWith(R"("count": "7")")), {kProbe, kInt}},
    {"decimal for an int", bad(probeWith(R"("count": 2.5)")), {kProbe, kInt}},
    {"int above 32 bits", bad(probeWith(R"("count": 2147483648)")), {kProbe, kInt}},
    {"int below 32 bits", bad(probeWith(R"("count": -2147483649)")), {kProbe, kInt}},
    {"string for a float",
     bad(probeWith(R"("speed": "fast")")),
     {kProbe, "FieldProbe.speed: expected a number"}},
    {"decimal too large for a float",
     bad(probeWith(R"("speed": 1e39)")),
     {kProbe, "FieldProbe.speed: expected a number (too large"}},
    {"number for a bool",
     bad(probeWith(R"("visible": 1)")),
     {kProbe, "FieldProbe.visible: expected true or false"}},
    {"number for a string",
     bad(probeWith(R"("title": 5)")),
     {kProbe, "FieldProbe.title: expected a string"}},
    {"vector too short",
     bad(probeWith(R"("spawnPoint": [1, 2])")),
     {kProbe, "FieldProbe.spawnPoint: expected an array of 3 numbers"}},
    {"vector element too large for a float",
     bad(probeWith(R"("spawnPoint": [0, -3.5e38, 0])")),
     {kProbe, "FieldProbe.spawnPoint: expected an array of 3 numbers (too large"}},
    {"vector with a string",
     bad(probeWith(R"("offset": [1, "2"])")),
     {kProbe,
      "FieldProbe.offset: expected an array of 2 numbers (every element must be a number)"}},
    {"colour channel above 1",
     bad(probeWith(R"("tint": [1.5, 0, 0])")),
     {kProbe, kColour, "from 0 to 1"}},
    {"colour channel below 0", bad(probeWith(R"("tint": [0, -0.1, 0, 1])")), {kProbe, kColour}},
    {"colour of two channels", bad(probeWith(R"("tint": [1, 1])")), {kProbe, kColour}},
    {"short hex colour", bad(probeWith(R"("tint": "#FFF")")), {kProbe, kColour}},
    {"hex colour with a non-hex digit", bad(probeWith(R"("tint": "#GG0000")")), {kProbe, kColour}},
    {"bad element of an array",
     bad(probeWith(R"("levels": [1, "2"])")),
     {kProbe, "FieldProbe.levels: expected an array of a whole number", "element 1"}},
    {"unknown alignment",
     bad(sceneWith(
         R"({"name": "Probe", "components": [{"class": "TextLabel", "alignment": "middle"}]})")),
     {kProbe, "TextLabel.alignment: expected \"left\", \"center\" or \"right\""}},

    // References.
    {"reference as a bare id",
     bad(probeWith(R"("target": "plain")")),
     {kProbe, "FieldProbe.target: expected an object reference", "{\"ref\": \"id\"}"}},
    {"dangling reference",
     bad(probeWith(R"("target": {"ref": "nobody"})")),
     {kProbe, "FieldProbe.target", "no object has the id \"nobody\""}},
    {"dangling reference in an array",
     bad(probeWith(R"("targets": [{"ref": "plain"}, {"ref": "x"}])")),
     {kProbe, "FieldProbe.targets", "element 1", "no object has the id \"x\""}},
    {"object without the component",
     bad(probeWith(R"("label": {"ref": "plain"})")),
     {kProbe,
      "FieldProbe.label: expected a reference {\"ref\": \"id\"} to an object with TextLabel",
      "the object \"plain\" has no TextLabel"}},
    {"object without the script",
     bad(probeWith(R"("partner": {"ref": "labelled"})")),
     {kProbe,
      "FieldProbe.partner: expected a reference {\"ref\": \"id\"} to an object with FieldProbe",
      "the object \"labelled\" has no FieldProbe"}},
    {"id inside a placed copy",
     bad(sceneWith(R"({"template": "templates/Coin.json"}, {"name": "Probe", "components": [
             {"class": "FieldProbe", "target": {"ref": "shine"}}]})")),
     {kProbe, "FieldProbe.target", "no object has the id \"shine\""}},

    // Click listeners.
    {"listener naming an unknown op",
     bad(listener(R"({"target": "sink", "script": "OpProbe", "op": "Pong"})")),
     {kProbe, kListener, "element 0", "OpProbe has no public operation \"Pong\""}},
    {"string for an int argument",
     bad(listener(R"({"target": "sink", "script": "OpProbe", "op": "TakeInt", "arg": "7"})")),
     {kProbe, kListener, "OpProbe.TakeInt takes a whole number"}},
    {"decimal for an int argument",
     bad(listener(R"({"target": "sink", "script": "OpProbe", "op": "TakeInt", "arg": 1.5})")),
     {kProbe, kListener, "OpProbe.TakeInt takes a whole number"}},
    {"float argument too large",
     bad(listener(R"({"target": "sink", "script": "OpProbe", "op": "TakeFloat", "arg": 1e39})")),
     {kProbe, kListener, "OpProbe.TakeFloat takes a number"}},
    {"string for a bool argument",
     bad(listener(R"({"target": "sink", "script": "OpProbe", "op": "TakeBool", "arg": "true"})")),
     {kProbe, kListener, "OpProbe.TakeBool takes true or false"}},
    {"missing argument",
     bad(listener(R"({"target": "sink", "script": "OpProbe", "op": "TakeString"})")),
     {kProbe, kListener, "OpProbe.TakeString takes a string"}},
    {"argument for an op without one",
     bad(listener(R"({"target": "sink", "script": "OpProbe", "op": "Ping", "arg": 1})")),
     {kProbe, kListener, "OpProbe.Ping takes no argument"}},
    {"target without that script",
     bad(listener(R"({"target": "labelled", "script": "OpProbe", "op": "Ping"})")),
     {kProbe, kListener, "the object \"labelled\" has no OpProbe"}},
    {"unknown target",
     bad(listener(R"({"target": "nobody", "script": "OpProbe", "op": "Ping"})")),
     {kProbe, kListener, "no object has the id \"nobody\""}},
    {"a class that is not a script",
     bad(listener(R"({"target": "labelled", "script": "TextLabel", "op": "Ping"})")),
     {kProbe, kListener, "\"TextLabel\" is not a script class"}},
    {"listener without an op",
     bad(listener(R"({"target": "sink", "script": "OpProbe"})")),
     {kProbe, kListener}},
    {"unknown key in a listener",
     bad(listener(R"({"target": "sink", "script": "OpProbe", "op": "Ping", "args": 1})")),
     {kProbe, kListener, "unknown key \"args\""}},

    // Templates.
    {"template placed inside itself",
     bad(sceneWith(R"({"template": "templates/Loop.json"})"),
         {{"templates/Loop.json",
           R"({"object": {"name": "Loop", "children": [{"template": "templates/Loop.json"}]}})"}}),
     {"templates/Loop.json", "refers to itself", "(templates/Loop.json → templates/Loop.json)"}},
    {"template referring to itself through another",
     bad(sceneWith(R"({"name": "Probe", "children": [{"template": "templates/A.json"}]})"),
         {{"templates/A.json",
           R"({"object": {"name": "A", "children": [{"template": "templates/B.json"}]}})"},
          {"templates/B.json", R"({"object": {"name": "B", "components": [
               {"class": "FieldProbe", "prefab": {"template": "templates/A.json"}}]}})"}}),
     {kProbe, "FieldProbe.prefab", "templates/A.json → templates/B.json → templates/A.json"}},
    {"template naming itself in a field",
     bad(probeWith(R"("prefab": {"template": "templates/Self.json"})"),
         {{"templates/Self.json", R"({"object": {"name": "Self", "components": [
               {"class": "FieldProbe", "prefab": {"template": "templates/Self.json"}}]}})"}}),
     {kProbe, "FieldProbe.prefab", "templates/Self.json refers to itself"}},
    {"bad data inside a template",
     bad(sceneWith(R"({"template": "templates/Broken.json"})"),
         {{"templates/Broken.json",
           R"({"object": {"name": "Broken", "components": [{"class": "FieldProbe", "count": "x"}]}})"}}),
     {"templates/Broken.json: object \"Broken\": " + kInt}},
    {"missing template",
     bad(sceneWith(R"({"template": "templates/Nope.json"})")),
     {"object \"Root\"", "templates/Nope.json: cannot be read"}},
    {"a scene placed as a template",
     bad(sceneWith(R"({"template": "scenes/Good.json"})")),
     {"scenes/Good.json: expected {\"object\": {...}}"}},
    {"template path not a string",
     bad(sceneWith(R"({"template": 5})")),
     {"object \"Root\"", "\"template\" must be a path"}},
    {"components given for a placed template",
     bad(sceneWith(R"({"template": "templates/Coin.json", "name": "Probe", "components": []})")),
     {kProbe, "\"components\" cannot be given for a placed template"}},
    {"override of a class the template's object lacks",
     copyWith(R"([{"class": "Panel", "color": "#FF0000"}])"),
     {kProbe, "\"overrides\": the template's object has no Panel (its components: TextLabel, "
              "FieldProbe)"}},
    {"override of a misspelt field",
     copyWith(R"([{"class": "FieldProbe", "cout": 3}])"),
     {kProbe, "FieldProbe has no field \"cout\"", "did you mean \"count\""}},
    {"override of a misspelt class",
     copyWith(R"([{"class": "FieldProbz", "count": 3}])"),
     {kProbe, "unknown class \"FieldProbz\"", "did you mean \"FieldProbe\""}},
    {"override of the wrong type",
     copyWith(R"([{"class": "FieldProbe", "count": "x"}])"),
     {kProbe, "FieldProbe.count: expected"}},
    {"override of a reference",
     copyWith(R"([{"class": "FieldProbe", "target": {"ref": "plain"}}])"),
     {kProbe, "FieldProbe.target: a copy cannot override a field that names an object or an "
              "asset; edit the template"}},
    {"a class overridden twice",
     copyWith(R"([{"class": "TextLabel"}, {"class": "TextLabel"}])"),
     {kProbe, "\"overrides\": TextLabel is given twice"}},
    {"overrides on an object that is no copy",
     bad(sceneWith(R"({"name": "Probe", "overrides": []})")),
     {kProbe, "\"overrides\" is only for a copy of a template"}},
    {"template field naming a missing file",
     bad(probeWith(R"("prefab": {"template": "templates/Nope.json"})")),
     {kProbe, "FieldProbe.prefab", "templates/Nope.json: cannot be read"}},

    // Sizes and masses beyond what the physics libraries take, and counts beyond their limit.
    {"a 2D radius Box2D cannot take",
     bad(sceneWith(
         R"({"name": "Probe", "components": [{"class": "CircleCollider2D", "radius": 2e19}]})")),
     {kProbe, "CircleCollider2D.radius: expected", "(each number from -1000000 to 1000000)"}},
    {"a 2D box of the largest float",
     bad(sceneWith(
         R"({"name": "Probe", "components": [{"class": "BoxCollider2D", "size": [1, -3.4028234663852886e38]}]})")),
     {kProbe, "BoxCollider2D.size: expected", "(each number from -1000000 to 1000000)"}},
    {"a 2D mass of the largest float",
     bad(sceneWith(
         R"({"name": "Probe", "components": [{"class": "Rigidbody2D", "mass": 3.4028234663852886e38}]})")),
     {kProbe, "Rigidbody2D.mass: expected", "(each number from 0 to 1000000000)"}},
    {"a 3D box Bullet cannot take",
     bad(sceneWith(
         R"({"name": "Probe", "components": [{"class": "BoxCollider", "size": [1, 1, 2e19]}]})")),
     {kProbe, "BoxCollider.size: expected", "(each number from -1000000 to 1000000)"}},
    {"a capsule's height",
     bad(sceneWith(
         R"({"name": "Probe", "components": [{"class": "CapsuleCollider", "height": -3.4028234663852886e38}]})")),
     {kProbe, "CapsuleCollider.height: expected", "(each number from -1000000 to 1000000)"}},
    {"a negative 3D mass",
     bad(sceneWith(
         R"({"name": "Probe", "components": [{"class": "Rigidbody", "mass": -3.4028234663852886e38}]})")),
     {kProbe, "Rigidbody.mass: expected", "(each number from 0 to 1000000000)"}},
    {"a pool of copies until memory runs out",
     bad(sceneWith(
         R"({"name": "Probe", "components": [{"class": "ObjectPooling", "poolAmount": 2147483647}]})")),
     {kProbe, "ObjectPooling.poolAmount: expected", "(each number at most 10000)"}},

    // Asset files and their paths.
    {"missing sprite",
     bad(probeWith(R"("icon": {"sprite": "sprites/none.png"})")),
     {kProbe, "FieldProbe.icon", "sprites/none.png: no such file"}},
    {"missing sound",
     bad(probeWith(R"("clip": {"sound": "sounds/none.wav"})")),
     {kProbe, "FieldProbe.clip", "sounds/none.wav: no such file"}},
    {"missing material",
     bad(probeWith(R"("material": {"material": "materials/none.json"})")),
     {kProbe, "FieldProbe.material", "materials/none.json: cannot be read"}},
    {"a folder for a sprite",
     bad(probeWith(R"("icon": {"sprite": "sprites"})")),
     {kProbe, "FieldProbe.icon", "sprites: no such file"}},
    {"asset as a bare path",
     bad(probeWith(R"("icon": "sprites/coin.png")")),
     {kProbe, "FieldProbe.icon", "write it as {\"sprite\": \"path\"}"}},
    {"asset of another kind",
     bad(probeWith(R"("icon": {"sound": "sounds/tap.wav"})")),
     {kProbe, "FieldProbe.icon", "write it as {\"sprite\": \"path\"}"}},
    {"path out of the content folder",
     bad(probeWith(R"("icon": {"sprite": "../outside.png"})")),
     {kProbe, "FieldProbe.icon", "\"../outside.png\" must stay under the content folder"}},
    {"path in and out of the content folder",
     bad(probeWith(R"("icon": {"sprite": "sprites/../../outside.png"})")),
     {kProbe, "must stay under the content folder"}},
    {"absolute path",
     bad(probeWith(R"("icon": {"sprite": "$OUTSIDE/outside.png"})")),
     {kProbe, "FieldProbe.icon", "must be a relative path under the content folder"}},
    {"path with a NUL character",
     bad(probeWith(R"("icon": {"sprite": "sprites/coin.png\u0000.txt"})")),
     {kProbe, "FieldProbe.icon", "cannot hold a NUL character"}},
    {"empty path",
     bad(probeWith(R"("icon": {"sprite": ""})")),
     {kProbe, "must be a relative path under the content folder"}},
    {"template out of the content folder",
     bad(sceneWith(R"({"template": "../outside.json"})")),
     {"object \"Root\"", "\"../outside.json\" must stay under the content folder"}},
    {"material with an unknown key",
     bad(probeWith(R"("material": {"material": "materials/bad.json"})"),
         {{"materials/bad.json", R"({"colour": "#FFFFFF"})"}}),
     {kProbe, "FieldProbe.material", "materials/bad.json: unknown key \"colour\""}},
    {"material with a bad colour",
     bad(probeWith(R"("material": {"material": "materials/bad.json"})"),
         {{"materials/bad.json", R"({"color": "red"})"}}),
     {kProbe, "materials/bad.json: \"color\": expected a colour"}},
    {"material that is not an object",
     bad(probeWith(R"("material": {"material": "materials/bad.json"})"),
         {{"materials/bad.json", "[1, 0, 0]"}}),
     {kProbe, "materials/bad.json: expected a material"}},
};

// Next to every case: a good scene to load it from, a valid template, sprite, sound and
// material, and a sprite and a template just outside the content folder.
void writeBase(const ContentFolder& folder) {
    // Lists "Bad" although no file for it is written here; the case supplies it. The row with no
    // files relies on this to get a scene that is listed but cannot be read.
    folder.write("scenes.json", R"({"scenes": ["Good", "Bad"]})");
    folder.write("scenes/Good.json",
                 R"({"objects": [{"name": "Keeper", "components": [{"class": "Panel"}]}]})");
    // The id "shine" lives inside the template. One case refers to it from the scene and must be
    // told that no object has that id, since ids in a template are not visible outside it.
    folder.write("templates/Coin.json", R"({"object": {"name": "Coin", "components": [
        {"class": "TextLabel"}], "children": [{"id": "shine", "name": "Shine"}]}})");
    // Empty files are enough, because these cases depend only on whether an asset exists, not on
    // what is in it.
    folder.write("sprites/coin.png", "");
    folder.write("sounds/tap.wav", "");
    folder.write("materials/gold.json", R"({"color": "#FFD700"})");
    // These two really exist beside the content folder. A case that reaches for them can therefore
    // be refused only for leaving the folder, not because the file is missing.
    folder.write("../outside.png", "");
    folder.write("../outside.json", R"({"object": {"name": "Outside"}})");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on after the inserted text, so a replacement that itself contains from is
    // not replaced again, which would never end. from must not be empty, as an empty string is
    // found at every position.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void expectMessage(const std::vector<std::string>& errors, const BadCase& c) {
    // Exactly one line is wanted: a bad scene must be reported, and must not set off further
    // errors. The ASSERT also guards errors[0].
    ASSERT_EQ(errors.size(), 1u);
    const std::string& line = errors[0];
    EXPECT_TRUE(line.starts_with("Scene \"Bad\" cannot be loaded: scenes/Bad.json: ")) << line;
    for (const std::string& part : c.expected)
        EXPECT_NE(line.find(part), std::string::npos) << "missing: " << part << "\nin: " << line;
}

TEST(SceneDataErrors, BadSceneIsRefusedWholeWithWhereAndWhatWasExpected) {
    for (const BadCase& c : kBadScenes) {
        SCOPED_TRACE(c.what);
        // A new folder for every row, so no file written for one case can hide or cause a failure
        // in the next.
        ContentFolder folder;
        writeBase(folder);
        // Written after the base files, so a case could also replace one of them. The placeholder
        // is filled in here because the folder exists only now.
        for (const auto& [path, text] : c.files)
            folder.write(path, replaced(text, "$OUTSIDE", folder.outside().string()));
        {
            SCOPED_TRACE("as the first scene");
            LoadedGame g(folder.dir());
            // A bad scene makes start return false and logs the reason; it does not throw. A bad
            // scene list behaves differently and throws from the Game's constructor. The empty
            // roots show that "Before", which is valid and comes first, was not kept either.
            EXPECT_FALSE(g.game->start("Bad"));
            EXPECT_TRUE(g.game->roots().empty());
            EXPECT_TRUE(g.game->contentFailed());
            expectMessage(g.errors, c);
        }
        {
            SCOPED_TRACE("loaded from a running scene");
            LoadedGame g(folder.dir());
            ASSERT_TRUE(g.game->start("Good"));
            // Keeps the addresses of the running scene's roots. Finding the same addresses
            // afterwards shows that the scene was left alone, not torn down and built again from
            // its file.
            const std::vector<SceneObject*> before = g.game->roots();
            g.game->scenes().loadScene("Bad");
            // The outcome is looked at only after two frames, so the checks do not depend on
            // whether loadScene acts at once or on a following frame. They also show that the old
            // scene goes on running after the refusal.
            g.game->step(1.0 / 60);
            g.game->step(1.0 / 60);
            EXPECT_EQ(g.game->roots(), before);
            EXPECT_EQ(g.game->scenes().activeSceneName(), "Good");
            EXPECT_TRUE(g.game->contentFailed());
            // There is still a single line after both frames, so a failed load is reported once
            // and not again on each step.
            expectMessage(g.errors, c);
        }
    }
}

TEST(SceneDataErrors, BadSceneListIsRefused) {
    const struct {
        const char* what;
        const char* text; // nullptr: no scenes.json
        const char* expected;
    } cases[] = {
        {"no scene list", nullptr, "scenes.json: cannot be read"},
        {"not valid JSON", R"({"scenes": ["A")", "scenes.json: not valid JSON"},
        {"an array", R"(["A"])", "scenes.json: expected {\"scenes\": [\"FirstScene\", ...]}"},
        {"no scenes key", R"({"levels": ["A"]})", "scenes.json: expected {\"scenes\""},
        {"scenes not an array", R"({"scenes": "A"})", "scenes.json: expected {\"scenes\""},
        {"an empty list", R"({"scenes": []})", "with at least one scene"},
        {"an unknown key", R"({"scenes": ["A"], "first": "A"})",
         "scenes.json: unknown key \"first\""},
        {"a name listed twice", R"({"scenes": ["A", "B", "A"]})",
         "scenes.json: the scene \"A\" is listed twice"},
        {"a name that is not a string", R"({"scenes": ["A", 3]})",
         "scenes.json: every scene name must be a non-empty string"},
        {"an empty name", R"({"scenes": [""]})",
         "scenes.json: every scene name must be a non-empty string"},
        {"a name that leaves the scenes folder", R"({"scenes": ["../A"]})",
         "scenes.json: the scene name \"../A\" cannot name a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContentFolder folder;
        // A null text leaves the file out altogether, which is a different case from an empty
        // file. The scenes A and B are always written, so nothing but the list can be at fault.
        if (c.text) folder.write("scenes.json", c.text);
        folder.write("scenes/A.json", R"({"objects": []})");
        folder.write("scenes/B.json", R"({"objects": []})");
        try {
            // The constructor itself has to throw, so reaching the statement after it is the
            // failure. An exception of another type is not caught here and fails the test as well.
            LoadedGame g(folder.dir());
            ADD_FAILURE() << "the scene list was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(SceneDataErrors, RunnerEndsWithStatus2AndPrintsTheErrorLine) {
    ContentFolder folder;
    folder.write("scenes.json", R"({"scenes": ["Bad"]})");
    folder.write("scenes/Bad.json", probeWith(R"("count": 1.5)"));
    std::ostringstream out, err;
    // The scene error appears on out, as a line of the log, and the status tells a calling script
    // that the content was bad.
    EXPECT_EQ(runRunner({"--content", folder.dir().string(), "--frames", "1"}, out, err), 2);
    // One line in the runner's form "FRAME LEVEL MESSAGE".
    const std::string printed = out.str();
    // The leading 0 is the frame: the load fails before any frame has run.
    EXPECT_TRUE(printed.starts_with("0 error Scene ")) << printed;
    // The text searched for ends in a newline right after kInt, so anything added after the
    // expected range would fail the test.
    EXPECT_NE(
        printed.find(" cannot be loaded: scenes/Bad.json: object \"Root/Probe\": " + kInt + "\n"),
        std::string::npos)
        << printed;

    // Replaces the first list in the same folder. This time the list itself is bad, the status is
    // again 2, but the message is looked for on err, with the prefix "bad content: ".
    folder.write("scenes.json", R"({"scenes": []})");
    std::ostringstream out2, err2;
    EXPECT_EQ(runRunner({"--content", folder.dir().string(), "--frames", "1"}, out2, err2), 2);
    EXPECT_NE(err2.str().find("bad content: scenes.json"), std::string::npos) << err2.str();
}

// ---- the format's documentation ----------------------------------------------------------

// Every block of docs/scene-format.md that begins with "```json PATH" is a file of one content
// folder; together they must load, scene by scene, in the runner, without an error line. The
// smaller examples, "```json scene", "object", "component" or "listener", are each made a
// scene of that folder: the object at the root, the component on an object, the listener on a
// button beside an object with the script it names.
TEST(SceneDataDocs, ExamplesLoad) {
    const fs::path docs = fs::path(TAPFALL_TEST_DATA_DIR) / ".." / ".." / "docs";
    // scene-format.md first: the other pages' examples may use its files.
    std::vector<fs::path> pages{docs / "scene-format.md"};
    // Every entry of the folder is read, whatever its extension, and the order is unspecified. The
    // numbers in names like "Example4" can therefore differ between machines, and two pages should
    // not give different text for the same path, as the later one would win.
    for (const auto& page : fs::directory_iterator(docs / "scripts"))
        pages.push_back(page.path());
    ContentFolder folder;
    std::vector<nlohmann::json> files;
    std::vector<std::string> fragmentScenes;
    // In nlohmann::json a braced list becomes an object when each element is a pair starting with
    // a string, and an array otherwise. That is why a single object in an array needs one more
    // pair of braces. The return type is written out because a lambda cannot deduce one from a
    // braced list.
    const auto asScene = [](const std::string& kind, const nlohmann::json& v) -> nlohmann::json {
        if (kind == "scene") return v;
        if (kind == "object") return {{"objects", {v}}};
        if (kind == "component") return {{"objects", {{{"name", "Holder"}, {"components", {v}}}}}};
        // Reached for every remaining kind, so the caller must have checked that it is "listener".
        // The target object takes its id and its script class from the listener itself, so the
        // reference resolves whatever names the example uses. at() throws if either key is
        // missing, which fails the test.
        return {
            {"objects",
             {{{"id", v.at("target")},
               {"name", "Target"},
               {"components", {{{"class", v.at("script")}}}}},
              {{"name", "Button"}, {"components", {{{"class", "Button"}, {"onClick", {v}}}}}}}}};
    };
    std::string line, path, text;
    bool inBlock = false;
    for (const fs::path& page : pages) {
        std::ifstream in(page);
        ASSERT_TRUE(in) << page;
        while (std::getline(in, line)) {
            // Only a fence at the start of a line, with a space and a word after "json", opens a
            // block. Other fences are passed over, and so are their closing lines, because inBlock
            // is still false.
            if (!inBlock && line.starts_with("```json ")) {
                inBlock = true;
                // Skips the eight characters of the opening fence: three backticks, "json" and the
                // space. What remains is either a path or the kind of a small example.
                path = line.substr(8);
                text.clear();
            } else if (inBlock && line == "```") {
                inBlock = false;
                SCOPED_TRACE(path);
                files.push_back(nlohmann::json::parse(text)); // fails the test on a JSON mistake
                // A dot decides which it is: "scenes/Level.json" has one and is a file, "object"
                // has none and must be one of the four known kinds. A misspelt kind therefore
                // fails here and is not skipped unnoticed.
                if (path.find('.') == std::string::npos) {
                    ASSERT_TRUE(path == "scene" || path == "object" || path == "component" ||
                                path == "listener")
                        << "an example of no known kind";
                    // The name is added before the file is written, so back() below is this
                    // example's scene. The first is "Example1", as the list is still empty when
                    // its size is taken.
                    fragmentScenes.push_back("Example" + std::to_string(fragmentScenes.size() + 1));
                    folder.write("scenes/" + fragmentScenes.back() + ".json",
                                 asScene(path, files.back()).dump());
                } else {
                    // The text is written as the page shows it, not from the parsed value, so the
                    // loader meets exactly what a reader would copy.
                    folder.write(path, text);
                }
            } else if (inBlock) {
                // getline removes the line break, so it is put back to keep the lines of the
                // example apart.
                text += line + "\n";
            }
        }
        // Checked at the end of each page, because inBlock carries over: an unclosed block would
        // swallow the beginning of the next page as JSON.
        ASSERT_FALSE(inBlock) << page << ": a block is not closed";
    }
    // Keeps the test from passing with nothing to do, as it would if the pages moved or their
    // fences were written another way and no block was found. The count of small examples below
    // serves the same end.
    ASSERT_GE(files.size(), 3u);

    // Sprites and sound clips only need to exist.
    auto touchAssets = [&](auto& self, const nlohmann::json& v) -> void {
        // Recognises the way an asset is written in the data: an object with a single key,
        // "sprite" or "sound", and a string value, so that begin() is that entry. Templates and
        // materials are not made here; the pages must show those files themselves.
        if (v.is_object() && v.size() == 1 && (v.contains("sprite") || v.contains("sound")) &&
            v.begin()->is_string())
            folder.write(v.begin()->get<std::string>(), "");
        // Goes down through arrays and objects alike, since a reference can sit at any depth;
        // strings, numbers and the rest end the recursion. The lambda receives itself as self
        // because it has no name to call from inside.
        if (v.is_structured())
            for (const auto& e : v)
                self(self, e);
    };
    for (const auto& f : files)
        touchAssets(touchAssets, f);
    // Needs one of the pages to give a scenes.json; without it the parse throws and the test
    // fails. The scenes listed there keep their places and the small examples are added behind
    // them.
    nlohmann::json list = nlohmann::json::parse(std::ifstream(folder.dir() / "scenes.json"));
    for (const std::string& scene : fragmentScenes)
        list["scenes"].push_back(scene);
    // Has to be written before Content is built and before the runner starts, as both read the
    // list from the folder.
    folder.write("scenes.json", list.dump());
    EXPECT_GE(fragmentScenes.size(), 7u);

    // Serves only to get the scene names as the loader sees them. Each run below is given the
    // folder and opens the content for itself.
    const Content content(folder.dir());
    for (const std::string& scene : content.sceneNames()) {
        SCOPED_TRACE(scene);
        std::ostringstream out, err;
        EXPECT_EQ(runRunner({"--content", folder.dir().string(), "--scene", scene, "--frames", "1"},
                            out, err),
                  0)
            << out.str() << err.str();
        // Log lines have the form "FRAME LEVEL MESSAGE", so the word between spaces marks an
        // error. This catches a scene that loads and ends with status 0 but still logs an error
        // during its one frame.
        EXPECT_EQ(out.str().find(" error "), std::string::npos) << out.str();
    }
}

} // namespace
} // namespace tapfall
