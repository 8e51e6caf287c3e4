// Line-break opportunities through ICU's break iterators.
#include "engine/render/text/LineBreaker.h"

#include "engine/core/Log.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Engine {

namespace {
// Making a break iterator loads ICU's rules; one is kept per language and used under a lock.
struct Iterators {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<icu::BreakIterator>> byLanguage;
};
Iterators& Cache() {
    static auto* cache = new Iterators;
    return *cache;
}
} // namespace

std::vector<LineBreaker::Opportunity> LineBreaker::Find(std::string_view utf8, std::string_view language) {
    std::vector<Opportunity> out;
    if (utf8.empty())
        return out;
    auto& cache = Cache();
    std::lock_guard lock(cache.mutex);
    auto& iterator = cache.byLanguage[std::string(language)];
    UErrorCode status = U_ZERO_ERROR;
    if (!iterator) {
        const icu::Locale locale =
            language.empty() ? icu::Locale::getRoot() : icu::Locale(std::string(language).c_str());
        iterator.reset(icu::BreakIterator::createLineInstance(locale, status));
        if (U_FAILURE(status) || !iterator) {
            iterator.reset();
            Log::Error("ICU line breaking is not available: {}", u_errorName(status));
            out.push_back({utf8.size(), false});
            return out;
        }
    }
    status = U_ZERO_ERROR;
    // Over UTF-8 text, the iterator's positions are byte offsets.
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    if (U_FAILURE(status)) {
        out.push_back({utf8.size(), false});
        return out;
    }
    iterator->setText(text, status);
    for (int32_t pos = iterator->next(); pos != icu::BreakIterator::DONE; pos = iterator->next()) {
        const int32_t rule = iterator->getRuleStatus();
        out.push_back({static_cast<std::size_t>(pos), rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT});
    }
    // The iterator must not keep a pointer to text that is about to go away.
    UText* empty = utext_openUTF8(nullptr, "", 0, &status);
    iterator->setText(empty, status);
    utext_close(text);
    utext_close(empty);
    return out;
}

} // namespace Engine
