#include "engine/web/BrowserUrlOpener.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "engine/core/Log.h"
#include "engine/platform/DesktopUrlOpener.h"

// clang-format off
EM_JS(int, sw_web_open_url, (const char* url), {
    const opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    // With noopener the browser returns null even when the tab opened.
    return opened === undefined ? 0 : 1;
});
// clang-format on

namespace sw {

bool BrowserUrlOpener::OpenUrl(const std::string& url) {
    if (!DesktopUrlOpener::IsAllowedUrl(url)) {
        Log::Warning("Refused to open \"" + DesktopUrlOpener::Printable(url) + "\": not http(s)");
        return false;
    }
    return sw_web_open_url(url.c_str()) != 0;
}

}  // namespace sw
