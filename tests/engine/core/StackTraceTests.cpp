// Stack traces of the log: function names and source lines from the debug information.
#include "engine/core/Log.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace TraceProbe {
// Not inlined, so it is a frame of its own.
[[gnu::noinline]] std::string TraceFromHere() {
    std::string trace = Engine::CaptureStackTrace(0);
    asm volatile("" ::: "memory");
    return trace;
}
// A trace taken on a new thread holds a frame of the C++ runtime library, which carries no symbol
// table of its own.
[[gnu::noinline]] std::string TraceOnAThread() {
    std::string trace;
    std::thread([&trace] { trace = TraceFromHere(); }).join();
    return trace;
}
} // namespace TraceProbe

namespace {

TEST(StackTraceTest, FramesNameTheirFunctionsAndSourceLines) {
    const std::string trace = TraceProbe::TraceFromHere();
    EXPECT_NE(trace.find("TraceProbe::TraceFromHere"), std::string::npos) << trace;
#ifndef NDEBUG
    // Source lines come from debug information, which only debug builds carry.
    EXPECT_NE(trace.find("StackTraceTests.cpp:"), std::string::npos) << "source lines of a debug build\n"
                                                                     << trace;
#endif
    EXPECT_LT(trace.find("Engine::CaptureStackTrace"), trace.find("TraceProbe::TraceFromHere"))
        << "innermost frames first";
}

TEST(StackTraceTest, ErrorsCarryATraceToTheLogHandlers) {
    std::string received;
    const auto id = Engine::Log::MessageReceived().Subscribe(
        [&](const std::string&, const std::string& trace, Engine::LogType) { received = trace; });
    const bool quiet = Engine::Log::StderrEnabled();
    Engine::Log::SetStderrEnabled(false);
    Engine::Log::Error("traced");
    Engine::Log::SetStderrEnabled(quiet);
    Engine::Log::MessageReceived().Unsubscribe(id);
    EXPECT_NE(received.find("ErrorsCarryATraceToTheLogHandlers"), std::string::npos) << received;
}

// A debug-information server named in the environment is never asked: a log call must not wait on
// the network, nor start curl inside the game.
TEST(StackTraceTest, AConfiguredDebugInformationServerIsNeverAsked) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    TestSupport::TempFolder cache{"debuginfod-cache"};
    setenv("DEBUGINFOD_URLS", ("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port))).c_str(), 1);
    setenv("DEBUGINFOD_CACHE_PATH", cache.Path().c_str(), 1);
    setenv("DEBUGINFOD_TIMEOUT", "1", 1); // the server never answers: a client would give up soon
    const std::string trace = TraceProbe::TraceOnAThread();
    unsetenv("DEBUGINFOD_URLS");
    unsetenv("DEBUGINFOD_CACHE_PATH");
    unsetenv("DEBUGINFOD_TIMEOUT");
    EXPECT_NE(trace.find("TraceProbe::TraceFromHere"), std::string::npos) << trace;
    pollfd waiting{listener, POLLIN, 0};
    EXPECT_EQ(poll(&waiting, 1, 0), 0) << "the trace connected to the server";
    close(listener);
}

} // namespace
