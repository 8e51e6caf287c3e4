// Tokens followed by their Latin transliterations.
#include "src/Searching/Storage/IcuTransliteratorTokenProcessor.h"

#include <algorithm>
#include <stdexcept>

namespace Searching {

namespace {

// ASCII letters and digits are their own transliteration (ASCII punctuation is not: "!a" becomes
// "! a").
bool LettersAndDigits(const std::string& token) {
    // An empty token also passes, so it is kept without a transliteration.
    return std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

} // namespace

IcuTransliteratorTokenProcessor::IcuTransliteratorTokenProcessor()
    : transliterator_(std::make_unique<Corvik::Unicode::Transliterator>(
          TransformId, Corvik::Unicode::UTransDirection::UTRANS_FORWARD)) {}

std::vector<std::string>
IcuTransliteratorTokenProcessor::Process(const std::vector<std::string>& tokenList) const {
    if (!transliterator_) {
        throw std::logic_error("the transliterating token processor is disposed");
    }
    std::vector<std::string> out;
    // Each token adds at most two texts, itself and its Latin form, so the output never has to
    // grow.
    out.reserve(tokenList.size() * 2);
    for (const auto& token : tokenList) {
        out.push_back(token);
        if (LettersAndDigits(token)) {
            continue;
        }
        auto latin = Transliterate(token);
        // An unchanged result is left out, so the token is not listed twice.
        if (latin != token) {
            out.push_back(std::move(latin));
        }
    }
    return out;
}

std::string IcuTransliteratorTokenProcessor::Transliterate(const std::string& token) const {
    // Held through the transliteration as well, so calls from here use the one transliterator and
    // the memo one at a time.
    std::lock_guard lock(memoMutex_);
    if (const auto it = memo_.find(token); it != memo_.end()) {
        return it->second;
    }
    auto latin = transliterator_->Transliterate(token);
    // A full memo is dropped whole before the new result is added, which bounds it without
    // tracking the age of its entries.
    if (memo_.size() >= MemoSize) {
        memo_.clear();
    }
    memo_.emplace(token, latin);
    return latin;
}

void IcuTransliteratorTokenProcessor::Dispose() {
    std::lock_guard lock(memoMutex_);
    memo_.clear();
    // The pointer is null after the first call, so a repeated Dispose does nothing more, and
    // Process throws from then on.
    if (transliterator_) {
        transliterator_->Dispose();
        transliterator_.reset();
    }
}

} // namespace Searching
