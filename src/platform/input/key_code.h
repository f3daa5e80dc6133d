/*
 * Numbers keys and mouse buttons without gaps from 0, so that the input state can use them
 * directly as array indices.
 */
#pragma once

#include <cstdint>

#include "base/enum_names.h"

namespace Qel::Platform {

// clang-format off
/// A key by its place on the keyboard, whatever the layout. Letters, digits and function keys are each contiguous.
enum class KeyCode : std::uint8_t {
    // Being 0, this is what a value-initialised KeyCode holds; FeedKey ignores it.
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Return, KeypadEnter, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    BackQuote, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash,
    // Must stay last, as it sizes the array of key states: 82 here, one more than the value of
    // `Slash`.
    Count
};
// Repeats the keys above in the same order, without `Count`, which is no key; a key added to the
// enum belongs here too.
QEL_ENUM_NAMES(KeyCode,
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Return, KeypadEnter, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    BackQuote, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash);
// clang-format on

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

} // namespace Qel::Platform
