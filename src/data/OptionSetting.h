/*
 * Declares static getters that separate gameplay code from the place where a tuning value lives.
 * Callers need neither the config keys nor DebugOptions, so moving a value from one source to the
 * other changes a getter's body and leaves its callers alone.
 */
#pragma once

// Where gameplay code asks for tuning values. Every getter reads at the moment of use: the
// config store in its current mode, or a field of DebugOptions. Nothing is cached.
class OptionSetting {
public:
    // The config store.
    static float PlayerSpeedZ();
    // A calculation that needs one steady value over several steps should copy it once, since a
    // second call reads the source again.
    static float PlayerSpeedX();
    static bool is_rock_body_shake();
    static bool is_rock_camera_shake();
    static bool is_rock_knockback();
    static float HotFaceRate();
    static bool HotFaceDeductStar();
    static int Star0BadFoodNum();
    static float Star0BadFoodRate();
    static float Star2GoodFoodRate();
    static float Star3GoodFoodRate();
    static bool Star0GameOver();
    static bool EnableGetFoodAnim();
    static bool EnableJumpFoodAnim();
    static bool EnablePoop();
    static int ReplacePoopFood();
    static bool EnableBadFood();
    static int ReplaceBadFood();
    static bool EnableMysteriousBonus();
    static int MysteriousFastRate();
    static int MysteriousLatterRate();
    static int MysteriousLatterRateNum();
    static int MysteriousOrderBank();
    static bool EnableGoalFaceSkin();
    static int SkinPriceBank();
    static int HapticPatternBank();
    static int GoalFaceSkinBank();
    static bool EnableRouletteBonus();
    static float RouletteAppearTime();
    static float RouletteSpeed();
    static int RouletteNumCenter();
    static int RouletteNumSemiCenter();
    static int RouletteNumEdge();
    static float RouletteRangeCenter();
    static float RouletteRangeSemiCenter();

    // DebugOptions.
    static float PlayerJumpPow();
    // The getters of this group use no Config key: another one takes a field of DebugOptions with
    // the same type and a one-line body.
    static float PlayerJumpGravity();
    static bool EnableDeadTrap();
    static float FoodPosDamping();
    static float FoodRotDamping();
    static float HapticWaitSecond();
    static float BadFoodShakeCameraPow();
    static float BadFoodShakeBodyPow();
    static bool DummyLevelEnable();
    static int DummyLevel();
    static bool DisplayUI();
};
