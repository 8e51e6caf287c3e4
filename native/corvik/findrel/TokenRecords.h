// The native objects of the search-token storage: token records, posting records and posting lists.
#pragma once

#include "native/corvik/api/CorvikFindrel.h"
#include "native/corvik/core/Boundary.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Corvik::Native {

inline constexpr Kind kTokenRecordKind = Kind::TokenRecord;
inline constexpr Kind kDocumentTokenRecordKind = Kind::DocumentTokenRecord;
inline constexpr Kind kDocumentTokenListKind = Kind::DocumentTokenList;

// One stored token of an index.
class TokenRecord : public Object {
public:
    static constexpr Kind kKind = kTokenRecordKind;
    TokenRecord() : Object(kKind) {}
    TokenRecord(int64_t id, std::string content) : Object(kKind), id(id), content(std::move(content)) {}

    int64_t id = 0;
    std::string content;
};

// The values of one posting: an occurrence of a token in a document.
struct DocumentTokenValues {
    int64_t id = 0;
    int64_t tokenId = 0;
    std::string documentId;
    int32_t startPosition = 0;
    int32_t endPosition = 0;
};

// One posting record; an element of a list is borrowed and cannot be destroyed on its own.
class DocumentTokenRecord : public Object {
public:
    static constexpr Kind kKind = kDocumentTokenRecordKind;
    DocumentTokenRecord() : Object(kKind) {}
    explicit DocumentTokenRecord(DocumentTokenValues values, bool inList = false)
        : Object(kKind), values(std::move(values)), inList(inList) {}

    DocumentTokenValues values;
    const bool inList = false;
};

// The postings of one token; elements keep their place while the list lives.
class DocumentTokenList : public Object {
public:
    static constexpr Kind kKind = kDocumentTokenListKind;
    DocumentTokenList() : Object(kKind) {}

    std::deque<DocumentTokenRecord> records;
};

} // namespace Corvik::Native
