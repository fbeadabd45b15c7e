// The fuzz targets without libFuzzer, for ./test: every seed of the corpus, then a fixed
// number of random mutations of them (deterministic: the same seed makes the same inputs).
//   fuzz_replay TARGET CORPUS_DIR [MUTATIONS] [SEED]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "FuzzTarget.h"

namespace {

// Pieces that reach the readers' edges: limits of numbers, deep nesting, broken text.
const std::vector<std::string> kTokens = {"1e400",
                                          "-1e400",
                                          "2147483648",
                                          "-2147483649",
                                          "4294967296",
                                          "18446744073709551616",
                                          "1e39",
                                          "-0",
                                          "0.1",
                                          "null",
                                          "true",
                                          "\"\"",
                                          "[",
                                          "]",
                                          "{",
                                          "}",
                                          "\"",
                                          ",",
                                          ":",
                                          "\\u0000",
                                          "\xff\xfe",
                                          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
                                          "{\"children\":[",
                                          "#",
                                          "../",
                                          "NaN"};

// Applies one to four random edits to its own copy of an input and returns the result; the corpus
// is only read. Every choice is drawn from rng in a fixed order, so adding, removing or reordering
// a draw changes all the inputs that a given seed produces.
std::string Mutate(std::string s, const std::vector<std::string>& corpus, std::mt19937& rng) {
    // Gives an index from 0 to n - 1. For n of 0 it returns 0 without drawing, because n - 1 would
    // wrap round to the largest size_t.
    auto pick = [&](size_t n) {
        return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(rng);
    };
    const int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
        // Drawn anew for each edit, since the length changes between edits. It may equal s.size(),
        // in which case an insert appends.
        const size_t at = pick(s.size() + 1);
        switch (pick(6)) {
            case 0:  // flip a byte
                if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << pick(8));
                break;
            case 1:  // delete a run
                // erase stops at the end of the string, so a run of 16 asked for near the end just
                // removes what is left.
                if (!s.empty()) s.erase(pick(s.size()), 1 + pick(16));
                break;
            case 2:  // insert a token
                s.insert(at, kTokens[pick(kTokens.size())]);
                break;
            case 3: {  // replace a number-like run with a token
                // The run is chosen by position alone. With 10 bytes, from 7 and a wanted length
                // of 6, len becomes 3; with from at the end, len is 0 and the token is appended.
                const size_t from = pick(s.size() + 1);
                const size_t len = std::min<size_t>(s.size() - from, 1 + pick(8));
                s.replace(from, len, kTokens[pick(kTokens.size())]);
                break;
            }
            case 4: {  // duplicate a slice
                if (s.empty()) break;
                const size_t from = pick(s.size());
                // substr makes a separate copy first, so inserting a string into itself is well
                // defined.
                s.insert(at, s.substr(from, 1 + pick(64)));
                break;
            }
            default: {  // splice in part of another input
                // Needs a corpus that is not empty, which main checks before the first mutation.
                // The input picked may be the one being mutated.
                const std::string& other = corpus[pick(corpus.size())];
                if (other.empty()) break;
                const size_t from = pick(other.size());
                s.insert(at, other.substr(from, 1 + pick(256)));
                break;
            }
        }
    }
    return s;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Run(const FuzzTarget& target, const std::string& input) {
    target.run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

// Exits with 2 when the arguments, the target or the seeds are missing. The targets check by
// aborting, so the last line is printed only when no input ended the process.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET CORPUS_DIR [MUTATIONS] [SEED]\n", argv[0]);
        return 2;
    }
    const FuzzTarget* target = FindFuzzTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "fuzz_replay: no target named %s\n", argv[1]);
        return 2;
    }
    const long mutations = argc > 3 ? std::atol(argv[3]) : 2000;
    const unsigned seed = argc > 4 ? static_cast<unsigned>(std::atol(argv[4])) : 1;

    std::vector<std::string> corpus;
    std::vector<std::filesystem::path> dirs;
    if (std::filesystem::is_directory(argv[2])) dirs.push_back(argv[2]);
    std::filesystem::path generated;
    if (target->writeSeeds) {
        // The process id in the name keeps runs going on at the same time out of each other's
        // folder.
        generated =
            std::filesystem::temp_directory_path() /
            ("sw-fuzz-seeds-" + std::string(target->name) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(generated);
        target->writeSeeds(generated);
        dirs.push_back(generated);
    }
    for (const auto& dir : dirs)
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file()) corpus.push_back(ReadFile(entry.path()));
    // The seeds are in memory by now, so the folder goes before any target runs and an abort later
    // leaves nothing of it behind.
    if (!generated.empty()) std::filesystem::remove_all(generated);
    // An empty corpus would make the modulo below divide by zero.
    if (corpus.empty()) {
        std::fprintf(stderr, "fuzz_replay: no seeds in %s\n", argv[2]);
        return 2;
    }

    for (const std::string& input : corpus) Run(*target, input);
    std::mt19937 rng(seed);
    // Takes the seeds in turn: with 5 seeds, mutation 7 starts from seed 2. Mutated inputs are not
    // added to the corpus, so each is at most four edits away from a seed.
    for (long i = 0; i < mutations; ++i)
        Run(*target, Mutate(corpus[i % static_cast<long>(corpus.size())], corpus, rng));
    std::printf("%s: %zu seeds and %ld mutations ran clean\n", target->name, corpus.size(),
                mutations);
    return 0;
}
