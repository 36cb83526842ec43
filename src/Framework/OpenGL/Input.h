// Keyboard and mouse events as one stream of key events, and the record of which modifier keys
// and mouse buttons are held.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "base/Slot.h"

// Modifier keys and mouse buttons as last seen: modifiers at the last key or button event,
// buttons from their own press and release events.
struct MyKeyState {
    bool ks_ctrl = false;
    bool ks_alt = false;
    bool ks_shift = false;
    bool ks_leftButton = false;
    bool ks_rightButton = false;
    bool operator==(const MyKeyState&) const = default;
};

// A character key, by the character code GLUT reports (ESC is 27).
struct CharKey {
    unsigned char ck_code;
    bool operator==(const CharKey&) const = default;
};
// A special key, by GLUT's special-key code.
struct SpecialKey {
    int sk_code;
    bool operator==(const SpecialKey&) const = default;
};
enum class ButtonId { Left, Middle, Right, Other };
// A mouse button; mb_code is GLUT's button number (kept for buttons beyond the three named).
struct MouseButton {
    ButtonId mb_id;
    int mb_code;
    bool operator==(const MouseButton&) const = default;
};
using Key = std::variant<CharKey, SpecialKey, MouseButton>;

enum class KeyState { Down, Up };

// Shift, control and alt at the event.
struct Modifiers {
    KeyState md_shift;
    KeyState md_ctrl;
    KeyState md_alt;
    bool operator==(const Modifiers&) const = default;
};

// The pointer's window position in pixels (GLUT's convention: y grows downwards).
struct Position {
    std::int32_t pos_x;
    std::int32_t pos_y;
    bool operator==(const Position&) const = default;
};

// Handlers a caller of runFramework may pass; an empty function means "absent".
using KeyHandler = std::function<void(Key, KeyState, Modifiers)>;
using InputStateHandler = std::function<void(MyKeyState, Position)>;
using MotionHandler = std::function<void(bool, MyKeyState, Position)>;

// The current key state; all false until the first key or mouse-button event.
extern Slot<MyKeyState> keyStateVar;

// The current value of keyStateVar.
MyKeyState getKeyState();
// GLUT's modifier bits (1 shift, 2 control, 4 alt) as a Modifiers record.
Modifiers modifiersFromGlut(int bits);
// GLUT's mouse button number as a key.
MouseButton mouseButtonFromGlut(int button);

// One key or mouse-button event: updates keyStateVar, then calls keyHandler with the event and
// inputStateHandler with the updated state and the position (each only if present).
void keyboardMouseWrapper(const KeyHandler& keyHandler, const InputStateHandler& inputStateHandler, Key key,
                          KeyState keyState, Modifiers modifiers, Position position);
// Pointer moved with a button held: calls motionHandler with true, the key state and the position.
void motionWrapper(const MotionHandler& motionHandler, Position position);
