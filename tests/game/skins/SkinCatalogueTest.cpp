/*
 * Tests the skin settings in two ways: small lists written by the tests pin down the lookup rules,
 * and the authored assets are then checked for fitting together. A written setting is fetched
 * through Instance() after the write, and tuning values such as a bank number are set before the
 * lookup that depends on them. The settings are linked by ids, rarities and indexes: pages name
 * skins, the rarity of a page selects its price list, and the mysterious orders point into the
 * secret page. The authored checks follow these links from one setting to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SkinTestWorld.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "game/skins/BreadSkinPageSetting.h"
#include "game/skins/BreadSkinSetting.h"
#include "game/skins/FaceSkinPageSetting.h"
#include "game/skins/FaceSkinSetting.h"
#include "game/skins/MysteriousSkinSetting.h"
#include "game/skins/RewardSetting.h"
#include "game/skins/SkinPriceSetting.h"

namespace {

using nlohmann::json;

// Builds a page in the JSON form of the settings, with the rarity given by name. The comment is
// left empty because the checks on these pages do not read it.
json Page(const char* rarity, std::vector<std::string> ids) {
    return {{"Comment", ""}, {"Rarity", rarity}, {"SkinList", ids}};
}

// Keeps the order of the pages, so one comparison shows both which pages are listed and in what
// sequence.
std::vector<SkinRarity> Rarities(const std::vector<const SkinPage*>& pages) {
    std::vector<SkinRarity> out;
    for (const SkinPage* p : pages) out.push_back(p->Rarity);
    return out;
}

class SkinCatalogueTest : public SkinTestWorld {};

TEST_F(SkinCatalogueTest, SecretPagesAreListedOnlyWhileTheBonusIsOnButAlwaysFound) {
    // Two secret pages in different places: the listing has to drop both of them, while the bonus
    // lookup has to settle on the earlier one, S1.
    const json pages = {Page("Common", {"A"}), Page("Secret", {"S1"}), Page("Rare", {"B"}),
                        Page("Secret", {"S2"})};
    WriteSetting("BreadSkinPageSetting", {{"PageList", pages}});
    WriteSetting("FaceSkinPageSetting",
                 {{"PageBankList", {{{"Comment", ""}, {"PageList", pages}}}}});
    const BreadSkinPageSetting* bread = BreadSkinPageSetting::Instance();
    const FaceSkinPageSetting* faces = FaceSkinPageSetting::Instance();
    ASSERT_TRUE(bread && faces);
    using R = SkinRarity;
    // The setting pointers fetched above serve both rounds, so the switch must take effect when
    // the list is asked for and not when the setting is loaded.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        ConfigData::SetLocalValue(Config::EnableMysteriousBonus, on);
        const std::vector<R> expected =
            on ? std::vector<R>{R::Common, R::Secret, R::Rare, R::Secret}
               : std::vector<R>{R::Common, R::Rare};
        EXPECT_EQ(Rarities(bread->GetPageList()), expected);
        EXPECT_EQ(Rarities(faces->GetPageList()), expected);
        ASSERT_NE(bread->GetMysteriousBonusPageSetting(), nullptr);
        EXPECT_EQ(bread->GetMysteriousBonusPageSetting()->SkinList, std::vector<std::string>{"S1"});
        ASSERT_NE(faces->GetMysteriousBonusPageSetting(), nullptr);
    }
    // Without a secret page the bonus lookup gives null. Instance() is called again because the
    // pointer above was fetched before this rewrite.
    WriteSetting("BreadSkinPageSetting", {{"PageList", {Page("Common", {"A"})}}});
    EXPECT_EQ(BreadSkinPageSetting::Instance()->GetMysteriousBonusPageSetting(), nullptr);
}

TEST_F(SkinCatalogueTest, TheFaceBankWrapsAroundTheNumberOfBanks) {
    json banks = json::array();
    for (const char* id : {"BANK0", "BANK1", "BANK2"})
        banks.push_back({{"Comment", id}, {"PageList", {Page("Common", {id})}}});
    WriteSetting("FaceSkinPageSetting", {{"PageBankList", banks}});
    const FaceSkinPageSetting* faces = FaceSkinPageSetting::Instance();
    ASSERT_NE(faces, nullptr);
    // With three banks the tuned value is taken modulo 3: 3 gives 0 and 7 gives 1. For -1 the C++
    // remainder would be -1, which is no valid index, so negative values have to wrap to the
    // positive side, here to 2.
    const std::pair<int, const char*> cases[] = {
        {0, "BANK0"}, {2, "BANK2"}, {3, "BANK0"}, {7, "BANK1"}, {-1, "BANK2"}};
    for (const auto& [tuned, bank] : cases) {
        SCOPED_TRACE(tuned);
        ConfigData::SetLocalValue(Config::GoalFaceSkinBank, tuned);
        const std::vector<const SkinPage*> pages = faces->GetPageList();
        // Fatal, because pages[0] below would read past the end of an empty list.
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0]->SkinList[0], bank);
    }
}

TEST_F(SkinCatalogueTest, PriceListsComeFromTheTunedBankByRarity) {
    // Bank 0 has no Rare list, which gives a failing lookup inside a valid bank. Bank 1 puts Rare
    // first, so a lookup by position would fail, and has Common twice, where the earlier list
    // {100, 200} must win over {999}.
    const json sets = {
        {{"Comment", "0"}, {"PriceSetList", {{{"Rarity", "Common"}, {"PriceList", {10, 20}}}}}},
        {{"Comment", "1"},
         {"PriceSetList",
          {{{"Rarity", "Rare"}, {"PriceList", {500}}},
           {{"Rarity", "Common"}, {"PriceList", {100, 200}}},
           {{"Rarity", "Common"}, {"PriceList", {999}}}}}}};
    WriteSetting("SkinPriceSetting", {{"SkinPriceSetList", sets}});
    const SkinPriceSetting* prices = SkinPriceSetting::Instance();
    ASSERT_NE(prices, nullptr);
    struct Case {
        int bank;
        SkinRarity rarity;
        std::vector<int32_t> expected;
        const char* error;  // non-null: no list
    };
    // The two failures differ: bank 0 exists but lacks the rarity, while bank 2 is one past the
    // last set and, unlike the face bank, does not wrap. Both give null and an error that names
    // the bank.
    const Case cases[] = {
        {1, SkinRarity::Common, {100, 200}, nullptr},
        {1, SkinRarity::Rare, {500}, nullptr},
        {0, SkinRarity::Common, {10, 20}, nullptr},
        {0, SkinRarity::Rare, {}, "SkinPriceSetting: price set 0 has no prices for Rare"},
        {2,
         SkinRarity::Common,
         {},
         "SkinPriceSetting: SkinPriceBank 2 is not one of the 2 price sets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        ConfigData::SetLocalValue(Config::SkinPriceBank, c.bank);
        // A new capture for each case, so an error from an earlier case cannot satisfy this one.
        sw::LogCapture log;
        const std::vector<int32_t>* list = prices->GetSkinPriceList(c.rarity);
        if (c.error) {
            EXPECT_EQ(list, nullptr);
            EXPECT_TRUE(log.Contains(sw::LogLevel::Error, c.error));
        } else {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(*list, c.expected);
        }
    }
}

TEST_F(SkinCatalogueTest, LookupsByUnknownIdsAreNull) {
    const BreadSkinSetting* bread = BreadSkinSetting::Instance();
    ASSERT_NE(bread, nullptr);
    EXPECT_NE(bread->GetBreadSkin("BREAD_01"), nullptr);
    EXPECT_EQ(bread->GetBreadSkin("bread_01"), nullptr);
    // Packs and breads are looked up separately: the same id that finds no bread here finds a pack
    // on the next line.
    EXPECT_EQ(bread->GetBreadSkin("PACK_01"), nullptr);
    EXPECT_NE(bread->GetBreadSkinPackSet("PACK_01"), nullptr);
    EXPECT_EQ(bread->GetBreadSkinPackSet("PACK_99"), nullptr);
    // An empty list still loads as a setting, so the call below is made on a real object and not
    // even the default face is found in it.
    WriteSetting("FaceSkinSetting", {{"SettingList", json::array()}});
    EXPECT_EQ(FaceSkinSetting::Instance()->GetFaceSkin("FACE_01"), nullptr);

    const RewardSetting* reward = RewardSetting::Instance();
    ASSERT_NE(reward, nullptr);
    sw::LogCapture log;
    // The authored list has four entries, for 0 to 3 stars, so 4 is the first count without one.
    // The result is 0 coins and an error, not a read past the end.
    EXPECT_EQ(reward->GetStarCoin(4), 0);
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "RewardSetting: no StarCoin entry for 4 stars"));
}

TEST_F(SkinCatalogueTest, AFreshSaveOwnsTheDefaultBreadOnly) {
    EXPECT_EQ(Data::Skin().HaveSkin, std::vector<std::string>{"BREAD_01"});
    EXPECT_EQ(Data::SelectSkin(), "BREAD_01");
    // The default face is selected even though the owned list holds only the bread.
    EXPECT_EQ(Data::SelectFace(), "FACE_01");
}

// The authored bread catalogue holds together: every id a page lists exists, every sold page can
// be priced to the end in every bank, and the mysterious bonus has skins to hand out.
TEST_F(SkinCatalogueTest, TheAuthoredBreadCatalogueIsComplete) {
    const BreadSkinSetting* bread = BreadSkinSetting::Instance();
    const BreadSkinPageSetting* breadPages = BreadSkinPageSetting::Instance();
    const SkinPriceSetting* prices = SkinPriceSetting::Instance();
    const RewardSetting* reward = RewardSetting::Instance();
    const MysteriousSkinSetting* orders = MysteriousSkinSetting::Instance();
    ASSERT_TRUE(bread && breadPages && prices && reward && orders);

    ASSERT_GE(prices->SkinPriceSetList.size(), 2u);
    // Checks one page against every price bank, since tuning may select any of them. A page of six
    // skins needs at least six prices in each bank. The lambda changes SkinPriceBank and leaves it
    // at the last bank, so code after it must not count on the earlier value.
    const auto pricedToTheEnd = [&](const SkinPage& page, const char* what) {
        for (size_t bank = 0; bank < prices->SkinPriceSetList.size(); ++bank) {
            ConfigData::SetLocalValue(Config::SkinPriceBank, static_cast<int>(bank));
            const std::vector<int32_t>* list = prices->GetSkinPriceList(page.Rarity);
            // A fatal failure inside a lambda leaves only the lambda, so the remaining pages are
            // still checked.
            ASSERT_NE(list, nullptr) << what << " bank " << bank;
            EXPECT_GE(list->size(), page.SkinList.size()) << what << " bank " << bank;
            for (int32_t price : *list) EXPECT_GT(price, 0);
        }
    };

    // Counts page entries outside the secret pages; a pack counts as one, however many breads it
    // holds.
    int onSale = 0;
    bool pack = false;
    std::set<SkinRarity> rarities;
    for (const SkinPage& page : breadPages->PageList) {
        rarities.insert(page.Rarity);
        for (const std::string& id : page.SkinList) {
            if (SkinPage::IsPackId(id)) {
                const BreadSkinPackSet* set = bread->GetBreadSkinPackSet(id);
                ASSERT_NE(set, nullptr) << id;
                // Needed because the loop below would pass without checking a single bread if the
                // pack were empty.
                EXPECT_FALSE(set->SkinList.empty());
                for (const std::string& member : set->SkinList)
                    EXPECT_NE(bread->GetBreadSkin(member), nullptr) << member;
                pack = true;
            } else {
                EXPECT_NE(bread->GetBreadSkin(id), nullptr) << id;
            }
            if (page.Rarity != SkinRarity::Secret) ++onSale;
        }
        // Secret skins are handed out by the bonus and not sold, so their pages need no price
        // list.
        if (page.Rarity != SkinRarity::Secret) pricedToTheEnd(page, page.Comment.c_str());
    }
    EXPECT_GE(onSale, 8);
    EXPECT_TRUE(pack);
    EXPECT_TRUE(rarities.count(SkinRarity::Common) && rarities.count(SkinRarity::Rare) &&
                rarities.count(SkinRarity::SuperRare));
    const SkinPage* secret = breadPages->GetMysteriousBonusPageSetting();
    ASSERT_NE(secret, nullptr);
    EXPECT_GE(secret->SkinList.size(), 6u);

    // Goes through the whole catalogue, so a bread that no page lists must have its two models and
    // its sprite as well.
    for (const BreadSkin& skin : bread->SettingList) {
        SCOPED_TRACE(skin.ID);
        EXPECT_TRUE(sw::Content::TemplateExists(skin.TopBreadPrefab.name));
        EXPECT_TRUE(sw::Content::TemplateExists(skin.BottomBreadPrefab.name));
        EXPECT_NE(skin.BreadSprite, nullptr);
    }

    // Fatal, because the loop below indexes entries 1 to 3. Entry 0, for no stars, may be zero.
    ASSERT_EQ(reward->StarCoin.size(), 4u);
    for (int star = 1; star <= 3; ++star) EXPECT_GT(reward->StarCoin[star], 0);
    EXPECT_GT(reward->ResultAdCoinPow, 1);
    EXPECT_GT(reward->SkinAdCoin, 0);

    ASSERT_GE(orders->SkinOrderList.size(), 2u);
    for (const SkinOrder& order : orders->SkinOrderList) {
        // The set drops repeats. As many distinct values as there are secret skins, all within
        // range, means that every one is reachable: with six skins, {0, 1, 2, 3, 4, 4} yields five
        // values and fails. Without this, a skin left out of an order would never be offered under
        // that bank.
        std::set<int32_t> seen(order.Order.begin(), order.Order.end());
        EXPECT_EQ(seen.size(), secret->SkinList.size()) << order.Comment;
        for (int32_t k : order.Order) {
            EXPECT_GE(k, 0);
            EXPECT_LT(k, static_cast<int32_t>(secret->SkinList.size()));
        }
    }
}

TEST_F(SkinCatalogueTest, TheAuthoredFaceCatalogueIsComplete) {
    // The catalogue's models are the result face's templates.
    if (!sw::Content::TemplateExists("Face/FACE_01"))
        GTEST_SKIP() << "the face models are not in this build";
    const SkinPriceSetting* prices = SkinPriceSetting::Instance();
    ASSERT_NE(prices, nullptr);
    // As for the breads, a page must have a price for each of its skins in every bank, whichever
    // one tuning selects.
    const auto pricedToTheEnd = [&](const SkinPage& page, const char* what) {
        for (size_t bank = 0; bank < prices->SkinPriceSetList.size(); ++bank) {
            ConfigData::SetLocalValue(Config::SkinPriceBank, static_cast<int>(bank));
            const std::vector<int32_t>* list = prices->GetSkinPriceList(page.Rarity);
            ASSERT_NE(list, nullptr) << what << " bank " << bank;
            EXPECT_GE(list->size(), page.SkinList.size()) << what << " bank " << bank;
        }
    };
    const FaceSkinSetting* faces = FaceSkinSetting::Instance();
    const FaceSkinPageSetting* facePages = FaceSkinPageSetting::Instance();
    ASSERT_TRUE(faces && facePages);
    EXPECT_GE(faces->SettingList.size(), 6u);
    EXPECT_NE(faces->GetFaceSkin("FACE_01"), nullptr);
    ASSERT_GE(facePages->PageBankList.size(), 2u);
    // Reads the banks directly instead of through GetPageList, which would give only the tuned
    // bank and leave out secret pages while the bonus is off.
    for (const FaceSkinPageBank& bank : facePages->PageBankList) {
        for (const SkinPage& page : bank.PageList) {
            for (const std::string& id : page.SkinList)
                EXPECT_NE(faces->GetFaceSkin(id), nullptr) << id;
            if (page.Rarity != SkinRarity::Secret) pricedToTheEnd(page, bank.Comment.c_str());
        }
    }
}

}  // namespace
