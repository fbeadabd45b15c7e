/*
 * Checks that bread skins and packs are found by exact ID, with null for a miss, first on a small
 * hand-built setting and then on the loaded asset.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "game/skins/BreadSkinSetting.h"

namespace {

BreadSkinSetting Catalogue() {
    BreadSkinSetting s;
    s.SettingList.resize(3);
    s.SettingList[0].ID = "BREAD_01";
    s.SettingList[1].ID = "BREAD_02";
    // The repeated ID shows that the search stops at the earliest entry: BREAD_02 must give index
    // 1, never 2.
    s.SettingList[2].ID = "BREAD_02";
    s.SkinPackList.push_back({"PACK_01", {"BREAD_02", "BREAD_03"}});
    return s;
}

TEST(BreadSkinSettingTest, LookupsReturnTheFirstExactMatchOrNull) {
    const BreadSkinSetting s = Catalogue();
    EXPECT_EQ(s.GetBreadSkin("BREAD_02"), &s.SettingList[1]);
    EXPECT_EQ(s.GetBreadSkin("bread_02"), nullptr);
    EXPECT_EQ(s.GetBreadSkin(""), nullptr);
    EXPECT_EQ(s.GetBreadSkinPackSet("PACK_01"), &s.SkinPackList[0]);
    EXPECT_EQ(s.GetBreadSkinPackSet("PACK_02"), nullptr);
}

TEST(BreadSkinSettingTest, TheAssetListsTheDefaultSkinAndIsKept) {
    const BreadSkinSetting* first = BreadSkinSetting::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetBreadSkin("BREAD_01"), nullptr);
    EXPECT_EQ(BreadSkinSetting::Instance(), first);
}

}  // namespace
