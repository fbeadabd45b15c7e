#pragma once

#include <string>

namespace sw {

// Opens a web address in the system's browser.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // False when the address is refused or the opener could not be started.
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace sw
