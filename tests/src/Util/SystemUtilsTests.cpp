// Free ports, folders, exception message chains, stopwatch texts, sorted copies and frame input.
#include "src/Util/InputUtils.h"
#include "src/Util/SystemUtils.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "src/Format/CultureInfo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// Exercises small helpers that do not depend on each other, first the system ones and then the
// input queries. The port and folder tests use real sockets and a temporary folder, and the
// stopwatch test switches the current culture. The input tests share a fixture that starts the
// application and its input system, queues events and steps one frame, after which the helpers are
// asked about that frame.
TEST(NetworkUtils, GivesALoopbackPortThatCanBeBoundAgain) {
    const int port = Util::NetworkUtils::GetAvailablePort();
    ASSERT_GT(port, 0);
    ASSERT_LT(port, 65536);
    // Binding the same loopback address works only if the helper has already released the port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(DirectoryUtil, MakesNestedFoldersAndRemovesThemWithTheirContents) {
    TestSupport::TempFolder root("util-dirs");
    const auto deep = root.Path() / "a" / "b" / "c";
    Util::DirectoryUtil::MkdirP(deep);
    // The second call finds the whole path in place and must not fail.
    Util::DirectoryUtil::MkdirP(deep);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    TestSupport::WriteFile(deep / "file.txt", "x");
    Util::DirectoryUtil::RmR(root.Path() / "a");
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "a"));
}

TEST(ExceptionUtil, DumpsTheMessageChainOfNestedExceptions) {
    EXPECT_EQ(Util::ExceptionUtil::DumpAllMessages(std::exception_ptr{}), "");
    // A lone message ends in a line break, while the last message of a chain does not.
    EXPECT_EQ(Util::ExceptionUtil::DumpAllMessages(std::runtime_error("alone")), "alone\n");
    std::exception_ptr chain;
    try {
        try {
            try {
                throw std::runtime_error("inner two");
            } catch (...) {
                // throw_with_nested stores the exception being handled, so each level has to be
                // thrown from inside the catch block of the one below.
                std::throw_with_nested(std::runtime_error("inner one"));
            }
        } catch (...) {
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (...) {
        chain = std::current_exception();
    }
    // The outermost message is followed by a line break before the arrow, the later ones by a
    // space.
    EXPECT_EQ(Util::ExceptionUtil::DumpAllMessages(chain), "outer\n --->\ninner one --->\ninner two");
    try {
        std::rethrow_exception(chain);
    } catch (const std::exception& e) {
        // A plain reference must give the same chain as the pointer: the nested part is still in
        // the object's dynamic type.
        EXPECT_EQ(Util::ExceptionUtil::DumpAllMessages(e), "outer\n --->\ninner one --->\ninner two");
    }
}

TEST(StopWatchUtil, WritesMillisecondsWithTwoDecimalsInTheCurrentCulture) {
    Format::CultureInfo::SetCurrent(Format::CultureInfo("en"));
    // 12345678 ns are 12.345678 ms, rounded to 12.35.
    EXPECT_EQ(Util::StopWatchUtil::ElapsedMillionSecondsEx(12345678ns), "12.35");
    Format::CultureInfo::SetCurrent(Format::CultureInfo("fr"));
    // 1500 us are 1.5 ms; the second decimal is filled with a zero and the French culture writes a
    // comma.
    EXPECT_EQ(Util::StopWatchUtil::ElapsedMillionSecondsEx(1500us), "1,50");
    // The current culture outlasts this test, so English is set again for whatever runs next.
    Format::CultureInfo::SetCurrent(Format::CultureInfo("en"));
}

TEST(ListExtension, SortsACopyAndLeavesTheListAlone) {
    const std::vector<int> list = {3, 1, 2};
    EXPECT_EQ(Util::ListExtension::Sorted(list, std::greater<int>()), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Util::ListExtension::Sorted(list, [](int a, int b) { return a < b; }),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list, (std::vector<int>{3, 1, 2}));
}

// Gives each test a newly started application with the input system installed on it. Frame is the
// only way these tests advance time.
class FrameInput : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::InputSystem::Install();
    }
    void TearDown() override { Engine::Application::Shutdown(); }
    // One frame that applies events.
    static void Frame(std::initializer_list<Engine::InputEvent> events) {
        for (const auto& e : events)
            Engine::Input::QueueEvent(e);
        // The queued events take effect in this step, all in the same frame. An empty list still
        // steps, which gives a frame without new input.
        Engine::Application::Step();
    }
};

TEST_F(FrameInput, ClicksCountTheLeftButtonOrThePrimaryTouch) {
    // A touch screen without a mouse: the touch alone makes the click.
    Engine::Input::SetSimulateMouseWithTouches(false);
    Frame({Engine::InputEvent::MakeTouch(1, Engine::TouchPhase::Began, {10, 10})});
    EXPECT_TRUE(Util::InputUtils::IsClicked());
    EXPECT_TRUE(Util::InputUtils::IsAnyProducedThisFrame());
    // The touch is still held, but a click counts only in the frame in which it begins.
    Frame({});
    EXPECT_FALSE(Util::InputUtils::IsClicked());
    // Lifting the finger is not a click either.
    Frame({Engine::InputEvent::MakeTouch(1, Engine::TouchPhase::Ended, {10, 10})});
    EXPECT_FALSE(Util::InputUtils::IsClicked());
    Frame({Engine::InputEvent::MouseButton(0, true, {5, 5})});
    EXPECT_TRUE(Util::InputUtils::IsClicked());
    // A mouse button is not a keyboard key.
    EXPECT_FALSE(Util::InputUtils::IsAnyProducedThisFrame());
}

TEST_F(FrameInput, KeysAreDownUpAndHeldPerFrame) {
    Frame({Engine::InputEvent::KeyDown(Engine::KeyCode::Space)});
    EXPECT_TRUE(Util::InputUtils::IsKeyDown(Engine::KeyCode::Space));
    // The frame of the press counts as both down and held; from the next frame on the key is only
    // held.
    EXPECT_TRUE(Util::InputUtils::IsKeyPressing(Engine::KeyCode::Space));
    EXPECT_TRUE(Util::InputUtils::IsAnyProducedThisFrame());
    Frame({});
    EXPECT_FALSE(Util::InputUtils::IsKeyDown(Engine::KeyCode::Space));
    EXPECT_TRUE(Util::InputUtils::IsKeyPressing(Engine::KeyCode::Space));
    Frame({Engine::InputEvent::KeyUp(Engine::KeyCode::Space)});
    EXPECT_TRUE(Util::InputUtils::IsKeyUp(Engine::KeyCode::Space));
    // In the frame of the release the key is up and no longer held.
    EXPECT_FALSE(Util::InputUtils::IsKeyPressing(Engine::KeyCode::Space));
}

} // namespace
