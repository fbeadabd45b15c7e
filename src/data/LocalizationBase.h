#pragma once

#include <memory>
#include <vector>

#include "data/LocalizationData.h"
#include "data/LocalizationDataBase.h"
#include "engine/core/Component.h"
#include "engine/platform/SystemLanguage.h"

// A label's table: one entry per language, English as the fallback.
class LocalizationBase : public sw::Component {
public:
    std::vector<std::shared_ptr<const LocalizationDataBase>> data;
    sw::SystemLanguage defaultLanguage = sw::SystemLanguage::English;

    // The first entry in `language`, else the first in defaultLanguage, else null.
    virtual const LocalizationDataBase* GetLocalizationData(sw::SystemLanguage language) const;

protected:
    LocalizationBase() = default;
};
