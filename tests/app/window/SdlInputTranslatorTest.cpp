/*
 * Hands SDL events built by hand straight to the translator and compares the words its sink writes
 * down. Mouse positions come in as window coordinates and finger positions as fractions of the
 * window, and both must leave as pixels. The expected lists are complete, so an event that should
 * be ignored fails the test if it leaves a word.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/SdlInputTranslator.h"
#include "engine/platform/sdl/WindowEventSink.h"

namespace engine {
namespace {

/// Writes down what the translator made of the events, one word each.
class RecordingSink : public WindowEventSink {
public:
    std::vector<std::string> events;

    void touchBegan(int id, float x, float y) override { add("began", id, x, y); }
    void touchMoved(int id, float x, float y) override { add("moved", id, x, y); }
    void touchEnded(int id, float x, float y) override { add("ended", id, x, y); }
    void key(KeyCode code, bool pressed) override {
        events.push_back(std::string(pressed ? "pressed " : "released ") +
                         std::to_string(static_cast<int>(code)));
    }
    void enterBackground() override { events.push_back("background"); }
    void enterForeground() override { events.push_back("foreground"); }
    void windowResized() override { events.push_back("resized"); }
    void screenshotRequested() override { events.push_back("screenshot"); }
    void fullScreenToggled() override { events.push_back("full screen"); }
    void quitRequested() override { events.push_back("quit"); }

private:
    // The cast cuts off fractions, which loses nothing here because the positions in these tests
    // come out whole.
    void add(const char* what, int id, float x, float y) {
        events.push_back(std::string(what) + " " + std::to_string(id) + " " +
                         std::to_string(static_cast<int>(x)) + "," +
                         std::to_string(static_cast<int>(y)));
    }
};

// The braces zero the whole event, so fields not set here are 0. A device of 0 stands for an
// ordinary mouse; SDL_TOUCH_MOUSEID marks mouse events that SDL makes out of touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives finger positions as fractions from 0 to 1 of the window, not as coordinates.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A repeat other than 0 marks a key event that comes from holding the key down.
SDL_Event keyDown(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

class SdlInputTranslatorTest : public ::testing::Test {
protected:
    // A high-density window: two pixels per window coordinate.
    void SetUp() override { translator.setGeometry(Size(384, 512), Size(768, 1024)); }

    // Returns everything the sink has heard since the test began, not just the result of this
    // batch.
    std::vector<std::string> feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events) {
            translator.handle(event);
        }
        return sink.events;
    }

    // Declared before the translator, which is built from it.
    RecordingSink sink;
    SdlInputTranslator translator{sink};
};

TEST_F(SdlInputTranslatorTest, LeftMouseButtonIsTouchZeroInPixelsAndMotionCountsOnlyWhileHeld) {
    const auto events = feed({
        mouseMotion(5, 5),
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT),
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
        mouseMotion(30, 40),
        mouseButton(SDL_MOUSEBUTTONUP, 50, 60),
        mouseMotion(70, 80),
        mouseButton(SDL_MOUSEBUTTONUP, 50, 60),
    });
    // The press at (10, 20) doubles to (20, 40). The first motion, the right button, the motion
    // after the release and the second release leave nothing, as no left button is held or pressed
    // by them.
    const std::vector<std::string> expected = {"began 0 20,40", "moved 0 60,80", "ended 0 100,120"};
    EXPECT_EQ(events, expected);
}

TEST_F(SdlInputTranslatorTest, FingersGetTheirOwnIdsAndTheMouseCopiesOfThemAreIgnored) {
    const auto events = feed({
        finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f),
        mouseButton(SDL_MOUSEBUTTONDOWN, 192, 128, SDL_TOUCH_MOUSEID),
        finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f),
        finger(SDL_FINGERMOTION, 9001, 0.25f, 0.5f),
        mouseMotion(96, 256, SDL_TOUCH_MOUSEID),
        finger(SDL_FINGERUP, 9001, 0.25f, 0.5f),
        finger(SDL_FINGERMOTION, 7, 0.1f, 0.1f),
        finger(SDL_FINGERDOWN, 77, 1.0f, 0.0f),
    });
    // Touch 0 belongs to the mouse, so fingers start at 1 whatever number SDL gives them. Finger
    // 9001 at (0.5, 0.25) becomes 0.5 * 768 = 384 and 0.25 * 1024 = 256. Its mouse copy at (192,
    // 128) is the same pixel and would count the touch twice.
    const std::vector<std::string> expected = {
        "began 1 384,256",
        "began 2 0,1024",
        "moved 1 192,512",
        "ended 1 192,512",
        // A finger never seen down is ignored; a lifted finger's id is free again.
        "began 1 768,0",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(SdlInputTranslatorTest, BackKeysArePressedThenReleasedF12TakesAShotF11GoesFullScreen) {
    const auto events = feed({
        keyDown(SDLK_ESCAPE),
        keyDown(SDLK_ESCAPE, 1),
        keyDown(SDLK_BACKSPACE),
        keyDown(SDLK_AC_BACK),
        keyDown(SDLK_a),
        keyDown(SDLK_F12),
        keyDown(SDLK_F11),
        keyDown(SDLK_F11, 1),
    });
    // Three different keys give the same code 6. The release follows at once, as no key-up event
    // is fed in. Repeats of Escape and F11 and the letter key leave nothing.
    const std::vector<std::string> expected = {
        "pressed 6", "released 6", "pressed 6",  "released 6",
        "pressed 6", "released 6", "screenshot", "full screen",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(SdlInputTranslatorTest, LosingAndRegainingTheWindowAreBackgroundAndForeground) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event appBackground{};
    appBackground.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event appForeground{};
    appForeground.type = SDL_APP_DIDENTERFOREGROUND;
    const auto events = feed({
        windowEvent(SDL_WINDOWEVENT_MINIMIZED),
        windowEvent(SDL_WINDOWEVENT_RESTORED),
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
        appBackground,
        appForeground,
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED),
        windowEvent(SDL_WINDOWEVENT_MOVED),
        windowEvent(SDL_WINDOWEVENT_CLOSE),
        quit,
    });
    // Ten events give nine words: moving the window is not reported. Closing the window and SDL's
    // own quit event each ask to quit.
    const std::vector<std::string> expected = {
        "background", "foreground", "background", "foreground", "background",
        "foreground", "resized",    "quit",       "quit",
    };
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace engine
