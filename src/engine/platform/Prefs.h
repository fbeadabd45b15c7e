#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sw {

class PreferenceStore;

// The game's preferences: a static facade over the PreferenceStore the app opens at start
// (Open) and closes at exit (Close); tests may lend their own store (Use). Used before any
// store is open, it logs one error and acts as an empty store in memory that saves nothing.
// Main thread only. See PreferenceStore for types, defaults and durability.
class Prefs {
public:
    // Opens the store in the data folder (DataDirectory) or at a given file, closing (and
    // saving) the one open before; true when the values are backed by the file.
    static bool Open();
    static bool Open(const std::filesystem::path& file);
    // Lends a store the caller keeps alive until Close or another Open/Use; nullptr detaches.
    static void Use(PreferenceStore* store);
    // Saves and closes an opened store; detaches a lent one.
    static void Close();
    static bool IsOpen();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

private:
    static PreferenceStore& Store();
};

}  // namespace sw
