#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sw {

// Base of everything that lives in a scene (game objects and components). Each object owns
// a slot in a generation-checked table, so non-owning handles can tell when it is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t InstanceSlot() const { return slot_; }
    uint32_t InstanceGeneration() const { return generation_; }

    // True once Destroy was asked for (the object still exists until the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot >= slotCount_) return nullptr;
        const Slot& s = SlotAt(slot);
        return s.generation == generation ? s.object : nullptr;
    }
    // Objects alive now, for leak checks.
    static size_t LiveCount() { return slotCount_ - freeSlots_.size(); }

protected:
    bool destroyRequested_ = false;
    friend class Engine;
    friend class GameObject;

private:
    // The table grows in fixed chunks: one array doubling past a few hundred thousand objects
    // (every course of the catalogue loaded) would hold both copies at once and leave up to
    // half of the larger one unused.
    static constexpr uint32_t kChunkBits = 12;
    static Slot& SlotAt(uint32_t slot) {
        return chunks_[slot >> kChunkBits][slot & ((1u << kChunkBits) - 1)];
    }

    uint32_t slot_;
    uint32_t generation_;
    static std::vector<std::unique_ptr<Slot[]>> chunks_;
    static uint32_t slotCount_;
    static std::vector<uint32_t> freeSlots_;
};

// A non-owning handle to a scene object or component. Reads as null once its target is
// destroyed ("a destroyed object counts as null").
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const {
        Object* o = Object::Resolve(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset(T* target = nullptr) {
        if (target) {
            const Object* o = target;
            slot_ = o->InstanceSlot();
            generation_ = o->InstanceGeneration();
        } else {
            slot_ = kNoSlot;
            generation_ = 0;
        }
    }

private:
    static constexpr uint32_t kNoSlot = 0xffffffffu;
    uint32_t slot_ = kNoSlot;
    uint32_t generation_ = 0;
};

}  // namespace sw
