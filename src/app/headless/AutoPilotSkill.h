#pragma once

#include <string>

#include "engine/content/Reflection.h"

// One figure of the autopilot's skill and the reason for its value.
struct SkillFigure {
    float Value = 0.0f;
    std::string Why;

    static void Reflect(sw::Fields<SkillFigure>& f) {
        f.Field("Value", &SkillFigure::Value).Field("Why", &SkillFigure::Why);
    }
};

// How well the autopilot plays a stretch of course it has not met before: the limits of a
// first-time player. Settings asset "AutoPilotSkill"; the built-in values are the asset's.
struct AutoPilotSkill {
    static constexpr const char* kAssetName = "AutoPilotSkill";

    std::string Comment;
    // Seconds from first seeing an object to acting on it.
    SkillFigure ReactionTime{0.45f, {}};
    // World units of course ahead that can be read at all (what the camera shows of it beyond
    // turns and crests is not).
    SkillFigure ViewDistance{10.0f, {}};
    // Screen widths per second the finger drags at most.
    SkillFigure FingerSpeed{0.7f, {}};
    // Spread (one standard deviation) of where the runner ends up against where it was meant
    // to go, in offset units (the edges are at +-5), and how long one such error lasts, seconds.
    SkillFigure AimError{0.5f, {}};
    SkillFigure AimHold{0.5f, {}};
    // Spread of the misjudged timing of a swinging hazard, seconds.
    SkillFigure TimingError{0.25f, {}};
    // Share of the reaction time, the aim and timing errors and the view's shortfall that is
    // left after each failed attempt at a course: a player grows used to a course's pace
    // beyond the stretch it remembers.
    SkillFigure Familiarity{0.5f, {}};

    // The asset; a missing, malformed or negative one logs a content error (at every call)
    // and gives the built-in values.
    static const AutoPilotSkill& Instance();

    static void Reflect(sw::Fields<AutoPilotSkill>& f) {
        f.Field("Comment", &AutoPilotSkill::Comment)
            .Field("ReactionTime", &AutoPilotSkill::ReactionTime)
            .Field("ViewDistance", &AutoPilotSkill::ViewDistance)

            .Field("FingerSpeed", &AutoPilotSkill::FingerSpeed)
            .Field("AimError", &AutoPilotSkill::AimError)
            .Field("AimHold", &AutoPilotSkill::AimHold)
            .Field("TimingError", &AutoPilotSkill::TimingError)
            .Field("Familiarity", &AutoPilotSkill::Familiarity);
    }
};
