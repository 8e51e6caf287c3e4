// Main-thread identity.
#include "engine/core/MainThread.h"

#include <atomic>
#include <thread>

namespace Engine {

namespace {
// Compares the caller's thread id with an atomic one, which starts as the thread that initialises
// this global.
std::atomic<std::thread::id> g_main{std::this_thread::get_id()};
} // namespace

void SetMainThread() { g_main = std::this_thread::get_id(); }
bool IsMainThread() { return g_main.load() == std::this_thread::get_id(); }

} // namespace Engine
