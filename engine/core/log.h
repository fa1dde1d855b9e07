#pragma once
// The engine's debug log: information, warning and error lines delivered to sinks.
// Process-wide like a platform's debug log; sinks are added and removed at run time.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace snip {

enum class LogLevel { Info, Warning, Error };

/// One delivered line.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// Receives every line written while it is registered.
class LogSink {
public:
    virtual ~LogSink() = default;
    /// Called on the writing thread with the line already formatted by the caller.
    virtual void Write(const LogLine& line) = 0;
};

/// Writes lines to stderr as "[info] text"; the default sink, removable for quiet runs.
class ConsoleSink final : public LogSink {
public:
    void Write(const LogLine& line) override;
};

/// Appends lines to a file, flushed per line so a crash loses nothing already logged.
class FileSink final : public LogSink {
public:
    /// Opens (creating or appending to) `path`; IsOpen() is false when that failed.
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool IsOpen() const { return file != nullptr; }
    void Write(const LogLine& line) override;

private:
    std::FILE* file = nullptr;
};

/// Keeps every line in memory, for tests that assert what was logged.
class CaptureSink final : public LogSink {
public:
    void Write(const LogLine& line) override;
    /// Lines in the order written.
    std::vector<LogLine> Lines() const;
    /// True when some line of `level` contains `fragment`.
    bool Contains(const std::string& fragment) const;
    bool Contains(LogLevel level, const std::string& fragment) const;
    /// How many lines contain `fragment`.
    int Count(const std::string& fragment) const;
    /// Every line's text joined with newlines.
    std::string Text() const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    /// Registers a sink that the log does not own; it must be removed before it dies.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    /// Turns the built-in console sink on or off (on by default).
    static void SetConsoleEnabled(bool enabled);
    /// Lowest level the console shows (Info by default); other sinks see everything.
    static void SetConsoleLevel(LogLevel level);
};

/// Adds a sink for the lifetime of this object.
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink& s) : sink(&s) { Log::AddSink(sink); }
    ~ScopedLogSink() { Log::RemoveSink(sink); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink* sink;
};

/// A capture sink that registers itself for its lifetime: `LogCapture log; ...; log.Contains("x")`.
class LogCapture {
public:
    LogCapture() { Log::AddSink(&sink); }
    ~LogCapture() { Log::RemoveSink(&sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Contains(const std::string& fragment) const { return sink.Contains(fragment); }
    bool Contains(LogLevel level, const std::string& fragment) const { return sink.Contains(level, fragment); }
    int Count(const std::string& fragment) const { return sink.Count(fragment); }
    std::vector<LogLine> Lines() const { return sink.Lines(); }
    std::string Text() const { return sink.Text(); }
    void Clear() { sink.Clear(); }

private:
    CaptureSink sink;
};

}  // namespace snip
