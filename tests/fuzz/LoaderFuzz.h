#pragma once
// A seeded mutation loop over the loaders: it starts from the baked content, damages a copy
// (bytes, or JSON values and types), runs one loader on it in-process and checks that the
// loader either refuses it or yields values that are safe to use. A crash ends the process;
// tools/fuzz-loaders keeps the input that did it.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace loaderfuzz {

struct Seed {
    std::string name;   // the baked file it came from
    std::string bytes;
};

// One loader: its seeds and how to run it on (damaged) bytes. Run returns "" when the result
// was handled soundly, else what was wrong (a non-finite value kept, ...).
struct Loader {
    std::string kind;   // "scene", "template", "atlas", "skeleton", "clip", "archive", "picture"
    bool json = false;  // JSON files get value mutations as well as byte ones
    std::vector<Seed> seeds;
    std::function<std::string(const std::string& bytes, const std::string& label)> run;
};

// The loaders over the baked content folder (the build's content/).
std::vector<Loader> MakeLoaders(const std::string& contentDir);

// A damaged copy of `bytes`.
std::string Mutate(const std::string& bytes, bool json, std::mt19937_64& random);

struct Tally {
    uint64_t executions = 0;
    uint64_t refused = 0;   // inputs the loader reported and skipped
    std::vector<std::string> faults;  // unsound results, with the input's file
};

// Runs `loader` until `executions` are done or `seconds` of real time have passed (0: no
// limit), writing each input to `current` first when it is not empty (a crash leaves it there).
Tally Run(Loader& loader, uint64_t seed, uint64_t executions, double seconds, const std::string& current);

}  // namespace loaderfuzz
