// Tests of the SDL driver's event pump (conversion, timing, focus and pause) and of the screen
// facts and settings it installs.
#include "RenderTestSupport.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Cursor.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include "tests/support/LogSupport.h"
#include "tests/support/XTestPresser.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace Engine {
namespace {

// Puts hand-made SDL events into SDL's real queue and collects the InputEvents that the driver
// makes of them. Nothing arrives in events_ until a test lets the driver hand events on, usually
// through PumpEvents.
class SdlEvents : public RenderTest::GlRenderFixture {
protected:
    // GTEST_SKIP in the base SetUp returns from that function alone, so this one still goes on.
    // The null check keeps it from using a driver that was not made.
    void SetUp() override {
        GlRenderFixture::SetUp();
        if (!driver_)
            return;
        // Drop what SDL reported about the new window, then record what the driver hands on.
        driver_->PumpEvents();
        // The sink captures this fixture. TearDown shuts the engine down, and the driver with it,
        // before the fixture is destroyed.
        driver_->SetInputSink([this](const InputEvent& e) { events_.push_back(e); });
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. A failed ASSERT leaves Push but not the test that called it.
    static void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The scancode is filled in and the keysym's sym stays 0, so the key codes the tests expect
    // must come from the physical key.
    static SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // Swapping with an empty vector clears events_, so a later call returns just what arrived in
    // between.
    std::vector<InputEvent> Take() {
        std::vector<InputEvent> out;
        std::swap(out, events_);
        return out;
    }
    std::vector<InputEvent> events_;
};

TEST_F(SdlEvents, KeysButtonsWheelAndTextBecomeInputEvents) {
    // The checks below go by index, so the order of the pushes matters: four keys at 0 to 3, then
    // button, wheel and text at 4 to 6.
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_D, true));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 10;
    button.button.y = 20;
    Push(button);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The character takes three bytes in UTF-8 plus the closing zero, well within SDL's fixed text
    // array.
    std::strcpy(text.text.text, "星");
    Push(text);
    driver_->PumpEvents();

    auto events = Take();
    // Pointer moves may be reported besides the pushed events. Taking them out keeps the indices
    // below fixed.
    std::erase_if(events, [](const InputEvent& e) { return e.Type == InputEventType::MouseMove; });
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].Type, InputEventType::KeyDown);
    EXPECT_EQ(events[0].Key, KeyCode::D);
    EXPECT_FALSE(events[0].Repeat);
    EXPECT_TRUE(events[1].Repeat);
    EXPECT_EQ(events[2].Type, InputEventType::KeyUp);
    EXPECT_EQ(events[2].Key, KeyCode::Space);
    EXPECT_EQ(events[3].Key, KeyCode::KeypadEnter);
    EXPECT_EQ(events[4].Type, InputEventType::MouseButtonDown);
    EXPECT_EQ(events[4].Button, 1) << "right is button 1";
    EXPECT_EQ(events[4].Key, KeyCode::Mouse1);
    // Window points from the top left become pixels from the bottom left.
    const float sx = static_cast<float>(driver_->DrawableWidth()) / static_cast<float>(width_);
    // With a drawable as large as the 320×240 window sx is 1, so the point (10, 20) from the top
    // left becomes (10, 220). With twice as many pixels each way sx is 2, and it becomes (20,
    // 440).
    EXPECT_FLOAT_EQ(events[4].Position.x, 10 * sx);
    EXPECT_FLOAT_EQ(events[4].Position.y, static_cast<float>(driver_->DrawableHeight()) - 20 * sx);
    EXPECT_EQ(events[5].Type, InputEventType::MouseWheel);
    EXPECT_FLOAT_EQ(events[5].Delta.y, -1.5f) << "flipped wheels are turned back";
    EXPECT_EQ(events[6].Type, InputEventType::Text);
    EXPECT_EQ(events[6].Text(), "星");
}

TEST_F(SdlEvents, EventsTakenAfterTheSwapKeepTheStampOfThatMoment) {
    // Pushed during the frame: taken from SDL right after the buffer swap, at the swap's time.
    Clock::SetVirtual(1'000'000'000);
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_J));
    // Render swaps the buffers and then empties SDL's queue. The key gets its stamp here, at 1.000
    // s, but does not reach the sink yet.
    driver_->Render();
    EXPECT_TRUE(events_.empty()) << "held until the next Input phase";
    Clock::SetVirtual(1'016'000'000);
    // The clock has moved on 16 ms before this second key is pushed. If stamps were made on
    // delivery, both keys would read 1.016 s.
    Push(Key(SDL_KEYUP, SDL_SCANCODE_J));
    driver_->PumpEvents();
    auto events = Take();
    std::erase_if(events, [](const InputEvent& e) {
        return e.Type != InputEventType::KeyDown && e.Type != InputEventType::KeyUp;
    });
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Type, InputEventType::KeyDown);
    EXPECT_EQ(events[0].Timestamp, 1'000'000'000) << "stamped when taken after the swap";
    EXPECT_EQ(events[1].Type, InputEventType::KeyUp);
    EXPECT_EQ(events[1].Timestamp, 1'016'000'000) << "stamped when pumped in the Input phase";
}

TEST_F(SdlEvents, WithoutASinkEventsReachTheInputSystemAndTheCompositorIsLeftToSdl) {
    // An empty sink brings back the driver's own route, on which events are queued into Input.
    // Application::Step then pumps them and makes them visible to GetKeyDown.
    driver_->SetInputSink({});
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    Application::Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D)) << "the driver queues into the input system";
    // A null hint means that nobody set it. The value "0" would tell SDL not to ask for the
    // bypass, so that is the one value refused.
    const char* bypass = SDL_GetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR);
    EXPECT_TRUE(bypass == nullptr || std::string_view(bypass) != "0") << "SDL's default compositor bypass";
}

TEST_F(SdlEvents, HeldEventsAreHandledOnceAndAThrowingHandlerCostsOnlyItsEvent) {
    int calls = 0;
    // The call is counted before the throw, so J and K together make two calls although K alone is
    // recorded.
    driver_->SetInputSink([&](const InputEvent& e) {
        if (e.Type != InputEventType::KeyDown)
            return;
        ++calls;
        if (e.Key == KeyCode::J)
            throw std::runtime_error("handler failed");
        events_.push_back(e);
    });
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_J));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_K));
    driver_->Render(); // taken after the swap and held
    TestSupport::LogCapture log;
    // Nothing here catches the exception, so the test also fails if PumpEvents lets it out instead
    // of going on to K.
    driver_->PumpEvents();
    ASSERT_EQ(events_.size(), 1u) << "the event after the throwing one is still handed on";
    EXPECT_EQ(events_[0].Key, KeyCode::K);
    EXPECT_EQ(calls, 2);
    // A second pump with nothing new shows that the held list was emptied, even though one of its
    // handlers threw.
    driver_->PumpEvents();
    EXPECT_EQ(calls, 2) << "held events are not handled again in the next frame";
}

TEST_F(SdlEvents, TextInputIsOnOnlyWhileATextFieldWantsItAndCompositionReachesInput) {
    driver_->PumpEvents();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "off while no text field has focus";
    Input::SetTextInputEnabled(true);
    // SetTextInputEnabled records a wish that the driver carries out while pumping, so each change
    // is followed by a pump before SDL is asked.
    driver_->PumpEvents();
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "かな");
    // The cursor stands after the first of the two characters. It is expected to come through as
    // 1, not as a byte offset, which would be 3.
    edit.edit.start = 1;
    Push(edit);
    driver_->PumpEvents();
    EXPECT_EQ(Input::CompositionString(), "かな");
    EXPECT_EQ(Input::CompositionCursor(), 1);
    // Switching off in the middle of a composition must also clear the unfinished text, or it
    // would still be there for the next text field.
    Input::SetTextInputEnabled(false);
    driver_->PumpEvents();
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_TRUE(Input::CompositionString().empty());
}

TEST_F(SdlEvents, WaitingForTheNextFrameTakesEventsAsTheyCome) {
    // A virtual clock moves when it is set, not by itself, so a wait until a deadline has to be
    // measured on the real one.
    Clock::UseVirtualClock(false);
    const std::int64_t start = Clock::NowNanoseconds();
    // Another thread reports a key 3 ms into a 30 ms wait (SDL's queue takes pushes from any thread).
    std::thread player([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        SDL_Event e = Key(SDL_KEYDOWN, SDL_SCANCODE_F);
        SDL_PushEvent(&e);
    });
    driver_->WaitUntil(start + 30'000'000);
    // Joining first makes sure that the key has been pushed before the last pump collects events.
    player.join();
    EXPECT_GE(Clock::NowNanoseconds() - start, 30'000'000) << "waits until the deadline";
    driver_->PumpEvents();
    auto events = Take();
    std::erase_if(events, [](const InputEvent& e) { return e.Type != InputEventType::KeyDown; });
    ASSERT_EQ(events.size(), 1u);
    // The key is due about 3 ms in. The limit of 20 ms leaves room for a late thread, yet a stamp
    // made after the wait would be 30 ms or more and fail.
    EXPECT_LT(events[0].Timestamp - start, 20'000'000) << "stamped during the wait, not after it";
    // Puts back the virtual clock that the fixture started with.
    Clock::UseVirtualClock(true);
}

TEST_F(SdlEvents, WindowEventsDriveFocusPauseAndQuit) {
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    driver_->PumpEvents();
    EXPECT_FALSE(Application::IsFocused());
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    driver_->PumpEvents();
    EXPECT_TRUE(Application::IsFocused());

    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    driver_->PumpEvents();
    EXPECT_TRUE(Application::IsPaused());
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    driver_->PumpEvents();
    EXPECT_FALSE(Application::IsPaused());

    // A pause the game asked for itself is not lifted by a restore.
    Application::SetPaused(true);
    // Both events are handled in one pump, in the order pushed. The game was already paused when
    // the minimize came, so the restore has no pause of the driver's own to lift.
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    driver_->PumpEvents();
    EXPECT_TRUE(Application::IsPaused());
    Application::SetPaused(false);

    EXPECT_FALSE(Application::IsQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Quitting is a request: the pump sets the flag and returns, and the engine keeps running
    // until TearDown.
    driver_->PumpEvents();
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(SdlEvents, TouchesGetSmallFingerIdsAndPixelPositions) {
    // SDL gives finger positions as fractions of the window from its top left, so y has to be
    // turned over: 0.25 from the top is 0.75 of the height from the bottom, and 0 is the full
    // height.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    Push(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    Push(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    Push(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.0f));
    Push(finger(SDL_FINGERUP, 9001, 0.5f, 0.0f));
    // Finger 9001 got id 0 and finger 42 got id 1. Lifting 9001 frees 0 while 42 still holds 1, so
    // the newcomer gets 0, not 2.
    Push(finger(SDL_FINGERDOWN, 7, 1.0f, 1.0f)); // takes the freed id 0
    driver_->PumpEvents();
    auto events = Take();
    std::erase_if(events, [](const InputEvent& e) { return e.Type != InputEventType::Touch; });
    ASSERT_EQ(events.size(), 5u);
    const int w = driver_->DrawableWidth(), h = driver_->DrawableHeight();
    EXPECT_EQ(events[0].FingerId, 0);
    EXPECT_EQ(events[0].Phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(events[0].Position.x, w * 0.25f);
    EXPECT_FLOAT_EQ(events[0].Position.y, h * 0.75f);
    EXPECT_EQ(events[1].FingerId, 1);
    EXPECT_EQ(events[2].Phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(events[2].Position.y, static_cast<float>(h));
    EXPECT_EQ(events[3].Phase, TouchPhase::Ended);
    EXPECT_EQ(events[3].FingerId, 0);
    EXPECT_EQ(events[4].FingerId, 0);
}

TEST_F(SdlEvents, ACursorTextureBecomesTheWindowsCursor) {
    Texture2D picture(16, 16);
    // Rows count from the bottom, so row 15 of 16 is the top one and this pixel is the picture's
    // top left.
    picture.SetPixel32(0, 15, Color32{255, 255, 255, 255});
    Cursor::SetCursor(&picture, {0, 0});
    // SDL hands out cursor pointers, so comparing them tells whether a custom cursor is in use.
    // Clearing the cursor must bring back the default pointer itself.
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    Cursor::SetCursor(nullptr, {});
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
}

TEST_F(SdlEvents, ScreenFactsAndSettingsComeFromTheWindow) {
    EXPECT_EQ(Platform::ScreenWidth(), driver_->DrawableWidth());
    EXPECT_EQ(Platform::ScreenHeight(), driver_->DrawableHeight());
    EXPECT_GT(Platform::Dpi(), 0);
    EXPECT_GT(Platform::RefreshRate(), 0);
    EXPECT_EQ(Platform::SafeArea(), (Rect{0, 0, static_cast<float>(Platform::ScreenWidth()),
                                          static_cast<float>(Platform::ScreenHeight())}));
    EXPECT_FALSE(Screen::Resolutions().empty());
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);
    Screen::SetTitle("Orvane test");
    EXPECT_EQ(Screen::Title(), "Orvane test");
    // With vertical sync off the buffer swap no longer holds frames back, so the driver must stop
    // reporting that it paces them.
    Screen::SetVSync(false);
    EXPECT_FALSE(Screen::VSync());
    EXPECT_FALSE(driver_->PacesFrames());
    EXPECT_NE(SystemInfo::GraphicsDevice().Name, "Null Device") << "the GL renderer is reported";
    EXPECT_FALSE(SystemInfo::GraphicsDevice().Version.empty());

    // Once the driver stops, the headless facts come back.
    Application::Shutdown();
    // The application owned the driver, so this pointer is no longer valid after Shutdown.
    // Clearing it also keeps TearDown from shutting down a second time.
    driver_ = nullptr;
    EXPECT_EQ(SystemInfo::GraphicsDevice().Name, "Null Device");
    EXPECT_EQ(Platform::ScreenWidth(), 1920);
    EXPECT_EQ(Screen::Title(), "Orvane");
}

// The clipboard is the X server's: another client (xclip) reads what the game copied and the game
// reads what that client copied. The window answers selection requests while it pumps events.
TEST_F(SdlEvents, ClipboardTextGoesThroughTheXServer) {
    if (std::system("command -v xclip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xclip is not installed";
    // The last two characters lie outside ASCII, at two and three bytes in UTF-8, so the text
    // survives only if the encoding is kept both ways.
    const std::string copied = "WDJB-MJHT \u00e9\u2714";
    Platform::SetClipboardText(copied);
    std::string readByOther;
    // Reading the pipe blocks until xclip has its answer, and that answer comes from the window on
    // the main thread. The two therefore have to run side by side.
    std::thread reader([&readByOther] {
        // The time limit ends xclip if nobody answers, so the join below cannot wait forever.
        FILE* pipe = ::popen("timeout 10 xclip -o -selection clipboard", "r");
        if (!pipe)
            return;
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            readByOther.append(buffer, n);
        ::pclose(pipe);
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (readByOther.empty() && std::chrono::steady_clock::now() < until) {
        driver_->PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The text is complete once the reader has seen the end of the pipe, so it is compared after
    // the join.
    reader.join();
    EXPECT_EQ(readByOther, copied);

    // xclip keeps serving its selection in the background until another client owns it.
    ASSERT_EQ(std::system("printf 'from another client' | timeout 10 xclip -i -selection clipboard -loops 1 &"), 0);
    std::string read;
    // The shell returns at once because xclip runs in the background. Until xclip owns the
    // selection a read can still give the earlier text, so the loop tries up to 500 times, 10 ms
    // apart.
    for (int i = 0; i < 500 && read != "from another client"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        driver_->PumpEvents();
        read = Platform::GetClipboardText();
    }
    EXPECT_EQ(read, "from another client");
}

// A real key press from another X client, into a shown window, on the real clock.
TEST(SdlInputStamps, KeyPressesAreStampedOnArrivalNotWhenPumped) {
    // This test does without the fixture, which would give it a hidden window and a virtual clock.
    // It needs a window that can take keyboard focus and time that runs by itself.
    auto presser = TestSupport::XTestPresser::Open();
    if (!presser)
        GTEST_SKIP() << "no X display with XTest; run under xvfb-run";
    std::unique_ptr<SdlDriver> driver;
    try {
        driver = SdlDriver::Create({.Width = 200, .Height = 150, .VSync = false});
        TestSupport::KeepGraphicsDriversLoaded();
    } catch (const SdlDriverException& e) {
        GTEST_SKIP() << e.what();
    }
    // Without raw events the driver cannot tell when a key arrived, and the limit at the end would
    // not apply.
    if (!driver->StampsArrivals())
        GTEST_SKIP() << "no XInput 2 raw events here (" << driver->VideoDriver() << ")";
    // Ownership moves to the application in the next statement, so the plain pointer is taken
    // first. It is valid until Shutdown.
    SdlDriver* sdl = driver.get();
    Application::Initialize({}, std::move(driver));
    std::vector<InputEvent> events;
    sdl->SetInputSink([&](const InputEvent& e) {
        if (e.Type == InputEventType::KeyDown && e.Key == KeyCode::A)
            events.push_back(e);
    });
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    // The window is 200×150, so this is its middle. Where keyboard focus follows the pointer, it
    // lands on this window as well.
    presser->MovePointer(x + 100, y + 75);
    // Wait (up to two seconds) until the window has keyboard focus and the driver has heard so.
    for (int i = 0; i < 400 && !(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS); ++i) {
        sdl->PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS))
        GTEST_SKIP() << "the window never got keyboard focus";
    // The loop above stops as soon as the flag is set. These rounds, about 25 ms, let the driver
    // work off events that are still on their way before the timing starts.
    for (int i = 0; i < 5; ++i) {
        sdl->PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Read before the press, so a correct stamp cannot be earlier than this.
    const std::int64_t pressed = Clock::NowNanoseconds();
    presser->Key(true);
    // The main thread is busy for 30 ms before it takes the event from SDL.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The press may take a moment to come through the X server, so pumping goes on for up to about
    // 200 ms and stops at the first event.
    for (int i = 0; i < 100 && events.empty(); ++i) {
        sdl->PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The key is let go before the first assertion, so it does not stay down on the X server when
    // the test fails.
    presser->Key(false);
    ASSERT_EQ(events.size(), 1u) << "the press reached the window";
    EXPECT_GE(events[0].Timestamp, pressed);
    // The thread slept for 30 ms after the press, so a stamp made while pumping would miss this 10
    // ms limit by at least 20 ms.
    EXPECT_LT(events[0].Timestamp - pressed, 10'000'000) << "stamped when it arrived, not 30 ms later";
    Application::Shutdown();
}

} // namespace
} // namespace Engine
