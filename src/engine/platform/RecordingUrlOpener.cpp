/*
 * Sorts each requested address into an opened or a refused list by the desktop opener's check, and
 * launches nothing.
 */
#include "engine/platform/RecordingUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/DesktopUrlOpener.h"

namespace sw {

bool RecordingUrlOpener::OpenUrl(const std::string& url) {
    if (!DesktopUrlOpener::IsAllowedUrl(url)) {
        refused_.push_back(url);
        // The refused address is logged through Printable, while the list keeps it unchanged.
        Log::Warning("Refused to open address: " + DesktopUrlOpener::Printable(url));
        return false;
    }
    opened_.push_back(url);
    Log::Info("Opening address: " + url);
    return true;
}

void RecordingUrlOpener::Clear() {
    opened_.clear();
    refused_.clear();
}

}  // namespace sw
