/*
 * Checks how raw touch, mouse, key and text events turn into the per-frame state that game code
 * reads. Tests inject events into the engine's InputState, advance one frame, and then read the
 * result through the static sw::Input calls. Events wait in a queue until the next frame, and a
 * press and its release in the same queue are spread over two frames so that neither is lost.
 * Down, up, ended and canceled states last a single frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
protected:
    sw::Engine engine;
    // The same state that the static sw::Input calls read, so an event injected here shows up
    // there after the next Frame.
    sw::InputState& input = engine.Service<sw::InputState>();

    // Queued events become visible only through this step, so each expectation about new input
    // needs a Frame before it.
    void Frame() { engine.Step(kDt); }
};

// Expected answers for mouse button 0 in one frame. On the press frame both down and held are
// true; on the release frame only up is.
struct MouseFrame {
    bool down, held, up;
};

// The trace text names the stage of the gesture, because every failure would otherwise point at
// the same three lines here.
void ExpectMouse(const MouseFrame& want, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(sw::Input::GetMouseButtonDown(0), want.down);
    EXPECT_EQ(sw::Input::GetMouseButton(0), want.held);
    EXPECT_EQ(sw::Input::GetMouseButtonUp(0), want.up);
}

TEST_F(InputTest, TouchGoesThroughBeganStationaryMovedEndedOverFrames) {
    input.InjectTouch(3, sw::TouchPhase::Began, {100, 200});
    Frame();
    ASSERT_EQ(sw::Input::touchCount(), 1);
    sw::Touch t = sw::Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, sw::TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(100, 200));
    // A new touch has no earlier position to measure from, so its delta is zero wherever it lands.
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    Frame();  // held, no event
    t = sw::Input::GetTouch(0);
    EXPECT_EQ(t.phase, sw::TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    // Two moves in one frame: one Moved with the whole step.
    input.InjectTouch(3, sw::TouchPhase::Moved, {110, 200});
    // The delta is measured from the last frame's position, not from the previous event: (130,
    // 190) - (100, 200) = (30, -10).
    input.InjectTouch(3, sw::TouchPhase::Moved, {130, 190});
    Frame();
    t = sw::Input::GetTouch(0);
    EXPECT_EQ(t.phase, sw::TouchPhase::Moved);
    EXPECT_EQ(t.position, glm::vec2(130, 190));
    EXPECT_EQ(t.deltaPosition, glm::vec2(30, -10));

    // A "move" to the same place is no movement.
    input.InjectTouch(3, sw::TouchPhase::Moved, {130, 190});
    Frame();
    EXPECT_EQ(sw::Input::GetTouch(0).phase, sw::TouchPhase::Stationary);

    // The closing event carries its own position, so the last frame still reports movement: 135 -
    // 130 = 5 in x.
    input.InjectTouch(3, sw::TouchPhase::Ended, {135, 190});
    Frame();
    ASSERT_EQ(sw::Input::touchCount(), 1);
    EXPECT_EQ(sw::Input::GetTouch(0).phase, sw::TouchPhase::Ended);
    EXPECT_EQ(sw::Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));

    // The ended touch stayed listed for one frame so that game code could see it; now it is
    // dropped.
    Frame();
    EXPECT_EQ(sw::Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenBeganThenEnded) {
    // Both settings must split the tap the same way. The second pass reuses finger 0, which works
    // because the first pass ends with no touches left.
    for (const bool simulate : {true, false}) {
        SCOPED_TRACE(simulate ? "mouse simulated" : "touch only");
        input.simulateMouseWithTouches = simulate;
        input.InjectTouch(0, sw::TouchPhase::Began, {10, 10});
        // The end arrives before any frame has shown the start, so it is held back one frame;
        // handled at once, it would hide the Began phase.
        input.InjectTouch(0, sw::TouchPhase::Ended, {10, 10});
        Frame();
        ASSERT_EQ(sw::Input::touchCount(), 1);
        EXPECT_EQ(sw::Input::GetTouch(0).phase, sw::TouchPhase::Began);
        Frame();
        ASSERT_EQ(sw::Input::touchCount(), 1);
        EXPECT_EQ(sw::Input::GetTouch(0).phase, sw::TouchPhase::Ended);
        Frame();
        EXPECT_EQ(sw::Input::touchCount(), 0);
    }
}

TEST_F(InputTest, FingersKeepTheirOrderAndIdsWhileOthersLift) {
    input.InjectTouch(7, sw::TouchPhase::Began, {1, 1});
    input.InjectTouch(2, sw::TouchPhase::Began, {2, 2});
    input.InjectTouch(9, sw::TouchPhase::Began, {3, 3});
    Frame();
    // The middle finger is lifted on purpose, to show that the ones around it neither swap places
    // nor change ids.
    input.InjectTouch(2, sw::TouchPhase::Canceled, {2, 2});
    Frame();
    // The canceled finger keeps its slot for this frame, so index 1 is still finger 2.
    ASSERT_EQ(sw::Input::touchCount(), 3);
    EXPECT_EQ(sw::Input::GetTouch(1).phase, sw::TouchPhase::Canceled);
    Frame();
    // Once it is gone the later finger closes the gap: finger 9 moves from index 2 to index 1 with
    // its id intact.
    ASSERT_EQ(sw::Input::touchCount(), 2);
    EXPECT_EQ(sw::Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(sw::Input::GetTouch(1).fingerId, 9);
    EXPECT_EQ(sw::Input::GetTouch(1).phase, sw::TouchPhase::Stationary);
}

TEST_F(InputTest, MoveOfAnUnseenFingerBeginsIt) {
    // No Began came first. Reporting the move as Began keeps the rule that a finger is first seen
    // in that phase.
    input.InjectTouch(4, sw::TouchPhase::Moved, {5, 6});
    Frame();
    ASSERT_EQ(sw::Input::touchCount(), 1);
    EXPECT_EQ(sw::Input::GetTouch(0).phase, sw::TouchPhase::Began);
}

TEST_F(InputTest, GetTouchOutOfRangeGivesDefaultAndLogs) {
    sw::LogCapture cap;
    const sw::Touch t = sw::Input::GetTouch(0);
    // An id of -1 marks the default touch, so a caller can tell it from a real finger.
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Error, "Input: no touch at index 0"));
}

TEST_F(InputTest, MouseButtonIsDownAndUpForExactlyOneFrame) {
    input.InjectMouseButton(true, {50, 60});
    Frame();
    ExpectMouse({true, true, false}, "press frame");
    EXPECT_EQ(sw::Input::mousePosition(), glm::vec2(50, 60));
    Frame();
    ExpectMouse({false, true, false}, "held");
    input.InjectMouseMove({70, 80});
    // The release has its own position and comes after the move, so (75, 85) wins over (70, 80)
    // within this frame.
    input.InjectMouseButton(false, {75, 85});
    Frame();
    ExpectMouse({false, false, true}, "release frame");
    EXPECT_EQ(sw::Input::mousePosition(), glm::vec2(75, 85));
    Frame();
    ExpectMouse({false, false, false}, "after");
    // Other buttons do not exist.
    EXPECT_FALSE(sw::Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, ClickBetweenTwoFramesIsSplitOverTwoFrames) {
    input.InjectMouseButton(true, {1, 1});
    input.InjectMouseButton(false, {2, 2});
    input.InjectMouseMove({3, 3});  // after the release: waits with it
    Frame();
    ExpectMouse({true, true, false}, "first");
    // The pointer stays where the press happened. Had the queued move been applied early, the
    // press would be reported at (3, 3).
    EXPECT_EQ(sw::Input::mousePosition(), glm::vec2(1, 1));
    Frame();
    ExpectMouse({false, false, true}, "second");
    // The release put the pointer at (2, 2) and the move that waited behind it took it on to (3,
    // 3), both in this frame.
    EXPECT_EQ(sw::Input::mousePosition(), glm::vec2(3, 3));
}

TEST_F(InputTest, EventsInjectedDuringAFrameCountFromTheNextOne) {
    Frame();
    input.InjectKey(sw::KeyCode::Escape, true);
    // Injection only queues the event, so answers do not change halfway through a frame.
    EXPECT_FALSE(sw::Input::GetKeyDown(sw::KeyCode::Escape));
    Frame();
    EXPECT_TRUE(sw::Input::GetKeyDown(sw::KeyCode::Escape));
}

TEST_F(InputTest, FirstFingerDrivesTheMouseUnlessSwitchedOff) {
    input.InjectTouch(5, sw::TouchPhase::Began, {10, 20});
    Frame();
    ExpectMouse({true, true, false}, "finger down");
    EXPECT_TRUE(input.mouseDrivenByTouch());
    // A second finger does not touch the mouse.
    input.InjectTouch(6, sw::TouchPhase::Began, {300, 300});
    // Finger 5 was down first and goes on driving the mouse, so the pointer follows it to (15, 25)
    // and ignores (300, 300).
    input.InjectTouch(5, sw::TouchPhase::Moved, {15, 25});
    Frame();
    ExpectMouse({false, true, false}, "finger held");
    EXPECT_EQ(sw::Input::mousePosition(), glm::vec2(15, 25));
    input.InjectTouch(5, sw::TouchPhase::Ended, {15, 25});
    Frame();
    ExpectMouse({false, false, true}, "finger up");
    // The flag lasts through the release frame, so code that handles the button going up can still
    // tell that a finger caused it.
    EXPECT_TRUE(input.mouseDrivenByTouch());
    Frame();
    // Finger 6 is still down here, yet it does not take over the mouse from the finger that left.
    EXPECT_FALSE(input.mouseDrivenByTouch());
    // Lifting a finger that was not driving the mouse must not produce a button release.
    input.InjectTouch(6, sw::TouchPhase::Ended, {300, 300});
    Frame();
    ExpectMouse({false, false, false}, "other finger up");

    // The static setter has the same effect as writing the field on InputState, which other tests
    // here do directly.
    sw::Input::SetSimulateMouseWithTouches(false);
    input.InjectTouch(8, sw::TouchPhase::Began, {1, 1});
    Frame();
    ExpectMouse({false, false, false}, "simulation off");
    EXPECT_FALSE(input.mouseDrivenByTouch());
}

TEST_F(InputTest, KeysReportDownHeldUpAndTypedText) {
    input.InjectKey(sw::KeyCode::A, true);
    input.InjectKey(sw::KeyCode::F1, true);
    // The two escaped bytes are one character in UTF-8, so multi-byte text has to come through
    // whole.
    input.InjectText("h\xC3\xA9");
    // Pressing Backspace also puts a \b into the typed text, between what was typed before and
    // after it. A text field can then replay the string in order.
    input.InjectKey(sw::KeyCode::Backspace, true);
    input.InjectText("y");
    Frame();
    EXPECT_TRUE(sw::Input::GetKeyDown(sw::KeyCode::A));
    EXPECT_TRUE(sw::Input::GetKey(sw::KeyCode::A));
    EXPECT_TRUE(sw::Input::GetKeyDown(sw::KeyCode::F1));
    EXPECT_FALSE(sw::Input::GetKey(sw::KeyCode::Backquote));
    // Typed text keeps its order with the backspace.
    EXPECT_EQ(sw::Input::inputString(), "h\xC3\xA9\by");
    input.InjectKey(sw::KeyCode::A, false);
    input.InjectKey(sw::KeyCode::Backspace, false);
    Frame();
    EXPECT_FALSE(sw::Input::GetKeyDown(sw::KeyCode::A));
    EXPECT_FALSE(sw::Input::GetKey(sw::KeyCode::A));
    EXPECT_TRUE(sw::Input::GetKeyUp(sw::KeyCode::A));
    // No release was injected for F1, so it stays held while A goes up.
    EXPECT_TRUE(sw::Input::GetKey(sw::KeyCode::F1));
    // Typed text belongs to a single frame and starts empty in the next.
    EXPECT_EQ(sw::Input::inputString(), "");
    Frame();
    EXPECT_FALSE(sw::Input::GetKeyUp(sw::KeyCode::A));
}

TEST_F(InputTest, KeyPressAndReleaseBetweenFramesIsSplitAndTextWaitsWithIt) {
    input.InjectKey(sw::KeyCode::Q, true);
    input.InjectKey(sw::KeyCode::Q, false);
    // Queued behind the release of Q, so it has to wait along with it to keep the order of events.
    input.InjectText("q");
    Frame();
    EXPECT_TRUE(sw::Input::GetKeyDown(sw::KeyCode::Q));
    // The first frame stops at the held-back release; the text arrives with the key-up one frame
    // later.
    EXPECT_EQ(sw::Input::inputString(), "");
    Frame();
    EXPECT_TRUE(sw::Input::GetKeyUp(sw::KeyCode::Q));
    EXPECT_EQ(sw::Input::inputString(), "q");
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
    // Keeps the touch below from driving the mouse too, so button 0 reflects only the injected
    // button.
    input.simulateMouseWithTouches = false;
    input.InjectMouseButton(true, {1, 1});
    input.InjectKey(sw::KeyCode::Escape, true);
    input.InjectTouch(1, sw::TouchPhase::Began, {5, 5});
    // Comes in the same frame as the presses, so it is split like any other release: the first
    // frame shows them down, the second lets go.
    input.InjectReleaseAll();
    Frame();
    EXPECT_TRUE(sw::Input::GetMouseButtonDown(0));
    Frame();
    EXPECT_TRUE(sw::Input::GetMouseButtonUp(0));
    EXPECT_TRUE(sw::Input::GetKeyUp(sw::KeyCode::Escape));
    ASSERT_EQ(sw::Input::touchCount(), 1);
    // The touch is canceled rather than ended, so game code need not take it for a finished tap.
    EXPECT_EQ(sw::Input::GetTouch(0).phase, sw::TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(sw::Input::touchCount(), 0);
    EXPECT_FALSE(sw::Input::GetMouseButton(0));
}

TEST_F(InputTest, ExtraFingersBeyondTheLimitAreIgnoredWithOneWarning) {
    sw::LogCapture cap;
    // Goes three fingers past the limit, so a warning for each ignored finger would give a count
    // of 3 instead of 1.
    for (int i = 0; i < sw::InputState::kMaxTouches + 3; ++i)
        input.InjectTouch(i, sw::TouchPhase::Began, {1, 1});
    Frame();
    EXPECT_EQ(sw::Input::touchCount(), sw::InputState::kMaxTouches);
    EXPECT_EQ(cap.Count(sw::LogLevel::Warning), 1u);
}

}  // namespace
