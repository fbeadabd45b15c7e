/*
 * Tests the debug panel without drawing anything. Options are registered with an owner pointer, a
 * label, category and sort order, and callbacks; the returned token is then used to set, invoke or
 * remove them. The panel's listing order, its refusal of wrong requests and its visibility
 * listeners are checked too, including callbacks that change the panel while it is calling them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/HeadlessDebugPanel.h"

namespace {

std::vector<std::string> Labels(const sw::HeadlessDebugPanel& panel) {
    std::vector<std::string> labels;
    // Keeps the order of Options(), so comparing the labels compares the panel's whole sorting.
    for (const sw::DebugOption& o : panel.Options()) labels.push_back(o.info.label);
    return labels;
}

}  // namespace

TEST(HeadlessDebugPanel, OrdersCategoriesByLowestSortOrderAndOptionsBySortThenRegistration) {
    sw::HeadlessDebugPanel panel;
    // Its address serves only as the owner's identity; the value is not used.
    int owner = 0;
    auto get = [] { return true; };
    // Registered with 900 before 10 in the same category, so plain registration order would fail
    // the check.
    panel.AddBool(&owner, {"late", "RemoteConfig", 900}, get);
    panel.AddBool(&owner, {"speed", "RemoteConfig", 10}, get);
    panel.AddOperation(&owner, {"refresh", "Debug", 5}, [] {});
    panel.AddBool(&owner, {"first of ties", "Tools", 5}, get);
    panel.AddBool(&owner, {"second of ties", "Tools", 5}, get);
    panel.AddBool(&owner, {"coin", "Debug", 20}, get);
    panel.AddBool(&owner, {"unsorted", "", 0}, get);

    // "" ranks 0; Debug and Tools both rank 5 and go by name; RemoteConfig ranks 10.
    EXPECT_EQ(panel.Categories(), (std::vector<std::string>{"", "Debug", "Tools", "RemoteConfig"}));
    // Categories come first, then the sort order inside them: refresh (5) precedes coin (20)
    // although Tools entries also have 5. The two ties keep the order in which they were added.
    EXPECT_EQ(Labels(panel),
              (std::vector<std::string>{"unsorted", "refresh", "coin", "first of ties",
                                        "second of ties", "speed", "late"}));
    const auto debug = panel.OptionsIn("Debug");
    ASSERT_EQ(debug.size(), 2u);
    EXPECT_EQ(debug[0]->kind(), sw::DebugOptionKind::Operation);
    EXPECT_EQ(debug[1]->info.label, "coin");
}

TEST(HeadlessDebugPanel, SettersAndOperationsAreInvokedByToken) {
    sw::HeadlessDebugPanel panel;
    int owner = 0;
    bool flag = false;
    int level = 1;
    float speed = 6.0f;
    std::string seed = "0";
    int refreshed = 0;
    const auto flagToken = panel.AddBool(
        &owner, {"flag", "A", 0}, [&] { return flag; }, [&](bool v) { flag = v; });
    const auto levelToken = panel.AddInt(
        &owner, {"Level", "A", 1}, [&] { return level; }, [&](int v) { level = v; });
    const auto speedToken = panel.AddFloat(
        &owner, {"PlayerSpeedZ", "A", 2}, [&] { return speed; }, [&](float v) { speed = v; });
    const auto seedToken = panel.AddText(
        &owner, {"Seed", "A", 3}, [&] { return seed; }, [&](std::string v) { seed = v; });
    // Has no setter, which makes the option read-only.
    const auto readOnly = panel.AddInt(&owner, {"frames", "A", 4}, [] { return 42; });
    const auto refresh = panel.AddOperation(&owner, {"refresh", "A", 5}, [&] { ++refreshed; });

    EXPECT_TRUE(panel.Set<bool>(flagToken, true));
    EXPECT_TRUE(panel.Set<int>(levelToken, 12));
    EXPECT_TRUE(panel.Set<float>(speedToken, 7.5f));
    EXPECT_TRUE(panel.Set<std::string>(seedToken, "1234"));
    EXPECT_TRUE(panel.Invoke(refresh));
    EXPECT_TRUE(flag);
    EXPECT_EQ(level, 12);
    EXPECT_FLOAT_EQ(speed, 7.5f);
    EXPECT_EQ(seed, "1234");
    EXPECT_EQ(refreshed, 1);
    // The getter is called at this point and reads the captured variable, so it returns the 12 set
    // above, not the 1 from registration.
    EXPECT_EQ(panel.Find("A", "Level")->Get<int>(), 12);
    EXPECT_EQ(panel.Find(readOnly)->Get<int>(), 42);

    // Wrong kind, read-only and unknown tokens change nothing.
    EXPECT_FALSE(panel.Set<int>(flagToken, 1));
    // The flag is true by now, so a bool converted to int would give 1; the false here means no
    // value is returned for the wrong type.
    EXPECT_FALSE(panel.Find(flagToken)->Get<int>());
    EXPECT_FALSE(panel.Set<int>(readOnly, 1));
    EXPECT_TRUE(panel.Find(readOnly)->readOnly());
    // An int option has a setter but nothing to run, so Invoke refuses it.
    EXPECT_FALSE(panel.Invoke(levelToken));
    EXPECT_FALSE(panel.Set<int>(9999, 1));
    EXPECT_EQ(level, 12);
}

TEST(HeadlessDebugPanel, RemovesByTokenAndByOwnerEvenFromInsideAnOperation) {
    sw::HeadlessDebugPanel panel;
    int controller = 0, store = 0;
    const auto level = panel.AddInt(&controller, {"Level", "Debug", 0}, [] { return 1; });
    panel.AddInt(&store, {"Coin", "Debug", 1}, [] { return 0; });
    int ran = 0;
    // Like "DeleteAll": the operation tears down the owner of the options, itself included.
    const auto deleteAll = panel.AddOperation(&controller, {"DeleteAll", "Debug", 2}, [&] {
        ++ran;
        // Removes the very option whose callback is running, so the panel must keep the callable
        // alive until it returns.
        panel.RemoveOwner(&controller);
    });
    EXPECT_TRUE(panel.Invoke(deleteAll));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(panel.Find(level));
    EXPECT_FALSE(panel.Find(deleteAll));
    EXPECT_EQ(Labels(panel), (std::vector<std::string>{"Coin"}));
    // The result is the number of options removed, and none are left for this owner.
    EXPECT_EQ(panel.RemoveOwner(&controller), 0u);

    const auto coin = panel.Find("Debug", "Coin")->token;
    EXPECT_TRUE(panel.Remove(coin));
    EXPECT_FALSE(panel.Remove(coin));
    // A category exists only through its options and goes away with the last one.
    EXPECT_TRUE(panel.Categories().empty());
}

TEST(HeadlessDebugPanel, VisibilityListenersHearEachChangeOnce) {
    sw::HeadlessDebugPanel panel;
    std::vector<bool> heard;
    panel.AddVisibilityListener([&](bool open) { heard.push_back(open); });
    panel.Open();
    panel.Open();
    EXPECT_TRUE(panel.IsOpen());
    panel.Close();
    panel.Close();
    // The second Open and the second Close change nothing, so they are not announced.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(HeadlessDebugPanel, ListenersMayRemoveThemselvesOrCloseThePanel) {
    sw::HeadlessDebugPanel panel;
    std::vector<std::string> heard;
    // Declared before the listener is added so the lambda can capture it by reference; it holds
    // the real token by the time the panel calls back.
    sw::IDebugPanel::ListenerToken once = 0;
    once = panel.AddVisibilityListener([&](bool open) {
        heard.push_back(std::string("once:") + (open ? "open" : "closed"));
        panel.RemoveVisibilityListener(once);
    });
    // Refuses to stay open: the others then hear only the newer state.
    const auto veto = panel.AddVisibilityListener([&](bool open) {
        // Closes from inside the open notification, so a second announcement starts before the
        // first has reached the later listener.
        if (open) panel.Close();
    });
    panel.AddVisibilityListener(
        [&](bool open) { heard.push_back(std::string("last:") + (open ? "open" : "closed")); });
    panel.Open();
    EXPECT_FALSE(panel.IsOpen());
    // The first listener hears "open" and removes itself, so the nested close does not reach it.
    // The last one hears "closed" and is never told of the outdated opening.
    EXPECT_EQ(heard, (std::vector<std::string>{"once:open", "last:closed"}));

    panel.RemoveVisibilityListener(veto);
    heard.clear();
    panel.Open();
    EXPECT_TRUE(panel.IsOpen());
    // With the veto gone the panel stays open, and the listener that removed itself stays silent.
    EXPECT_EQ(heard, (std::vector<std::string>{"last:open"}));
}
