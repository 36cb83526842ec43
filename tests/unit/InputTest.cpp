// The key-state record and the key-event stream handed to the caller's handlers.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <string>
#include <vector>

#include "Framework/OpenGL/Input.h"

namespace {

// Modifiers hold shift, ctrl and alt in that order, as the GLUT decoding at the end shows.
constexpr Modifiers noModifiers{KeyState::Up, KeyState::Up, KeyState::Up};
constexpr Modifiers ctrlOnly{KeyState::Up, KeyState::Down, KeyState::Up};
constexpr Modifiers allModifiers{KeyState::Down, KeyState::Down, KeyState::Down};
// Each button pairs its identity with its GLUT button number.
const Key leftButton = MouseButton{ButtonId::Left, GLUT_LEFT_BUTTON};
const Key middleButton = MouseButton{ButtonId::Middle, GLUT_MIDDLE_BUTTON};
const Key rightButton = MouseButton{ButtonId::Right, GLUT_RIGHT_BUTTON};

class KeyEvents : public testing::Test {
protected:
    // The key state lives in a shared variable, so each test starts from the all-false record.
    void SetUp() override { keyStateVar.set(MyKeyState{}); }

    void event(Key key, KeyState state, Modifiers modifiers, Position position = {0, 0}) {
        keyboardMouseWrapper(keyHandler, inputStateHandler, key, state, modifiers, position);
    }

    // Every handler call, in order.
    std::vector<std::string> calls;
    std::vector<MyKeyState> statesSeen;
    // This records only the direction and whether the key is a character key.
    KeyHandler keyHandler = [this](Key key, KeyState state, Modifiers) {
        calls.push_back(std::string("key ") + (state == KeyState::Down ? "down" : "up") +
                        (std::holds_alternative<CharKey>(key) ? " char" : " other"));
    };
    InputStateHandler inputStateHandler = [this](MyKeyState state, Position position) {
        calls.push_back("state at " + std::to_string(position.pos_x) + "," + std::to_string(position.pos_y));
        statesSeen.push_back(state);
    };
};

TEST_F(KeyEvents, ButtonsFollowTheirOwnEventsAndModifiersEveryEvent) {
    event(leftButton, KeyState::Down, ctrlOnly);
    // MyKeyState's first field follows ctrl, although ctrl is second in Modifiers. The fourth
    // field is the left button.
    EXPECT_EQ(getKeyState(), (MyKeyState{true, false, false, true, false}));
    event(leftButton, KeyState::Up, noModifiers);
    EXPECT_EQ(getKeyState(), (MyKeyState{}));

    event(rightButton, KeyState::Down, noModifiers);
    event(leftButton, KeyState::Down, noModifiers);
    // A middle button or any other key changes the modifier fields and nothing else.
    event(middleButton, KeyState::Down, allModifiers);
    // Right, then left, then middle with every modifier down leaves all five fields true.
    EXPECT_EQ(getKeyState(), (MyKeyState{true, true, true, true, true}));
    // Events of an other button, a character key and a function key clear the modifiers but not
    // the buttons. Only the right button's own release clears its field.
    event(MouseButton{ButtonId::Other, 3}, KeyState::Up, noModifiers);
    event(CharKey{'a'}, KeyState::Up, noModifiers);
    event(SpecialKey{GLUT_KEY_F1}, KeyState::Down, noModifiers);
    EXPECT_EQ(getKeyState(), (MyKeyState{false, false, false, true, true}));
    event(rightButton, KeyState::Up, noModifiers);
    EXPECT_EQ(getKeyState(), (MyKeyState{false, false, false, true, false}));
}

TEST_F(KeyEvents, KeyHandlerSeesPressAndReleaseThenStateHandlerSeesTheUpdatedState) {
    // 27 is a character key, so the handler reports char.
    event(CharKey{27}, KeyState::Down, noModifiers, {3, 4});
    event(CharKey{27}, KeyState::Up, noModifiers, {5, 6});
    event(leftButton, KeyState::Down, ctrlOnly, {7, 8});
    // For each event the key handler runs before the state handler, and the state handler receives
    // that event's position.
    EXPECT_EQ(calls, (std::vector<std::string>{"key down char", "state at 3,4", "key up char", "state at 5,6",
                                               "key down other", "state at 7,8"}));
    ASSERT_EQ(statesSeen.size(), 3u);
    // The state passed already includes the left press and the ctrl from the same event.
    EXPECT_EQ(statesSeen[2], (MyKeyState{true, false, false, true, false}));
}

TEST_F(KeyEvents, AbsentHandlersAreSkippedButTheStateIsStillKept) {
    // Empty handlers are not called, but the state still records the right press and all
    // modifiers.
    keyboardMouseWrapper({}, {}, rightButton, KeyState::Down, allModifiers, {0, 0});
    EXPECT_EQ(getKeyState(), (MyKeyState{true, true, true, false, true}));
    keyboardMouseWrapper(keyHandler, {}, CharKey{'q'}, KeyState::Down, noModifiers, {0, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"key down char"}));
}

TEST_F(KeyEvents, MotionPassesTrueTheCurrentStateAndThePosition) {
    event(leftButton, KeyState::Down, ctrlOnly);
    std::vector<std::string> seen;
    motionWrapper(
        [&](bool flag, MyKeyState state, Position position) {
            seen.push_back(std::to_string(flag) + " " + std::to_string(state.ks_leftButton) + " " +
                           std::to_string(position.pos_x) + "," + std::to_string(position.pos_y));
        },
        {-2, 9});
    EXPECT_EQ(seen, (std::vector<std::string>{"1 1 -2,9"}));
}

TEST(GlutInput, ModifierBitsAndButtonNumbersAreDecoded) {
    EXPECT_EQ(modifiersFromGlut(0), noModifiers);
    EXPECT_EQ(modifiersFromGlut(GLUT_ACTIVE_SHIFT), (Modifiers{KeyState::Down, KeyState::Up, KeyState::Up}));
    EXPECT_EQ(modifiersFromGlut(GLUT_ACTIVE_CTRL), ctrlOnly);
    EXPECT_EQ(modifiersFromGlut(GLUT_ACTIVE_ALT), (Modifiers{KeyState::Up, KeyState::Up, KeyState::Down}));
    // 7 sets all three modifier bits at once.
    EXPECT_EQ(modifiersFromGlut(7), allModifiers);

    EXPECT_EQ(mouseButtonFromGlut(GLUT_LEFT_BUTTON), std::get<MouseButton>(leftButton));
    EXPECT_EQ(mouseButtonFromGlut(GLUT_MIDDLE_BUTTON), std::get<MouseButton>(middleButton));
    EXPECT_EQ(mouseButtonFromGlut(GLUT_RIGHT_BUTTON), std::get<MouseButton>(rightButton));
    // A number with no named button becomes Other and keeps the number.
    EXPECT_EQ(mouseButtonFromGlut(4), (MouseButton{ButtonId::Other, 4}));
}

}  // namespace
