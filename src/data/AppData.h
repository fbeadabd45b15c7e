#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

#include "data/SaveRecordText.h"

// The application record of the music manager's switches, stored as JSON under "AppData".
// Loaded once per process on first use; changes stay in memory until SaveData.
class AppData {
public:
    static constexpr const char* kKey = "AppData";

    // Stored, in this order.
    std::string id;
    std::string nickName;
    std::string avatarUrl;
    std::string str_stoneNum;
    float volume = 1.0f;
    bool isEffectOn = true;
    bool isMusicOn = true;
    bool isShakeOn = true;
    bool isfirstGame = true;
    bool IsFirstTutorial_card = true;
    bool IsFirstTutorial_skill = true;

    // Saved and restored through str_stoneNum.
    boost::multiprecision::cpp_int stoneNum = 999;
    // Runs before each save.
    std::function<void()> SaveGameDataHandler;

    // A new record: `id` is the device's identifier, or a random digest when the device
    // reports none.
    AppData();

    // The record, created or loaded on first use. An absent, empty or unreadable stored text
    // gives a new record (the unreadable text stays stored until SaveData).
    static AppData& Instance();
    // Forgets the loaded record, so the next Instance reads the store again (tests).
    static void ResetInstance();

    void SaveData();

    SaveRecordText::Json ToJson() const;
    // False when the text is not this record, including a str_stoneNum that is not a
    // decimal integer.
    static bool FromJson(const SaveRecordText::Json& json, AppData& out);
    // Parses decimal text ("-12", "999"); false (and `out` untouched) for anything else.
    static bool ParseStoneNum(const std::string& text, boost::multiprecision::cpp_int& out);

private:
    static std::unique_ptr<AppData>& Singleton();
};
