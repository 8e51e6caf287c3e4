// Tokens followed by their Latin transliterations.
#include "src/Searching/Storage/IcuTransliteratorTokenProcessor.h"

#include <stdexcept>

namespace Searching {

IcuTransliteratorTokenProcessor::IcuTransliteratorTokenProcessor()
    : transliterator_(std::make_unique<Corvik::Unicode::Transliterator>(
          TransformId, Corvik::Unicode::UTransDirection::UTRANS_FORWARD)) {}

std::vector<std::string>
IcuTransliteratorTokenProcessor::Process(const std::vector<std::string>& tokenList) const {
    if (!transliterator_) {
        throw std::logic_error("the transliterating token processor is disposed");
    }
    std::vector<std::string> out;
    out.reserve(tokenList.size() * 2);
    for (const auto& token : tokenList) {
        out.push_back(token);
        auto latin = transliterator_->Transliterate(token);
        if (latin != token) {
            out.push_back(std::move(latin));
        }
    }
    return out;
}

void IcuTransliteratorTokenProcessor::Dispose() {
    if (transliterator_) {
        transliterator_->Dispose();
        transliterator_.reset();
    }
}

} // namespace Searching
