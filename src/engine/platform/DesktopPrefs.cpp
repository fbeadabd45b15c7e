// The desktop's stores behind sw::Prefs: the SQLite file in the data folder.
#include <memory>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

namespace sw {

bool Prefs::Open() {
    return Open(PreferenceStore::DefaultPath());
}

bool Prefs::Open(const std::filesystem::path& file) {
    Close();  // saved before the file is read again
    return Open(std::make_unique<PreferenceStore>(file));
}

std::unique_ptr<IPreferenceStore> Prefs::MakeUnsavedStore() {
    return std::make_unique<PreferenceStore>();
}

}  // namespace sw
