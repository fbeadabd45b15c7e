#pragma once

namespace sw {

// The value of events that carry none: Subject<Unit>.
struct Unit {
    bool operator==(const Unit&) const = default;
};

}  // namespace sw
