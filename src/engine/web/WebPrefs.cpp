// The preference facade of the web edition: the same sw::Prefs the game calls, over one
// record in the browser's local storage instead of the desktop's SQLite file.
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RecordPreferenceStore.h"
#include "engine/web/LocalStorage.h"

namespace sw {

namespace {

constexpr const char* kRecordKey = "stackwich.prefs";

// An empty storage for a store used before Open: it keeps nothing.
class NoStorage : public IRecordStorage {
public:
    bool available() const override { return false; }
    std::optional<std::string> Read(const std::string&) const override { return std::nullopt; }
    bool Write(const std::string&, const std::string&) override { return false; }
};

struct State {
    LocalStorage storage;
    NoStorage none;
    std::unique_ptr<RecordPreferenceStore> active;
    std::unique_ptr<RecordPreferenceStore> fallback;
    int transactionDepth = 0;
    bool lastSaveFailed = false;
};

State& S() {
    static State* state = new State;
    return *state;
}

RecordPreferenceStore& ActiveStore() {
    State& s = S();
    if (s.active) return *s.active;
    if (!s.fallback) {
        Log::Error("Prefs used before Prefs::Open; preferences are kept in memory only");
        s.fallback = std::make_unique<RecordPreferenceStore>(s.none, kRecordKey);
    }
    return *s.fallback;
}

}  // namespace

bool Prefs::Open() {
    State& s = S();
    s.active.reset();
    s.fallback.reset();
    s.active = std::make_unique<RecordPreferenceStore>(s.storage, kRecordKey);
    return s.active->persistent();
}

void Prefs::Close() {
    S().active.reset();  // saves
    S().fallback.reset();
}

bool Prefs::IsOpen() {
    return S().active != nullptr;
}

void Prefs::SetInt(std::string_view key, int value) {
    ActiveStore().SetInt(key, value);
}
int Prefs::GetInt(std::string_view key, int defaultValue) {
    return ActiveStore().GetInt(key, defaultValue);
}
void Prefs::SetFloat(std::string_view key, float value) {
    ActiveStore().SetFloat(key, value);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return ActiveStore().GetFloat(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    ActiveStore().SetString(key, value);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return ActiveStore().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) {
    return ActiveStore().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    ActiveStore().DeleteKey(key);
}
void Prefs::DeleteAll() {
    ActiveStore().DeleteAll();
}
std::vector<std::string> Prefs::Keys(std::string_view prefix) {
    return ActiveStore().Keys(prefix);
}
bool Prefs::Save() {
    if (S().transactionDepth > 0) return true;
    const bool saved = ActiveStore().Save();
    S().lastSaveFailed = !saved;
    return saved;
}

bool Prefs::SavesFailing() {
    return !ActiveStore().persistent() || S().lastSaveFailed;
}

const char* Prefs::SaveNotice() {
    if (!IsOpen()) return nullptr;
    if (!ActiveStore().persistent()) return "Progress will not be saved this session";
    if (S().lastSaveFailed) return "Progress could not be saved; it is kept and saved again soon";
    return nullptr;
}

// The record is written whole at each save: there is no log to fold in.
void Prefs::RequestCheckpoint() {}

Prefs::Transaction::Transaction() {
    ++S().transactionDepth;
}

Prefs::Transaction::~Transaction() {
    if (--S().transactionDepth == 0) Save();
}

}  // namespace sw
