/*
 * Forwards requests for tuning values one to one to two sources. The getters down to
 * RouletteRangeSemiCenter pass a Config key to ConfigData::GetValue; those from PlayerJumpPow on
 * return a field of the object that DebugOptions::Current() gives at that moment. No state is held
 * here, and nothing is clamped, combined or checked, so a switch and the number that goes with it
 * are read separately and the caller has to join them. Two calls in a row can differ if the source
 * changes in between.
 */
#include "data/OptionSetting.h"

#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/DebugOptions.h"

// The template argument is the getter's own return type. Keep the two the same when a type
// changes, or the value is silently converted on return, for example a float cut to an int.
float OptionSetting::PlayerSpeedZ() {
    return ConfigData::GetValue<float>(Config::PlayerSpeedZ);
}
float OptionSetting::PlayerSpeedX() {
    return ConfigData::GetValue<float>(Config::PlayerSpeedX);
}
bool OptionSetting::is_rock_body_shake() {
    return ConfigData::GetValue<bool>(Config::is_rock_body_shake);
}
bool OptionSetting::is_rock_camera_shake() {
    return ConfigData::GetValue<bool>(Config::is_rock_camera_shake);
}
bool OptionSetting::is_rock_knockback() {
    return ConfigData::GetValue<bool>(Config::is_rock_knockback);
}
float OptionSetting::HotFaceRate() {
    return ConfigData::GetValue<float>(Config::HotFaceRate);
}
bool OptionSetting::HotFaceDeductStar() {
    return ConfigData::GetValue<bool>(Config::HotFaceDeductStar);
}
// Star0BadFoodNum and Star0BadFoodRate are separate keys, one a count and one a float; how they
// combine is left to the caller.
int OptionSetting::Star0BadFoodNum() {
    return ConfigData::GetValue<int>(Config::Star0BadFoodNum);
}
float OptionSetting::Star0BadFoodRate() {
    return ConfigData::GetValue<float>(Config::Star0BadFoodRate);
}
float OptionSetting::Star2GoodFoodRate() {
    return ConfigData::GetValue<float>(Config::Star2GoodFoodRate);
}
float OptionSetting::Star3GoodFoodRate() {
    return ConfigData::GetValue<float>(Config::Star3GoodFoodRate);
}
bool OptionSetting::Star0GameOver() {
    return ConfigData::GetValue<bool>(Config::Star0GameOver);
}
bool OptionSetting::EnableGetFoodAnim() {
    return ConfigData::GetValue<bool>(Config::EnableGetFoodAnim);
}
bool OptionSetting::EnableJumpFoodAnim() {
    return ConfigData::GetValue<bool>(Config::EnableJumpFoodAnim);
}
bool OptionSetting::EnablePoop() {
    return ConfigData::GetValue<bool>(Config::EnablePoop);
}
// Returned whether or not EnablePoop is true; ReplaceBadFood and EnableBadFood are just as
// independent of one another.
int OptionSetting::ReplacePoopFood() {
    return ConfigData::GetValue<int>(Config::ReplacePoopFood);
}
bool OptionSetting::EnableBadFood() {
    return ConfigData::GetValue<bool>(Config::EnableBadFood);
}
int OptionSetting::ReplaceBadFood() {
    return ConfigData::GetValue<int>(Config::ReplaceBadFood);
}
bool OptionSetting::EnableMysteriousBonus() {
    return ConfigData::GetValue<bool>(Config::EnableMysteriousBonus);
}
// An int, where HotFaceRate and the star rates are floats: a fraction such as 0.5 cannot come out
// of this getter or MysteriousLatterRate.
int OptionSetting::MysteriousFastRate() {
    return ConfigData::GetValue<int>(Config::MysteriousFastRate);
}
int OptionSetting::MysteriousLatterRate() {
    return ConfigData::GetValue<int>(Config::MysteriousLatterRate);
}
int OptionSetting::MysteriousLatterRateNum() {
    return ConfigData::GetValue<int>(Config::MysteriousLatterRateNum);
}
int OptionSetting::MysteriousOrderBank() {
    return ConfigData::GetValue<int>(Config::MysteriousOrderBank);
}
bool OptionSetting::EnableGoalFaceSkin() {
    return ConfigData::GetValue<bool>(Config::EnableGoalFaceSkin);
}
int OptionSetting::SkinPriceBank() {
    return ConfigData::GetValue<int>(Config::SkinPriceBank);
}
int OptionSetting::HapticPatternBank() {
    return ConfigData::GetValue<int>(Config::HapticPatternBank);
}
int OptionSetting::GoalFaceSkinBank() {
    return ConfigData::GetValue<int>(Config::GoalFaceSkinBank);
}
bool OptionSetting::EnableRouletteBonus() {
    return ConfigData::GetValue<bool>(Config::EnableRouletteBonus);
}
float OptionSetting::RouletteAppearTime() {
    return ConfigData::GetValue<float>(Config::RouletteAppearTime);
}
float OptionSetting::RouletteSpeed() {
    return ConfigData::GetValue<float>(Config::RouletteSpeed);
}
int OptionSetting::RouletteNumCenter() {
    return ConfigData::GetValue<int>(Config::RouletteNumCenter);
}
int OptionSetting::RouletteNumSemiCenter() {
    return ConfigData::GetValue<int>(Config::RouletteNumSemiCenter);
}
int OptionSetting::RouletteNumEdge() {
    return ConfigData::GetValue<int>(Config::RouletteNumEdge);
}
// Ranges can be asked for the centre and the semi-centre, while the counts above also cover the
// edge.
float OptionSetting::RouletteRangeCenter() {
    return ConfigData::GetValue<float>(Config::RouletteRangeCenter);
}
float OptionSetting::RouletteRangeSemiCenter() {
    return ConfigData::GetValue<float>(Config::RouletteRangeSemiCenter);
}
// From here on Current() is called anew in each getter and the field is copied out, so callers
// never hold a reference into the options object.
float OptionSetting::PlayerJumpPow() {
    return DebugOptions::Current().PlayerJumpPow;
}
float OptionSetting::PlayerJumpGravity() {
    return DebugOptions::Current().PlayerJumpGravity;
}
bool OptionSetting::EnableDeadTrap() {
    return DebugOptions::Current().EnableDeadTrap;
}
float OptionSetting::FoodPosDamping() {
    return DebugOptions::Current().FoodPosDamping;
}
float OptionSetting::FoodRotDamping() {
    return DebugOptions::Current().FoodRotDamping;
}
float OptionSetting::HapticWaitSecond() {
    return DebugOptions::Current().HapticWaitSecond;
}
float OptionSetting::BadFoodShakeCameraPow() {
    return DebugOptions::Current().BadFoodShakeCameraPow;
}
float OptionSetting::BadFoodShakeBodyPow() {
    return DebugOptions::Current().BadFoodShakeBodyPow;
}
bool OptionSetting::DummyLevelEnable() {
    return DebugOptions::Current().DummyLevelEnable;
}
// The number comes back even while DummyLevelEnable is false, so a caller that cares has to test
// that switch itself.
int OptionSetting::DummyLevel() {
    return DebugOptions::Current().DummyLevel;
}
bool OptionSetting::DisplayUI() {
    return DebugOptions::Current().DisplayUI;
}
