/*
 * Gives each bake test a private source folder and output folder under the system's temp
 * directory, and removes both afterwards. A test writes its content, bakes, then reads the results
 * back from the output. The output is kept between bakes of one test, which is what lets a second
 * bake show what was rebuilt.
 */
#pragma once
// A content folder in a temp directory, baked into another one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/baker/Baker.h"

class BakeFixture : public ::testing::Test {
protected:
    std::filesystem::path root, src, out;
    std::ostringstream log;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep tests running in parallel out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() /
               ("toyclaw-bake-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(getpid()));
        std::filesystem::remove_all(root);
        src = root / "content";
        out = root / "baked";
        std::filesystem::create_directories(src);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::path p = src / rel;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // bake reads it.
        std::ofstream(p, std::ios::binary) << text;
    }
    // Moves a file's time forward, as an editor's save would.
    void Touch(const std::string& rel) {
        auto p = src / rel;
        std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(2));
    }
    // A file that can't be opened reads as an empty string, not as an error.
    std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    BakeResult Bake(const std::filesystem::path& to = {}) {
        // Cleared first, so the log holds the latest bake only.
        log.str("");
        BakeOptions o;
        o.source = src;
        o.out = to.empty() ? out : to;
        o.log = &log;
        return Baker::Bake(o);
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

// A small flat SVG of the given size and colour.
inline std::string BoxSvg(int w, int h, const std::string& fill = "#FF8800", const std::string& extra = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"" + fill + "\"" + extra + "/></svg>";
}
