/*
 * Checks a pair of food gates: passing one reveals the food on its side and closes the other until
 * the pair is reset, and the icons follow the first item of each side. The fixture gives both
 * sides two hidden items and points the pair's three event lists at a listener that logs its own
 * method names. The tests can then compare the order of the calls along with the number of active
 * items. Events find the listener by method name, so its methods have to be registered before a
 * test fires one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunnerTestWorld.h"
#include "engine/content/MessageRegistry.h"
#include "game/runner/Food.h"
#include "game/runner/FoodCreate.h"
#include "ui/SpriteList.h"

namespace {

// Records the authored calls the gate pair makes.
class GateListener : public sw::Component {
public:
    // Keeps call order and repeats, so an event fired twice would show up as an extra entry.
    std::vector<std::string> calls;
    void Good() { calls.push_back("Good"); }
    void Bad() { calls.push_back("Bad"); }
    void Init() { calls.push_back("Init"); }
};

// Initialising this constant is what performs the registration; its value is not read. The strings
// have to match the method names given to the event lists in SetUp. The && chain stops at the
// first registration that returns false.
[[maybe_unused]] const bool kRegistered =
    sw::MessageRegistry::RegisterMethod<GateListener>("GateListener", "Good",
                                                      &GateListener::Good) &&
    sw::MessageRegistry::RegisterMethod<GateListener>("GateListener", "Bad", &GateListener::Bad) &&
    sw::MessageRegistry::RegisterMethod<GateListener>("GateListener", "Init", &GateListener::Init);

class FoodCreateTest : public RunnerTestWorld {
protected:
    void SetUp() override {
        sw::GameObject* pair = sw::GameObject::Create("Gates");
        sw::GameObject* good = sw::GameObject::Create("Good", pair->transform());
        sw::GameObject* bad = sw::GameObject::Create("Bad", pair->transform());
        // Each pass adds one item to both sides. The good ones take the default kind of MakeFood,
        // which the icon test reads back as TOMATO.
        for (int i = 0; i < 2; ++i) {
            Food* g = MakeFood("G", 0.2f, glm::vec3(0.0f));
            g->transform()->SetParent(good->transform());
            Food* b = MakeFood("B", 0.2f, glm::vec3(0.0f), FoodType::POOP);
            b->transform()->SetParent(bad->transform());
            for (Food* f : {g, b}) {
                // The flag has to be set before Initialize, which then leaves the item inactive,
                // ready for a gate to reveal.
                f->InitialHide = true;
                f->Initialize();
            }
        }
        sw::GameObject* bg = sw::GameObject::Create("Background");
        listener = bg->AddComponent<GateListener>();
        gates = pair->AddComponent<FoodCreate>();
        gates->GoodFoodRoot.Reset(good);
        gates->BadFoodRoot.Reset(bad);
        gates->EventOnPassGoodGate.push_back({sw::Ref<sw::GameObject>(bg), "Good"});
        gates->EventOnPassBadGate.push_back({sw::Ref<sw::GameObject>(bg), "Bad"});
        gates->EventOnInitGate.push_back({sw::Ref<sw::GameObject>(bg), "Init"});
        // Comes last because the lists are gathered from the children of the two roots, which must
        // be assigned and filled by now.
        gates->UpdateFoodList();
    }

    static int Active(const std::vector<sw::Ref<Food>>& list) {
        int n = 0;
        for (const auto& f : list) n += f->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    FoodCreate* gates = nullptr;
    GateListener* listener = nullptr;
};

TEST_F(FoodCreateTest, OnlyTheFirstGatePassedRevealsItsFood) {
    ASSERT_EQ(gates->GoodFoodList().size(), 2u);
    ASSERT_EQ(gates->BadFoodList().size(), 2u);
    EXPECT_EQ(Active(gates->GoodFoodList()), 0);

    // The gates' triggers reach the pair by name.
    EXPECT_TRUE(sw::MessageRegistry::Send(*gates->gameObject(), "CreateFoodGood"));
    // The good gate has already been passed, so this call must neither reveal the bad items nor
    // add "Bad" to the log.
    gates->CreateFoodBad();
    EXPECT_EQ(Active(gates->GoodFoodList()), 2);
    EXPECT_EQ(Active(gates->BadFoodList()), 0);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Good"}));
}

TEST_F(FoodCreateTest, AfterAResetThePairCanBePassedAgain) {
    gates->CreateFoodGood();
    // The items and the pair are reset separately: each item hides itself again through
    // InitialHide, while the pair clears its created flag and sends Init.
    for (const auto& f : gates->GoodFoodList()) f->Initialize();
    gates->Initialize();
    EXPECT_FALSE(gates->IsCreated());
    EXPECT_EQ(Active(gates->GoodFoodList()), 0);
    gates->CreateFoodBad();
    EXPECT_EQ(Active(gates->BadFoodList()), 2);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Good", "Init", "Bad"}));
}

// The icons show the kind the gate gives, and follow it when the food below a root changes;
// a gate with no food leaves its icon as it was.
TEST_F(FoodCreateTest, TheIconsShowTheKindOfTheFirstItemOfEachGate) {
    auto* goodIcon = sw::GameObject::Create("GoodIcon")->AddComponent<SpriteList>();
    auto* badIcon = sw::GameObject::Create("BadIcon")->AddComponent<SpriteList>();
    gates->GoodFoodIcon.Reset(goodIcon);
    gates->BadFoodIcon.Reset(badIcon);
    // SetUp gathered the lists before there were icons, so they are gathered again to give the
    // icons an index.
    gates->UpdateFoodList();
    EXPECT_EQ(goodIcon->Index, static_cast<int32_t>(FoodType::TOMATO));
    EXPECT_EQ(badIcon->Index, static_cast<int32_t>(FoodType::POOP));

    // The first good item replaced by another kind (as the food replacement does).
    sw::GameObject* good = gates->GoodFoodRoot.Get();
    // Immediate destruction takes the child out at once, so the sibling indices used below are
    // already correct. The children go from two tomatoes to one, then tomato and avocado, then
    // avocado and tomato, and finally the avocado alone.
    sw::DestroyImmediate(good->transform()->GetChild(0)->gameObject());
    Food* avocado = MakeFood("A", 0.2f, glm::vec3(0.0f), FoodType::AVOCADO);
    avocado->transform()->SetParent(good->transform());
    avocado->transform()->SetSiblingIndex(0);
    // Runs from the back so that removals do not shift the indices still to come, and stops before
    // 0 to keep the avocado.
    for (int i = good->transform()->childCount() - 1; i > 0; --i)
        sw::DestroyImmediate(good->transform()->GetChild(i)->gameObject());
    gates->UpdateFoodList();
    EXPECT_EQ(goodIcon->Index, static_cast<int32_t>(FoodType::AVOCADO));

    // No bad food any more: the bad icon keeps the last kind.
    for (int i = gates->BadFoodRoot->transform()->childCount() - 1; i >= 0; --i)
        sw::DestroyImmediate(gates->BadFoodRoot->transform()->GetChild(i)->gameObject());
    gates->UpdateFoodList();
    EXPECT_TRUE(gates->BadFoodList().empty());
    EXPECT_EQ(badIcon->Index, static_cast<int32_t>(FoodType::POOP));
}

}  // namespace
