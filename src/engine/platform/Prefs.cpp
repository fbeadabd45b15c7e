/*
 * Routes static preference calls to one process-wide store. Each forwarding call goes through
 * Store, which picks the store opened or lent last, or else a fallback held in memory. Open, Use
 * and Close first run Detach, so at most one store is current. Ownership decides what closing
 * means: an owned store is destroyed, which saves it, while a lent one is merely forgotten.
 */
#include "engine/platform/Prefs.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace sw {

namespace {

struct State {
    std::unique_ptr<PreferenceStore> owned;
    // Points at the owned store or at a lent one; null means calls go to the fallback.
    PreferenceStore* active = nullptr;
    std::unique_ptr<PreferenceStore> fallback;
    bool warned = false;
};

// Never destroyed: a store closed during static destruction could log through a logger that
// is already gone. The app closes the store itself (Close).
State& S() {
    static State* state = new State;
    return *state;
}

// Destroying the fallback drops what was written to it, and clearing the flag lets the next use
// without a store log again.
void Detach() {
    State& s = S();
    s.active = nullptr;
    s.owned.reset();
    s.fallback.reset();
    s.warned = false;
}

}  // namespace

bool Prefs::Open() {
    return Open(PreferenceStore::DefaultPath());
}

bool Prefs::Open(const std::filesystem::path& file) {
    // The old store saves and closes before the new one loads, so reopening the same file sees its
    // last values.
    Detach();
    State& s = S();
    s.owned = std::make_unique<PreferenceStore>(file);
    s.active = s.owned.get();
    // On false the store still stays active and serves from memory, so IsOpen returns true.
    return s.active->persistent();
}

void Prefs::Use(PreferenceStore* store) {
    Detach();
    S().active = store;
}

void Prefs::Close() {
    Detach();
}

bool Prefs::IsOpen() {
    return S().active != nullptr;
}

PreferenceStore& Prefs::Store() {
    State& s = S();
    if (s.active) return *s.active;
    if (!s.warned) {
        Log::Error("Prefs used before Prefs::Open; preferences are kept in memory only");
        s.warned = true;
    }
    // Created once and kept until the next Detach, so values set before Open can be read back
    // meanwhile.
    if (!s.fallback) s.fallback = std::make_unique<PreferenceStore>();
    return *s.fallback;
}

void Prefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
bool Prefs::Save() {
    return Store().Save();
}

}  // namespace sw
