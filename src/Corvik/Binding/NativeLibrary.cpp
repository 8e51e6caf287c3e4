// Native libraries opened on first use and their symbols.
#include "src/Corvik/Binding/NativeLibrary.h"

namespace Corvik::Binding {

namespace {

// The build tree's library folder, known to development builds.
#ifdef ORVANE_NATIVE_BUILD_DIR
constexpr const char* buildFolder = ORVANE_NATIVE_BUILD_DIR;
#else
constexpr const char* buildFolder = "";
#endif

} // namespace

NativeLibrary::NativeLibrary(std::string name, std::string fileName)
    : library_(name, fileName.empty() ? name + ".so" : std::move(fileName), buildFolder) {}

void* NativeLibrary::Symbol(const char* symbol) {
    try {
        return library_.Symbol(symbol);
    } catch (const Common::Native::NativeLibraryException& e) {
        throw NativeLibraryException(e.what());
    }
}

} // namespace Corvik::Binding
