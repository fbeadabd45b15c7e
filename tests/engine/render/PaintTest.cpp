/*
 * Checks how a paint source leaves marks on a target, how the target announces each hit through
 * its event, and how a registry tracks the targets that hold paint. Each test builds the same
 * fixture: an engine, one scaled target and one source. Paint goes in through the source, and the
 * results are read back from the target's marks and counter, the recorded event values and the
 * registry's count.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/PaintSource.h"
#include "engine/render/PaintTarget.h"
#include "engine/render/PaintTargetRegistry.h"

namespace {

using sw::PaintSource;
using sw::PaintTarget;

// The OnPaint handler captures this, so a fixture that was copied or moved would leave the handler
// writing to the old object's hits. The engine is declared first so that it is running before the
// constructor body creates objects.
struct Painted {
    sw::Engine engine;
    PaintTarget* target = nullptr;
    PaintSource* source = nullptr;
    std::vector<int> hits;

    Painted() {
        sw::GameObject* food = sw::GameObject::Create("Tomato_paint");
        food->SetLayer(10);
        food->transform()->SetPosition({1, 0, 0});
        // With the target at x = 1 and a scale of 2, a world x becomes (x - 1) / 2 in local space;
        // the tests below rely on this mapping.
        food->transform()->SetLocalScale(glm::vec3(2.0f));
        target = food->AddComponent<PaintTarget>();
        target->OnPaint.Add([this](int type) { hits.push_back(type); });
        source = sw::GameObject::Create("Pepper")->AddComponent<PaintSource>();
        source->color = {0, 1, 0, 1};
        source->radius = 0.5f;
        source->paintType = 3;
    }
};

TEST(Paint, EachHitIsRecordedInLocalSpaceAndRaisesThePaintEvent) {
    Painted p;
    // World (2, 1, 0) less the position (1, 0, 0) is (1, 1, 0), halved by the scale to (0.5, 0.5,
    // 0). The radius shrinks the same way, from 0.5 to 0.25.
    EXPECT_TRUE(p.source->Paint(*p.target, {2, 1, 0}));
    ASSERT_EQ(p.target->marks().size(), 1u);
    const sw::PaintMark& m = p.target->marks()[0];
    EXPECT_EQ(m.localPosition, glm::vec3(0.5f, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(m.radius, 0.25f);
    EXPECT_EQ(m.color, sw::Color(0, 1, 0, 1));
    EXPECT_EQ(m.paintType, 3);
    EXPECT_EQ(p.hits, std::vector<int>{3});

    p.source->paintType = 7;
    EXPECT_TRUE(p.source->PaintObject(*p.target->gameObject(), {1, 0, 0}));
    EXPECT_EQ(p.hits, (std::vector<int>{3, 7}));
    EXPECT_EQ(p.target->paintCount(), 2);
    EXPECT_FALSE(p.source->PaintObject(*p.source->gameObject(), {0, 0, 0}));  // no target there
}

TEST(Paint, InactiveSourcesAndTargetsPaintNothing) {
    Painted p;
    p.source->SetEnabled(false);
    EXPECT_FALSE(p.source->Paint(*p.target, {0, 0, 0}));
    // The source is switched back on first, so that the next refusal can come only from the
    // inactive target.
    p.source->SetEnabled(true);
    p.target->gameObject()->SetActive(false);
    EXPECT_FALSE(p.source->Paint(*p.target, {0, 0, 0}));
    EXPECT_TRUE(p.hits.empty());
    EXPECT_EQ(p.target->paintCount(), 0);
}

TEST(Paint, ClearAllClearsEveryTargetAndSurvivesDestroyedOnes) {
    Painted p;
    auto* second = sw::GameObject::Create("Bread_paint")->AddComponent<PaintTarget>();
    auto* doomed = sw::GameObject::Create("Egg_paint")->AddComponent<PaintTarget>();
    for (PaintTarget* t : {p.target, second, doomed}) p.source->Paint(*t, {0, 0, 0});
    auto& registry = p.engine.Service<sw::PaintTargetRegistry>();
    EXPECT_EQ(registry.paintedCount(), 3u);
    sw::DestroyImmediate(doomed->gameObject());
    EXPECT_EQ(registry.paintedCount(), 2u);

    PaintTarget::ClearAll();
    EXPECT_TRUE(p.target->marks().empty());
    EXPECT_TRUE(second->marks().empty());
    EXPECT_EQ(second->paintCount(), 0);
    EXPECT_EQ(registry.paintedCount(), 0u);

    p.source->Paint(*second, {0, 0, 0});  // painting after a clear registers again
    EXPECT_EQ(registry.paintedCount(), 1u);
    second->ClearPaint();
    EXPECT_EQ(registry.paintedCount(), 0u);
}

TEST(Paint, MarksAreCappedOldestFirstAndHandlersMayUnsubscribeMidEvent) {
    Painted p;
    p.target->maxMarks = 3;
    uint64_t once = 0;
    int onceCalls = 0;
    // The handler captures once by reference because the id it removes is not known until Add
    // returns.
    once = p.target->OnPaint.Add([&](int) {
        ++onceCalls;
        p.target->OnPaint.Remove(once);
    });
    for (int i = 0; i < 5; ++i) p.source->Paint(*p.target, {static_cast<float>(i), 0, 0});
    EXPECT_EQ(onceCalls, 1);
    EXPECT_EQ(p.hits.size(), 5u);
    EXPECT_EQ(p.target->OnPaint.size(), 1u);
    // Hits at x = 0 to 4 with room for three marks drop those of 0 and 1, so the front mark is the
    // one from x = 2. paintCount still reports all five hits.
    ASSERT_EQ(p.target->marks().size(), 3u);
    EXPECT_FLOAT_EQ(p.target->marks().front().localPosition.x, (2.0f - 1.0f) / 2.0f);
    EXPECT_EQ(p.target->paintCount(), 5);
}

}  // namespace
