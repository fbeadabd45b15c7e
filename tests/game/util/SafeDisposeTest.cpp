/*
 * Checks that SafeToDispose disposes a value directly or through a pointer or optional, and
 * ignores empty ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "util/SafeDispose.h"

namespace {

struct Subscription {
    // Points to the test's counter, so copies count in the same place.
    int* disposed;
    void Dispose() { ++*disposed; }
};

TEST(SafeDispose, DisposesWhatIsPresentAndSkipsWhatIsNot) {
    int count = 0;
    Subscription direct{&count};
    SafeDispose::SafeToDispose(direct);
    Subscription* raw = &direct;
    SafeDispose::SafeToDispose(raw);
    auto shared = std::make_shared<Subscription>(Subscription{&count});
    SafeDispose::SafeToDispose(shared);
    std::optional<Subscription> held = Subscription{&count};
    SafeDispose::SafeToDispose(held);
    // `direct` counts twice, once itself and once through `raw`.
    EXPECT_EQ(count, 4);

    Subscription* none = nullptr;
    std::shared_ptr<Subscription> noShared;
    std::optional<Subscription> noHeld;
    SafeDispose::SafeToDispose(none);
    SafeDispose::SafeToDispose(noShared);
    SafeDispose::SafeToDispose(noHeld);
    // A bare nullptr has its own type, so this is a separate case from `none`.
    SafeDispose::SafeToDispose(nullptr);
    EXPECT_EQ(count, 4);
}

}  // namespace
