// Findrel::Tokenizer::TokenModel and ITokenizer: a token cut from a text, and what cuts texts into tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Findrel::Tokenizer {

// One token of a text. Positions are UTF-16 code-unit offsets into the text that was tokenized;
// the delimiter and n-gram tokenizers give the last unit of the token as EndPosition (inclusive),
// the ICU segment tokenizer the unit after it. Equal when all three fields are equal (the value
// compared byte for byte).
struct TokenModel {
    std::string Value;
    std::int32_t StartPosition = 0;
    std::int32_t EndPosition = 0;

    bool operator==(const TokenModel&) const = default;
};

// Cuts a text into tokens, in their order in the text. Tokenize does not change the tokenizer,
// so one tokenizer may serve several threads while its settings stay as they are.
class ITokenizer {
public:
    virtual ~ITokenizer() = default;
    virtual std::vector<TokenModel> Tokenize(std::string_view content) const = 0;
};

} // namespace Findrel::Tokenizer

template <> struct std::hash<Findrel::Tokenizer::TokenModel> {
    std::size_t operator()(const Findrel::Tokenizer::TokenModel& token) const noexcept {
        std::size_t h = std::hash<std::string>{}(token.Value);
        h ^= std::hash<std::int32_t>{}(token.StartPosition) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<std::int32_t>{}(token.EndPosition) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};
