/*
 * Checks that the renderer registry's list follows each renderer's state: a renderer is in it
 * while it exists, is enabled and its object and parents are active. One test takes a group of
 * renderers through disabling, deactivation, reactivation and destruction, comparing the count and
 * the membership after each change.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RendererRegistry.h"

namespace {

// Looks in the registry of the current engine, so an engine must be alive when this is called. The
// pointer is only compared, never followed.
bool Listed(const sw::Renderer* r) {
    const auto& live = sw::Engine::Current().Service<sw::RendererRegistry>().renderers();
    return std::find(live.begin(), live.end(), r) != live.end();
}

TEST(RendererRegistry, ListsExactlyTheActiveAndEnabledRenderers) {
    sw::Engine engine;
    auto& registry = engine.Service<sw::RendererRegistry>();
    sw::GameObject* parent = sw::GameObject::Create("Parent");
    std::vector<sw::MeshRenderer*> rs;
    for (int i = 0; i < 4; ++i)
        rs.push_back(
            sw::GameObject::Create("R", parent->transform())->AddComponent<sw::MeshRenderer>());
    sw::GameObject* hidden = sw::GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* inactive = hidden->AddComponent<sw::MeshRenderer>();
    EXPECT_EQ(registry.count(), 4u);
    EXPECT_FALSE(Listed(inactive));

    rs[1]->SetEnabled(false);  // the middle of the list: the last one moves into its place
    EXPECT_EQ(registry.count(), 3u);
    EXPECT_FALSE(Listed(rs[1]));
    EXPECT_TRUE(Listed(rs[0]) && Listed(rs[2]) && Listed(rs[3]));

    hidden->SetActive(true);
    EXPECT_TRUE(Listed(inactive));
    rs[1]->SetEnabled(true);
    EXPECT_EQ(registry.count(), 5u);

    // The four renderers under the parent leave together, and the one on the separate object
    // stays, which gives the count of 1.
    parent->SetActive(false);
    EXPECT_EQ(registry.count(), 1u);
    parent->SetActive(true);
    EXPECT_EQ(registry.count(), 5u);

    // One call removes a whole object, the other just a component. The count is read after a step,
    // when both must be gone: 5 - 2 = 3.
    sw::Destroy(rs[2]->gameObject());
    sw::DestroyImmediate(rs[0]);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(registry.count(), 3u);
    EXPECT_TRUE(Listed(rs[1]) && Listed(rs[3]) && Listed(inactive));
}

}  // namespace
