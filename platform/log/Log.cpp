/*
 * Passes each written line, stamped with the game time, to the sinks in the order they were added.
 */
#include "platform/log/Log.h"

#include <cstdio>

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}

// Ids count up and are not reused, so an old id cannot remove a newer sink.
int Log::AddSink(Sink sink) {
    sinks_.emplace_back(nextId_, std::move(sink));
    return nextId_++;
}

void Log::RemoveSink(int id) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it)
        if (it->first == id) { sinks_.erase(it); return; }
}

void Log::Write(LogLevel level, const std::string& text) {
    if (!enabled_) return;
    double t = time_ ? time_() : 0.0;
    // A sink must not add or remove sinks from inside this call: that would invalidate the loop.
    for (auto& [id, sink] : sinks_) sink(t, level, text);
}

std::string Log::Format(double gameTime, LogLevel level, const std::string& text) {
    char head[48];
    std::snprintf(head, sizeof head, "%.3f %s ", gameTime, LogLevelName(level));
    return head + text;
}
