#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "data/DataType.h"
#include "data/SaveRecordText.h"
#include "data/ValueConversion.h"

// The player's progress and switches: a static facade over the preference store. Nothing is
// cached: every read goes to the store and every write is flushed at once.
class Data {
public:
    // The owned skins (bread and face ids in one list), stored as {"HaveSkin":[...]}.
    struct SkinData {
        std::vector<std::string> HaveSkin{"BREAD_01", "FACE_01"};

        // Appends the id (even when it is already owned), stores the record and reports the
        // "skin_open" achievement.
        void UnlockSkin(const std::string& skinId);
        void Save() const;
        // Replaces HaveSkin with the stored list (the first start's list when none is stored
        // or the stored text is unreadable).
        void Load();

        SaveRecordText::Json ToJson() const;
        static bool FromJson(const SaveRecordText::Json& json, SkinData& out);

        // Where UnlockSkin reports the achievement id; the analytics layer sets it.
        static inline std::function<void(const std::string& achievementId)>
            UnlockAchievementReporter;
        static constexpr const char* kUnlockAchievement = "skin_open";
    };

    // Stored numbers are range-checked where they are read: a value outside its meaning (a
    // level below 1, a negative balance, a gauge outside 0..100) is logged and read clamped.
    static std::string Seed();
    static void SetSeed(const std::string& value);
    static int CurrentLevel();
    static void SetCurrentLevel(int value);
    static bool IsSoundOn();
    static void SetIsSoundOn(bool value);
    static bool IsVibrationOn();
    static void SetIsVibrationOn(bool value);
    static int Coin();
    static void SetCoin(int value);
    static std::string SelectSkin();
    static void SetSelectSkin(const std::string& value);
    static std::string SelectFace();
    static void SetSelectFace(const std::string& value);
    // 0..kFullPercent.
    static int MysteriousPercent();
    static constexpr int kFullPercent = 100;
    static void SetMysteriousPercent(int value);
    // A fresh record parsed from the store on every read.
    static SkinData Skin();
    // level + 1, saturating: the last level stays the last.
    static int NextLevel(int level);
    // a + b, saturating at the 32-bit limits.
    static int SaturatingAdd(int a, int b);
    static void SetSkin(const SkinData& value);

    // The stored value converted to T (bool, int, float or std::string), or the key's declared
    // default when nothing is stored. Throws std::logic_error when the key has no default of a
    // supported kind.
    template <typename T>
    static T GetValue(DataType dataType) {
        return ValueConversion::To<T>(Read(dataType));
    }

    // Stores a bool (as 1 or 0), an int, a float or a text and flushes the store.
    static void SetValue(DataType dataType, bool value);
    static void SetValue(DataType dataType, int value);
    static void SetValue(DataType dataType, float value);
    static void SetValue(DataType dataType, const std::string& value);
    static void SetValue(DataType dataType, const char* value);
    // The boxed form: an empty value or one of another kind throws std::invalid_argument.
    static void SetValue(DataType dataType, const std::any& value);

private:
    static ValueConversion::Value Read(DataType dataType);
    static int ReadInRange(DataType dataType, int min, int max);
};
