// The Accept-Language header from the provider chain of the current language.
#include "src/Rpc/HttpAcceptLanguageInterceptor.h"

#include "src/Translation/LanguageManager.h"

#include <algorithm>

namespace Rpc {

namespace {

// A tag in BCP 47 form: subtags joined by '-'.
std::string Bcp47(std::string_view tag) {
    std::string out(tag);
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

} // namespace

HttpAcceptLanguageInterceptor::HttpAcceptLanguageInterceptor(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

std::string HttpAcceptLanguageInterceptor::HeaderValueFor(const Translation::TextProvider& provider) {
    const auto* language = dynamic_cast<const Translation::LanguageTextProvider*>(&provider);
    if (!language) {
        return std::string(DefaultValue);
    }
    std::string text;
    // Walks from the current language up through its parents, so the player's own language comes
    // first. One provider with "zh_Hans", "zh_Hans" and "zh" gives "zh-Hans, zh-Hans, zh":
    // repeated tags are kept.
    for (; language; language = language->ParentLanguageProvider()) {
        if (!text.empty()) {
            text += ", ";
        }
        text += Bcp47(language->IETFLabel()) + ", " + Bcp47(language->WeblateTag()) + ", " +
                Bcp47(language->ISO639Language());
    }
    return text;
}

void HttpAcceptLanguageInterceptor::GenerateNewHeaderValue() {
    // The text is built before the lock is taken, so walking the providers doesn't block
    // HeaderValue; value and time stamp then change together.
    std::string value = HeaderValueFor(Translation::Lang::GetTextProvider());
    std::lock_guard lock(mutex_);
    headerValue_ = std::move(value);
    lastUpdated_ = clock_();
}

std::string HttpAcceptLanguageInterceptor::HeaderValue() const {
    std::lock_guard lock(mutex_);
    return headerValue_;
}

void HttpAcceptLanguageInterceptor::BeforeRequest(HttpRequest& request, const Engine::CancellationToken&) {
    bool stale = false;
    {
        std::lock_guard lock(mutex_);
        const auto now = clock_();
        // The minimum time marks a value that was never built. After a rebuild at 12:00:00, a
        // request at 12:05:00 still uses the old value and one at 12:05:01 rebuilds it.
        stale = lastUpdated_ == std::chrono::system_clock::time_point::min() || now > lastUpdated_ + UpdateTimeGuard;
    }
    if (stale) {
        // Must run after the block above has released the mutex, because GenerateNewHeaderValue
        // locks it again and std::mutex is not recursive.
        GenerateNewHeaderValue();
    }
    request.Headers.Set("Accept-Language", HeaderValue());
}

} // namespace Rpc
