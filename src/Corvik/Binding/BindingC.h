// Corvik::Binding::BindingC: one static callable per libCorvik entry point, bound by name at its first call.
#pragma once

#include "native/corvik/Corvik.h"
#include "src/Corvik/Binding/NativeLibrary.h"

namespace Corvik::Binding {

// The managed side's door to libCorvik. Each member is named after its entry point without the
// "Corvik" prefix and takes the entry point's arguments unchanged; nothing is looked up before
// the first call, and a missing library or entry point throws NativeLibraryException then.
// Calls return the native signed 64-bit status.
class BindingC {
public:
    // The library file's name, without the ".so" suffix.
    static constexpr const char* dllName = "libCorvik";
    // Not used: entry points are named in full.
    static constexpr const char* EntryPointPrefix = "";

    // The library itself, opened on first use.
    static NativeLibrary& Library();

#define CORVIK_BINDING_ENTRY(Name)                                                                           \
    static inline EntryPoint<decltype(::Corvik##Name)> Name{&Library, "Corvik" #Name};
#define CORVIK_BINDING_SCORE_FIELD(Name, column)                                                             \
    CORVIK_BINDING_ENTRY(StorageModelScoreGet##Name)                                                         \
    CORVIK_BINDING_ENTRY(StorageModelScoreSet##Name)

    // The library itself, envelopes, window and graphics API.
    CORVIK_BINDING_ENTRY(GetVersion)
    CORVIK_BINDING_ENTRY(GetLastError)
    CORVIK_BINDING_ENTRY(GetLiveObjectCount)
    CORVIK_BINDING_ENTRY(GameModelBytesWrapperCreate)
    CORVIK_BINDING_ENTRY(GameModelBytesWrapperCStr)
    CORVIK_BINDING_ENTRY(GameModelNumberWrapperCreate)
    CORVIK_BINDING_ENTRY(GameModelNumberWrapperValue)
    CORVIK_BINDING_ENTRY(GameModelDataEnvelopDestroy)
    CORVIK_BINDING_ENTRY(ChangeTitle)
    CORVIK_BINDING_ENTRY(WindowSetTitleHandler)
    CORVIK_BINDING_ENTRY(VulkanGetVulkanVersion)

    // ICU text services.
    CORVIK_BINDING_ENTRY(LoadICU)
    CORVIK_BINDING_ENTRY(CopyAndLoadICU)
    CORVIK_BINDING_ENTRY(UnicodeNormalizerCreate)
    CORVIK_BINDING_ENTRY(UnicodeNormalizerDestroy)
    CORVIK_BINDING_ENTRY(UnicodeNormalizerNormalize)
    CORVIK_BINDING_ENTRY(UnicodeSegmenterCreate)
    CORVIK_BINDING_ENTRY(UnicodeSegmenterCreateOfKind)
    CORVIK_BINDING_ENTRY(UnicodeSegmenterDestroy)
    CORVIK_BINDING_ENTRY(UnicodeSegmenterFirst)
    CORVIK_BINDING_ENTRY(UnicodeSegmenterNext)
    CORVIK_BINDING_ENTRY(UnicodeSegmenterCurrent)
    CORVIK_BINDING_ENTRY(UnicodeSegmenterPrevious)
    CORVIK_BINDING_ENTRY(UnicodeSegmenterSubString)
    CORVIK_BINDING_ENTRY(UnicodeTransliteratorCreate)
    CORVIK_BINDING_ENTRY(UnicodeTransliteratorDestroy)
    CORVIK_BINDING_ENTRY(UnicodeTransliteratorTransliterate)
    CORVIK_BINDING_ENTRY(UnicodeCaseMapToLower)
    CORVIK_BINDING_ENTRY(UnicodeCaseMapToUpper)
    CORVIK_BINDING_ENTRY(StringComparatorCreate)
    CORVIK_BINDING_ENTRY(StringComparatorDestroy)
    CORVIK_BINDING_ENTRY(StringComparatorCompare)

    // Locale, store region, URL scheme and directory pickers.
    CORVIK_BINDING_ENTRY(GetLocale)
    CORVIK_BINDING_ENTRY(StoreGetStoreRegion)
    CORVIK_BINDING_ENTRY(SchemeRegister)
    CORVIK_BINDING_ENTRY(FSSelectDirectorySync)
    CORVIK_BINDING_ENTRY(FSSelectDirectoryAsync)
    CORVIK_BINDING_ENTRY(FSOpenDirectoryAndSelect)

    // Local channels.
    CORVIK_BINDING_ENTRY(IPCServerCreate)
    CORVIK_BINDING_ENTRY(IPCServerDestroy)
    CORVIK_BINDING_ENTRY(IPCServerStart)
    CORVIK_BINDING_ENTRY(IPCServerStop)
    CORVIK_BINDING_ENTRY(IPCServerOnAccept)
    CORVIK_BINDING_ENTRY(IPCClientCreate)
    CORVIK_BINDING_ENTRY(IPCClientDestroy)
    CORVIK_BINDING_ENTRY(IPCClientConnect)
    CORVIK_BINDING_ENTRY(IPCClientSend)
    CORVIK_BINDING_ENTRY(IPCClientReceive)
    CORVIK_BINDING_ENTRY(IPCClientDisconnect)

    // Compression.
    CORVIK_BINDING_ENTRY(CompressingCompress)
    CORVIK_BINDING_ENTRY(CompressingDecompress)
    CORVIK_BINDING_ENTRY(CompressingDecompressGetTargetBufferSize)

    // Databases, score records and score lists.
    CORVIK_BINDING_ENTRY(StorageStorageServiceCreate)
    CORVIK_BINDING_ENTRY(StorageStorageServiceDestroy)
    CORVIK_BINDING_ENTRY(StorageStorageServiceKVInit)
    CORVIK_BINDING_ENTRY(StorageStorageServiceKVGet)
    CORVIK_BINDING_ENTRY(StorageStorageServiceKVSet)
    CORVIK_BINDING_ENTRY(StorageStorageServiceKVDel)
    CORVIK_BINDING_ENTRY(StorageStorageServiceKVDelByKeyLike)
    CORVIK_BINDING_ENTRY(StorageStorageServiceScoresInit)
    CORVIK_BINDING_ENTRY(StorageStorageServiceAddScore)
    CORVIK_BINDING_ENTRY(StorageStorageServiceUpdateScoreById)
    CORVIK_BINDING_ENTRY(StorageStorageServiceGetScoreByID)
    CORVIK_BINDING_ENTRY(StorageStorageServiceGetScoresByChartIDOrderByCreatedAtDesc)
    CORVIK_BINDING_ENTRY(StorageStorageServiceGetScoresByChartIDOrderByPlayedAtDesc)
    CORVIK_BINDING_ENTRY(StorageStorageServiceGetScoresByChartIDOrderByScoreDesc)
    CORVIK_BINDING_ENTRY(StorageModelScoreCreate)
    CORVIK_BINDING_ENTRY(StorageModelScoreDestroy)
    CORVIK_BINDING_ENTRY(StorageModelScoreListDestroy)
    CORVIK_BINDING_ENTRY(StorageModelScoreListGetSize)
    CORVIK_BINDING_ENTRY(StorageModelScoreListGetElementAt)
    CORVIK_BINDING_ENTRY(StorageModelScoreListRefElementAt)
    // Get and Set of every score-record field (CorvikStorageModelScoreGetID ...).
    CORVIK_SCORE_FIELDS(CORVIK_BINDING_SCORE_FIELD, CORVIK_BINDING_SCORE_FIELD, CORVIK_BINDING_SCORE_FIELD,
                        CORVIK_BINDING_SCORE_FIELD, CORVIK_BINDING_SCORE_FIELD)

#undef CORVIK_BINDING_SCORE_FIELD
#undef CORVIK_BINDING_ENTRY
};

} // namespace Corvik::Binding
