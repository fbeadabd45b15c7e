/*
 * Checks how SDL mouse, key, touch and window events become the input state that game code reads.
 * Builders make zeroed events, Frame sends them through the queue, the mapper and one engine step,
 * and the tests then query sw::Input. State carries over between the Frame calls of one test, so
 * their order matters.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "RenderFixture.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/sdl/SdlInput.h"

namespace {

// Events go through SDL's own queue, as the window's would.
class SdlInputTest : public testing::Test {
protected:
    // SDL gives mouse positions in window units, which can differ from drawable pixels on
    // high-density displays, so the mapper gets both sizes before any event.
    SdlInputTest() {
        mapper.SetWindowSize(RenderEnvironment::window().size(),
                             RenderEnvironment::window().drawableSize());
    }
    // Pushes and maps the events, then runs one frame. Whatever a real display sent is
    // dropped first, and the queue is read without pumping, so only these events count.
    void Frame(std::initializer_list<SDL_Event> events) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // SDL_PushEvent returns 0 for a filtered event and a negative value on failure. A failed
        // assertion leaves Frame, not the calling test.
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            mapper.Handle(e, sw::Input::state());
        engine.Step(1.0f / 60.0f);
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // Only the keycode is set; the scancode stays zero, so the mapping has to work from sym.
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // Coordinates are fractions of the window from its top left, unlike the window units Mouse
    // takes.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    sw::Engine engine;
    sw::SdlInput mapper;
};

TEST_F(SdlInputTest, LeftButtonPressAndReleaseWithBottomLeftPositions) {
    Frame({Mouse(SDL_MOUSEMOTION, 100, 200), Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)});
    EXPECT_TRUE(sw::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(sw::Input::GetMouseButton(0));
    // SDL counts y down from the top and the engine up from the bottom, so 200 becomes 760.
    EXPECT_EQ(sw::Input::mousePosition(), glm::vec2(100.0f, 960.0f - 200.0f));

    // Motion alone: the press flag lasted one frame, while the held state stays until the release.
    Frame({Mouse(SDL_MOUSEMOTION, 110, 900)});
    EXPECT_FALSE(sw::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(sw::Input::GetMouseButton(0));
    EXPECT_EQ(sw::Input::mousePosition(), glm::vec2(110.0f, 60.0f));

    Frame({Mouse(SDL_MOUSEBUTTONUP, 110, 900)});
    EXPECT_TRUE(sw::Input::GetMouseButtonUp(0));
    EXPECT_FALSE(sw::Input::GetMouseButton(0));

    // Mouse events SDL makes from touches do not count twice.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(sw::Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, KeysTheGameReadsWithRepeatsIgnored) {
    struct Case {
        SDL_Keycode sym;
        sw::KeyCode key;
    };
    for (const Case& c : {Case{SDLK_ESCAPE, sw::KeyCode::Escape}, Case{SDLK_a, sw::KeyCode::A},
                          Case{SDLK_z, sw::KeyCode::Z}, Case{SDLK_F1, sw::KeyCode::F1},
                          Case{SDLK_BACKQUOTE, sw::KeyCode::Backquote}}) {
        Frame({Key(SDL_KEYDOWN, c.sym)});
        EXPECT_TRUE(sw::Input::GetKeyDown(c.key)) << c.sym;
        // An auto-repeat keeps the key held but must not look like a second press.
        Frame({Key(SDL_KEYDOWN, c.sym, true)});
        EXPECT_FALSE(sw::Input::GetKeyDown(c.key)) << c.sym;
        EXPECT_TRUE(sw::Input::GetKey(c.key)) << c.sym;
        Frame({Key(SDL_KEYUP, c.sym)});
        EXPECT_TRUE(sw::Input::GetKeyUp(c.key)) << c.sym;
    }
    EXPECT_EQ(sw::SdlInput::MapKey(SDLK_F2), sw::KeyCode::None);
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndPhases) {
    Frame({Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.75f)});
    ASSERT_EQ(sw::Input::touchCount(), 1);
    sw::Touch t = sw::Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, sw::TouchPhase::Began);
    // x is 0.25 × 540 = 135; y is flipped, (1 - 0.75) × 960 = 240.
    EXPECT_EQ(t.position, glm::vec2(135.0f, 240.0f));
    EXPECT_TRUE(sw::Input::GetMouseButtonDown(0));  // the first finger drives the mouse

    // Finger 7001 keeps number 0 across frames, and 42 takes the next free one, 1.
    Frame({Finger(SDL_FINGERMOTION, 7001, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f)});
    ASSERT_EQ(sw::Input::touchCount(), 2);
    EXPECT_EQ(sw::Input::GetTouch(0).phase, sw::TouchPhase::Moved);
    EXPECT_EQ(sw::Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(sw::Input::GetTouch(1).phase, sw::TouchPhase::Began);

    // A lifted finger stays listed for this frame, so its Ended phase can be read.
    Frame({Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f)});
    EXPECT_EQ(sw::Input::GetTouch(0).phase, sw::TouchPhase::Ended);
    EXPECT_TRUE(sw::Input::GetMouseButtonUp(0));

    // A new finger takes the freed number; focus loss cancels the rest.
    Frame({Finger(SDL_FINGERDOWN, 9, 0.9f, 0.9f)});
    // Finger 42 is still down as number 1, so the search goes by number and phase and assumes no
    // list order.
    bool reused = false;
    for (int i = 0; i < sw::Input::touchCount(); ++i)
        reused |= sw::Input::GetTouch(i).fingerId == 0 &&
                  sw::Input::GetTouch(i).phase == sw::TouchPhase::Began;
    EXPECT_TRUE(reused);

    SDL_Event focus;
    std::memset(&focus, 0, sizeof focus);
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Frame({focus});
    // Fingers 42 and 9 were never lifted; without this check an empty list would pass the loop
    // below.
    EXPECT_GT(sw::Input::touchCount(), 0);
    for (int i = 0; i < sw::Input::touchCount(); ++i)
        EXPECT_EQ(sw::Input::GetTouch(i).phase, sw::TouchPhase::Canceled);
}

}  // namespace
