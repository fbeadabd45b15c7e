#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "data/AppData.h"
#include "data/Data.h"
#include "data/PlayData.h"
#include "data/SaveRecordText.h"
#include "data/StaticValues.h"
#include "engine/platform/Prefs.h"

namespace {

// A record the decoder accepted is written and read back to the very same text: what the
// game reads it can also store.
template <typename R>
void CheckRoundTrip(const R& record, const R& blank) {
    const std::string text = SaveRecordText::Dump(record.ToJson());
    R again = blank;
    if (SaveRecordText::Parse("fuzz", text, again) != SaveRecordText::Result::Read) std::abort();
    if (SaveRecordText::Dump(again.ToJson()) != text) std::abort();
}

// The input is the stored text of every JSON record, read the way the game reads each.
void FuzzSaveRecords(const uint8_t* data, size_t size) {
    FuzzWorld::Enter();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"HaveSkin", PlayData::kKey, AppData::kKey})
        sw::Prefs::SetString(key, text);

    CheckRoundTrip(Data::Skin(), Data::SkinData{});
    CheckRoundTrip(StaticValues::PlayData(), PlayData{});
    AppData::ResetInstance();
    CheckRoundTrip(AppData::Instance(), AppData{});
    AppData::ResetInstance();
}

}  // namespace

SW_FUZZ_TARGET(save_records, FuzzSaveRecords)
