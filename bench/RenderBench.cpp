/*
 * Times the CPU side of drawing: taking world bounds, combining and generating meshes, rewriting
 * material colours and rasterising a sprite. Scene objects, parts, materials and descriptors are
 * built before each timed loop, so only the repeated work is measured. The bounds walk and the
 * colour write also read the allocation counter just before their loop and divide its growth by
 * the iterations, which keeps setup allocations out of the figure.
 */
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "AllocationCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RendererRegistry.h"
#include "engine/render/SpriteDesc.h"

namespace {

// What a drawing backend does each frame before any GL call: walk the live renderers and
// take each one's world bounds. Reported per renderer.
void BM_RendererWalk2000(benchmark::State& state) {
    sw::Engine engine;
    sw::MeshDesc desc;
    desc.shape = sw::MeshShape::RoundedBox;
    desc.radius = 0.05f;
    for (int i = 0; i < 2000; ++i) {
        sw::GameObject* go = sw::GameObject::Create("R");
        // Lays the objects on a grid 50 wide and 40 deep; integer division picks the row, so i =
        // 123 lands at x = 23, z = 2.
        go->transform()->SetPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
        go->AddComponent<sw::MeshFilter>()->SetMesh(desc);
        go->AddComponent<sw::MeshRenderer>();
    }
    const auto& live = engine.Service<sw::RendererRegistry>().renderers();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // Starting from a real renderer's bounds keeps a default box out of the union, but front()
        // needs a non-empty list, so the setup above must have registered renderers. The first one
        // is visited again below, which leaves the box unchanged.
        sw::Bounds all = live.front()->bounds();
        for (const sw::Renderer* r : live) all.Encapsulate(r->bounds());
        benchmark::DoNotOptimize(all);
    }
    // The right side is evaluated before counters inserts its entry, so that insertion is not
    // counted.
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_RendererWalk2000);

// A food's paintable copy: eight rounded parts baked into one mesh.
void BM_CombinePaintMesh(benchmark::State& state) {
    auto part =
        std::make_shared<const sw::Mesh>(sw::MeshGenerator::RoundedBox({1, 0.2f, 1}, 0.05f, 4));
    std::vector<sw::CombineInstance> parts;
    // The step of 0.2 matches the part's height, so the copies stack from y = 0 to y = 1.4. They
    // all share one source mesh.
    for (int i = 0; i < 8; ++i)
        parts.push_back({part, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.2f * i, 0))});
    for (auto _ : state) benchmark::DoNotOptimize(sw::MeshCombiner::Combine(parts));
}
BENCHMARK(BM_CombinePaintMesh);

void BM_GenerateSphere24x12(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sw::MeshGenerator::Sphere(0.5f, 24, 12));
}
BENCHMARK(BM_GenerateSphere24x12);

// A colour ramp's per-frame write on 50 background materials.
void BM_MaterialSetColor50(benchmark::State& state) {
    std::vector<sw::Material> mats(50);
    // Creates the properties up front, so the timed writes replace existing values and the
    // HasProperty test below passes.
    for (auto& m : mats) {
        m.SetColor({1, 1, 1, 1});
        m.SetFloat("_Glossiness", 0.5f);
        m.SetColor("_ADDColor", {1, 1, 1, 0});
    }
    float a = 0.0f;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // Climbs by 0.01 a pass and returns to 0 on the pass after it exceeds 1, so each write
        // differs from the one before.
        a = a > 1.0f ? 0.0f : a + 0.01f;
        for (auto& m : mats)
            if (m.HasProperty("_ADDColor")) m.SetColor("_ADDColor", {1, 1, 1, a});
        benchmark::DoNotOptimize(mats.data());
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_MaterialSetColor50);

void BM_RasterizeSprite128(benchmark::State& state) {
    sw::SpriteDesc desc;
    desc.width = desc.height = 128;
    desc.layers.resize(2);
    desc.layers[0].shape = sw::SpriteShape::RoundedRect;
    desc.layers[0].radius = 24.0f;
    desc.layers[1].shape = sw::SpriteShape::Star;
    desc.layers[1].size = {0.6f, 0.6f};
    // Kept outside the loop so that its capacity can be reused from one pass to the next.
    std::vector<uint8_t> rgba;
    for (auto _ : state) {
        desc.Rasterize(rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_RasterizeSprite128);

}  // namespace
