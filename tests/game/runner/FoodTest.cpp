/*
 * Exercises a single food item through its life: created from a template, given a paintable copy,
 * stacked, painted, hidden, knocked off by a trap and put back on the course. Most tests
 * instantiate a real template and call the item's methods directly, so the outcome does not hang
 * on physics timing. The paint tests reach the copy below the item's PaintTarget object, and the
 * stacking tests use plain items or a whole runner as neighbours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunnerTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintTarget.h"
#include "game/runner/Food.h"
#include "game/stage/AutoRotate.h"

namespace {

class FoodTest : public RunnerTestWorld {
protected:
    // A course item from its template, as the game places one.
    static Food* FromTemplate(const std::string& name, const glm::vec3& pos = glm::vec3(0.0f)) {
        sw::GameObject* go = sw::Instantiate("Food/" + name);
        // A non-fatal check, because gtest's fatal assertions can only be used in functions
        // returning void. The null return below passes the failure on to the caller.
        EXPECT_NE(go, nullptr) << name;
        if (!go) return nullptr;
        go->transform()->SetPosition(pos);
        return go->GetComponent<Food>();
    }

    // Inactive objects are searched too, since the copy can be asked for before the stacked look
    // is shown. The item's PaintTarget field has to be set.
    static sw::PaintTarget* PaintCopy(Food* food) {
        return food->PaintTarget->GetComponentInChildren<sw::PaintTarget>(true);
    }
};

TEST_F(FoodTest, HotIsAPepperOrAnItemPaintedMoreThanOnce) {
    struct Case {
        const char* name;
        int hits;
        bool hot;
    };
    for (const Case c :
         {Case{"Tomato", 0, false}, Case{"Tomato", 1, false}, Case{"Tomato", 2, true},
          Case{"HotPepperGreen", 0, true}, Case{"Poop", 3, true}}) {
        SCOPED_TRACE(std::string(c.name) + " x" + std::to_string(c.hits));
        // A new item for each case, so hits from one row of the table cannot add to the next.
        Food* food = FromTemplate(c.name);
        ASSERT_NE(food, nullptr);
        sw::PaintTarget* paint = PaintCopy(food);
        ASSERT_NE(paint, nullptr);
        // Paint only lands while the target is live: the sandwich look is shown when stacked.
        food->SetCoocked(true);
        // Each hit has to report success, so paint that fails to land shows up here and not as a
        // puzzling heat result below.
        for (int i = 0; i < c.hits; ++i)
            EXPECT_TRUE(
                paint->Paint(paint->transform()->position(), sw::Color(1, 0, 0, 1), 0.1f, i));
        EXPECT_EQ(food->IsHot(), c.hot);
        // The static form judges by kind alone, so TOMATO stays cool even in the case where this
        // tomato has become hot after two hits.
        EXPECT_FALSE(Food::IsHot(FoodType::TOMATO));
        food->Initialize();
        EXPECT_EQ(food->PaintCount(), 0);
    }
}

TEST_F(FoodTest, ThePaintableCopyIsMadeOnceOnLayerTenWithTheSameLook) {
    Food* food = FromTemplate("Egg");
    ASSERT_NE(food, nullptr);
    sw::GameObject* target = food->PaintTarget.Get();
    // Counts afresh at each call and includes inactive copies, so a hidden duplicate would be
    // noticed as well.
    auto copies = [&] { return target->GetComponentsInChildren<sw::PaintTarget>(true).size(); };
    EXPECT_EQ(copies(), 1u);
    sw::PaintTarget* paint = PaintCopy(food);
    EXPECT_EQ(paint->gameObject()->layer(), 10);
    EXPECT_EQ(paint->gameObject()->name(), target->name() + "_paint");
    EXPECT_EQ(paint->GetComponent<sw::MeshRenderer>()->sharedMaterial(), food->PaintMaterial);
    EXPECT_EQ(paint->GetComponent<sw::MeshRenderer>()->shadowCastingMode,
              sw::ShadowCastingMode::Off);
    // A collider without triangles could not be hit, so the baked mesh must not be empty.
    EXPECT_GT(paint->GetComponent<sw::MeshCollider>()->indices().size(), 0u);
    sw::Transform* visible = target->transform()->Find(target->name());
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->GetComponent<sw::MeshFilter>()->sharedMesh()->name, "paint_mesh");
    EXPECT_NE(visible->GetComponent<sw::MeshRenderer>()->sharedMaterial(), nullptr);

    // Both calls could build a copy again; the count has to stay at one after a reset and after an
    // explicit second request.
    food->Initialize();
    food->CreatePaintMesh();
    EXPECT_EQ(copies(), 1u);
}

// Every placed copy of an item once held its own paint mesh and triangle tree, baked where
// the item stood when first shown.
TEST_F(FoodTest, CopiesOfOneItemShareOnePaintMeshInTheirOwnSpace) {
    Food* atOrigin = FromTemplate("Egg");
    sw::GameObject* course = sw::GameObject::Create("Course");
    course->transform()->SetPosition(glm::vec3(5.0f, 2.0f, 40.0f));
    // The course is inactive while the item is created and moved, so the item first becomes active
    // at its final place.
    course->SetActive(false);
    sw::GameObject* placed = sw::Instantiate("Food/Egg", course->transform());
    ASSERT_NE(placed, nullptr);
    // Together with the course this puts the item at (2, 2, 52) in the world. Vertices baked in
    // world space would lie some 52 units from the origin, far beyond the limit of 5 checked at
    // the end.
    placed->transform()->SetLocalPosition(glm::vec3(-3.0f, 0.0f, 12.0f));
    course->SetActive(true);
    Food* onCourse = placed->GetComponent<Food>();
    Food* other = FromTemplate("Cheese");
    ASSERT_TRUE(atOrigin && onCourse && other);

    auto paintMesh = [&](Food* food) {
        return PaintCopy(food)->GetComponent<sw::MeshCollider>()->sharedMesh();
    };
    // Checked first, because two null meshes would also compare equal. The comparisons that follow
    // are between pointers, so they ask for the same mesh object and not merely equal contents.
    ASSERT_NE(paintMesh(atOrigin), nullptr);
    EXPECT_EQ(paintMesh(onCourse), paintMesh(atOrigin));
    EXPECT_NE(paintMesh(other), paintMesh(atOrigin));
    // In the item's own space: the copy is not pushed off by the course's offset.
    for (const glm::vec3& v : paintMesh(onCourse)->positions) EXPECT_LT(glm::length(v), 5.0f);
}

TEST_F(FoodTest, InitializePutsAStackedItemBackOnTheCourse) {
    Food* food = FromTemplate("Cheese", glm::vec3(0.0f, 0.0f, 4.0f));
    Food* base = MakeFood("Base", 0.3f, glm::vec3(0.0f));
    Food* upper = MakeFood("Upper", 0.3f, glm::vec3(0.0f, 0.3f, 0.0f));
    // The linked pair shows afterwards that the neighbours hold on to each other once the item has
    // left the stack.
    upper->LinkParent(base);
    // From here the test moves each property away from its course value (rotation, links, look,
    // height, radius), so that Initialize has something to restore in every later check.
    food->GetComponent<AutoRotate>()->SetEnabled(false);
    food->RidePlayer(base);
    food->SetCoocked(true);
    food->HeightPow = 0.9f;
    auto* sphere = food->GetComponent<sw::SphereCollider>();
    EXPECT_EQ(sphere->radius(), food->RideColliderRadius);
    // The expected layer is read from a fresh instance of the template, so the test keeps working
    // if the template's layer changes.
    const int courseLayer = sw::Instantiate("Food/Cheese")->layer();
    EXPECT_EQ(food->gameObject()->layer(), Food::kStackedLayer);

    food->Initialize();
    // Back on the course, the runner can take it again.
    EXPECT_EQ(food->gameObject()->layer(), courseLayer);
    EXPECT_EQ(food->Parent(), nullptr);
    EXPECT_EQ(food->Child(), nullptr);
    EXPECT_EQ(base->Child(), upper);
    EXPECT_EQ(sphere->radius(), food->IdleColliderRadius);
    EXPECT_TRUE(food->GetComponent<AutoRotate>()->enabled());
    EXPECT_TRUE(food->OnStageContents->activeSelf());
    EXPECT_FALSE(food->CoockedContents->activeSelf());
    EXPECT_EQ(food->HeightPow, 1.0f);
    // Initialize leaves the state to the next pick-up.
    EXPECT_TRUE(food->IsPutOn());

    // With the flag set, the same call ends with the item inactive instead of back in view.
    food->InitialHide = true;
    food->Initialize();
    EXPECT_FALSE(food->gameObject()->activeSelf());
}

TEST_F(FoodTest, ShowBeforeCreationLogsAndChangesNothing) {
    sw::GameObject* parent = sw::GameObject::Create("Hidden");
    // Below an inactive parent the new component does not get its creation step, so its renderer
    // list is still null when Show is called.
    parent->SetActive(false);
    sw::GameObject* go = sw::GameObject::Create("Food", parent->transform());
    auto* food = go->AddComponent<Food>();
    sw::LogCapture log;
    food->Show();
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "null == m_RendererList"));
}

TEST_F(FoodTest, HideReachesTheCombinedCopies) {
    Food* food = FromTemplate("Tomato");
    // Switches to the stacked look first, so that Hide and Show are tested on the renderers of
    // that look.
    food->SetCoocked(true);
    food->Hide();
    for (auto* r : food->gameObject()->GetComponentsInChildren<sw::MeshRenderer>())
        EXPECT_FALSE(r->enabled()) << r->gameObject()->name();
    food->Show();
    for (auto* r : food->gameObject()->GetComponentsInChildren<sw::MeshRenderer>())
        EXPECT_TRUE(r->enabled()) << r->gameObject()->name();
}

TEST_F(FoodTest, ATrapKnocksAStackedItemOffAsAPhysicalCopyOfItsKind) {
    Player* player = MakeRunnerOnCourse();
    ASSERT_NE(player, nullptr);
    MakeGameManager(player);
    Food* food = FromTemplate("Socks");
    player->AddFood(food);
    sw::GameObject* trapObject = sw::GameObject::Create("Blade");
    trapObject->SetTag("Trap");
    auto* trap = trapObject->AddComponent<sw::BoxCollider>();
    // Taken before the hit, as this is where the physical copy is expected to appear.
    const glm::vec3 at = food->transform()->position();

    food->OnTriggerEnter(*trap);
    EXPECT_FALSE(trap->enabled());
    EXPECT_FALSE(food->gameObject()->activeSelf());
    EXPECT_TRUE(player->GetFoodList().empty());
    // The item was the only one between the slices, so the upper slice must now rest directly on
    // the lower one.
    EXPECT_EQ(player->GetTopToast()->Parent(), player->GetBottomToast());
    sw::GameObject* copy = nullptr;
    // Only root objects are searched, so the copy has to be free of the runner's hierarchy to be
    // found.
    for (sw::GameObject* root : sw::Scenes().GetActiveScene()->GetRootGameObjects())
        if (root->name() == "Socks" && root->GetComponent<sw::Rigidbody>()) copy = root;
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(glm::length(copy->transform()->position() - at), 0.0f, 1e-4f);
}

}  // namespace
