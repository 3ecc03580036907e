/*
 * Checks how InputState folds InputEvents into held keys and buttons, per-key press counts, a
 * close flag, a termination flag and the last mouse position. A table of event sequences drives
 * one parameterised test, and separate tests cover forgetKeys, the two requests and the mouse
 * position. Press counts and the close flag are read through take calls, which reset them, so the
 * tests read them once and then expect zero.
 */
#include "platform/input_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/virtual_keys.h"

namespace murro {
namespace {

using E = InputEvent;

struct Case {
  const char* name;
  std::vector<InputEvent> events;
  int hitsOfA;    // presses of 'A' (65) read afterwards
  bool heldA;     // 'A' held afterwards
  bool leftHeld;  // left button held afterwards
};

class InputRules : public ::testing::TestWithParam<Case> {};

// The held states are checked before takeKeyHits because the count read clears the hits, and
// nothing here shows whether it also touches the held state.
TEST_P(InputRules, PressesAndHeldStates) {
  const Case& c = GetParam();
  InputState in;
  for (const InputEvent& e : c.events) in.apply(e);
  EXPECT_EQ(in.keyHeld(65), c.heldA);
  EXPECT_EQ(in.buttonHeld(button::Left), c.leftHeld);
  EXPECT_EQ(in.takeKeyHits(65), c.hitsOfA);
  EXPECT_EQ(in.takeKeyHits(65), 0) << "reading the count resets it";
}

// Auto-repeats and a second down while a key is held add no press. Either focus event clears held
// keys, buttons and counts. A later real down then counts again. Codes -1, 256 and button 99 lie
// outside the tracked ranges and change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, InputRules,
    ::testing::Values(
        Case{"nothing", {}, 0, false, false},
        Case{"down", {E::keyDown(65)}, 1, true, false},
        Case{"down_up", {E::keyDown(65), E::keyUp(65)}, 1, false, false},
        Case{"auto_repeat_adds_none", {E::keyDown(65), E::keyDown(65, true), E::keyDown(65, true)}, 1, true, false},
        Case{"down_while_held_adds_none", {E::keyDown(65), E::keyDown(65)}, 1, true, false},
        Case{"two_presses", {E::keyDown(65), E::keyUp(65), E::keyDown(65), E::keyUp(65)}, 2, false, false},
        Case{"focus_lost_forgets_all", {E::keyDown(65), E::buttonDown(1), E::focusLost()}, 0, false, false},
        Case{"focus_gained_forgets_all", {E::keyDown(65), E::buttonDown(1), E::focusGained()}, 0, false, false},
        Case{"held_through_focus_reads_up_then_counts_again",
             {E::keyDown(65), E::focusLost(), E::keyDown(65)}, 1, true, false},
        Case{"button_is_held_until_up", {E::buttonDown(1)}, 0, false, true},
        Case{"button_up", {E::buttonDown(1), E::buttonUp(1)}, 0, false, false},
        Case{"unknown_codes_are_ignored", {E::keyDown(-1), E::keyDown(256), E::buttonDown(99)}, 0, false, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// forgetKeys clears held keys and their counts but keeps button 2, which reads as button::Right,
// and the pending close request.
TEST(InputState, ForgettingKeysLeavesButtonsAndCloseRequest) {
  InputState in;
  for (const InputEvent& e : {E::keyDown(65), E::keyDown(vk::LShift), E::buttonDown(2), E::closeRequest()})
    in.apply(e);
  in.forgetKeys();
  EXPECT_FALSE(in.keyHeld(65));
  EXPECT_FALSE(in.keyHeld(vk::LShift));
  EXPECT_EQ(in.takeKeyHits(65), 0);
  EXPECT_TRUE(in.buttonHeld(button::Right));
  EXPECT_TRUE(in.takeCloseRequest());
  // A key still physically held reads up until it goes up and down again.
  in.apply(E::keyDown(65, true));
  // Once forgotten, a key is held again only after a fresh non-repeat down, so an auto-repeat
  // leaves it up.
  EXPECT_FALSE(in.keyHeld(65)) << "an auto-repeat is no new press";
}

// Two close requests collapse into one flag, which the first take call clears.
TEST(InputState, CloseRequestIsResetByItsQuery) {
  InputState in;
  EXPECT_FALSE(in.takeCloseRequest());
  in.apply(E::closeRequest());
  in.apply(E::closeRequest());
  EXPECT_TRUE(in.takeCloseRequest());
  EXPECT_FALSE(in.takeCloseRequest());
}

// The termination flag is separate from the close flag. It survives forgetKeys and both focus
// events, and reading it does not clear it.
TEST(InputState, TerminationRequestIsNoCloseRequestAndIsNeverForgotten) {
  InputState in;
  EXPECT_FALSE(in.terminationRequested());
  in.apply(E::terminationRequest());
  EXPECT_FALSE(in.takeCloseRequest()) << "a signal is not the close box";
  in.forgetKeys();
  in.apply(E::focusLost());
  in.apply(E::focusGained());
  EXPECT_TRUE(in.terminationRequested());
  EXPECT_TRUE(in.terminationRequested()) << "reading it resets nothing";
}

// The position is stored as given, even when negative or past any window size.
TEST(InputState, MousePositionIsTheLastMovementUnclamped) {
  InputState in;
  EXPECT_EQ(in.mouseX(), 0);
  in.apply(E::mouseMove(100, 40));
  in.apply(E::mouseMove(-35, 2000));
  EXPECT_EQ(in.mouseX(), -35);
  EXPECT_EQ(in.mouseY(), 2000);
  in.apply(E::focusLost());
  EXPECT_EQ(in.mouseX(), -35) << "focus changes leave the position";
}

}  // namespace
}  // namespace murro
