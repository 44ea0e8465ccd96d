// What the order of the scene tree costs the frame and a tap.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter='TapAmong1000|DrawnFrame10000'
//
// BM_TapAmong1000UiElements is one frame with a tap (pointer down and up) on a button among
// 1,000 UI elements: ten panels of 99 buttons each. BM_DrawnFrame10000 is one frame of 10,000
// mesh renderers three deep (100 roots, 9 children each, 10 grandchildren each) whose roots
// turn every frame, with the model matrix of every drawn object worked out as the player
// does; reorder:1 also moves one object to another parent in each frame, so that the drawing
// order changes.

#include "bench/bench_content.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "platform/view_math.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using tapfall::Game;
using tapfall::SceneObject;

constexpr double kFrameSeconds = 1.0 / 60;

class BenchGame {
public:
    BenchGame() : content_(tapfall::bench::emptySceneOnly()), game_(options(content_)) {
        game_.start("Empty");
    }
    Game& game() { return game_; }

private:
    static tapfall::GameOptions options(const tapfall::bench::ScratchContent& content) {
        return tapfall::bench::optionsFor<tapfall::GameOptions>(content);
    }

    tapfall::bench::ScratchContent content_;
    Game game_;
};

void BM_TapAmong1000UiElements(benchmark::State& state) {
    BenchGame bench;
    Game& game = bench.game();
    tapfall::Button* target = nullptr;
    for (int p = 0; p < 10; ++p) {
        SceneObject& panel = game.createObject("Panel" + std::to_string(p));
        tapfall::UiRect rect;
        rect.size = {1000, 1800};
        panel.setRect(rect);
        game.addComponent<tapfall::Panel>(panel);
        for (int b = 0; b < 99; ++b) {
            SceneObject& button = game.createObject("Button" + std::to_string(b), &panel);
            tapfall::UiRect place;
            place.position = {static_cast<float>(b % 9 * 110 - 440),
                              static_cast<float>(b / 9 * 160 - 800)};
            button.setRect(place);
            tapfall::Button& added = game.addComponent<tapfall::Button>(button);
            if (p == 4 && b == 40) target = &added;
        }
    }
    const tapfall::Canvas& canvas = game.input().canvas();
    const tapfall::Rect box = canvas.rectOf(target->object());
    const tapfall::Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    game.step(0);
    for (auto _ : state) {
        game.input().queue(tapfall::input::PointerDown{at});
        game.input().queue(tapfall::input::PointerUp{at});
        game.step(kFrameSeconds);
    }
}
BENCHMARK(BM_TapAmong1000UiElements)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrame10000(benchmark::State& state) {
    BenchGame bench;
    Game& game = bench.game();
    std::vector<SceneObject*> roots;
    std::vector<SceneObject*> middles;
    const auto drawn = [&](std::string name, SceneObject* parent) -> SceneObject& {
        SceneObject& o = game.createObject(std::move(name), parent);
        o.setLocalPosition({1, 0.5f, 0});
        game.addComponent<tapfall::MeshRenderer>(o);
        return o;
    };
    for (int r = 0; r < 100; ++r) {
        SceneObject& root = drawn("Root" + std::to_string(r), nullptr);
        roots.push_back(&root);
        for (int m = 0; m < 9; ++m) {
            SceneObject& middle = drawn("Middle" + std::to_string(m), &root);
            middles.push_back(&middle);
            for (int l = 0; l < 10; ++l)
                drawn("Leaf" + std::to_string(l), &middle);
        }
    }
    const bool reorder = state.range(0) != 0;
    game.step(0);
    std::size_t frame = 0;
    for (auto _ : state) {
        for (SceneObject* root : roots)
            root->rotateAbout({0, 1, 0}, 1);
        if (reorder) {
            SceneObject* moved = middles[frame % middles.size()];
            moved->setParent(roots[(frame * 7 + 3) % roots.size()]);
        }
        game.step(kFrameSeconds);
        float sum = 0;
        for (const tapfall::MeshRenderer* m : game.drawList().meshes())
            sum += tapfall::modelMatrix(m->object()).at(0, 3);
        benchmark::DoNotOptimize(sum);
        ++frame;
    }
}
BENCHMARK(BM_DrawnFrame10000)->ArgName("reorder")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
