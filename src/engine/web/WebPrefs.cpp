// The web edition's store behind sw::Prefs: one record in the browser's local storage
// instead of the desktop's SQLite file.
#include <memory>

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

// Never destroyed: the stores refer to them until the page is gone.
LocalStorage& Storage() {
    static LocalStorage* storage = new LocalStorage;
    return *storage;
}

NoStorage& None() {
    static NoStorage* none = new NoStorage;
    return *none;
}

}  // namespace

bool Prefs::Open() {
    Close();  // saved before the record is read again
    return Open(std::make_unique<RecordPreferenceStore>(Storage(), kRecordKey));
}

std::unique_ptr<IPreferenceStore> Prefs::MakeUnsavedStore() {
    return std::make_unique<RecordPreferenceStore>(None(), kRecordKey);
}

}  // namespace sw
