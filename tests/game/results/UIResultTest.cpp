/*
 * Drives a result panel supplied by the fixture and checks which objects are active, what the
 * texts say and where the food models sit. The food list fill is a coroutine, so a small host
 * component awaits it and one engine frame is stepped before its results are read. A fill writes
 * to two places, the rows of the list and the Enable flags of the reveal entries, and the tests
 * compare both. Cases within one test share the same panel, so each also shows that the state left
 * by the case before it is replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResultPanelFixture.h"
#include "engine/core/Log.h"
#include "game/results/SandwichNaming.h"

namespace {

class UIResultTest : public ResultPanelFixture {
protected:
    // Runs the panel's food list fill to its end.
    void OpenFoodList(const std::vector<FoodType>& foods) {
        // The fill has to be awaited from a coroutine, and a coroutine needs a component to run
        // on. Run sets done only after the await returns, which lets the caller tell a waiting
        // fill from a finished one. The foods and the flag are passed by reference, so the fill
        // must end before OpenFoodList returns.
        struct Host : sw::Component {
            sw::Coroutine Run(UIResult* p, const std::vector<FoodType>& f, bool& done) {
                co_await p->OpenFoodListCoroutine(f);
                done = true;
            }
        };
        bool done = false;
        Host* host = sw::GameObject::Create("Host")->AddComponent<Host>();
        host->StartCoroutine(host->Run(panel, foods, done));
        EXPECT_FALSE(done) << "the fill waits one frame";
        engine.Step(kFrame);
        EXPECT_TRUE(done);
    }

    // Copies the flags in the order of the reveal entries, so a whole setup can be compared as one
    // vector.
    std::vector<bool> Enabled() const {
        std::vector<bool> out;
        for (const UIResult_DisplayObjSetting& e : display->UIResult_DisplayObjs)
            out.push_back(e.Enable);
        return out;
    }
};

TEST_F(UIResultTest, StarRowShowsOneEntryAtMost) {
    // The count picks the single entry num - 1 instead of filling up to it: 2 lights only the
    // second entry. The values 0, 4 and -1 lie outside 1 to 3 and leave all three off.
    const std::vector<std::pair<int, std::vector<bool>>> cases = {
        {0, {false, false, false}}, {1, {true, false, false}},  {2, {false, true, false}},
        {3, {false, false, true}},  {4, {false, false, false}}, {-1, {false, false, false}},
    };
    // The row's object is switched off first, so the last check can tell whether OpenStar touched
    // it.
    stars->gameObject()->SetActive(false);
    for (const auto& [num, shown] : cases) {
        panel->OpenStar(num);
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(Active(stars->StarList[i]), shown[i]) << num << " stars, entry " << i;
    }
    // Showing the stars leaves the row's own object as it was.
    EXPECT_FALSE(stars->gameObject()->activeSelf());
}

TEST_F(UIResultTest, SpeechBubbleFollowsTheFace) {
    // A face is the index of its bubble. With 4 and -1 the expected index is -1, which equals no
    // i, so all four bubbles must be off; as face 3 ran just before, this also shows that an old
    // bubble is cleared.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {2, 2}, {3, 3}, {4, -1}, {-1, -1}};
    for (const auto& [face, shown] : cases) {
        panel->OpenFukidahi(face);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Active(panel->FukidashiList[static_cast<size_t>(i)]), i == shown)
                << "face " << face << ", bubble " << i;
    }
    panel->HideFukidahi();
    for (const auto& bubble : panel->FukidashiList) EXPECT_FALSE(Active(bubble));
}

TEST_F(UIResultTest, LogosNameAndReward) {
    // The two logos are independent: opening the second does not close the first.
    panel->OpenCompleteLogo();
    panel->OpenFailureLogo();
    panel->OpenName("大份番茄三明治");
    EXPECT_TRUE(Active(panel->CompleteLogo));
    EXPECT_TRUE(Active(panel->FailureLogo));
    EXPECT_TRUE(panel->NameText.Get()->gameObject()->activeSelf());
    EXPECT_EQ(panel->NameText.Get()->text(), "大份番茄三明治");

    panel->ShowRewardCoin(150);
    panel->ShowRewardAdPow(3);
    EXPECT_TRUE(Active(panel->RewardCoinContents));
    EXPECT_TRUE(Active(panel->AdButton));
    EXPECT_EQ(panel->RewardCoinText.Get()->text(), "150");
    // The two bytes are the UTF-8 form of the multiplication sign. The literal is split because a
    // hex escape takes in every hex digit that follows, so the 3 would become part of it.
    EXPECT_EQ(panel->AdPowText.Get()->text(),
              "\xC3\x97"
              "3");
    panel->UpdateRewardCoin(450);
    EXPECT_EQ(panel->RewardCoinText.Get()->text(), "450");
    panel->HideRewardCoin();
    panel->HideRewardAdPow();
    EXPECT_FALSE(Active(panel->RewardCoinContents));
    EXPECT_FALSE(Active(panel->AdButton));

    for (const auto& star : stars->StarList) star.Get()->SetActive(true);
    // Unlike OpenStar, Hide also switches off the star row's own object, together with each object
    // in the reveal list.
    panel->Hide();
    EXPECT_FALSE(Active(panel->CompleteLogo));
    EXPECT_FALSE(Active(panel->FailureLogo));
    EXPECT_FALSE(panel->NameText.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(stars->gameObject()->activeSelf());
    for (const auto& e : display->UIResult_DisplayObjs) EXPECT_FALSE(Active(e.DisplayObj));
}

TEST_F(UIResultTest, FoodRowsTakeTheCountsMostFrequentFirst) {
    using F = FoodType;
    // Cheese occurs three times, tomato twice and poop once. Tomato comes first both in this list
    // and by enum value, so cheese in the top row can only come from ordering by count.
    OpenFoodList({F::TOMATO, F::CHEESE, F::CHEESE, F::POOP, F::CHEESE, F::TOMATO});
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Model" + std::to_string(static_cast<int>(F::CHEESE)), "x 3"},
        {"Model" + std::to_string(static_cast<int>(F::TOMATO)), "x 2"},
        {"Model" + std::to_string(static_cast<int>(F::POOP)), "x 1"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        ResultFoodListItem* row = Row(i);
        // Asserted, because the checks below dereference the model.
        ASSERT_TRUE(row->Food()) << "row " << i;
        EXPECT_EQ(row->Food()->name(), rows[i].first);
        EXPECT_EQ(row->NumText.Get()->text(), rows[i].second);
        EXPECT_TRUE(row->gameObject()->activeSelf());
        EXPECT_EQ(row->Food()->transform()->parent(), row->FoodRoot.Get()->transform());
        EXPECT_EQ(row->Food()->transform()->localScale(), glm::vec3(50.0f));
    }
}

TEST_F(UIResultTest, UnusedRowsAreLeftOutOfTheReveal) {
    using F = FoodType;
    struct Case {
        const char* name;
        std::vector<FoodType> foods;
        std::vector<bool> enabled;  // star row, then the rows
        std::vector<bool> rowsShown;
    };
    // There are three rows, so n kinds enable the star row and the first min(n, 3) rows. In the
    // last case meat counts 3, bacon 2, and egg, sushi and kraken 1 each, so two kinds find no
    // row.
    const std::vector<Case> cases = {
        {"empty", {}, {true, false, false, false}, {false, false, false}},
        {"two kinds", {F::EGG, F::EGG, F::BACON}, {true, true, true, false}, {true, true, false}},
        {"five kinds, three rows",
         {F::EGG, F::BACON, F::BACON, F::MEAT, F::MEAT, F::MEAT, F::SUSHI, F::KRAKEN},
         {true, true, true, true},
         {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the flags again before each fill, so that a false flag afterwards comes from this
        // case and not from the one before.
        panel->EnableMainObjectAll();
        OpenFoodList(c.foods);
        EXPECT_EQ(Enabled(), c.enabled);
        for (size_t i = 0; i < c.rowsShown.size(); ++i)
            EXPECT_EQ(Row(i)->gameObject()->activeSelf(), c.rowsShown[i]) << "row " << i;
    }
    // The five kinds: the three most frequent are listed.
    EXPECT_EQ(Row(0)->NumText.Get()->text(), "x 3");
    EXPECT_EQ(Row(1)->NumText.Get()->text(), "x 2");
    EXPECT_EQ(Row(2)->NumText.Get()->text(), "x 1");
    // Egg, sushi and kraken tie at one each. Sushi has the lowest enum value but egg appears first
    // in the input, so the tie goes to the earlier food.
    EXPECT_EQ(Row(2)->Food()->name(), "Model" + std::to_string(static_cast<int>(F::EGG)));
}

TEST_F(UIResultTest, ARowOpenedTwiceKeepsOneModel) {
    ResultFoodListItem* row = Row(0);
    row->Open(FoodType::EGG, 12, *foodList);
    row->Open(FoodType::MEAT, 12, *foodList);
    // The frame is stepped before counting, so the check holds whether the egg model leaves at
    // once or with the end of the frame.
    engine.Step(kFrame);
    EXPECT_EQ(row->FoodRoot.Get()->transform()->childCount(), 1u);
    EXPECT_EQ(row->Food()->name(), "Model" + std::to_string(static_cast<int>(FoodType::MEAT)));
    EXPECT_EQ(row->NumText.Get()->text(), "x 12");

    // Hide switches the row off but keeps its model, while Close also drops the model and empties
    // the text.
    row->Hide();
    EXPECT_FALSE(row->gameObject()->activeSelf());
    EXPECT_TRUE(row->Food());
    row->Close();
    engine.Step(kFrame);
    EXPECT_EQ(row->FoodRoot.Get()->transform()->childCount(), 0u);
    EXPECT_EQ(row->NumText.Get()->text(), "");
    EXPECT_FALSE(row->Food());
}

TEST_F(UIResultTest, AModelSitsWhereItsRowIsOnThePanelPlane) {
    OpenFoodList({FoodType::EGG, FoodType::MEAT});
    for (size_t i = 0; i < 2; ++i) {
        const glm::vec3 root = Row(i)->FoodRoot.Get()->transform()->position();
        const glm::vec3 model = Row(i)->Food()->transform()->position();
        EXPECT_NEAR(model.x, root.x, 1e-2f) << "row " << i;
        EXPECT_NEAR(model.y, root.y, 1e-2f) << "row " << i;
        // Depth is compared with the panel and not with FoodRoot: the row gives x and y, the
        // panel's plane gives z.
        EXPECT_NEAR(model.z, panel->transform()->position().z, 1e-2f) << "row " << i;
    }
    // Both kinds occur once, so they keep their input order and the egg row lies above the meat
    // row.
    EXPECT_GT(Row(0)->Food()->transform()->position().y, Row(1)->Food()->transform()->position().y);

    // A camera that cannot see the panel's plane leaves the model at the origin.
    cameraUI->transform()->SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 90.0f, 0.0f))));
    // The position is worked out when a row is opened, so turning the camera shows no effect until
    // Open runs again.
    Row(0)->Open(FoodType::EGG, 1, *foodList);
    EXPECT_EQ(Row(0)->Food()->transform()->position(), glm::vec3(0.0f));
}

TEST_F(UIResultTest, AFoodKindWithoutAModelIsLoggedAndListedWithoutOne) {
    // With three prefabs left there is none for AVOCADO, whose value is 17. The row must still
    // show its count.
    foodList->FoodPrefabList.resize(3);
    sw::LogCapture log;
    OpenFoodList({FoodType::AVOCADO});
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "ResultFoodList: no display model for AVOCADO"));
    EXPECT_FALSE(Row(0)->Food());
    EXPECT_EQ(Row(0)->NumText.Get()->text(), "x 1");
}

TEST_F(UIResultTest, ClosingTheFoodListShrinksItThenClosesTheRows) {
    OpenFoodList({FoodType::EGG});
    panel->CloseFoodList();
    // Nine frames in, the list is shrinking and its rows are still open; after 21 frames the scale
    // is 0 and they are closed. Closing them earlier would empty the list while it can still be
    // seen.
    engine.StepFrames(9, kFrame);
    EXPECT_TRUE(Row(0)->gameObject()->activeSelf());
    EXPECT_LT(foodList->transform()->localScale().x, 1.0f);
    engine.StepFrames(12, kFrame);
    EXPECT_FALSE(Row(0)->gameObject()->activeSelf());
    EXPECT_EQ(foodList->transform()->localScale(), glm::vec3(0.0f));

    // The next result opens it at full size again.
    OpenFoodList({FoodType::EGG});
    // Closing left the scale at 0, so the fill has to restore it or the next list would stay
    // invisible.
    EXPECT_EQ(foodList->transform()->localScale(), glm::vec3(1.0f));
    // Hiding has no shrink, so the row is off without a frame being stepped.
    panel->HideFoodList();
    EXPECT_FALSE(Row(0)->gameObject()->activeSelf());
}

TEST_F(UIResultTest, TheFoodListHidesItsRowsWhenFirstActive) {
    sw::GameObject* list = sw::GameObject::Create("OtherList");
    // The object is inactive before the component is added, which puts off the component's start.
    // The row therefore stays on through the first frame and goes off in the frame after the list
    // is activated.
    list->SetActive(false);
    auto* other = list->AddComponent<ResultFoodList>();
    sw::GameObject* row = UiObject("Row", list->transform());
    other->ItemList.emplace_back(row->AddComponent<ResultFoodListItem>());
    engine.Step(kFrame);
    EXPECT_TRUE(row->activeSelf());
    list->SetActive(true);
    engine.Step(kFrame);
    EXPECT_FALSE(row->activeSelf());
}

}  // namespace
