// The draw list: what it holds, and in which order, always what a walk of the active tree
// would find, however the tree changes; the scene loads it reports; and, in the game's own
// scenes, that every image drawn was known when its scene was entered.

#include "app/options.h"
#include "engine/content.h"
#include "engine/render.h"
#include "game_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace tapfall::testing {
namespace {

using Names = std::vector<std::string>;

struct Listed {
    Names meshes, sprites, ui;
    friend bool operator==(const Listed&, const Listed&) = default;
};

void PrintTo(const Listed& l, std::ostream* out) {
    for (const Names* names : {&l.meshes, &l.sprites, &l.ui}) {
        *out << "[";
        for (const std::string& n : *names)
            *out << " " << n;
        *out << " ] ";
    }
}

// What the list holds, by object name.
Listed listed(Game& game) {
    Listed out;
    for (const MeshRenderer* r : game.drawList().meshes())
        out.meshes.push_back(r->object().name());
    for (const SpriteRenderer* r : game.drawList().sprites())
        out.sprites.push_back(r->object().name());
    for (const DrawList::UiElement& e : game.drawList().uiElements())
        out.ui.push_back(e.object->name());
    return out;
}

// The same found by walking the active tree and testing every component's type.
Listed walked(const Game& game) {
    Listed out;
    const auto visit = [&](auto& self, const SceneObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (dynamic_cast<const MeshRenderer*>(c.get())) out.meshes.push_back(o.name());
            if (dynamic_cast<const SpriteRenderer*>(c.get())) out.sprites.push_back(o.name());
        }
        if (o.getComponent<Panel>() || o.getComponent<Button>() || o.getComponent<TextLabel>())
            out.ui.push_back(o.name());
        for (const SceneObject* child : o.children())
            self(self, *child);
    };
    for (const SceneObject* root : game.roots())
        visit(visit, *root);
    return out;
}

class DrawListTest : public GameTest {};

TEST_F(DrawListTest, FollowsTheTreeAsItChanges) {
    start();
    SceneObject& a = game->createObject("A");
    game->addComponent<SpriteRenderer>(a);
    game->addComponent<MeshRenderer>(a);
    SceneObject& b = game->createObject("B");
    auto& bMesh = game->addComponent<MeshRenderer>(b);
    SceneObject& c = game->createObject("C", &b);
    game->addComponent<Panel>(c);
    game->addComponent<TextLabel>(c);
    game->addComponent<Button>(c);
    SceneObject& d = game->createObject("D");
    d.setActive(false);
    game->addComponent<SpriteRenderer>(d);
    game->addComponent<TextLabel>(d);
    SceneObject& e = game->createObject("E", &a);
    game->addComponent<SpriteRenderer>(e);
    const Listed first{{"A", "B"}, {"A", "E"}, {"C"}};
    EXPECT_EQ(listed(*game), first);

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"shown", [&] { d.setActive(true); }},
        {"moved under another parent", [&] { c.setParent(&a); }},
        {"moved before the children", [&] { e.setParent(nullptr); }},
        {"a root kept alive goes last", [&] { game->keepAlive(a); }},
        {"a hidden parent hides its children", [&] { a.setActive(false); }},
        {"a disabled renderer stays listed", [&] { bMesh.enabled = false; }},
        {"destroyed",
         [&] {
             game->destroy(b);
             frame();
         }},
        {"shown again", [&] { a.setActive(true); }},
        {"added at run time", [&] { game->addComponent<Panel>(game->createObject("F", &d)); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.change();
        EXPECT_EQ(listed(*game), walked(*game));
    }
    EXPECT_EQ(listed(*game), (Listed{{"A"}, {"D", "E", "A"}, {"D", "F", "C"}}));
}

// The order is kept as places among siblings and depths: every change of them must keep the
// list in the walk's order.
TEST_F(DrawListTest, KeepsTheWalksOrderAsSiblingsComeAndGo) {
    start();
    const auto drawn = [&](const char* name, SceneObject* parent) -> SceneObject& {
        SceneObject& o = game->createObject(name, parent);
        game->addComponent<MeshRenderer>(o);
        game->addComponent<Panel>(o);
        return o;
    };
    SceneObject& a = drawn("A", nullptr);
    SceneObject& b = drawn("B", nullptr);
    SceneObject& c = drawn("C", &a);
    drawn("D", &c);
    drawn("E", &a);
    EXPECT_EQ(listed(*game), (Listed{{"A", "C", "D", "E", "B"}, {}, {"A", "C", "D", "E", "B"}}));
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a sibling inserted", [&] { drawn("F", &a); }},
        {"the first sibling destroyed",
         [&] {
             game->destroy(c);
             frame();
         }},
        {"a sibling inserted after a destroyed one", [&] { drawn("G", &a); }},
        {"a root before the others destroyed",
         [&] {
             game->destroy(a);
             frame();
         }},
        {"a root inserted after a destroyed one", [&] { drawn("H", nullptr); }},
        {"a root moved three deep",
         [&] {
             SceneObject& i = drawn("I", &b);
             SceneObject& j = drawn("J", &i);
             drawn("K", nullptr).setParent(&j);
         }},
        {"a first child moved after its siblings",
         [&] {
             drawn("L", &b);
             SceneObject& first = *b.children().front();
             first.setParent(nullptr);
             first.setParent(&b);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.change();
        EXPECT_EQ(listed(*game), walked(*game));
    }
}

TEST_F(DrawListTest, TellsItsListenerOfEachSceneEntered) {
    int loads = 0;
    game->scenes().setSceneLoadedListener([&] { ++loads; });
    start();
    EXPECT_EQ(loads, 1);
    game->scenes().loadScene("Other");
    frame();
    EXPECT_EQ(loads, 2);
}

// The renderer reads a scene's images when the scene is entered; one drawn later that the
// content did not know then would be read in the middle of a frame.
TEST(GameScenes, DrawOnlyImagesKnownWhenTheSceneWasEntered) {
    SharedOptions shared;
    Game game(gameOptions(shared, {}, [](const LogEntry&) {}));
    std::set<std::string> known;
    game.scenes().setSceneLoadedListener([&] {
        for (const Sprite* s : game.content().sprites())
            known.insert(s->path);
    });
    for (const std::string& scene : game.content().sceneNames()) {
        SCOPED_TRACE(scene);
        known.clear();
        if (scene == game.content().sceneNames().front())
            ASSERT_TRUE(game.start(scene));
        else
            game.scenes().loadScene(scene);
        // Long enough for the arcade to throw its first animals from their templates.
        for (int frame = 0; frame < 600; ++frame)
            game.step(kFrame);
        std::vector<const Sprite*> drawn;
        for (const SpriteRenderer* r : game.drawList().sprites())
            drawn.push_back(r->sprite);
        for (const DrawList::UiElement& e : game.drawList().uiElements())
            drawn.push_back(e.panel ? e.panel->image : nullptr);
        for (const Sprite* sprite : drawn)
            EXPECT_TRUE(!sprite || known.contains(sprite->path)) << sprite->path;
    }
    EXPECT_TRUE(known.contains("sprites/arcade/animal_red.png")); // a template's
}

} // namespace
} // namespace tapfall::testing
