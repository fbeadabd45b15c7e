#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenRecord.h"

namespace sw {

// Runs every tween of one engine after the sequences of each frame. Records are pooled and
// reused, so a frame of running tweens allocates nothing.
class TweenRunner final : public EngineService {
public:
    TweenRunner();
    ~TweenRunner() override;

    // A fresh live record driving `target` (null for value tweens); returns its index.
    uint32_t Create(TweenKind kind, Object* target, float duration);
    TweenRecord* Find(uint32_t index, uint32_t generation);
    TweenRecord& At(uint32_t index) { return records_[index]; }

    // Stops a tween; with `complete` it first jumps to its end value and calls OnComplete.
    void Kill(uint32_t index, uint32_t generation, bool complete);
    // Kills the tweens driving or linked to `target`; returns how many.
    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    int activeCount() const { return active_; }
    uint32_t id() const { return id_; }

    // One pass over the running tweens (the AfterCoroutines hook).
    void Update();

private:
    Object* ResolveTarget(TweenRecord& r, bool& alive) const;
    void CaptureStart(TweenRecord& r, Object* target);
    void Apply(TweenRecord& r, Object* target, float eased);
    void ApplyEnd(TweenRecord& r, Object* target);
    // Advances the loop count; true when the last loop has ended.
    bool AdvanceLoops(TweenRecord& r) const;
    void CallOnUpdate(uint32_t index);
    // Releases the record, then calls its OnComplete.
    void Complete(uint32_t index);
    void Release(uint32_t index);

    std::vector<TweenRecord> records_;
    std::vector<uint32_t> free_;
    uint64_t nextSerial_ = 1;
    int active_ = 0;
    uint32_t id_;
    Engine::HookToken hook_ = 0;
};

}  // namespace sw
