#pragma once

#include <string_view>

// Developer values the debug panel edits at run time (not stored). One instance per process.
class DebugOptions {
public:
    static constexpr const char* kDebugCategory = "DebugOptions";

    // Read through OptionSetting.
    float PlayerJumpPow = 9.0f;
    float PlayerJumpGravity = 0.25f;
    bool EnableDeadTrap = true;
    float FoodPosDamping = 0.95f;
    float FoodRotDamping = 0.4f;
    float HapticWaitSecond = 1.0f / 30.0f;
    float BadFoodShakeCameraPow = 3.0f;
    float BadFoodShakeBodyPow = 0.4f;
    bool DummyLevelEnable = false;
    int DummyLevel = 1;
    bool DisplayUI = true;

    // Read directly.
    float CameraPitchMin = 20.0f;
    float CameraPitchMax = 50.0f;
    float CameraPitchMaxHight = 70.0f;
    bool GoalHeadHotExtra = false;
    bool PassGateAndBGChange = false;
    bool RealTimeFaceChange = false;
    int RealTimeFaceChange_GoodMax = 10;
    int RealTimeFaceChange_BadMax = 10;
    int RealTimeFaceChange_HotMax = 10;
    bool StageRandomBuild = true;

    // The instance; made on first use, so values read before start-up are the initial ones.
    static DebugOptions& Current();
    // After the first scene has loaded: registers every field with the debug panel (again,
    // replacing this instance's earlier registrations, when called twice).
    static void OnStartup();

    // Tells the panel a value changed behind its back.
    void OnPropertyChanged(std::string_view propertyName);

    DebugOptions() = default;
    DebugOptions(const DebugOptions&) = delete;
    DebugOptions& operator=(const DebugOptions&) = delete;

private:
    void RegisterFields();
};
