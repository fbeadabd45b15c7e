#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A fuzz target: one entry point over arbitrary bytes, run by libFuzzer (scripts/fuzz.sh) or
// by the replay driver in ./test. An input may be rejected; it must never crash, hang, leak
// or trip a sanitizer.
struct FuzzTarget {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
    // Seeds that cannot live in the repository as text (damaged stores): written on demand.
    void (*writeSeeds)(const std::filesystem::path& dir) = nullptr;
};

std::vector<FuzzTarget>& FuzzTargets();
const FuzzTarget* FindFuzzTarget(const std::string& name);

struct FuzzTargetRegistration {
    explicit FuzzTargetRegistration(FuzzTarget target) { FuzzTargets().push_back(target); }
};

#define SW_FUZZ_TARGET(name, ...)                                             \
    [[maybe_unused]] static const FuzzTargetRegistration g_fuzzTarget_##name{ \
        FuzzTarget{#name, __VA_ARGS__}};

// A quiet world for the game's code: no console log, an engine, an asset root of the real
// assets with room for the input's own files, a preference store in memory.
namespace FuzzWorld {
void Enter();
// The asset root's folder for a file the input becomes ("scenes", "prefabs", "settings").
std::filesystem::path AssetPath(const std::string& relative);
// Replaces the asset at `relative` (a real one is shadowed) and drops every parsed file.
void WriteAsset(const std::string& relative, const uint8_t* data, size_t size);
void RestoreAsset(const std::string& relative);
std::filesystem::path ScratchDir();
}  // namespace FuzzWorld
