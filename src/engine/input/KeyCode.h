#pragma once

#include <cstdint>

namespace sw {

// The keys the game and its debug tools read.
enum class KeyCode : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Escape,
    Return,
    Backspace,
    Space,
    Backquote,
    F1,
    Count
};

}  // namespace sw
