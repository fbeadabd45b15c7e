/*
 * Checks what rays and overlap spheres report about colliders, and how mesh colliders take their
 * triangles, share them and refuse bad ones. The scenes use round numbers, so each expected hit
 * can be worked out from positions and sizes. Several tests change a collider and query again with
 * no engine step between, which requires the query itself to pick up the change; others step first
 * because contacts, movement or paint marks need it. The last test loads components from a JSON
 * template instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsTestScene.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDesc.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PaintSource.h"
#include "engine/render/PaintTarget.h"
#include "support/AssetFolder.h"

using namespace physics_test;

namespace {

// A flat square of two triangles, `half` units from the centre to each side, at y = 0.
sw::MeshCollider* Quad(float half) {
    auto* go = sw::GameObject::Create("Quad");
    auto* mesh = go->AddComponent<sw::MeshCollider>();
    // The index order makes both triangles counter-clockwise seen from above, so their normals
    // point to +y, the side the rays and the character come from.
    mesh->SetMesh({{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}},
                  {0, 2, 1, 0, 3, 2});
    return mesh;
}

}  // namespace

TEST(PhysicsQueries, RaycastFindsTheNearestColliderWithMaskAndTriggerFilters) {
    sw::Engine engine;
    sw::BoxCollider* ground = Ground();
    sw::BoxCollider* zone = Box("Zone", {0, 2, 0}, {2, 2, 2}, true);
    sw::SphereCollider* ball = Sphere("Ball", {0, 5, 0}, 0.5f);
    ball->gameObject()->SetLayer(3);

    sw::RaycastHit hit;
    // The direction has length 2 on purpose: distance must still come out in world units, 10 - 5.5
    // = 4.5, and not as a multiple of the direction, which would be 2.25.
    ASSERT_TRUE(sw::Physics::Raycast({0, 10, 0}, {0, -2, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider, ball);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // With the ball masked out the ray meets the zone's top at y = 3. Triggers count as hits
    // unless the call says otherwise.
    ASSERT_TRUE(
        sw::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, hit, ~(1u << 3)));  // skip layer 3
    EXPECT_EQ(hit.collider, zone);
    ASSERT_TRUE(sw::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, hit, ~(1u << 3),
                                     sw::QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // Four units down from y = 10 ends at y = 6, just short of the ball's top at 5.5.
    EXPECT_FALSE(sw::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 4.0f));
    // A zero direction gives no ray to follow and must report a miss.
    EXPECT_FALSE(sw::Physics::Raycast({0, 10, 0}, {0, 0, 0}, 100.0f));
}

TEST(PhysicsQueries, FieldAndTransformChangesApplyBeforeTheNextQuery) {
    sw::Engine engine;
    sw::SphereCollider* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    sw::RaycastHit hit;
    ASSERT_TRUE(sw::Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);

    // The front of the ball is at minus its radius in x, so each change moves the expected hit:
    // 0.5, then 2, then 2 * 2 = 4 once the scale is applied.
    ball->SetRadius(2.0f);
    ASSERT_TRUE(sw::Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_NEAR(hit.point.x, -2.0f, 1e-3f);

    ball->transform()->SetLocalScale({2, 1, 1});  // the largest axis scales the radius
    ASSERT_TRUE(sw::Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_NEAR(hit.point.x, -4.0f, 1e-3f);

    ball->SetCenter({0, 0, 3});  // in local space, under the object's rotation
    ball->transform()->SetEulerAngles({0, 90, 0});
    // Back to unit scale, or the offset of 3 and the radius of 2 would be scaled as well. Turned
    // 90 degrees about y, local +z points along world +x, and the ray coming down z meets the ball
    // at 0 + 2.
    ball->transform()->SetLocalScale({1, 1, 1});
    ASSERT_TRUE(sw::Physics::Raycast({3, 0, 10}, {0, 0, -1}, 100.0f, hit));  // now at (3, 0, 0)
    EXPECT_NEAR(hit.point.z, 2.0f, 1e-3f);

    ball->SetEnabled(false);
    EXPECT_FALSE(sw::Physics::Raycast({3, 0, 10}, {0, 0, -1}, 100.0f));
}

TEST(PhysicsQueries, OverlapSphereListsTouchingEnabledColliders) {
    sw::Engine engine;
    // The query sphere reaches 1 unit from the origin. This ball comes as close as 0.5 and the box
    // as close as 0.7, while the far one stays 4.5 away.
    sw::SphereCollider* near = Sphere("Near", {1, 0, 0}, 0.5f);
    sw::BoxCollider* box = Box("Box", {-1.2f, 0, 0}, {1, 1, 1}, true);
    Sphere("Far", {5, 0, 0}, 0.5f);
    // Its surface comes within 0.5 of the origin, so being disabled is the one thing that keeps it
    // out of the result.
    sw::SphereCollider* off = Sphere("Off", {0, 1, 0}, 0.5f);
    off->SetEnabled(false);
    std::vector<sw::Collider*> found;
    EXPECT_EQ(sw::Physics::OverlapSphere({0, 0, 0}, 1.0f, found), 2);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), near), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), box), found.end());
    found.clear();
    // The box is a trigger, so ignoring triggers leaves the near ball alone.
    EXPECT_EQ(sw::Physics::OverlapSphere({0, 0, 0}, 1.0f, found, sw::Physics::kAllLayers,
                                         sw::QueryTriggers::Ignore),
              1);
}

TEST(PhysicsQueries, MeshCollidersCarryCharactersAndRejectBadMeshes) {
    sw::Engine engine;
    sw::MeshCollider* quad = Quad(5.0f);
    sw::RaycastHit hit;
    ASSERT_TRUE(sw::Physics::Raycast({1, 3, 1}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, quad);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);

    sw::CharacterController* cc = Character({0, 0.5f, 0});
    // The moves add up to 2 units down from a start of 0.5, so the flat mesh has to stop the fall
    // while the character travels 1 unit in x.
    for (int i = 0; i < 20; ++i) {
        engine.Step(kDt);
        cc->Move({0.05f, -0.1f, 0});
    }
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Pos(cc).y, cc->skinWidth, 0.02f);

    // Scaled up, the quad reaches further: beyond its old bounds from the next step on.
    EXPECT_FALSE(sw::Physics::Raycast({8, 3, 0}, {0, -1, 0}, 10.0f));
    // The half width goes from 5 to 10, which brings x = 8 inside.
    quad->transform()->SetLocalScale({2, 1, 2});
    engine.Step(kDt);
    EXPECT_TRUE(sw::Physics::Raycast({8, 3, 0}, {0, -1, 0}, 10.0f));

    sw::LogCapture log;
    sw::MeshCollider* bad = Quad(1.0f);
    bad->transform()->SetPosition({0, 5, 0});
    // Three vertices allow indices 0 to 2, so 7 must be refused.
    bad->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    // Two frames, so that an error logged again on each frame would show up as a count above one.
    engine.StepFrames(2, kDt);
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "index 7 is out of range"));
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 1u);
    // The ray passes x = z = 0.2, inside the rejected triangle at y = 5, and must go on to the
    // quad at y = 0.
    ASSERT_TRUE(sw::Physics::Raycast({0.2f, 10, 0.2f}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider, quad);
    // Fixed, it takes part again.
    bad->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1});
    // No step since the mesh was replaced: the query alone has to bring the collider back.
    ASSERT_TRUE(sw::Physics::Raycast({0.2f, 10, 0.2f}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider, bad);
}

// Colliders of one shared mesh share its triangle tree: it must outlive whichever of them
// goes first, and the mesh itself.
TEST(PhysicsQueries, CollidersOfOneSharedMeshStayApartAndOutliveEachOther) {
    sw::Engine engine;
    auto mesh = std::make_shared<sw::Mesh>();
    mesh->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    auto place = [&](const char* name, glm::vec3 pos, glm::vec3 scale) {
        sw::GameObject* go = sw::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        auto* collider = go->AddComponent<sw::MeshCollider>();
        collider->SetSharedMesh(mesh);
        return collider;
    };
    sw::MeshCollider* small = place("Small", {0, 0, 0}, {1, 1, 1});
    sw::MeshCollider* big = place("Big", {20, 0, 0}, {4, 1, 4});
    // Dropped before the first step, so from here on the colliders have to keep the mesh data they
    // need. The lambda holds mesh by reference and must not be called after this.
    mesh.reset();
    engine.Step(kDt);

    sw::RaycastHit hit;
    ASSERT_TRUE(sw::Physics::Raycast({0.5f, 3, 0.5f}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, small);
    // x = 2 lies between the two: the small one ends at 1 and the big one, 4 units to each side of
    // 20, starts at 16. Sharing triangles must not share the scale.
    EXPECT_FALSE(sw::Physics::Raycast({2, 3, 0}, {0, -1, 0}, 10.0f));
    ASSERT_TRUE(sw::Physics::Raycast({23, 3, 3}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, big);

    // Removes the first user of the shared triangles; the rays below show that its hit is gone and
    // that the big one still answers at its opposite corner.
    sw::DestroyImmediate(small->gameObject());
    engine.Step(kDt);
    EXPECT_FALSE(sw::Physics::Raycast({0.5f, 3, 0.5f}, {0, -1, 0}, 10.0f));
    ASSERT_TRUE(sw::Physics::Raycast({17, 3, -3}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, big);
}

TEST(PhysicsQueries, MeshCollidersTakeTheDrawnMeshAndPaintSourcesPaintWhatTheyEnter) {
    sw::Engine engine;
    // A paintable copy: drawn mesh, mesh collider added afterwards, paint target.
    sw::GameObject* copy = sw::GameObject::Create("Bread_paint");
    copy->transform()->SetPosition({0, 1, 0});
    sw::MeshDesc desc;
    desc.shape = sw::MeshShape::Box;
    desc.size = {2, 0.4f, 2};
    copy->AddComponent<sw::MeshFilter>()->SetMesh(desc);
    auto* mesh = copy->AddComponent<sw::MeshCollider>();
    auto* target = copy->AddComponent<sw::PaintTarget>();
    // Nothing handed this collider a mesh, so it must have taken the one set on the mesh filter
    // beside it.
    ASSERT_NE(mesh->sharedMesh(), nullptr);

    sw::RaycastHit hit;
    ASSERT_TRUE(sw::Physics::Raycast(sw::Ray{{0.5f, 5, 0.5f}, {0, -1, 0}}, 10.0f, hit));
    EXPECT_EQ(hit.collider, mesh);
    // The box is 0.4 thick around y = 1, which puts its top at 1.2.
    EXPECT_NEAR(hit.point.y, 1.2f, 1e-3f);

    // A sauce drop: a trigger carried by a kinematic body.
    sw::SphereCollider* drop = Sphere("Drop", {0, 3, 0}, 0.2f, true);
    drop->gameObject()->AddComponent<sw::Rigidbody>()->isKinematic = true;
    drop->gameObject()->AddComponent<sw::PaintSource>()->paintType = 2;
    int painted = -1;
    target->OnPaint.Add([&](int type) { painted = type; });
    engine.Step(kDt);
    EXPECT_EQ(target->paintCount(), 0);
    // With a radius of 0.2 the drop's underside is at 1.1, 0.1 inside the bread; at y = 3 it was
    // well clear, hence the count of 0 before.
    drop->transform()->SetPosition({0, 1.3f, 0});
    engine.Step(kDt);
    EXPECT_EQ(target->paintCount(), 1);
    EXPECT_EQ(painted, 2);
    ASSERT_EQ(target->marks().size(), 1u);
    // Marks are kept in the target's own space, where the top face is at 0.2 rather than 1.2.
    EXPECT_NEAR(target->marks()[0].localPosition.y, 0.2f, 0.1f);  // on the top face
    engine.StepFrames(5, kDt);
    EXPECT_EQ(target->paintCount(), 1);  // once per entry
}

TEST(PhysicsQueries, SimulatedMeshBodiesUseTheConvexHull) {
    sw::Engine engine;
    Ground();
    auto* go = sw::GameObject::Create("Wedge");
    go->transform()->SetPosition({0, 2, 0});
    auto* mesh = go->AddComponent<sw::MeshCollider>();
    // Four base corners at y = 0 and a tip at 0.5. The shape is convex, so its hull has the same
    // faces, and the object's origin lies in the base, which is why rest means y = 0. Bullet's
    // triangle-tree shapes are meant for static objects, so a simulated body needs a convex one.
    mesh->SetMesh(
        {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 0.5f, 0}},
        {0, 1, 2, 0, 2, 3, 0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0});
    go->AddComponent<sw::Rigidbody>();
    engine.StepFrames(180, kDt);
    EXPECT_NEAR(Pos(mesh).y, 0.0f, 0.05f);  // the pyramid stands on its base
}

TEST(PhysicsContent, CollidersAndBodiesAreAuthoredInTemplates) {
    const sw::test::AssetFolder assets;
    assets.Write("prefabs/Crate.json", R"({
        "name": "Crate", "layer": 4,
        "components": [
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]},
            {"type": "SphereCollider", "radius": 0.25, "enabled": false},
            {"type": "Rigidbody", "mass": 3, "isKinematic": true, "useGravity": false,
             "drag": 0.5},
            {"type": "CharacterController", "radius": 0.3, "height": 1.5, "stepOffset": 0.2,
             "slopeLimit": 30, "skinWidth": 0.05, "center": [0, 0.75, 0]}
        ]})");
    {
        // The inner scope ends the engine before the asset folder declared outside it goes away.
        sw::Engine engine;
        sw::GameObject* crate = sw::Instantiate("Crate");
        ASSERT_NE(crate, nullptr);
        auto* box = crate->GetComponent<sw::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_EQ(box->center(), glm::vec3(0, 1, 0));
        EXPECT_EQ(box->size(), glm::vec3(2, 2, 2));
        auto* sphere = crate->GetComponent<sw::SphereCollider>();
        EXPECT_EQ(sphere->radius(), 0.25f);
        EXPECT_FALSE(sphere->enabled());
        auto* rb = crate->GetComponent<sw::Rigidbody>();
        EXPECT_EQ(rb->mass, 3.0f);
        EXPECT_TRUE(rb->isKinematic);
        EXPECT_FALSE(rb->useGravity);
        EXPECT_EQ(rb->drag, 0.5f);
        auto* cc = crate->GetComponent<sw::CharacterController>();
        EXPECT_EQ(cc->radius(), 0.3f);
        EXPECT_EQ(cc->height(), 1.5f);
        EXPECT_EQ(cc->stepOffset, 0.2f);
        EXPECT_EQ(cc->slopeLimit, 30.0f);
        EXPECT_EQ(cc->skinWidth, 0.05f);
        EXPECT_EQ(cc->center(), glm::vec3(0, 0.75f, 0));
        engine.Step(kDt);
        // The template's sphere is disabled, so it is loaded with its values but takes no place in
        // the world.
        EXPECT_EQ(sw::PhysicsWorld::Get().collidersInWorld(), 2);  // box and controller
    }
}
