// Findrel::Storage::Native::FindrelBinding: the search-token entry points of libCorvik, bound lazily.
#pragma once

#include "native/corvik/api/CorvikFindrel.h"
#include "src/Corvik/Binding/BindingC.h"

namespace Findrel::Storage::Native {

// One static callable per search-token entry point, named without the "Corvik" prefix, bound in
// the same library as every other libCorvik entry point.
struct FindrelBinding {
// Builds a table of callables for the native library, one per macro line, each from a single name.
// The name supplies both the callable's type, taken from the C declaration, and the symbol text to
// bind. For example, FindrelSeal gets the type of ::CorvikFindrelSeal and the text
// "CorvikFindrelSeal". The members are static inline, so all translation units share one object
// per entry point and no source file has to define them.
#define FINDREL_BINDING_ENTRY(Name)                                                                          \
    static inline Corvik::Binding::EntryPoint<decltype(::Corvik##Name)> Name{                                \
        &Corvik::Binding::BindingC::Library, "Corvik" #Name};
    // An entry needs a matching declaration in the C header, otherwise decltype does not compile.
    // The compiler cannot tell whether the library itself exports the symbol, so a new entry has
    // to be present in both. Argument types follow the header by themselves; when a signature
    // changes there, the calls made through this struct are checked against the new one.
    FINDREL_BINDING_ENTRY(FindrelTokensInit)
    FINDREL_BINDING_ENTRY(FindrelBeginBatch)
    FINDREL_BINDING_ENTRY(FindrelEndBatch)
    FINDREL_BINDING_ENTRY(FindrelBeginRead)
    FINDREL_BINDING_ENTRY(FindrelSeal)
    FINDREL_BINDING_ENTRY(FindrelFindPackedPostings)
    FINDREL_BINDING_ENTRY(FindrelReadDocuments)
    FINDREL_BINDING_ENTRY(FindrelFindTokenWithPackedPostings)
    FINDREL_BINDING_ENTRY(StorageStorageServiceFindTokenByContent)
    FINDREL_BINDING_ENTRY(StorageStorageServiceAddToken)
    FINDREL_BINDING_ENTRY(StorageStorageServiceFindDocumentTokenByTokenId)
    FINDREL_BINDING_ENTRY(StorageStorageServiceAddDocumentToken)
    FINDREL_BINDING_ENTRY(StorageModelTokenEntityCreate)
    FINDREL_BINDING_ENTRY(StorageModelTokenEntityDestroy)
    FINDREL_BINDING_ENTRY(StorageModelTokenEntityGetID)
    FINDREL_BINDING_ENTRY(StorageModelTokenEntitySetID)
    FINDREL_BINDING_ENTRY(StorageModelTokenEntityGetContent)
    FINDREL_BINDING_ENTRY(StorageModelTokenEntitySetContent)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityCreate)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityDestroy)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityGetID)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntitySetID)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityGetTokenID)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntitySetTokenID)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityGetDocumentID)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntitySetDocumentID)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityGetStartPosition)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntitySetStartPosition)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityGetEndPosition)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntitySetEndPosition)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityListDestroy)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityListGetSize)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityListGetElementAt)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityListRefElementAt)
    FINDREL_BINDING_ENTRY(StorageModelDocumentTokenEntityListReadRange)
#undef FINDREL_BINDING_ENTRY
};

} // namespace Findrel::Storage::Native
