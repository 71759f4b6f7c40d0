#pragma once
// The runtime's log: three levels, switched off as a whole, lines delivered to sinks with
// the game time at which they were written.
#include <functional>
#include <string>
#include <vector>

enum class LogLevel { Log, Warning, Error };
const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(double gameTime, LogLevel level, const std::string& text)>;
    using TimeSource = std::function<double()>;

    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void SetTimeSource(TimeSource t) { time_ = std::move(t); }
    int AddSink(Sink sink);
    void RemoveSink(int id);

    void Write(LogLevel level, const std::string& text);
    void Info(const std::string& text) { Write(LogLevel::Log, text); }
    void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    void Error(const std::string& text) { Write(LogLevel::Error, text); }

    // Formats a line as "<seconds with 3 decimals> <level> <text>".
    static std::string Format(double gameTime, LogLevel level, const std::string& text);

private:
    bool enabled_ = true;
    TimeSource time_;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextId_ = 1;
};
