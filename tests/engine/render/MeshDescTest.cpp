/*
 * Checks how mesh descriptions turn into meshes, from the cache through content files to the
 * components that hold them. The first tests compare the pointers the cache returns, so equality
 * there means one shared mesh and not merely equal geometry. Later ones write JSON into a test
 * asset folder, build prefabs from it and look at the resulting meshes, bounds or error text. The
 * last follows a filter from the shared mesh to its own editable copy.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/AssetFolder.h"

namespace {

using sw::MeshCache;
using sw::MeshDesc;
using sw::MeshShape;

// Leaving segments at 0 asks for the default count, which the first test shows to give the same
// mesh as an explicit 24.
MeshDesc Sphere(float radius, int segments = 0) {
    MeshDesc d;
    d.shape = MeshShape::Sphere;
    d.radius = radius;
    d.segments = segments;
    return d;
}

TEST(MeshDesc, EqualDescriptionsShareOneMesh) {
    MeshDesc defaults = Sphere(0.3f);
    MeshDesc explicitCounts = Sphere(0.3f, 24);
    explicitCounts.rings = 12;
    explicitCounts.size = {5, 5, 5};  // a sphere has no size: ignored
    EXPECT_EQ(MeshCache::Get(defaults), MeshCache::Get(explicitCounts));
    // A hundredth more radius, or 16 segments instead of the default 24, must miss the cached
    // entry, so neither difference may be rounded away in the key.
    EXPECT_NE(MeshCache::Get(defaults), MeshCache::Get(Sphere(0.31f)));
    EXPECT_NE(MeshCache::Get(defaults), MeshCache::Get(Sphere(0.3f, 16)));

    MeshDesc box;
    box.size = {1, 0.2f, 1};
    MeshDesc rounded = box;
    rounded.shape = MeshShape::RoundedBox;
    rounded.radius = 0.05f;
    EXPECT_NE(MeshCache::Get(box), MeshCache::Get(rounded));
    // Extents are half sizes: 1, 0.2 and 1 give 0.5, 0.1 and 0.5.
    EXPECT_EQ(MeshCache::Get(box)->bounds.extents, glm::vec3(0.5f, 0.1f, 0.5f));
}

// Every field a shape uses tells meshes apart; the cache key must hold each of them.
TEST(MeshDesc, EachFieldAShapeUsesMakesItsOwnMesh) {
    // The change parameter is generic because each lambda passed in has its own type. What it
    // leaves alone keeps the MeshDesc default, so the two halves of a pair differ in one value.
    const auto with = [](MeshShape shape, auto change) {
        MeshDesc d;
        d.shape = shape;
        change(d);
        return d;
    };
    const std::pair<MeshDesc, MeshDesc> cases[] = {
        {with(MeshShape::Box,
              [](MeshDesc& d) {
                  d.size = {1, 1, 1};
              }),
         with(MeshShape::Box,
              [](MeshDesc& d) {
                  d.size = {1, 1, 2};
              })},
        {with(MeshShape::Ring, [](MeshDesc& d) { d.innerRadius = 0.2f; }),
         with(MeshShape::Ring, [](MeshDesc& d) { d.innerRadius = 0.3f; })},
        {with(MeshShape::Torus, [](MeshDesc& d) { d.tubeRadius = 0.1f; }),
         with(MeshShape::Torus, [](MeshDesc& d) { d.tubeRadius = 0.15f; })},
        {with(MeshShape::Cylinder, [](MeshDesc& d) { d.height = 1.0f; }),
         with(MeshShape::Cylinder, [](MeshDesc& d) { d.height = 2.0f; })},
        {with(MeshShape::Cylinder, [](MeshDesc& d) { d.caps = true; }),
         with(MeshShape::Cylinder, [](MeshDesc& d) { d.caps = false; })},
        {with(MeshShape::Capsule, [](MeshDesc& d) { d.rings = 4; }),
         with(MeshShape::Capsule, [](MeshDesc& d) { d.rings = 6; })},
        {with(MeshShape::Ruffle, [](MeshDesc& d) { d.waves = 5; }),
         with(MeshShape::Ruffle, [](MeshDesc& d) { d.waves = 6; })},
        {with(MeshShape::Ruffle, [](MeshDesc& d) { d.amplitude = 0.1f; }),
         with(MeshShape::Ruffle, [](MeshDesc& d) { d.amplitude = 0.2f; })},
    };
    for (const auto& [a, b] : cases) {
        EXPECT_NE(MeshCache::Get(a), MeshCache::Get(b)) << static_cast<int>(a.shape);
        // Asking twice for one description rules out a cache that passes the line above merely by
        // building a new mesh on each call.
        EXPECT_EQ(MeshCache::Get(a), MeshCache::Get(a));
    }
}

TEST(MeshDesc, ContentFilesDescribeMeshesInlineOrByAssetName) {
    sw::test::AssetFolder assets;
    // This asset and A's inline description hold the same values, so both routes should end at one
    // cache entry.
    assets.Write("meshes/Slice.json", R"({"shape":"roundedBox","size":[1,0.2,1],"radius":0.05})");
    assets.Write("prefabs/Sandwich.json", R"({"name":"Sandwich","children":[
        {"name":"A","position":[0,1,0],"components":[
            {"type":"MeshFilter","mesh":{"shape":"roundedBox","size":[1,0.2,1],"radius":0.05}},
            {"type":"MeshRenderer","shadowCastingMode":"Off"}]},
        {"name":"B","scale":[2,2,2],"components":[{"type":"MeshFilter","mesh":"Slice"},
                                                 {"type":"MeshRenderer"}]}]})");
    // Declared after the folder, so the engine is destroyed while the asset files still exist.
    sw::Engine engine;
    sw::GameObject* root = sw::Instantiate("Sandwich");
    ASSERT_NE(root, nullptr);
    auto* a = root->transform()->Find("A")->gameObject()->GetComponent<sw::MeshRenderer>();
    auto* b = root->transform()->Find("B")->gameObject()->GetComponent<sw::MeshRenderer>();
    ASSERT_TRUE(a && b && a->mesh());
    EXPECT_EQ(a->mesh(), b->mesh());
    // The name comes from the shape and not from the asset: B's file is called Slice, yet the mesh
    // it shares is named roundedBox.
    EXPECT_EQ(a->mesh()->name, "roundedBox");
    EXPECT_FALSE(a->castShadows());
    EXPECT_TRUE(b->castShadows());

    // These are world bounds: A's offset of 1 shows in the centre, and B's scale of 2 turns the
    // half height 0.2 / 2 = 0.1 into 0.2.
    const sw::Bounds ab = a->bounds(), bb = b->bounds();
    EXPECT_NEAR(ab.center.y, 1.0f, 1e-5f);
    EXPECT_NEAR(ab.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(bb.extents.y, 0.2f, 1e-5f);
}

TEST(MeshDesc, BadDescriptionsAreContentErrorsWithTheirPath) {
    sw::test::AssetFolder assets;
    struct Case {
        const char* mesh;
        const char* expected;
    };
    // Several cases sit right on a limit: a ring whose inner radius equals its outer one is
    // refused, and so is a capsule of height 1 whose radius 1 needs at least 2.
    const std::vector<Case> cases = {
        {R"({"shape":"sphere","radius":-1})", "/components/0/mesh: \"radius\" must be positive"},
        {R"({"shape":"ring","radius":0.5,"innerRadius":0.5})", "\"innerRadius\" must be"},
        {R"({"shape":"cylinder","segments":100000})",
         "\"segments\" must be 0 (the default) or 3 to 256"},
        {R"({"shape":"capsule","radius":1,"height":1})", "at least twice its \"radius\""},
        {R"({"shape":"pyramid"})", "/components/0/mesh/shape: unknown value \"pyramid\""},
        {R"({"shape":"box","colour":[1,0,0]})", "unknown field \"colour\""},
        {R"({"shape":"box","size":[1,0,1]})", "\"size\" must be positive"},
        {R"({"shape":"ruffle","amplitude":-0.1})", "its \"amplitude\" at least 0"},
        {R"({"shape":"ruffle","waves":1000})", "a ruffle's \"waves\" must be 0 to 128"},
        {R"("Missing")", "cannot load mesh \"Missing\": meshes/Missing.json: file not found"},
        {"42", "expected a mesh description or a mesh name, got an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        // The case text is spliced in unquoted, so a case can supply an object, a quoted name or a
        // bare number. Each round overwrites the same prefab file.
        assets.Write(
            "prefabs/Bad.json",
            std::string(R"({"components":[{"type":"MeshFilter","mesh":)") + c.mesh + "}]}");
        std::string error;
        EXPECT_EQ(sw::Content::BuildTemplate("Bad", error), nullptr);
        EXPECT_NE(error.find("prefabs/Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(MeshFilter, OwnCopyLeavesTheSharedMeshAlone) {
    sw::Engine engine;
    auto* filter = sw::GameObject::Create("A")->AddComponent<sw::MeshFilter>();
    EXPECT_EQ(filter->mesh(), nullptr);
    filter->SetMesh(Sphere(0.25f));
    // Taken before the first call to mesh(), because from then on sharedMesh() returns the
    // filter's own copy.
    const std::shared_ptr<const sw::Mesh> shared = filter->sharedMesh();
    sw::Mesh* own = filter->mesh();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    // No vertex of a sphere of radius 0.25 can lie at (9, 9, 9), so finding that value in the
    // cached mesh would mean the edit leaked.
    own->positions[0] = glm::vec3(9.0f);
    EXPECT_EQ(filter->mesh(), own);
    EXPECT_EQ(filter->sharedMesh().get(), own);
    EXPECT_EQ(MeshCache::Get(Sphere(0.25f)), shared);
    EXPECT_NE(shared->positions[0], glm::vec3(9.0f));
}

}  // namespace
