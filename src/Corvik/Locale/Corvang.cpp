// The device's locale list, read once.
#include "src/Corvik/Locale/Corvang.h"

#include "engine/core/Log.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Corvik::Locale {

namespace {

// Fetches the locale text from libCorvik on first use and serves later calls from a copy held in
// memory. The flag is set after the text is stored, so a caller that sees it set finds the text in
// place.
std::atomic<bool> flag{false};
std::mutex localeMutex;
std::string locale;

std::string FetchLocale() {
    std::uint64_t needed = 0;
    const std::int64_t probe = Binding::BindingC::GetLocale(nullptr, 0, &needed);
    // A negative status that still reports a size counts as an answer to the size query, so it
    // doesn't throw here.
    if (probe < 0 && needed == 0) {
        Util::ExitCodeUtil::ThrowIfFailed(probe);
    }
    std::vector<char> buffer(needed);
    const std::int64_t length = Binding::BindingC::GetLocale(buffer.data(), buffer.size(), &needed);
    Util::ExitCodeUtil::ThrowIfFailed(length);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

} // namespace

void Corvang::DoGetLocale() {
    std::string fetched;
    try {
        fetched = FetchLocale();
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        Engine::Log::Exception(e);
        fetched.clear();
    }
    // The lock is taken after the native fetch, so a slow fetch doesn't block readers.
    std::lock_guard lock(localeMutex);
    locale = std::move(fetched);
    flag.store(true, std::memory_order_release);
}

std::string Corvang::GetLocale() {
    if (!flag.load(std::memory_order_acquire)) {
        DoGetLocale();
    }
    std::lock_guard lock(localeMutex);
    return locale;
}

} // namespace Corvik::Locale
