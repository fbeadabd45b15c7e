/*
 * Chooses the skill the autopilot plays by: the loaded settings if their figures pass a range
 * check, otherwise the defaults.
 */
#include "app/headless/AutoPilotSkill.h"

#include "engine/content/Content.h"

const AutoPilotSkill& AutoPilotSkill::Instance() {
    static const AutoPilotSkill builtIn;
    const AutoPilotSkill* loaded = sw::Content::Settings<AutoPilotSkill>(kAssetName);
    if (!loaded) return builtIn;
    // Zero passes; the negated comparison also rejects NaN, which `Value < 0` would let through.
    for (const SkillFigure* figure :
         {&loaded->ReactionTime, &loaded->ViewDistance, &loaded->FingerSpeed, &loaded->AimError,
          &loaded->AimHold, &loaded->TimingError, &loaded->Familiarity})
        if (!(figure->Value >= 0.0f)) {
            sw::Content::ReportError(std::string("settings/") + kAssetName +
                                     ".json: a skill figure is negative; the built-in skill is "
                                     "used");
            // One bad figure discards the whole asset, so the two sets never mix.
            return builtIn;
        }
    return *loaded;
}
