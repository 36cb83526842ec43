// The key-state record and the two input callbacks between GLUT and the caller's handlers.
#include "Framework/OpenGL/Input.h"

#include <GL/freeglut.h>

// All fields start false, so getKeyState before any event reports nothing held.
Slot<MyKeyState> keyStateVar("keyState", MyKeyState{});

namespace {

KeyState downIf(bool down) { return down ? KeyState::Down : KeyState::Up; }

}  // namespace

MyKeyState getKeyState() { return keyStateVar.get(); }

Modifiers modifiersFromGlut(int bits) {
    return {downIf((bits & GLUT_ACTIVE_SHIFT) != 0), downIf((bits & GLUT_ACTIVE_CTRL) != 0),
            downIf((bits & GLUT_ACTIVE_ALT) != 0)};
}

MouseButton mouseButtonFromGlut(int button) {
    switch (button) {
        case GLUT_LEFT_BUTTON:
            return {ButtonId::Left, button};
        case GLUT_MIDDLE_BUTTON:
            return {ButtonId::Middle, button};
        case GLUT_RIGHT_BUTTON:
            return {ButtonId::Right, button};
        default:
            return {ButtonId::Other, button};
    }
}

void keyboardMouseWrapper(const KeyHandler& keyHandler, const InputStateHandler& inputStateHandler, Key key,
                          KeyState keyState, Modifiers modifiers, Position position) {
    // Every key or button event rewrites all three modifiers. Only left and right button events
    // change the button flags; middle, other buttons and keys leave them as they were.
    MyKeyState state = keyStateVar.get();
    state.ks_ctrl = modifiers.md_ctrl == KeyState::Down;
    state.ks_alt = modifiers.md_alt == KeyState::Down;
    state.ks_shift = modifiers.md_shift == KeyState::Down;
    if (const auto* button = std::get_if<MouseButton>(&key)) {
        if (button->mb_id == ButtonId::Left) state.ks_leftButton = keyState == KeyState::Down;
        if (button->mb_id == ButtonId::Right) state.ks_rightButton = keyState == KeyState::Down;
    }
    // The state is stored before either handler runs. Both handlers therefore see this event's
    // state, keyHandler through getKeyState.
    keyStateVar.set(state);
    if (keyHandler) keyHandler(key, keyState, modifiers);
    if (inputStateHandler) inputStateHandler(keyStateVar.get(), position);
}

void motionWrapper(const MotionHandler& motionHandler, Position position) {
    // Unlike keyboardMouseWrapper, this calls the handler without testing for an empty one, so it
    // must be given a present handler. The first argument is always true.
    motionHandler(true, keyStateVar.get(), position);
}
