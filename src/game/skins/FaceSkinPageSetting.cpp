/*
 * Picks one bank of face pages by a tuning value and answers both page queries from it. The bank
 * is chosen anew on each call, so a changed tuning value takes effect at the next query.
 */
#include "game/skins/FaceSkinPageSetting.h"

#include "data/OptionSetting.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

const FaceSkinPageSetting* FaceSkinPageSetting::Instance() {
    return sw::Content::Settings<FaceSkinPageSetting>(kResourceName);
}

const FaceSkinPageBank* FaceSkinPageSetting::CurrentBank() const {
    // Must come before the remainder below, which would divide by zero with no banks.
    if (PageBankList.empty()) {
        sw::Log::Error("FaceSkinPageSetting: no face page bank");
        return nullptr;
    }
    const auto count = static_cast<int64_t>(PageBankList.size());
    // Wraps around; a negative tuning value wraps the same way instead of indexing before 0.
    int64_t index = static_cast<int64_t>(OptionSetting::GoalFaceSkinBank()) % count;
    // The remainder keeps the sign of the tuning value: with 3 banks, -1 gives -1 and becomes 2,
    // while 4 gives 1.
    if (index < 0) index += count;
    return &PageBankList[static_cast<size_t>(index)];
}

std::vector<const SkinPage*> FaceSkinPageSetting::GetPageList() const {
    const FaceSkinPageBank* bank = CurrentBank();
    return bank ? bank->GetPageList() : std::vector<const SkinPage*>{};
}

const SkinPage* FaceSkinPageSetting::GetMysteriousBonusPageSetting() const {
    const FaceSkinPageBank* bank = CurrentBank();
    return bank ? bank->GetMysteriousBonusPageSetting() : nullptr;
}
