#pragma once
// The content baker: turns the authored sources in content/ into what the game reads.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct BakeOptions {
    std::filesystem::path source;  // the content folder
    std::filesystem::path out;     // the baked content folder
    std::string tool;              // identifies the baker build: another one rebakes everything
    int threads = 0;               // 0: one per core, at most 8
    std::ostream* log = nullptr;   // one line per rebuilt step, errors, "bake: up to date"
};

struct BakeResult {
    bool ok = true;
    std::vector<std::string> rebuilt;  // "atlas proof", "clip button", ... in a fixed order
    std::vector<std::string> errors;   // "FILE: PATH: problem"
};

class Baker {
public:
    static constexpr const char* kFormat = "toyclaw-bake-1";  // bump when baked outputs change shape
    static BakeResult Bake(const BakeOptions& options);
};
