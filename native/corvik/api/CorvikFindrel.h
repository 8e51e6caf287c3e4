// libCorvik entry points of the search-token storage: tokens and their postings per named index, in a store.
#pragma once

#include "native/corvik/api/CorvikBase.h"

// Every operation names an index; the rows of each index are kept apart, so one database holds
// any number of indexes. Tokens are unique per index and content (compared byte for byte); each
// posting (document token) belongs to one token. Ids are assigned by the store on insert.
//
// Statuses: CORVIK_E_NOT_FOUND (-10001) only where an entity asked for does not exist (a token
// content that is not stored, a token id that is not in the named index); a store without the
// search-token tables, or any other failure of the database, is CORVIK_E_DATABASE.

// Creates the search-token tables of a store when missing (what a freshly made index database needs).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikFindrelTokensInit(CorvikHandle store);
// Begins one transaction on the store, ended by CorvikFindrelEndBatch; building an index inside
// one batch writes it many times faster. Every write through the store until then, from any
// thread, belongs to the batch.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikFindrelBeginBatch(CorvikHandle store);
// Begins one read transaction on the store, ended by CorvikFindrelEndBatch: the reads until then
// take the file's locks once and see one state of it (meant for reads only). Inside an open batch
// it begins nothing; *began tells whether it began one (and so whether to end it).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikFindrelBeginRead(CorvikHandle store, int32_t* began);
// Commits (commit non-zero) or rolls back (commit 0) the open batch; CORVIK_E_DATABASE when none is open.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikFindrelEndBatch(CorvikHandle store, int32_t commit);
// Finishes an index database for shipping: compacts it and leaves it one self-contained file
// (rollback journal instead of a write-ahead log) once the store is closed.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikFindrelSeal(CorvikHandle store);

// The token of that exact content in the index as a new record owned by the caller;
// CORVIK_E_NOT_FOUND when the index does not hold it.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceFindTokenByContent(CorvikHandle store,
                                                                                 CorvikHandle* token,
                                                                                 const char* indexName,
                                                                                 const char* content);
// Stores the content as a token of the index (the index is made on first use) and answers its
// record, owned by the caller; a content already stored answers the existing token.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceAddToken(CorvikHandle store,
                                                                       CorvikHandle* token,
                                                                       const char* indexName,
                                                                       const char* content);
// Every posting of the token in the index, in the order they were added, as a new list owned by
// the caller; empty for a token without postings or not in the index.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceFindDocumentTokenByTokenId(
    CorvikHandle store, CorvikHandle* list, const char* indexName, int64_t tokenId);
// Stores one occurrence of the token in a document and answers its record, owned by the caller;
// CORVIK_E_NOT_FOUND when the token id is not a token of the index.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceAddDocumentToken(
    CorvikHandle store, CorvikHandle* documentToken, const char* indexName, int64_t tokenId,
    const char* documentId, int32_t startPosition, int32_t endPosition);

// Token records. Text getters hand out the record's own NUL-terminated copy and its size in
// bytes; it stays valid until the field is set again or the record is destroyed.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelTokenEntityCreate(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelTokenEntityDestroy(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelTokenEntityGetID(CorvikHandle record, int64_t* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelTokenEntitySetID(CorvikHandle record, int64_t value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelTokenEntityGetContent(CorvikHandle record,
                                                                           const char** value,
                                                                           uint64_t* size);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelTokenEntitySetContent(CorvikHandle record,
                                                                           const char* value);

// Document-token (posting) records; an element of a list is borrowed and cannot be destroyed on its own.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityCreate(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityDestroy(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityGetID(CorvikHandle record,
                                                                              int64_t* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntitySetID(CorvikHandle record,
                                                                              int64_t value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityGetTokenID(CorvikHandle record,
                                                                                   int64_t* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntitySetTokenID(CorvikHandle record,
                                                                                   int64_t value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityGetDocumentID(CorvikHandle record,
                                                                                      const char** value,
                                                                                      uint64_t* size);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntitySetDocumentID(CorvikHandle record,
                                                                                      const char* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityGetStartPosition(CorvikHandle record,
                                                                                         int32_t* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntitySetStartPosition(CorvikHandle record,
                                                                                         int32_t value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityGetEndPosition(CorvikHandle record,
                                                                                       int32_t* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntitySetEndPosition(CorvikHandle record,
                                                                                       int32_t value);

// Lists of postings returned by CorvikStorageStorageServiceFindDocumentTokenByTokenId.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityListDestroy(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityListGetSize(CorvikHandle list,
                                                                                    uint64_t* size);
// A new copy of the element, owned by the caller.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityListGetElementAt(CorvikHandle list,
                                                                                         CorvikHandle* record,
                                                                                         uint64_t index);
// The element itself, borrowed from the list (valid while the list lives).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityListRefElementAt(CorvikHandle list,
                                                                                         CorvikHandle* record,
                                                                                         uint64_t index);

// The values of one posting of a list, its document id borrowed from the list (valid while the
// list lives, not NUL-terminated).
typedef struct CorvikDocumentTokenView {
    int64_t id;
    int64_t tokenId;
    const char* documentId;
    uint64_t documentIdSize;
    int32_t startPosition;
    int32_t endPosition;
} CorvikDocumentTokenView;

// Reads count postings of the list from index first on into views, in one call (a list of a
// common token has thousands); fails with CORVIK_E_OUT_OF_RANGE when they are not all in the list.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelDocumentTokenEntityListReadRange(
    CorvikHandle list, uint64_t first, uint64_t count, CorvikDocumentTokenView* views);

// The packed postings a sealed index keeps of the token: *packed 1 and a byte envelope of them
// in postings (see the store's packed form), or *packed 0 and no envelope when the token's
// postings are to be read as rows (an index sealed before packing, or postings added since). A
// token that is not in the index answers *packed 1 and an empty envelope.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikFindrelFindPackedPostings(CorvikHandle store, CorvikHandle* postings,
                                                                   const char* indexName, int64_t tokenId,
                                                                   int32_t* packed);
// The document ids of the packed postings by number, 1 first, as one byte envelope of
// LEB128-length-prefixed ids, and their count; count 0 and no envelope when nothing is packed.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikFindrelReadDocuments(CorvikHandle store, CorvikHandle* documents,
                                                              int64_t* count);
// FindTokenByContent and FindPackedPostings of the token found in one read: the token record in
// token (CORVIK_E_NOT_FOUND when the index has none) and, with *packed 1, a byte envelope of its
// packed postings in postings; *packed 0 leaves postings alone (read them as rows). Only for a
// store with the packed form (CorvikFindrelReadDocuments counts documents): others fail.
CORVIK_EXTERN_C CORVIK_API int64_t
CorvikFindrelFindTokenWithPackedPostings(CorvikHandle store, CorvikHandle* token, CorvikHandle* postings,
                                         const char* indexName, const char* content, int32_t* packed);
