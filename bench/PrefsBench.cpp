#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

// A store in a fresh folder under the system temp folder (a real disk here, so Save pays
// for its fsync), removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sw-prefs-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// One write followed by Save, as the game does for every stored change. Besides the mean,
// reports the median and the worst single write+Save: checkpoints run on their own thread,
// so the worst case stays far below a checkpoint's ~12 ms.
void WriteAndSave(benchmark::State& state, const std::string& value) {
    BenchFolder folder;
    if (folder.path.empty()) {
        state.SkipWithError("cannot create a temp folder");
        return;
    }
    sw::PreferenceStore store(folder.path / sw::PreferenceStore::kFileName);
    if (!store.persistent()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<double> samples;
    samples.reserve(1 << 20);
    int n = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (value.empty())
            store.SetInt("coins", ++n);
        else
            store.SetString("AppData", value + std::to_string(++n));
        bool ok = store.Save();
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        if (samples.size() < samples.capacity())
            samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["max_us"] = samples.back();
    state.counters["checkpoints"] = store.checkpointsCompleted();
}

void BM_PrefsSetIntAndSave(benchmark::State& state) {
    WriteAndSave(state, {});
}
BENCHMARK(BM_PrefsSetIntAndSave)->Unit(benchmark::kMicrosecond);

// A JSON record of a few KiB (owned skins, app settings) rewritten on each change.
void BM_PrefsSetRecordAndSave(benchmark::State& state) {
    std::string record = "{\"skins\":[";
    for (int i = 0; i < 100; ++i) {
        record += "\"BREAD_";
        record += std::to_string(i);
        record += "\",";
    }
    record += "\"FACE_01\"]}";
    WriteAndSave(state, record);
}
BENCHMARK(BM_PrefsSetRecordAndSave)->Unit(benchmark::kMicrosecond);

}  // namespace
