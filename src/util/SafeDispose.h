#pragma once

#include <cstddef>

// Disposes a subscription or other disposable when there is one. Accepts the disposable
// itself or anything that may hold none: a pointer, smart pointer, Ref or std::optional.
class SafeDispose {
public:
    template <typename D>
    static void SafeToDispose(D&& disposable) {
        if constexpr (requires { disposable.Dispose(); }) {
            disposable.Dispose();
        } else {
            static_assert(
                requires {
                    static_cast<bool>(disposable);
                    disposable->Dispose();
                },
                "SafeToDispose needs a disposable or a nullable holder of one");
            if (disposable) disposable->Dispose();
        }
    }
    static void SafeToDispose(std::nullptr_t) {}
};
