// Finding and opening libSonvare.so, and reading its symbols.
#include "src/Sonvare/Binding/NativeLibrary.h"

namespace Sonvare::Binding {

namespace {

// The build tree's library folder, known to development builds.
#ifdef ORVANE_SONVARE_BUILD_DIR
constexpr const char* buildFolder = ORVANE_SONVARE_BUILD_DIR;
#else
constexpr const char* buildFolder = "";
#endif

} // namespace

NativeLibrary::NativeLibrary(std::string fileName) : library_(fileName, fileName, buildFolder) {}

NativeLibrary& SonvareLibrary() {
    static NativeLibrary library("libSonvare.so");
    return library;
}

void* NativeLibrary::Symbol(const char* name) {
    try {
        return library_.Symbol(name);
    } catch (const Common::Native::NativeLibraryException& e) {
        throw NativeLibraryException(e.what());
    }
}

} // namespace Sonvare::Binding
