/*
 * Drives the skin shop window through its real templates, buttons and toggles, then checks what
 * reached the saved data, the event bus, the analytics log and the screen. A typical case writes
 * the page and price tables, sets ownership and coins, opens the window, presses something and
 * reads the results. Tables and tuning values go in before the window opens, because opening is
 * what fills the page from them. Saved data and tuning values live on through a test, so loops set
 * again whatever an earlier pass may have changed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SkinTestWorld.h"
#include "data/OptionSetting.h"
#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/core/CrashPoint.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameEventManager.h"
#include "game/skins/SkinIcon.h"
#include "game/skins/SkinSelectWindow.h"

namespace {

using nlohmann::json;

// Builds one entry of a page table; the order of the ids is the order in which the cells are
// expected on screen.
json Page(const char* rarity, std::vector<std::string> ids) {
    return {{"Comment", ""}, {"Rarity", rarity}, {"SkinList", ids}};
}

// Two price banks; bank 1 (the default) is the one the cases read.
json Prices(std::vector<int> common, std::vector<int> rare = {500, 700, 900, 1100}) {
    // The small prices 1 to 6 match nothing in bank 1, so a price read from the wrong bank shows
    // up at once.
    const json bank0 = {
        {"Comment", "0"},
        {"PriceSetList", {{{"Rarity", "Common"}, {"PriceList", {1, 2, 3, 4, 5, 6}}}}}};
    // A price is picked by how many skins of the page are already owned. With {0, 100, 200, 300}
    // and one skin owned, index 1 gives 100; the leading 0 belongs to a page with nothing owned.
    const json bank1 = {{"Comment", "1"},
                        {"PriceSetList",
                         {{{"Rarity", "Common"}, {"PriceList", common}},
                          {{"Rarity", "Rare"}, {"PriceList", rare}}}}};
    return {{"SkinPriceSetList", {bank0, bank1}}};
}

class SkinSelectWindowTest : public SkinTestWorld {
protected:
    // The listener captures this fixture, so it has to leave the bus before the fixture dies.
    // Removal passes a freshly built handle, which relies on handles being matched by their owner
    // and not by the lambda. It also runs for tests that did not listen.
    ~SkinSelectWindowTest() override {
        GameEventManager::RemoveEventHandle(GameEventType::NotificationOnClickSkinItem, Listener());
    }

    // Gives null when the template can't be instantiated or lacks the window component, so callers
    // assert before use. The window starts inactive and needs Open before anything can be seen.
    SkinSelectWindow* Make(const char* templateName = "UI/SkinSelectWindow_Bread") {
        sw::GameObject* go = sw::Instantiate(templateName, canvas->transform());
        return go ? go->GetComponent<SkinSelectWindow>() : nullptr;
    }
    // The bread window opened without the fade.
    SkinSelectWindow* OpenBread() {
        SkinSelectWindow* w = Make();
        if (w) w->Open(false);
        return w;
    }

    // The window keeps more cells than a page needs and switches the spare ones off. Filtering on
    // the active flag keeps list order, so index i here is entry i of the page. The raw pointers
    // last no longer than the window.
    static std::vector<SkinIcon*> ShownCells(const SkinSelectWindow& w) {
        std::vector<SkinIcon*> shown;
        for (const sw::Ref<SkinIcon>& ref : w.SkinIconList)
            if (ref.Get() && ref.Get()->gameObject()->activeSelf()) shown.push_back(ref.Get());
        return shown;
    }
    // Looks at the whole parent chain, so an active object under a hidden parent counts as hidden,
    // and so does an empty reference.
    static bool Visible(const sw::Ref<sw::GameObject>& go) {
        return go.Get() && go.Get()->activeInHierarchy();
    }
    // Takes references to components; for a reference to a GameObject the plain overload above
    // wins.
    template <typename T>
    static bool Visible(const sw::Ref<T>& c) {
        return c.Get() && c.Get()->gameObject()->activeInHierarchy();
    }
    // Has no null check: the object and its button must exist.
    static void Press(const sw::Ref<sw::GameObject>& go) {
        go.Get()->GetComponent<sw::Button>()->Press();
    }
    static void Press(const sw::Ref<sw::Button>& button) { button.Get()->Press(); }
    // Goes through the toggle's own pointer handling instead of the window's handler, so a cell
    // that refuses to switch on is tested as the player meets it.
    static void Click(SkinIcon* cell) { cell->Toggle.Get()->OnPointerClick({}); }

    // The pointer form of any_cast yields null for another type, so events whose parameter is not
    // exactly a std::string are skipped without throwing.
    GameEventHandle Listener() {
        return GameEventHandle::Of(this, [this](GameEvent& ev) {
            if (const auto* id = std::any_cast<std::string>(&ev.Param)) clicked.push_back(*id);
        });
    }
    void ListenForClicks() {
        GameEventManager::AppendEventHandle(GameEventType::NotificationOnClickSkinItem, Listener());
    }

    // Ids in order of arrival, so tests can check both how many clicks were announced and which.
    std::vector<std::string> clicked;
};

TEST_F(SkinSelectWindowTest, APageShowsItsCellsOwnershipAndTheNextPrice) {
    struct Case {
        const char* name;
        std::vector<std::string> page;
        std::vector<std::string> owned;
        int coins;
        std::vector<bool> locked;
        const char* price;  // nullptr: no unlock button
        bool notEnoughCoins;
    };
    // With the prices {0, 100, 200, 300}, two owned skins cost 200 for the next one and one owned
    // skin costs 100. The third case holds exactly 100 coins, which pins that a balance equal to
    // the price is enough.
    const Case cases[] = {
        {"two of three owned",
         {"BREAD_01", "BREAD_02", "BREAD_03"},
         {"BREAD_01", "BREAD_02"},
         500,
         {false, false, true},
         "200",
         false},
        {"balance below the price",
         {"BREAD_01", "BREAD_02", "BREAD_03"},
         {"BREAD_01", "BREAD_02"},
         150,
         {false, false, true},
         "200",
         true},
        {"only the default owned",
         {"BREAD_01", "BREAD_02", "BREAD_03"},
         {"BREAD_01"},
         100,
         {false, true, true},
         "100",
         false},
        {"all owned",
         {"BREAD_01", "BREAD_02"},
         {"BREAD_01", "BREAD_02"},
         0,
         {false, false},
         nullptr,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSetting("BreadSkinPageSetting", {{"PageList", {Page("Common", c.page)}}});
        WriteSetting("SkinPriceSetting", Prices({0, 100, 200, 300}));
        Own(c.owned);
        Data::SetCoin(c.coins);
        SkinSelectWindow* w = OpenBread();
        ASSERT_NE(w, nullptr);
        const std::vector<SkinIcon*> cells = ShownCells(*w);
        ASSERT_EQ(cells.size(), c.page.size());
        // Proves that spare cells exist, so the equal count above really shows that they were
        // hidden.
        EXPECT_GT(w->SkinIconList.size(), c.page.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->ItemID(), c.page[i]);
            EXPECT_EQ(cells[i]->IsLock(), c.locked[i]) << i;
            EXPECT_EQ(Visible(cells[i]->DisableContents), c.locked[i]) << i;
            EXPECT_EQ(Visible(cells[i]->EnableContents), !c.locked[i]) << i;
            // The default bread is the one selected.
            EXPECT_EQ(cells[i]->Toggle.Get()->isOn(), c.page[i] == "BREAD_01") << i;
        }
        EXPECT_EQ(Visible(w->UnlockButton), c.price != nullptr);
        // Without a price there is no text or shortage state to compare, so those checks apply
        // just to pages that still sell.
        if (c.price) {
            EXPECT_EQ(w->UnlockPriceText.Get()->text(), c.price);
            EXPECT_EQ(Visible(w->UnlockButton_max), c.notEnoughCoins);
        }
        EXPECT_FALSE(Visible(w->PageInfo));
        EXPECT_TRUE(Visible(w->AdCoinButton));
        EXPECT_EQ(w->AdCoinText.Get()->text(), "+150");
        // Destroyed at once so that the next case opens its own window with no earlier one left
        // under the canvas.
        sw::DestroyImmediate(w->gameObject());
    }
}

TEST_F(SkinSelectWindowTest, UnlockGrantsARandomLockedSkinOfThePageAndPaysItsPrice) {
    WriteSetting(
        "BreadSkinPageSetting",
        {{"PageList", {Page("Common", {"BREAD_01", "BREAD_02", "BREAD_03", "BREAD_04"})}}});
    WriteSetting("SkinPriceSetting", Prices({0, 100, 200, 300}));
    Data::SetCoin(1000);
    // A fixed seed makes the run repeatable, yet the checks accept any locked skin, so they don't
    // depend on which one the generator picks.
    sw::Random::InitState(7);
    SkinSelectWindow* w = OpenBread();
    ASSERT_NE(w, nullptr);

    int coins = 1000;
    // Each purchase raises the owned count and so moves the price one index on: 100, 200, then
    // 300. The balance goes 1000, 900, 700, 400.
    for (int price : {100, 200, 300}) {
        SCOPED_TRACE(price);
        ASSERT_EQ(w->UnlockPriceText.Get()->text(), std::to_string(price));
        const size_t ownedBefore = Data::Skin().HaveSkin.size();
        Press(w->UnlockButton);
        coins -= price;
        EXPECT_EQ(Data::Coin(), coins);
        ASSERT_EQ(Data::Skin().HaveSkin.size(), ownedBefore + 1);
        // The new skin is expected at the end of the list. The page had BREAD_01 owned from the
        // start, so the grant has to be one of the other three.
        const std::string granted = Data::Skin().HaveSkin.back();
        EXPECT_TRUE(granted == "BREAD_02" || granted == "BREAD_03" || granted == "BREAD_04");
        // Reading the last event also requires that the purchase logs nothing after its spend
        // record.
        const json spent = AnalyticsEvents().back();
        EXPECT_EQ(spent["name"], "spend_virtual_currency");
        EXPECT_EQ(spent["parameters"]["spend_type"], "skin_open");
        EXPECT_EQ(spent["parameters"]["value"], price);
        // Unlocked, not selected.
        EXPECT_EQ(Data::SelectSkin(), "BREAD_01");
    }
    // The page is complete: nothing more is sold, and pressing again changes nothing.
    EXPECT_FALSE(Visible(w->UnlockButton));
    // The button is hidden now, so the handler is called directly to show that it checks for a
    // complete page itself.
    const size_t events = AnalyticsEvents().size();
    w->OnClickUnlockButton();
    EXPECT_EQ(Data::Coin(), coins);
    EXPECT_EQ(Data::Skin().HaveSkin.size(), 4u);
    EXPECT_EQ(AnalyticsEvents().size(), events);
}

// Killed at each store of a purchase, the file holds the skin with its price or neither.
TEST_F(SkinSelectWindowTest, AKilledPurchaseKeepsNoSkinWithoutItsPrice) {
    WriteSetting("BreadSkinPageSetting",
                 {{"PageList", {Page("Common", {"BREAD_01", "BREAD_02", "BREAD_03"})}}});
    WriteSetting("SkinPriceSetting", Prices({0, 100, 200}));
    // Each pass arms a later save. A point beyond the last save of a purchase doesn't fire, and
    // the child then finishes the purchase and exits normally, which the final check accepts too.
    for (int point = 1; point <= 4; ++point) {
        SCOPED_TRACE(point);
        // The previous child may have left 900 coins and two skins in the file, so both values are
        // put back before the next pass.
        Data::SetCoin(1000);
        Data::SetSkin(Data::SkinData{{"BREAD_01"}});
        SkinSelectWindow* w = OpenBread();
        ASSERT_NE(w, nullptr);
        // The child gets a copy of the process and shares just the files on disk, so it can be
        // killed in mid-purchase while the test goes on in the parent.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Armed in the child alone and after the setup saves, so those saves neither use up
            // the count nor kill the test itself.
            sw::ArmCrashPoint(("prefs-save:" + std::to_string(point)).c_str());
            // If the child survives the press it leaves through _exit, which skips destructors and
            // so keeps it from tearing down the temp folder and store the parent still uses.
            Press(w->UnlockButton);
            ::_exit(0);
        }
        int status = 0;
        // The parent must wait for the child to end before reading the file. The exit status is
        // not judged, since a kill and a normal exit are both expected.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The parent's memory still holds the state from before the purchase. Reopening the store
        // makes the checks read what the child left on disk.
        Restart();
        const int coins = Data::Coin();
        const size_t owned = Data::Skin().HaveSkin.size();
        // The first unlock costs 100, so the valid pairs are 1000 coins with one skin or 900 with
        // two. Any other mix means that half a purchase was saved.
        EXPECT_TRUE((coins == 1000 && owned == 1) || (coins == 900 && owned == 2))
            << coins << " coins, " << owned << " skins";
    }
}

TEST_F(SkinSelectWindowTest, WithoutEnoughCoinsNothingIsSoldAndTheTipShows) {
    WriteSetting("BreadSkinPageSetting",
                 {{"PageList", {Page("Common", {"BREAD_01", "BREAD_02", "BREAD_03"})}}});
    // One owned skin makes the price 200, which is 50 more than the balance set below.
    WriteSetting("SkinPriceSetting", Prices({0, 200, 300}));
    Data::SetCoin(150);
    SkinSelectWindow* w = OpenBread();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Visible(w->UnlockButton_max));
    Press(w->UnlockButton_max);
    // The unlock itself refuses too: a balance below the price never buys a skin.
    w->OnClickUnlockButton();
    // Two tips, one from the button shown when coins are short and one from the direct unlock
    // call.
    EXPECT_EQ(tipsUI->tips, (std::vector<std::string>{"金币不足！", "金币不足！"}));
    EXPECT_EQ(Data::Coin(), 150);
    EXPECT_EQ(Data::Skin().HaveSkin, std::vector<std::string>{"BREAD_01"});
    EXPECT_TRUE(AnalyticsEvents().empty());
}

TEST_F(SkinSelectWindowTest, SelectingAnOwnedSkinStoresItAndTellsTheBusButLockedCellsStayOff) {
    WriteSetting("BreadSkinPageSetting",
                 {{"PageList", {Page("Common", {"BREAD_01", "BREAD_02", "BREAD_03"})}}});
    Own({"BREAD_01", "BREAD_02"});
    ListenForClicks();
    SkinSelectWindow* w = OpenBread();
    ASSERT_NE(w, nullptr);
    const std::vector<SkinIcon*> cells = ShownCells(*w);
    // Stops the test here if the page is wrong, since the cells are indexed without a check below.
    ASSERT_EQ(cells.size(), 3u);
    // Refreshing the page is not a click.
    EXPECT_TRUE(clicked.empty());

    // One click must do four things: store the id, announce it once, switch this cell on and
    // switch the former one off.
    Click(cells[1]);
    EXPECT_EQ(Data::SelectSkin(), "BREAD_02");
    EXPECT_EQ(clicked, std::vector<std::string>{"BREAD_02"});
    EXPECT_TRUE(cells[1]->Toggle.Get()->isOn());
    EXPECT_FALSE(cells[0]->Toggle.Get()->isOn());

    // BREAD_03 is locked, so the click must leave the stored choice, the bus and the toggle as
    // they were.
    Click(cells[2]);
    EXPECT_EQ(Data::SelectSkin(), "BREAD_02");
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_FALSE(cells[2]->Toggle.Get()->isOn());

    // Owned and selected skins survive a restart.
    Restart();
    EXPECT_EQ(Data::SelectSkin(), "BREAD_02");
    EXPECT_EQ(Data::Skin().HaveSkin, (std::vector<std::string>{"BREAD_01", "BREAD_02"}));
    // The window outlived the restart, so a refresh has to take the selection from the reopened
    // store.
    w->UpdateInfo();
    EXPECT_TRUE(cells[1]->Toggle.Get()->isOn());
}

TEST_F(SkinSelectWindowTest, APackEntryShowsOneOfItsBreadsSelectedWithAnyMember) {
    // The authored Rare page lists PACK_01 (BREAD_10, BREAD_11) last.
    Own({"BREAD_01", "PACK_01"});
    // Just the pack id is in the owned list, while the selection names one of its members. Both
    // the lock state and the selected state therefore have to be worked out through the pack.
    Data::SetSelectSkin("BREAD_11");
    SkinSelectWindow* w = OpenBread();
    ASSERT_NE(w, nullptr);
    std::set<std::string> seen;
    // A member is drawn at random when the page is shown. Fixed seeds keep the result repeatable,
    // and sixteen draws give both members a chance to appear.
    for (int seed = 0; seed < 16; ++seed) {
        sw::Random::InitState(seed);
        // Opening goes back to the first page, so one step forward lands on the Rare page in each
        // pass.
        w->Open(false);
        w->OnClickNextPageButton();
        const std::vector<SkinIcon*> cells = ShownCells(*w);
        ASSERT_EQ(cells.size(), 4u);
        SkinIcon* pack = cells[3];
        EXPECT_TRUE(pack->ItemID() == "BREAD_10" || pack->ItemID() == "BREAD_11") << pack->ItemID();
        EXPECT_FALSE(pack->IsLock());
        // Must hold even when the cell shows BREAD_10 while BREAD_11 is the stored choice.
        EXPECT_TRUE(pack->Toggle.Get()->isOn());
        seen.insert(pack->ItemID());
    }
    EXPECT_EQ(seen.size(), 2u);
    // Selecting the shown member selects that bread, never the pack.
    w->OnClickNextPageButton();
    // Going one page on and back shows the Rare page again, which may draw the other member, so
    // the id is read only afterwards.
    w->OnClickPrevPageButton();
    const std::string shown = ShownCells(*w)[3]->ItemID();
    w->OnClickSkinItem(shown);
    EXPECT_EQ(Data::SelectSkin(), shown);
}

TEST_F(SkinSelectWindowTest, ArrowsWalkThePagesAndStopAtTheEnds) {
    struct Case {
        bool bonus;
        int pages;
    };
    // The bonus setting decides whether a fourth page is listed. It is set before opening, so each
    // pass needs a new window.
    for (const Case c : {Case{true, 4}, Case{false, 3}}) {
        SCOPED_TRACE(c.bonus);
        ConfigData::SetLocalValue(Config::EnableMysteriousBonus, c.bonus);
        SkinSelectWindow* w = OpenBread();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(static_cast<int>(w->GetPageList().size()), c.pages);
        EXPECT_FALSE(Visible(w->PrevArrow));
        EXPECT_TRUE(Visible(w->NextArrow));
        // The index starts at 0, so four pages take three presses to reach index 3.
        for (int i = 1; i < c.pages; ++i) Press(w->NextArrow);
        EXPECT_EQ(w->PageIndex(), c.pages - 1);
        EXPECT_FALSE(Visible(w->NextArrow));
        EXPECT_TRUE(Visible(w->PrevArrow));
        // The arrow is hidden at the end, so the handler is called directly to show that the index
        // stops there by itself.
        w->OnClickNextPageButton();
        EXPECT_EQ(w->PageIndex(), c.pages - 1);
        Press(w->PrevArrow);
        EXPECT_EQ(w->PageIndex(), c.pages - 2);
        // Opening again starts at the first page.
        w->Open(false);
        EXPECT_EQ(w->PageIndex(), 0);
        // The same at the other end: the index must stay at 0 and not turn negative.
        w->OnClickPrevPageButton();
        EXPECT_EQ(w->PageIndex(), 0);
        sw::DestroyImmediate(w->gameObject());
    }
}

TEST_F(SkinSelectWindowTest, TheSecretPageSellsNothingWhateverIsOwned) {
    // Far more than any price in play, so a missing unlock button can't be put down to a lack of
    // coins.
    Data::SetCoin(100000);
    for (const std::vector<std::string>& owned :
         {std::vector<std::string>{"BREAD_01"}, std::vector<std::string>{"BREAD_01", "BREAD_15"}}) {
        Own(owned);
        SkinSelectWindow* w = OpenBread();
        ASSERT_NE(w, nullptr);
        // Three steps lead from index 0 to index 3, the page that the bonus setting adds.
        for (int i = 0; i < 3; ++i) w->OnClickNextPageButton();
        ASSERT_EQ(w->PageIndex(), 3);
        EXPECT_TRUE(Visible(w->PageInfo));
        EXPECT_FALSE(Visible(w->UnlockButton));
        EXPECT_FALSE(Visible(w->AdCoinButton));
        EXPECT_EQ(ShownCells(*w).size(), 6u);
        // Calling the handler past the hidden button shows that the refusal does not rest on
        // visibility alone.
        w->OnClickUnlockButton();
        EXPECT_EQ(Data::Skin().HaveSkin, owned);
        EXPECT_EQ(Data::Coin(), 100000);
        sw::DestroyImmediate(w->gameObject());
    }
}

TEST_F(SkinSelectWindowTest, PricesFollowTheTunedBank) {
    WriteSetting("BreadSkinPageSetting",
                 {{"PageList", {Page("Common", {"BREAD_01", "BREAD_02", "BREAD_03"})}}});
    WriteSetting("SkinPriceSetting", Prices({0, 200, 300}));
    struct Case {
        int bank;
        const char* price;  // nullptr: nothing sold
        const char* error;
    };
    // With one skin owned, index 1 is read: 200 from bank 1 and 2 from bank 0. With two banks the
    // valid numbers are 0 and 1, so 2 and -1 fall just outside on either side and must hide the
    // button and log an error.
    const Case cases[] = {
        {1, "200", nullptr},
        {0, "2", nullptr},
        {2, nullptr, "SkinPriceSetting: SkinPriceBank 2 is not one of the 2 price sets"},
        {-1, nullptr, "SkinPriceSetting: SkinPriceBank -1 is not one of the 2 price sets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        ConfigData::SetLocalValue(Config::SkinPriceBank, c.bank);
        // A new capture for each case, so an error logged by an earlier bank can't satisfy a later
        // check.
        sw::LogCapture log;
        SkinSelectWindow* w = OpenBread();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Visible(w->UnlockButton), c.price != nullptr);
        if (c.price) {
            EXPECT_EQ(w->UnlockPriceText.Get()->text(), c.price);
        }
        if (c.error) {
            EXPECT_TRUE(log.Contains(sw::LogLevel::Error, c.error));
        }
        sw::DestroyImmediate(w->gameObject());
    }
    // A page with more locked skins than prices sells nothing rather than guessing.
    WriteSetting("SkinPriceSetting", Prices({0}));
    // The loop ended on bank -1. Bank 1 is chosen again so that the error comes from the short
    // price list: one owned skin needs index 1, and the list {0} has just index 0.
    ConfigData::SetLocalValue(Config::SkinPriceBank, 1);
    sw::LogCapture log;
    SkinSelectWindow* w = OpenBread();
    EXPECT_FALSE(Visible(w->UnlockButton));
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error,
                             "SkinSelectWindow: no price for an unlock with 1 skins owned on a "
                             "Common page"));
}

TEST_F(SkinSelectWindowTest, TheAdvertisementButtonPaysTheSkinAdCoins) {
    WriteSetting("BreadSkinPageSetting",
                 {{"PageList", {Page("Common", {"BREAD_01", "BREAD_02"})}}});
    WriteSetting("SkinPriceSetting", Prices({0, 200}));
    Data::SetCoin(100);
    SkinSelectWindow* w = OpenBread();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Visible(w->UnlockButton_max));
    Press(w->AdCoinButton);
    // The starting 100 plus the 150 promised on the button. The payout is checked without stepping
    // a frame.
    EXPECT_EQ(Data::Coin(), 250);
    const json earned = AnalyticsEvents().back();
    EXPECT_EQ(earned["name"], "earn_virtual_currency");
    EXPECT_EQ(earned["parameters"]["earn_type"], "skin_shop_ad");
    EXPECT_EQ(earned["parameters"]["value"], 150);
    // The page is refreshed: the balance now covers the price.
    EXPECT_FALSE(Visible(w->UnlockButton_max));

    // On a store channel without a video ready the button is hidden and pays nothing.
    sdk.setting().Channel = "oppo";
    // Changing the publisher settings alone does not redraw the window; the refresh on the next
    // line decides anew whether the button shows.
    sdk.setting().AdsReady = false;
    w->UpdateInfo();
    EXPECT_FALSE(Visible(w->AdCoinButton));
    w->OnClickAdButton();
    // Sixty frames are one second of game time, enough to catch a payout that arrives late.
    Step(60);
    EXPECT_EQ(Data::Coin(), 250);
}

TEST_F(SkinSelectWindowTest, OpeningFadesInAndOnlyAnAnimatedCloseIsAnnounced) {
    int closed = 0;
    // The counter's address serves as the handle's owner. The lambda refers to a local, so the
    // handle is removed at the end of the test.
    const auto handle = GameEventHandle::Of(&closed, [&closed](GameEvent&) { ++closed; });
    GameEventManager::AppendEventHandle(GameEventType::NotificationCloseSkinWindow, handle);
    SkinSelectWindow* w = Make();
    ASSERT_NE(w, nullptr);
    sw::CanvasGroup* group = w->CanvasGroup.Get();
    // Hidden from creation, its preview camera off.
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_FALSE(Visible(w->SkinCamera));

    w->Open(true);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_TRUE(w->SkinCamera.Get()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // Six frames are 0.1 seconds, which must fall inside the fade.
    Step(6);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    // Thirteen frames in all, about 0.22 seconds, by which time the fade must be over.
    Step(7);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    Press(w->CloseButton);
    // The preview camera goes off as soon as closing starts, while the window stays active until
    // its fade ends.
    EXPECT_FALSE(w->SkinCamera.Get()->gameObject()->activeSelf());
    Step(6);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    // The close event belongs to the end of the fade, so nothing may have been announced halfway.
    EXPECT_EQ(closed, 0);
    Step(7);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_EQ(closed, 1);

    w->Open(false);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // Closing without animation hides the window and sets its alpha to 0 within the call.
    w->Close(false);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // Longer than the fade, so a late announcement would have been counted by now.
    Step(20);
    EXPECT_EQ(closed, 1);
    GameEventManager::RemoveEventHandle(GameEventType::NotificationCloseSkinWindow, handle);
}

TEST_F(SkinSelectWindowTest, TabsAskTheHudToSwitchPages) {
    std::vector<GameEventType> sent;
    // One handle serves both event types, and recording the type of each event shows which tab
    // sent it and in what order.
    const auto handle =
        GameEventHandle::Of(&sent, [&sent](GameEvent& ev) { sent.push_back(ev.EventType); });
    GameEventManager::AppendEventHandle(GameEventType::NotificationClickSkinTab, handle);
    GameEventManager::AppendEventHandle(GameEventType::NotificationClickGoalTab, handle);
    SkinSelectWindow* w = OpenBread();
    ASSERT_NE(w, nullptr);
    Press(w->GoalTab);
    Press(w->SkinTab);
    EXPECT_EQ(sent, (std::vector<GameEventType>{GameEventType::NotificationClickGoalTab,
                                                GameEventType::NotificationClickSkinTab}));
    // The handle writes into a local vector, so it must be taken off both event types before the
    // test returns.
    GameEventManager::RemoveEventHandle(GameEventType::NotificationClickSkinTab, handle);
    GameEventManager::RemoveEventHandle(GameEventType::NotificationClickGoalTab, handle);
}

TEST_F(SkinSelectWindowTest, AMalformedPageTableShowsAnEmptyWindowAndSaysWhy) {
    // The entry names a rarity but has no SkinList. It is written as raw text because the usual
    // page builder would add that list.
    WriteAsset("settings/BreadSkinPageSetting.json", R"({"PageList": [{"Rarity": "Legendary"}]})");
    Own({"BREAD_01", "BREAD_02"});
    Data::SetCoin(1000);
    // Capturing starts before the window opens, so that messages from reading the table are caught
    // as well.
    sw::LogCapture log;
    SkinSelectWindow* w = OpenBread();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(ShownCells(*w).empty());
    EXPECT_FALSE(Visible(w->UnlockButton));
    EXPECT_FALSE(Visible(w->NextArrow));
    // Just the file path is required here, which leaves the wording of the parse error free.
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "settings/BreadSkinPageSetting.json"));
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "SkinSelectWindow: no skin pages to show"));
    // With no pages at all, neither handler may move the index or spend coins.
    w->OnClickNextPageButton();
    w->OnClickUnlockButton();
    EXPECT_EQ(w->PageIndex(), 0);
    EXPECT_EQ(Data::Coin(), 1000);
    EXPECT_EQ(Data::Skin().HaveSkin.size(), 2u);
}

// Face skins of the test's own, with plain models.
class FaceSkinWindowTest : public SkinSelectWindowTest {
protected:
    // The base fixtures prepare everything in their constructors, so this adds files only and has
    // no base SetUp to call. The tables must be in place before a test opens the face window.
    void SetUp() override {
        json faces = json::array();
        for (const char* id : {"FACE_01", "FACE_02", "FACE_03"}) {
            WriteAsset(std::string("prefabs/TestFace/") + id + ".json", json{{"name", id}}.dump());
            // Prefab is the path below the prefabs folder without its extension, so it has to
            // agree with the file written just above.
            faces.push_back({{"ID", id},
                             {"Rarity", "Common"},
                             {"Prefab", std::string("TestFace/") + id},
                             {"Thumbnail", nullptr}});
        }
        WriteSetting("FaceSkinSetting", {{"SettingList", faces}});
        // Face pages sit inside a list of banks, unlike the bread table, which has its PageList at
        // the top level.
        const json bank = {{"Comment", ""},
                           {"PageList", {Page("Common", {"FACE_01", "FACE_02", "FACE_03"})}}};
        WriteSetting("FaceSkinPageSetting", {{"PageBankList", {bank}}});
        WriteSetting("SkinPriceSetting", Prices({0, 100, 200, 300}));
    }
};

TEST_F(FaceSkinWindowTest, TheDefaultFaceCountsAsOwnedOnAFreshSave) {
    Data::SetCoin(1000);
    // The save names no face at all, yet the first cell must be unlocked and the price must be
    // 100, which is index 1. The default face therefore counts in the price as well.
    ASSERT_EQ(Data::Skin().HaveSkin, std::vector<std::string>{"BREAD_01"});
    SkinSelectWindow* w = Make("UI/SkinSelectWindow_Face");
    ASSERT_NE(w, nullptr);
    w->Open(false);
    std::vector<SkinIcon*> cells = ShownCells(*w);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_FALSE(cells[0]->IsLock());
    EXPECT_TRUE(cells[0]->Toggle.Get()->isOn());
    EXPECT_EQ(w->UnlockPriceText.Get()->text(), "100");
    // The preview shows the selected face under the preview root.
    ASSERT_NE(w->SkinObject(), nullptr);
    EXPECT_EQ(w->SkinObject()->name(), "FACE_01");
    EXPECT_EQ(w->SkinObject()->transform()->parent(), w->SkinRoot.Get());

    // Two purchases complete the page of three, so the 300 at index 3 is not reached.
    for (int i = 0; i < 2; ++i) Press(w->UnlockButton);
    const std::vector<std::string> owned = Data::Skin().HaveSkin;
    // Buying may write the default face into the save, but it must end up there exactly once.
    EXPECT_EQ(std::count(owned.begin(), owned.end(), "FACE_01"), 1);
    EXPECT_EQ(Data::Coin(), 1000 - 100 - 200);
    EXPECT_FALSE(Visible(w->UnlockButton));

    // Selecting a face stores it and rebuilds the preview.
    ListenForClicks();
    // The cells were collected before the purchases; the window reuses them on refresh, so the
    // third one is now an unlocked FACE_03.
    Click(cells[2]);
    EXPECT_EQ(Data::SelectFace(), "FACE_03");
    EXPECT_EQ(clicked, std::vector<std::string>{"FACE_03"});
    Step();
    ASSERT_NE(w->SkinObject(), nullptr);
    EXPECT_EQ(w->SkinObject()->name(), "FACE_03");
    // Checked after one frame has passed: the FACE_01 preview has to be gone and not merely joined
    // by the new one.
    EXPECT_EQ(w->SkinRoot.Get()->childCount(), 1u);
}

}  // namespace
