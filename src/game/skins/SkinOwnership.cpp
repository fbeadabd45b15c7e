/*
 * Decides which bread and face skin the game shows by checking the stored selection against the
 * owned list. A face passes directly or as the default, while a bread skin may also pass through
 * an owned pack. Anything else goes through one shared fallback that logs and returns the key's
 * default.
 */
#include "game/skins/SkinOwnership.h"

#include <algorithm>
#include <vector>

#include "data/Data.h"
#include "data/DataType.h"
#include "data/DefaultValueAttribute.h"
#include "engine/core/Log.h"
#include "game/skins/BreadSkinPackSet.h"
#include "game/skins/BreadSkinSetting.h"

namespace {

bool Listed(const std::vector<std::string>& owned, const std::string& id) {
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

std::string Fallback(DataType key, const std::string& selected) {
    const std::string fallback = DefaultValueAttribute::GetDefaultValue<std::string>(key);
    // One memory serves both keys: repeated queries with the same unowned id log once, a different
    // id logs again.
    static std::string reported;
    if (reported != selected) {
        reported = selected;
        sw::Log::Warning("Save data \"" + DefaultValueAttribute::KeyText(key) + "\" selects \"" +
                         selected + "\", which is not owned; showing \"" + fallback + "\"");
    }
    return fallback;
}

}  // namespace

namespace SkinOwnership {

std::string SelectedBread() {
    const std::string selected = Data::SelectSkin();
    const std::vector<std::string> owned = Data::Skin().HaveSkin;
    if (Listed(owned, selected)) return selected;
    // The owned list holds a pack's own id, so membership needs the catalogue; without it only
    // directly listed skins pass.
    if (const BreadSkinSetting* setting = BreadSkinSetting::Instance())
        for (const std::string& id : owned)
            if (const BreadSkinPackSet* pack = setting->GetBreadSkinPackSet(id))
                if (Listed(pack->SkinList, selected)) return selected;
    return Fallback(DataType::SelectSkin, selected);
}

std::string SelectedFace() {
    const std::string selected = Data::SelectFace();
    const std::string fallback =
        DefaultValueAttribute::GetDefaultValue<std::string>(DataType::SelectFace);
    if (selected == fallback || Listed(Data::Skin().HaveSkin, selected)) return selected;
    return Fallback(DataType::SelectFace, selected);
}

}  // namespace SkinOwnership
