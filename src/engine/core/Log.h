#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

enum class LogLevel { Info, Warning, Error };

// The engine's three-level log. Callers pass their exact texts; spdlog writes them.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Silences console output (headless runs that print their own report lines).
    static void SetConsoleEnabled(bool enabled);
};

struct LogRecord {
    LogLevel level;
    std::string text;
};

// Collects every message written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return records_; }
    bool Contains(LogLevel level, std::string_view text) const;
    bool ContainsSubstring(LogLevel level, std::string_view part) const;
    size_t Count(LogLevel level) const;
    void Clear() { records_.clear(); }

private:
    friend class Log;
    std::vector<LogRecord> records_;
    LogCapture* previous_;
};

}  // namespace sw
