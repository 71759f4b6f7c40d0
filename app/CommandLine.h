#pragma once
// toyclaw's options.
#include <optional>
#include <string>
#include <vector>

#include "platform/host/WindowHost.h"

struct TimedFile {
    double time;
    std::string file;
};

struct CommandLine {
    bool headless = false;
    bool draw = false;
    std::string audioOut;
    std::string scene;
    std::optional<double> seconds;
    double fps = 60;
    std::optional<unsigned long long> seed;
    std::string prefs;
    std::string content;
    int width = 1280, height = 720;
    std::string language;
    std::string input;
    bool autoplay = false;
    std::string log;
    std::vector<TimedFile> screenshots;
    std::vector<TimedFile> dumps;
    WindowHost::Drawing renderer = WindowHost::Drawing::Auto;
    bool checkContent = false;
    bool help = false;
    bool version = false;

    // A headless run without --seconds plays this long.
    static constexpr double kHeadlessSeconds = 60;

    // False with a one-line message naming the bad option.
    bool Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};
