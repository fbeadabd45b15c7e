// The preference facade of every edition, over whichever store the edition opens.
#include "engine/platform/Prefs.h"

#include <memory>
#include <utility>

#include "engine/core/CrashPoint.h"
#include "engine/core/Log.h"
#include "engine/platform/IPreferenceStore.h"

namespace sw {

namespace {

// `active` is the store in use: either `owned`, which Open took over, or a lent one that is never
// deleted here. While it is null, calls go to `fallback`.
struct State {
    std::unique_ptr<IPreferenceStore> owned;
    IPreferenceStore* active = nullptr;
    std::unique_ptr<IPreferenceStore> fallback;
    bool warned = false;
    // Detach leaves this count alone, so a Transaction that is open while stores are swapped still
    // balances.
    int transactionDepth = 0;
};

// Never destroyed: a store closed during static destruction could log through a logger that
// is already gone. The app closes the store itself (Close).
State& S() {
    static State* state = new State;
    return *state;
}

// Destroying `owned` is what closes it, and a PreferenceStore saves once more in its destructor. A
// lent store is only forgotten, and values held in `fallback` are dropped, not carried into the
// next store.
void Detach() {
    State& s = S();
    s.active = nullptr;
    s.owned.reset();
    s.fallback.reset();
    s.warned = false;
}

}  // namespace

// `store` must not be null, as it is dereferenced at once.
bool Prefs::Open(std::unique_ptr<IPreferenceStore> store) {
    Detach();
    State& s = S();
    s.owned = std::move(store);
    s.active = s.owned.get();
    return s.active->persistent();
}

// Don't pass the store that Open took over: Detach destroys it before the pointer is kept.
void Prefs::Use(IPreferenceStore* store) {
    Detach();
    S().active = store;
}

void Prefs::Close() {
    Detach();
}

bool Prefs::IsOpen() {
    return S().active != nullptr;
}

IPreferenceStore& Prefs::Store() {
    State& s = S();
    if (s.active) return *s.active;
    if (!s.warned) {
        Log::Error("Prefs used before Prefs::Open; preferences are kept in memory only");
        s.warned = true;
    }
    // Made on first need and kept until the next Detach, so early writes can be read back.
    if (!s.fallback) s.fallback = MakeUnsavedStore();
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
std::vector<std::string> Prefs::Keys(std::string_view prefix) {
    return Store().Keys(prefix);
}
void Prefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
bool Prefs::Save() {
    CrashPoint("prefs-save");
    // True here means postponed, not yet durable.
    if (S().transactionDepth > 0) return true;
    return Store().Save();
}

bool Prefs::SavesFailing() {
    const IPreferenceStore& store = Store();
    return !store.persistent() || store.lastSaveFailed();
}

const char* Prefs::SaveNotice() {
    // Checked first because Store() would log an error and create the fallback.
    if (!IsOpen()) return nullptr;
    const IPreferenceStore& store = Store();
    if (!store.persistent()) return "Progress will not be saved this session";
    if (store.lastSaveFailed())
        return "Progress could not be saved; it is kept and saved again soon";
    return nullptr;
}

void Prefs::RequestCheckpoint() {
    Store().RequestCheckpoint();
}

Prefs::Transaction::Transaction() {
    ++S().transactionDepth;
}

Prefs::Transaction::~Transaction() {
    // The count drops before Save, which would otherwise skip the commit. With two nested, 2 to 1
    // writes nothing and 1 to 0 commits.
    if (--S().transactionDepth == 0) Save();
}

}  // namespace sw
