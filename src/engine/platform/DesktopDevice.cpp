/*
 * Answers the game's questions about a phone from values that setters can override, so most
 * getters just return a member. The device id is the exception: it is resolved on first request
 * according to the configured source, then cached for the object's lifetime. With the stored
 * source, an existing valid file wins; otherwise a random id is generated and returned only once
 * it has been written to disk.
 */
#include "engine/platform/DesktopDevice.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace sw {

namespace {

constexpr size_t kIdHexDigits = 32;  // 128 random bits

// Accepts lowercase hex only, matching what NewRandomId emits; an uppercase digit makes the stored
// id malformed, and it gets replaced.
bool IsValidId(const std::string& id) {
    if (id.size() != kIdHexDigits) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewRandomId() {
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(kIdHexDigits);
    while (id.size() < kIdHexDigits) {
        uint32_t bits = entropy();
        // Each draw gives eight digits, lowest nibble first, so 0x1a becomes "a1000000" and four
        // draws fill the id.
        for (int i = 0; i < 8 && id.size() < kIdHexDigits; ++i, bits >>= 4) id += kHex[bits & 0xf];
    }
    return id;
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // Both ends are inclusive, hence the +1: " ab\n" gives first 1, last 2 and length 2.
    return text.substr(first, last - first + 1);
}

}  // namespace

DesktopDevice::DesktopDevice(DesktopDeviceOptions options)
    : options_(std::move(options)), width_(options_.screenWidth), height_(options_.screenHeight) {}

std::filesystem::path DesktopDevice::DefaultIdFile() {
    return DataDirectory::Current() / kIdFileName;
}

std::string DesktopDevice::DeviceUniqueIdentifier() {
    // A failed load is cached too, so "-1" stays the answer and the disk is not tried again by
    // this object.
    if (!id_) {
        switch (options_.idSource) {
            case DeviceIdSource::StoredFile:
                id_ = LoadOrCreateStoredId();
                break;
            case DeviceIdSource::Fixed:
                id_ = options_.fixedId.empty() ? kUnavailableId : options_.fixedId;
                break;
            case DeviceIdSource::Unavailable:
                id_ = kUnavailableId;
                break;
        }
    }
    return *id_;
}

std::string DesktopDevice::LoadOrCreateStoredId() {
    const std::filesystem::path file = options_.idFile.empty() ? DefaultIdFile() : options_.idFile;
    {
        std::ifstream in(file);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            const std::string id = Trimmed(text.str());
            if (IsValidId(id)) return id;
            Log::Warning("Device id file is malformed, writing a new id: " + file.string());
        }
    }
    // Written beside the target and renamed over it, so a crash never leaves half an id.
    const std::string id = NewRandomId();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    // The inner scope has closed the stream by now. An error from creating the folder or from
    // writing is still in ec and skips the rename, leaving any old file in place.
    if (!ec) std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Log::Warning("Device id unavailable: cannot write " + file.string());
        // An id that could not be stored would differ on the next run, so it is discarded.
        return kUnavailableId;
    }
    return id;
}

ScreenRect DesktopDevice::SafeArea() const {
    // A simulated area is returned as set; later screen size changes do not rescale it.
    if (safeArea_) return *safeArea_;
    return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
}

void DesktopDevice::SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void DesktopDevice::Vibrate() {
    ++vibrateCount_;
    Log::Info("Vibrate");
}

SystemLanguage DesktopDevice::Language() const {
    if (language_) return *language_;
    // POSIX precedence for the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, so LC_ALL="" falls through to LC_MESSAGES.
        if (value && value[0] != '\0') return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace sw
