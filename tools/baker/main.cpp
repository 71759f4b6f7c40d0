// toyclaw_bake --source DIR --out DIR: bakes the game's content; exit 1 on a content error.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/baker/Baker.h"

// Exit codes tell the caller what went wrong: 2 for a bad command line, returned before any
// baking, and 1 when Bake reports a failure.
int main(int argc, char** argv) {
    BakeOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The value is taken only if another argument follows, so a trailing "--out" falls through
        // to the unknown option error. A repeated option overwrites the earlier value.
        if ((a == "--source" || a == "--out" || a == "--threads") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--source") options.source = v;
            else if (a == "--out") options.out = v;
            else {
                char* end = nullptr;
                long n = std::strtol(v.c_str(), &end, 10);
                // "4x" stops at the x, an empty value parses as 0, and an overflowing one is
                // clamped by strtol to a long's limits: all are refused. Leaving the option out
                // keeps threads at 0.
                if (*end != '\0' || n < 1 || n > 64) {
                    std::cerr << "toyclaw_bake: --threads takes a number from 1 to 64, not " << v << "\n";
                    return 2;
                }
                options.threads = static_cast<int>(n);
            }
        } else if (a == "--help") {
            std::cout << "usage: toyclaw_bake --source CONTENT_DIR --out BAKED_DIR [--threads N]\n";
            return 0;
        } else {
            std::cerr << "toyclaw_bake: unknown option " << a << "\n";
            return 2;
        }
    }
    if (options.source.empty() || options.out.empty()) {
        std::cerr << "toyclaw_bake: --source and --out are needed\n";
        return 2;
    }
    // A rebuilt baker may bake differently: its own size and time join every stamp.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto size = std::filesystem::file_size(self, ec);
        auto time = std::filesystem::last_write_time(self, ec).time_since_epoch().count();
        // The colon keeps pairs apart: 12 and 3 give "12:3", 1 and 23 give "1:23".
        options.tool = std::to_string(size) + ":" + std::to_string(time);
    }
    options.log = &std::cout;
    BakeResult r = Baker::Bake(options);
    return r.ok ? 0 : 1;
}
