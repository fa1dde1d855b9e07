/*
 * Formats log lines and hands each to the built-in console and to the registered sinks, in the
 * order they were added. One process-wide state holds the sink list and console settings, and its
 * mutex is held for the whole delivery, so lines from several threads reach the sinks one at a
 * time. The capture sink has its own mutex as well, because its readers do not go through the log.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace snip {
namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    ConsoleSink console;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void ConsoleSink::Write(const LogLine& line) {
    std::fprintf(stderr, "[%s] %s\n", LevelName(line.level), line.text.c_str());
}

// A failed open leaves the file null, and Write then drops lines silently.
FileSink::FileSink(const std::string& path) { file = std::fopen(path.c_str(), "a"); }

FileSink::~FileSink() {
    if (file) std::fclose(file);
}

void FileSink::Write(const LogLine& line) {
    if (!file) return;
    std::fprintf(file, "[%s] %s\n", LevelName(line.level), line.text.c_str());
    std::fflush(file);
}

void CaptureSink::Write(const LogLine& line) {
    std::lock_guard lock(mutex);
    lines.push_back(line);
}

std::vector<LogLine> CaptureSink::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

// Takes no lock itself: Count locks the same mutex, which is not recursive.
bool CaptureSink::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

bool CaptureSink::Contains(LogLevel level, const std::string& fragment) const {
    std::lock_guard lock(mutex);
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

int CaptureSink::Count(const std::string& fragment) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

std::string CaptureSink::Text() const {
    std::lock_guard lock(mutex);
    std::string out;
    for (const auto& l : lines) {
        out += l.text;
        out += '\n';
    }
    return out;
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    LogState& s = State();
    LogLine line{level, text};
    std::lock_guard lock(s.mutex);
    // Relies on LogLevel being declared from least to most severe: with the level at Warning, Info
    // is held back while Warning and Error pass. The level limits the console alone.
    if (s.consoleEnabled && static_cast<int>(level) >= static_cast<int>(s.consoleLevel)) s.console.Write(line);
    // Runs under the log's mutex, so a sink must not log, or add or remove sinks, from its Write:
    // that would lock the mutex again on the same thread.
    for (LogSink* sink : s.sinks) sink->Write(line);
}

void Log::AddSink(LogSink* sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Duplicates are not checked: a sink added twice gets each line twice, and one RemoveSink
    // drops both entries.
    s.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    LogState& s = State();
    // Waits for a delivery in progress, so once this returns the log no longer uses the sink and
    // it may be destroyed.
    std::lock_guard lock(s.mutex);
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleEnabled = enabled;
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

}  // namespace snip
