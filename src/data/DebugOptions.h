#pragma once

#include <string_view>

#include "data/ConfigData.h"

// Developer values the debug panel edits at run time (not stored), and the panel's
// operations on the running game. One instance per process.
class DebugOptions {
public:
    static constexpr const char* kDebugCategory = "DebugOptions";
    // The operations; listed before the values.
    static constexpr const char* kOperationCategory = "Debug";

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

    // --- operations of the panel ---
    // The tuning store's mode. Setting it reloads the stored overrides when it becomes Local,
    // tells the panel every key changed, then refreshes.
    ConfigData::ConfigMode configMode() const;
    void SetconfigMode(ConfigData::ConfigMode value);
    // Logs and closes the panel.
    void refresh();
    void FetchRemoteData();
    // Wipes the stored progress and tuning overrides in one transaction, then boots the game
    // again from "Loading" ("Main" alone has no stage scene loader to start from).
    void DeleteAll();
    // The advertisement layer's banner flag; false without a services root.
    bool ToggleBannerAd() const;
    void SetToggleBannerAd(bool value);
    int Level() const;
    // Prepares that level's course when the game controller is ready; else only stores it.
    void SetLevel(int value);
    int Coin() const;
    // Stores the balance (never below 0) and refreshes the coin display.
    void SetCoin(int value);
    // Leaves the game for the face preview scene.
    void DebugPreviewFace();
    // Loads the course scenes of the current stage order that are not loaded yet.
    void LoadScene();
    // Owns every skin of every bread page and of every page of every face bank.
    void OpenAllSkin();
    void Dummy1() {}
    void Dummy2() {}
    void Dummy3() {}

    DebugOptions() = default;
    DebugOptions(const DebugOptions&) = delete;
    DebugOptions& operator=(const DebugOptions&) = delete;

private:
    void RegisterFields();
    void RegisterOperations();
};
