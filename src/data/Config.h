/*
 * Derives an enum, a key count and a metadata table from one list of tuning keys. The list is a
 * macro that takes another macro, so a new row reaches the enum and the count here, and the table
 * in the source file, without further edits. A row's position sets the enum value, while its sort
 * priority is separate data for the debug panel. The literal's form sets the kind: 6.0f makes a
 * float key, whereas 6 would make an int key and change how its override is stored and read.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "data/DefaultValueAttribute.h"

// Every tuning key, in value order: KEY(name, default, sort priority, display name). The
// default's C++ type is the key's kind; an empty display name shows the key's name. A local
// override is stored under the key's name.
#define STACKWICH_CONFIG_KEYS(KEY)                                                        \
    KEY(AdInterval, 7, 200, "")                                                           \
    KEY(ShowAppReviewMission, 3, 201, "")                                                 \
    KEY(NotificationTime, "19:00", 202, "")                                               \
    KEY(is_gdpr_countries, false, 203, "GDPR")                                            \
    KEY(StageOrderBank, 34, 204, "ステージ順バンク")                                      \
    KEY(PlayerSpeedZ, 6.0f, 300, "前進速度")                                              \
    KEY(PlayerSpeedX, 7.0f, 301, "左右速度")                                              \
    KEY(is_rock_body_shake, true, 401, "岩激突時本体揺れ")                                \
    KEY(is_rock_camera_shake, true, 402, "岩激突時カメラ揺れ")                            \
    KEY(is_rock_knockback, false, 403, "岩激突時ノックバック")                            \
    KEY(HotFaceRate, 30.0f, 404, "辛い顔食材占有率(%)")                                   \
    KEY(HotFaceDeductStar, false, 405, "辛い顔時減点")                                    \
    KEY(Star0BadFoodNum, 3, 406, "星0マズイ食材個数")                                     \
    KEY(Star0BadFoodRate, 30.0f, 407, "星0マズイ食材占有率(%)")                           \
    KEY(Star2GoodFoodRate, 50.0f, 408, "星2ウマイ食材占有率(%)")                          \
    KEY(Star3GoodFoodRate, 80.0f, 409, "星3ウマイ食材占有率(%)")                          \
    KEY(Star0GameOver, false, 410, "星0でゲームオーバー")                                 \
    KEY(EnableGetFoodAnim, false, 411, "食材入手時アニメーション")                        \
    KEY(EnableJumpFoodAnim, false, 412, "ジャンプ時食材アニメーション")                   \
    KEY(EnablePoop, true, 413, "うんち使用可能")                                          \
    KEY(ReplacePoopFood, 17, 414, "うんち差し替え食材ID")                                 \
    KEY(EnableBadFood, true, 415, "マズイ食材使用可能")                                   \
    KEY(ReplaceBadFood, 17, 416, "マズイ差し替え食材ID")                                  \
    KEY(EnableMysteriousBonus, true, 417, "ミステリアスボーナス有効")                     \
    KEY(MysteriousFastRate, 34, 418, "ミステリアスボーナス:前半の上昇率")                 \
    KEY(MysteriousLatterRate, 23, 419, "ミステリアスボーナス:後半の上昇率")               \
    KEY(MysteriousLatterRateNum, 6, 420, "ミステリアスボーナス:後半上昇率になる獲得個数") \
    KEY(MysteriousOrderBank, 0, 421, "ミステリアスボーナス:開放順バンク")                 \
    KEY(SkinPriceBank, 1, 422, "スキン価格テーブルバンク")                                \
    KEY(HapticPatternBank, 1, 423, "振動パターンバンク")                                  \
    KEY(EnableGoalFaceSkin, false, 424, "ゴール顔スキン有効")                             \
    KEY(GoalFaceSkinBank, 0, 425, "ゴール顔スキンバンク")                                 \
    KEY(EnableRouletteBonus, true, 430, "ルーレットボーナス有効")                         \
    KEY(RouletteAppearTime, 1.5f, 431, "ルーレットのUIが表示されるまでの時間")            \
    KEY(RouletteSpeed, 1.5f, 432, "ルーレットの速度")                                     \
    KEY(RouletteNumCenter, 5, 433, "ルーレットの大当たり倍率")                            \
    KEY(RouletteNumSemiCenter, 3, 434, "ルーレットの当たり倍率")                          \
    KEY(RouletteNumEdge, 2, 435, "ルーレットのハズレ倍率")                                \
    KEY(RouletteRangeCenter, 0.2f, 436, "ルーレットの大当たり範囲")                       \
    KEY(RouletteRangeSemiCenter, 0.4f, 437, "ルーレットの当たり範囲")                     \
    KEY(EnableProdDebug, false, 900, "")

// Values run from 0 without gaps because no enumerator sets its own: AdInterval is 0,
// ShowAppReviewMission 1, NotificationTime 2. ConfigData::GetConfigs depends on this when it casts
// plain numbers to keys. Inserting a row shifts the later values, but overrides are stored by
// name, so they survive a reorder and are lost on a rename.
enum class Config : int32_t {
#define STACKWICH_CONFIG_MEMBER(key, defaultValue, sortPriority, displayName) key,
    STACKWICH_CONFIG_KEYS(STACKWICH_CONFIG_MEMBER)
#undef STACKWICH_CONFIG_MEMBER
};

// A row contributes the text "+1" and ignores its arguments, so a list of three rows would expand
// to 0 +1 +1 +1 = 3.
#define STACKWICH_CONFIG_COUNT(key, defaultValue, sortPriority, displayName) +1
inline constexpr int kConfigCount = 0 STACKWICH_CONFIG_KEYS(STACKWICH_CONFIG_COUNT);
#undef STACKWICH_CONFIG_COUNT

// This specialization has to be declared before code uses EnumMetadata<Config>, or the primary
// template would be instantiated instead.
template <>
struct EnumMetadata<Config> {
    // The element at index i describes the key whose value is i.
    static const std::vector<EnumMember>& Members();
};
