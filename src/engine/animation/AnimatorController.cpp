/*
 * Turns an animator controller's JSON into an immutable, shared object in which names have been
 * resolved to indices, and caches it by name. The cached loader fetches the document, reuses the
 * earlier result if the document is the same one, and otherwise runs the parser. The parser reads
 * parameters, then clips, then states, then the default state, then transitions. That order
 * matters: each step looks names up in lists filled by the steps before it. Errors go through the
 * read context, whose path scopes record where in the JSON the parser is, and the code after a
 * failed check counts on Fail not returning.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/animation/ContentChecks.h"
#include "engine/content/Content.h"

namespace sw {

namespace {

// Reserved for the "from" of a transition that may start in whatever state is current. No state
// may take this name, or such a "from" would be ambiguous.
constexpr const char* kAnyStateName = "Any";

// The test is written as !(v >= 0) because each comparison with NaN is false, so NaN is refused
// together with negatives. Positive infinity passes that half and is caught by isfinite. Zero is
// accepted.
void CheckFiniteAtLeastZero(float v, const char* what, ReadContext& ctx) {
    if (!(v >= 0.0f) || !std::isfinite(v)) ctx.Fail(std::string(what) + " must be 0 or more");
}

}  // namespace

// A linear, case-sensitive search that gives the first match or -1. Parse also calls it while
// states_ is still growing, so it then sees just the states added so far, which is what the
// duplicate check needs.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The index found here is what blends and conditions store in place of the name, so the order of
// parameters_ must not change once those have been parsed.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns -1 when no clip has the name; clipIndex in Parse turns that into an error, so a stored
// clip index from there refers to an existing clip.
int AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

// May be called again for the same name at little cost. Callers share one const controller, and
// one who holds an older controller keeps it alive through its own pointer after the cache entry
// is replaced.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
    struct Entry {
        std::shared_ptr<const Json> doc;
        std::shared_ptr<const AnimatorController> controller;
    };
    // Each entry keeps its document as well as the controller. Holding it means its address can't
    // be reused by a newer document, so comparing pointers below is enough to tell whether the
    // content was loaded anew.
    static std::unordered_map<std::string, Entry> cache;
    std::shared_ptr<const Json> doc = Content::LoadJson("animators/" + name);
    auto it = cache.find(name);
    if (it != cache.end() && it->second.doc == doc) return it->second.controller;
    // The context gets the name with its extension, unlike the LoadJson call, so that messages
    // name the actual file.
    ReadContext ctx("animators/" + name + ".json");
    auto controller = Parse(*doc, ctx);
    // Stored after Parse has returned. If parsing throws, the old entry stays with its old
    // document, so the next call sees a mismatch and parses again rather than returning a stale
    // controller.
    cache[name] = Entry{doc, controller};
    return controller;
}

// Builds the controller in a mutable object and hands it out as const at the end. Just "states" is
// required at the top level; the other sections may be left out.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& j,
                                                                    ReadContext& ctx) {
    auto c = std::make_shared<AnimatorController>();
    c->file_ = ctx.file();
    CheckKeys(j, ctx, {"parameters", "defaultState", "clips", "states", "transitions"},
              "an animator controller");

    // Parameters.
    if (auto it = j.find("parameters"); it != j.end()) {
        PathScope s(ctx, "parameters");
        if (!it->is_array()) detail::WrongKind(*it, "an array of parameters", ctx);
        for (size_t i = 0; i < it->size(); ++i) {
            PathScope si(ctx, std::to_string(i));
            const Json& pj = (*it)[i];
            CheckKeys(pj, ctx, {"name", "type", "default"}, "a parameter");
            AnimatorParameter p;
            ReadRequired(pj, "name", p.name, ctx, "a parameter");
            ReadRequired(pj, "type", p.type, ctx, "a parameter");
            // Checked before the push_back below, or the parameter would find itself. Index 0 is a
            // valid match, hence >= 0.
            if (c->FindParameter(p.name) >= 0) {
                PathScope sn(ctx, "name");
                ctx.Fail("duplicate parameter \"" + p.name + "\"");
            }
            // The type has been read by now and decides how the default is read: a number for
            // Float, a boolean for Bool. A trigger with a default is an error even if the value is
            // false.
            if (pj.contains("default")) {
                if (p.type == AnimatorParameterType::Float) {
                    ReadOptional(pj, "default", p.defaultFloat, ctx);
                } else if (p.type == AnimatorParameterType::Bool) {
                    ReadOptional(pj, "default", p.defaultBool, ctx);
                } else {
                    PathScope sd(ctx, "default");
                    ctx.Fail("a trigger has no default");
                }
            }
            c->parameters_.push_back(std::move(p));
        }
    }

    // Clips.
    if (auto it = j.find("clips"); it != j.end()) {
        PathScope s(ctx, "clips");
        if (!it->is_object()) detail::WrongKind(*it, "an object of clips by name", ctx);
        for (auto ci = it->begin(); ci != it->end(); ++ci) {
            PathScope sc(ctx, ci.key());
            AnimationClip clip = AnimationClip::Parse(ci.key(), ci.value(), ctx);
            // Gives the clip its own range in a numbering of tracks that runs across the whole
            // controller. With 3 tracks counted so far, a clip of 2 tracks gets base 3 and the
            // count becomes 5, so its tracks are 3 and 4. The base must be taken before the count
            // grows.
            clip.trackBase = c->trackCount_;
            c->trackCount_ += static_cast<int>(clip.tracks.size());
            c->clips_.push_back(std::move(clip));
        }
    }
    // Resolves the clip named under a key. Callers check that the key is present first, since a
    // missing one would leave the name empty and be reported as an unknown clip.
    auto clipIndex = [&](const Json& holder, const char* key) {
        std::string name;
        ReadOptional(holder, key, name, ctx);
        const int index = c->FindClip(name);
        if (index < 0) {
            // Opened just for the failure, so that the reported path ends at the key itself and
            // not at the object holding it.
            PathScope sk(ctx, key);
            ctx.Fail("unknown clip \"" + name + "\"");
        }
        return index;
    };
    // Like clipIndex, but also demands the Float type, because a blend needs a continuous value.
    // The index is used to read the type right after the check for -1, so that check must come
    // first.
    auto floatParameter = [&](const Json& holder, const char* key) {
        std::string name;
        ReadOptional(holder, key, name, ctx);
        PathScope sk(ctx, key);
        const int index = c->FindParameter(name);
        if (index < 0) ctx.Fail("unknown parameter \"" + name + "\"");
        if (c->parameters_[static_cast<size_t>(index)].type != AnimatorParameterType::Float)
            ctx.Fail("a blend needs a Float parameter, \"" + name + "\" is not one");
        return index;
    };

    // States.
    {
        auto it = j.find("states");
        if (it == j.end()) ctx.Fail("an animator controller needs \"states\"");
        PathScope s(ctx, "states");
        if (!it->is_array() || it->empty()) ctx.Fail("expected a non-empty array of states");
        for (size_t i = 0; i < it->size(); ++i) {
            PathScope si(ctx, std::to_string(i));
            const Json& sj = (*it)[i];
            CheckKeys(sj, ctx, {"name", "clip", "blend", "speed"}, "a state");
            AnimatorState st;
            ReadRequired(sj, "name", st.name, ctx, "a state");
            // Both cases share one scope and one Fail; the reserved name is tested first and picks
            // its own message.
            if (st.name == kAnyStateName || c->FindState(st.name) >= 0) {
                PathScope sn(ctx, "name");
                ctx.Fail(st.name == kAnyStateName ? "\"Any\" names every state, not one"
                                                  : "duplicate state \"" + st.name + "\"");
            }
            ReadOptional(sj, "speed", st.speed, ctx);
            // The two are exclusive, but neither is required: a state with no motion is accepted
            // and keeps the clip value it was constructed with.
            if (sj.contains("clip") && sj.contains("blend"))
                ctx.Fail("a state plays either a \"clip\" or a \"blend\"");
            if (sj.contains("clip")) st.clip = clipIndex(sj, "clip");
            if (auto bj = sj.find("blend"); bj != sj.end()) {
                PathScope sb(ctx, "blend");
                CheckKeys(*bj, ctx, {"parameter", "parameterY", "motions"}, "a blend");
                st.isBlend = true;
                if (!bj->contains("parameter")) ctx.Fail("a blend needs \"parameter\"");
                st.blend.parameterX = floatParameter(*bj, "parameter");
                // Must be settled before the motions are read, as twoDimensional() decides below
                // whether a motion needs a "position" or a "threshold".
                if (bj->contains("parameterY"))
                    st.blend.parameterY = floatParameter(*bj, "parameterY");
                auto mj = bj->find("motions");
                if (mj == bj->end()) ctx.Fail("a blend needs \"motions\"");
                PathScope sm(ctx, "motions");
                if (!mj->is_array() || mj->empty())
                    ctx.Fail("expected a non-empty array of motions");
                for (size_t m = 0; m < mj->size(); ++m) {
                    PathScope smi(ctx, std::to_string(m));
                    const Json& motion = (*mj)[m];
                    CheckKeys(motion, ctx, {"clip", "threshold", "position"}, "a motion");
                    BlendTree::Motion mo;
                    if (!motion.contains("clip")) ctx.Fail("a motion needs \"clip\"");
                    mo.clip = clipIndex(motion, "clip");
                    if (st.blend.twoDimensional())
                        ReadRequired(motion, "position", mo.position, ctx,
                                     "a motion of a 2D blend");
                    else
                        ReadRequired(motion, "threshold", mo.threshold, ctx, "a motion");
                    st.blend.motions.push_back(mo);
                }
                // A one-dimensional blend is kept in ascending threshold order whatever the order
                // in the file: 5, 0, 2 becomes 0, 2, 5. The stable sort leaves motions with equal
                // thresholds in file order. Two-dimensional motions have no such order and stay as
                // written, so a motion's index may differ from its place in the JSON just in the
                // first case.
                if (!st.blend.twoDimensional())
                    std::stable_sort(st.blend.motions.begin(), st.blend.motions.end(),
                                     [](const BlendTree::Motion& a, const BlendTree::Motion& b) {
                                         return a.threshold < b.threshold;
                                     });
                // The largest motion count of any blend, used to size scratch weight buffers.
                // Blends of 3 and 5 motions give 5.
                c->maxMotions_ =
                    std::max(c->maxMotions_, static_cast<int>(st.blend.motions.size()));
            }
            c->states_.push_back(std::move(st));
        }
    }

    // Comes after the states so the name can be found. Without the key, defaultState_ keeps its
    // initial value.
    if (auto it = j.find("defaultState"); it != j.end()) {
        PathScope s(ctx, "defaultState");
        std::string name;
        JsonReader<std::string>::Read(name, *it, ctx);
        c->defaultState_ = c->FindState(name);
        if (c->defaultState_ < 0) ctx.Fail("unknown state \"" + name + "\"");
    }

    // Transitions.
    if (auto it = j.find("transitions"); it != j.end()) {
        PathScope s(ctx, "transitions");
        if (!it->is_array()) detail::WrongKind(*it, "an array of transitions", ctx);
        for (size_t i = 0; i < it->size(); ++i) {
            PathScope si(ctx, std::to_string(i));
            const Json& tj = (*it)[i];
            CheckKeys(tj, ctx,
                      {"from", "to", "trigger", "conditions", "exitTime", "duration", "offset",
                       "canTransitionToSelf"},
                      "a transition");
            AnimatorTransition t;
            std::string from, to;
            ReadRequired(tj, "from", from, ctx, "a transition");
            ReadRequired(tj, "to", to, ctx, "a transition");
            // For "Any" the lookup is skipped and t.from keeps its initial value, which is what
            // marks the transition as having no particular source.
            if (from != kAnyStateName) {
                t.from = c->FindState(from);
                if (t.from < 0) {
                    PathScope sf(ctx, "from");
                    ctx.Fail("unknown state \"" + from + "\"");
                }
            }
            // "Any" fails here as an unknown state, since no state can bear that name: a
            // transition needs one definite target.
            t.to = c->FindState(to);
            if (t.to < 0) {
                PathScope st(ctx, "to");
                ctx.Fail("unknown state \"" + to + "\"");
            }
            if (tj.contains("trigger")) {
                std::string trigger;
                ReadOptional(tj, "trigger", trigger, ctx);
                PathScope sg(ctx, "trigger");
                const int p = c->FindParameter(trigger);
                if (p < 0) ctx.Fail("unknown parameter \"" + trigger + "\"");
                if (c->parameters_[static_cast<size_t>(p)].type != AnimatorParameterType::Trigger)
                    ctx.Fail("\"" + trigger + "\" is not a trigger");
                // "trigger" is shorthand for an If condition on that parameter. It goes in before
                // the listed conditions and adds to them, so both keys may be used together.
                t.conditions.push_back({p, AnimatorConditionMode::If, 0.0f});
            }
            if (auto cj = tj.find("conditions"); cj != tj.end()) {
                PathScope sc(ctx, "conditions");
                if (!cj->is_array()) detail::WrongKind(*cj, "an array of conditions", ctx);
                for (size_t k = 0; k < cj->size(); ++k) {
                    PathScope sk(ctx, std::to_string(k));
                    const Json& cond = (*cj)[k];
                    CheckKeys(cond, ctx, {"parameter", "mode", "threshold"}, "a condition");
                    std::string name;
                    ReadRequired(cond, "parameter", name, ctx, "a condition");
                    AnimatorCondition ac;
                    ac.parameter = c->FindParameter(name);
                    if (ac.parameter < 0) {
                        PathScope sp(ctx, "parameter");
                        ctx.Fail("unknown parameter \"" + name + "\"");
                    }
                    const AnimatorParameterType type =
                        c->parameters_[static_cast<size_t>(ac.parameter)].type;
                    ReadOptional(cond, "mode", ac.mode, ctx);
                    ReadOptional(cond, "threshold", ac.threshold, ctx);
                    const bool floatMode = ac.mode == AnimatorConditionMode::Greater ||
                                           ac.mode == AnimatorConditionMode::Less;
                    // Which modes fit which type: Float takes Greater or Less, Bool takes the
                    // modes that are not those two, and a trigger takes If alone, so a transition
                    // can't wait for a trigger to be unset. A mode left out is checked too, with
                    // its initial value.
                    const bool ok = type == AnimatorParameterType::Float
                                        ? floatMode
                                        : (type == AnimatorParameterType::Bool
                                               ? !floatMode
                                               : ac.mode == AnimatorConditionMode::If);
                    if (!ok) {
                        PathScope sm(ctx, "mode");
                        ctx.Fail(std::string("mode \"") + EnumToString(ac.mode) +
                                 "\" does not apply to the " + EnumToString(type) +
                                 " parameter \"" + name + "\"");
                    }
                    // The threshold is read as optional above because other types don't need one,
                    // then demanded here for Float, so that a forgotten value isn't silently taken
                    // as the initial one.
                    if (type == AnimatorParameterType::Float && !cond.contains("threshold"))
                        ctx.Fail("a Greater or Less condition needs \"threshold\"");
                    t.conditions.push_back(ac);
                }
            }
            // ReadOptional's result tells whether the key was there. An exit time of 0 is
            // therefore kept distinct from none at all, through hasExitTime.
            if (ReadOptional(tj, "exitTime", t.exitTime, ctx)) {
                PathScope se(ctx, "exitTime");
                t.hasExitTime = true;
                CheckFiniteAtLeastZero(t.exitTime, "an exit time", ctx);
            }
            if (ReadOptional(tj, "duration", t.duration, ctx)) {
                PathScope sd(ctx, "duration");
                CheckFiniteAtLeastZero(t.duration, "a duration", ctx);
            }
            if (ReadOptional(tj, "offset", t.offset, ctx)) {
                PathScope so(ctx, "offset");
                CheckFiniteAtLeastZero(t.offset, "an offset", ctx);
            }
            ReadOptional(tj, "canTransitionToSelf", t.canTransitionToSelf, ctx);
            // Tested after both sources of conditions and the exit time have been read. A
            // transition with none of them would have nothing to say when it should be taken.
            if (t.conditions.empty() && !t.hasExitTime)
                ctx.Fail("a transition needs a trigger, a condition or an exit time");
            // Added in file order, which the index of a transition follows.
            c->transitions_.push_back(std::move(t));
        }
    }
    return c;
}

}  // namespace sw
