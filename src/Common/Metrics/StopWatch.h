// Common::Metrics::StopWatch: timing of a task into the log.
#pragma once

#include "engine/core/Log.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

namespace Common::Metrics {

// Runs task, then logs "Metrics: task {name} took {whole milliseconds}ms" at information level and
// returns the task's result. A task that throws propagates its exception and logs nothing.
template <typename Task>
requires std::is_invocable_v<Task&>
decltype(auto) StopWatch(Task&& task, std::string_view name) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto report = [&] {
        const std::int64_t elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        Engine::Log::Info("Metrics: task {} took {}ms", name, elapsed);
    };
    if constexpr (std::is_void_v<std::invoke_result_t<Task&>>) {
        std::invoke(task);
        report();
    } else {
        using Result = std::invoke_result_t<Task&>;
        Result result = std::invoke(task);
        report();
        if constexpr (std::is_reference_v<Result>)
            return static_cast<Result>(result);
        else
            return result;
    }
}

} // namespace Common::Metrics
