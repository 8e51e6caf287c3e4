// Rpc::HttpAcceptLanguageInterceptor: the Accept-Language header, following the player's language.
#pragma once

#include "src/Rpc/RestClient.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

namespace Translation {
class TextProvider;
}

namespace Rpc {

// Adds "Accept-Language" to every request. The value lists, for the current language and then
// each parent in turn, its IETF label, its translation-file tag and its ISO 639 language, all as
// BCP 47 tags ("zh-Hans", never "zh_Hans"), comma-separated; "en-US, en;q=0.9" before the
// localisation has a language. It is rebuilt when more than 5 minutes have passed since the last
// rebuild (the first request always rebuilds).
class HttpAcceptLanguageInterceptor final : public IRestInterceptor {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr std::chrono::minutes UpdateTimeGuard{5};
    static constexpr std::string_view DefaultValue = "en-US, en;q=0.9";

    // clock gives the current time (the system clock by default).
    explicit HttpAcceptLanguageInterceptor(Clock clock = {});

    void BeforeRequest(HttpRequest& request, const Engine::CancellationToken& token) override;
    // Rebuilds the value from the current provider and stamps the time.
    void GenerateNewHeaderValue();
    std::string HeaderValue() const;

    // The value for a provider (the rule of GenerateNewHeaderValue).
    static std::string HeaderValueFor(const Translation::TextProvider& provider);

private:
    Clock clock_;
    mutable std::mutex mutex_;
    std::chrono::system_clock::time_point lastUpdated_ = std::chrono::system_clock::time_point::min();
    std::string headerValue_{DefaultValue};
};

} // namespace Rpc
