// Stack traces of the log: function names and source lines from the debug information.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace TraceProbe {
// Not inlined, so it is a frame of its own.
[[gnu::noinline]] std::string TraceFromHere() {
    std::string trace = Engine::CaptureStackTrace(0);
    asm volatile("" ::: "memory");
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

} // namespace
