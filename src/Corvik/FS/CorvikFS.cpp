// Directory pickers, the file manager, and the Android files folder.
#include "src/Corvik/FS/CorvikFS.h"

#include "engine/core/Log.h"
#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Binding/BindingJVM.h"

#include <vector>

namespace Corvik::FS {

std::string CorvikFS::CorvikOpenDirectorySync() {
    // 8 MiB, held in a vector because an array of that size could overflow the thread's stack. The
    // zero fill marks the unused part for the trimming below.
    constexpr std::size_t size = 0x800000;
    std::vector<char> buffer(size, '\0');
    const std::int64_t status = Binding::BindingC::FSSelectDirectorySync(buffer.data(), size);
    if (status < 0) {
        Engine::Log::Info("CorvikOpenDirectory Error: " + std::to_string(status));
        return {};
    }
    // Copies the full buffer, then drops the trailing zeros. If nothing was written, npos + 1
    // wraps to 0 and the result is empty, just as after an error.
    std::string path(buffer.data(), size);
    path.erase(path.find_last_not_of('\0') + 1);
    return path;
}

std::int64_t CorvikFS::CorvikOpenDirectoryAsync(void* extraPtr,
                                                Binding::CorvikCTypes::FolderSelectorCallback callback) {
    return Binding::BindingC::FSSelectDirectoryAsync(extraPtr, callback);
}

std::int64_t CorvikFS::FSOpenDirectoryAndSelect(std::string_view path, bool selected) {
    // A string_view need not end in a 0 byte, so the path goes through CStr first; bytes stays in
    // scope until the native call returns.
    const auto bytes = Common::Native::StringExtension::CStr(path);
    return Binding::BindingC::FSOpenDirectoryAndSelect(bytes.data(), selected ? 1 : 0);
}

std::string PathUtil::AndroidFileDir() {
    return Binding::BindingJVM::GetFileDir();
}

} // namespace Corvik::FS
