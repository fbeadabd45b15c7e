/*
 * Sends every message to two independent outputs: the most recently created capture, which stores
 * a copy, and a console logger on stderr. The level shorthands all go through Write, where both
 * outputs are decided. Captures form a stack through previous_, so they must be destroyed in the
 * reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace sw {

namespace {
LogCapture* g_capture = nullptr;
bool g_console = true;

spdlog::logger& Logger() {
    // Built once, on first use: spdlog registers the name and throws if it is created a second
    // time.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("stackwich");
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    // Recorded before the console check, so a capture still sees messages while the console is
    // silenced.
    if (g_capture) g_capture->records_.push_back({level, std::string(text)});
    if (!g_console) return;
    switch (level) {
        case LogLevel::Info:
            // The text is passed as an argument, not as the format string, so braces in a message
            // print literally.
            Logger().info("{}", text);
            break;
        case LogLevel::Warning:
            Logger().warn("{}", text);
            break;
        case LogLevel::Error:
            Logger().error("{}", text);
            break;
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    g_console = enabled;
}

LogCapture::LogCapture() : previous_(g_capture) {
    g_capture = this;
}
LogCapture::~LogCapture() {
    g_capture = previous_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& r : records_)
        if (r.level == level && r.text == text) return true;
    return false;
}

bool LogCapture::ContainsSubstring(LogLevel level, std::string_view part) const {
    for (const auto& r : records_)
        if (r.level == level && r.text.find(part) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& r : records_)
        if (r.level == level) ++n;
    return n;
}

}  // namespace sw
