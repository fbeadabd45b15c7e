#include "engine/web/LocalStorage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

// clang-format off
// Every access may throw (storage disabled, private browsing, quota): each one is guarded.
EM_JS(int, sw_local_storage_available, (), {
    try {
        const probe = "stackwich.probe";
        window.localStorage.setItem(probe, probe);
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
// A malloc'd UTF-8 copy of the record, or 0 when there is none.
EM_JS(char*, sw_local_storage_read, (const char* key), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 0;
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, sw_local_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        console.error("localStorage: " + e);
        return 0;
    }
});
// clang-format on

namespace sw {

LocalStorage::LocalStorage() : available_(sw_local_storage_available() != 0) {}

std::optional<std::string> LocalStorage::Read(const std::string& key) const {
    if (!available_) return std::nullopt;
    char* text = sw_local_storage_read(key.c_str());
    if (!text) return std::nullopt;
    std::string result(text);
    std::free(text);
    return result;
}

bool LocalStorage::Write(const std::string& key, const std::string& text) {
    return available_ && sw_local_storage_write(key.c_str(), text.c_str()) != 0;
}

}  // namespace sw
