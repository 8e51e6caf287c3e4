// Token records, posting records and posting lists: creation, destruction, field access and list elements.
#include "native/corvik/findrel/TokenRecords.h"

using namespace Corvik::Native;

namespace {

// Hands out a record's own copy of a text field.
void TextOut(const std::string& text, const char** value, uint64_t* size) {
    *Out(value, "value") = text.c_str();
    *Out(size, "size") = text.size();
}

// Returns a reference to the element inside the list, not a copy. In a list of 3, index 2 is the
// last one accepted.
DocumentTokenRecord& ElementAt(CorvikHandle list, uint64_t index) {
    auto& self = Expect<DocumentTokenList>(list);
    if (index >= self.records.size()) {
        Fail(CORVIK_E_OUT_OF_RANGE,
             "index " + std::to_string(index) + " of a list of " + std::to_string(self.records.size()));
    }
    return self.records[index];
}

} // namespace

// The caller owns the new record and gives it back through the matching destroy call.
int64_t CorvikStorageModelTokenEntityCreate(CorvikHandle* slot) {
    return Guard([&] {
        Out(slot, "slot");
        Emit(slot, std::make_unique<TokenRecord>());
    });
}

// The slot is zeroed on success, so a second call with the same slot finds nothing to do and
// succeeds.
int64_t CorvikStorageModelTokenEntityDestroy(CorvikHandle* slot) {
    return Guard([&] { return DestroyInSlot<TokenRecord>(slot); });
}

// The right side of the assignment is evaluated first, so a wrong handle is reported before a null
// value pointer.
int64_t CorvikStorageModelTokenEntityGetID(CorvikHandle record, int64_t* value) {
    return Guard([&] { *Out(value, "value") = Expect<TokenRecord>(record).id; });
}

int64_t CorvikStorageModelTokenEntitySetID(CorvikHandle record, int64_t value) {
    return Guard([&] { Expect<TokenRecord>(record).id = value; });
}

// The text is lent, not copied: the pointer holds until the content is set again or the record is
// destroyed.
int64_t CorvikStorageModelTokenEntityGetContent(CorvikHandle record, const char** value, uint64_t* size) {
    return Guard([&] { TextOut(Expect<TokenRecord>(record).content, value, size); });
}

// Takes the text up to its first 0 byte, and null as empty. Pointers handed out earlier for the
// old content must no longer be used.
int64_t CorvikStorageModelTokenEntitySetContent(CorvikHandle record, const char* value) {
    return Guard([&] { Expect<TokenRecord>(record).content = std::string(TextIn(value)); });
}

int64_t CorvikStorageModelDocumentTokenEntityCreate(CorvikHandle* slot) {
    return Guard([&] {
        Out(slot, "slot");
        Emit(slot, std::make_unique<DocumentTokenRecord>());
    });
}

int64_t CorvikStorageModelDocumentTokenEntityDestroy(CorvikHandle* slot) {
    return Guard([&] {
        Out(slot, "slot");
        // Elements reached through RefElementAt live in the list's own storage, so deleting one
        // alone would corrupt the list. An empty slot skips the test, and DestroyInSlot then
        // answers CORVIK_OK.
        if (*slot != nullptr && Expect<DocumentTokenRecord>(*slot).inList) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "a list element belongs to its list");
        }
        return DestroyInSlot<DocumentTokenRecord>(slot);
    });
}

// Defines a getter and a setter for one plain number in values: StartPosition with startPosition
// and int32_t gives GetStartPosition and SetStartPosition. Values are stored unchecked, so an end
// before the start is accepted. The document ID is text, handed out as pointer and size, and has
// its own functions below.
#define CORVIK_DEFINE_POSTING_VALUE_FIELD(Name, member, type)                                                \
    int64_t CorvikStorageModelDocumentTokenEntityGet##Name(CorvikHandle record, type* value) {               \
        return Guard([&] { *Out(value, "value") = Expect<DocumentTokenRecord>(record).values.member; });     \
    }                                                                                                        \
    int64_t CorvikStorageModelDocumentTokenEntitySet##Name(CorvikHandle record, type value) {                \
        return Guard([&] { Expect<DocumentTokenRecord>(record).values.member = value; });                    \
    }

CORVIK_DEFINE_POSTING_VALUE_FIELD(ID, id, int64_t)
CORVIK_DEFINE_POSTING_VALUE_FIELD(TokenID, tokenId, int64_t)
CORVIK_DEFINE_POSTING_VALUE_FIELD(StartPosition, startPosition, int32_t)
CORVIK_DEFINE_POSTING_VALUE_FIELD(EndPosition, endPosition, int32_t)
#undef CORVIK_DEFINE_POSTING_VALUE_FIELD

int64_t CorvikStorageModelDocumentTokenEntityGetDocumentID(CorvikHandle record, const char** value,
                                                           uint64_t* size) {
    // The pointer refers to the record's own string and ends with the next change of the document
    // ID or with the record.
    return Guard([&] { TextOut(Expect<DocumentTokenRecord>(record).values.documentId, value, size); });
}

int64_t CorvikStorageModelDocumentTokenEntitySetDocumentID(CorvikHandle record, const char* value) {
    return Guard([&] { Expect<DocumentTokenRecord>(record).values.documentId = std::string(TextIn(value)); });
}

// Destroying the list also ends the element handles from RefElementAt and the text pointers from
// ReadRange, so callers must drop those first.
int64_t CorvikStorageModelDocumentTokenEntityListDestroy(CorvikHandle* slot) {
    return Guard([&] { return DestroyInSlot<DocumentTokenList>(slot); });
}

int64_t CorvikStorageModelDocumentTokenEntityListGetSize(CorvikHandle list, uint64_t* size) {
    return Guard([&] { *Out(size, "size") = Expect<DocumentTokenList>(list).records.size(); });
}

// Builds a separate record from the element's values. The caller owns it and must destroy it;
// changes to it do not reach the list, and it can outlive the list.
int64_t CorvikStorageModelDocumentTokenEntityListGetElementAt(CorvikHandle list, CorvikHandle* record,
                                                              uint64_t index) {
    return Guard([&] {
        Out(record, "record");
        Emit(record, std::make_unique<DocumentTokenRecord>(ElementAt(list, index).values));
    });
}

// Gives a handle to the element itself, so the setters change the list. It is not destroyed by the
// caller. A bad index fails before the slot is written.
int64_t CorvikStorageModelDocumentTokenEntityListRefElementAt(CorvikHandle list, CorvikHandle* record,
                                                              uint64_t index) {
    return Guard([&] {
        Out(record, "record");
        *record = static_cast<Object*>(&ElementAt(list, index));
    });
}

// Reads many postings in one call instead of one handle per element; views must have room for
// count entries.
int64_t CorvikStorageModelDocumentTokenEntityListReadRange(CorvikHandle list, uint64_t first, uint64_t count,
                                                           CorvikDocumentTokenView* views) {
    return Guard([&] {
        const auto& self = Expect<DocumentTokenList>(list);
        // Comparing with the remaining length avoids first + count, which could wrap. With 10
        // records and first 8, a count of 2 passes and 3 is refused; first 10 with count 0 is a
        // valid empty range.
        if (first > self.records.size() || count > self.records.size() - first) {
            Fail(CORVIK_E_OUT_OF_RANGE, "postings " + std::to_string(first) + " to " + std::to_string(first) +
                                            " + " + std::to_string(count) + " of a list of " +
                                            std::to_string(self.records.size()));
        }
        // An empty range succeeds even with null views, since nothing is written.
        if (count == 0) {
            return;
        }
        Out(views, "views");
        for (uint64_t i = 0; i < count; ++i) {
            const DocumentTokenValues& v = self.records[first + i].values;
            // The fields are filled by position, so their order must match the struct's
            // declaration. The document ID is a pointer into the list's record with its length,
            // valid only while that record's text is unchanged and the list exists.
            views[i] = CorvikDocumentTokenView{v.id,
                                               v.tokenId,
                                               v.documentId.data(),
                                               static_cast<uint64_t>(v.documentId.size()),
                                               v.startPosition,
                                               v.endPosition};
        }
    });
}
