#pragma once

#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/IUrlOpener.h"

namespace sw {

// Hands http(s) addresses to the desktop's opener program. The address is one argument of
// a directly executed program, never shell text, and anything but http(s) is refused: a
// "file:" or custom-scheme address from configuration must not start local programs.
class DesktopUrlOpener : public IUrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open");
    ~DesktopUrlOpener() override;

    bool OpenUrl(const std::string& url) override;

    // http:// or https:// (any case) with a host, no spaces or control characters.
    static bool IsAllowedUrl(std::string_view url);
    // The argument vector to execute, program first; empty when the address is refused.
    static std::optional<std::vector<std::string>> BuildCommand(std::string_view program,
                                                                std::string_view url);
    // The address with control characters masked, fit for a log line.
    static std::string Printable(std::string_view url);

private:
    void ReapFinished();

    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace sw
