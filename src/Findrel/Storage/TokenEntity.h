// Findrel::Storage::TokenEntity and DocumentTokenEntity: the stored rows of an index.
#pragma once

#include <cstdint>
#include <string>

namespace Findrel::Storage {

// One distinct token of one index.
struct TokenEntity {
    std::int64_t ID = 0;
    std::string Content;

    bool operator==(const TokenEntity&) const = default;
};

// One occurrence (posting) of a token in a document, with the token's positions in the
// document's text.
struct DocumentTokenEntity {
    std::int64_t ID = 0;
    std::int64_t TokenID = 0;
    std::string DocumentID;
    std::int32_t StartPosition = 0;
    std::int32_t EndPosition = 0;

    bool operator==(const DocumentTokenEntity&) const = default;
};

} // namespace Findrel::Storage
