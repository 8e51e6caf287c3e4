// ICU data loading and the shared ICU helpers.
#include "native/corvik/api/CorvikUnicode.h"
#include "native/corvik/unicode/Icu.h"

#include <unicode/uclean.h>
#include <unicode/udata.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

using namespace Corvik::Native;

namespace Corvik::Native {

// Chooses the data ICU runs on and holds the status check and UTF-8 conversions that the text
// services share. Both load calls try the memory block first, then the file named by dir, then the
// built-in data. They belong before other ICU work, because ICU looks for its common data when it
// first needs it.
void CheckIcu(UErrorCode status, std::string_view what) {
    // ICU warnings are negative codes and pass; only codes above zero are failures.
    if (U_FAILURE(status)) {
        Fail(CORVIK_E_ICU, std::string(what) + ": " + u_errorName(status));
    }
}

icu::UnicodeString FromUtf8(const char* text) {
    const std::string_view view = TextIn(text);
    return icu::UnicodeString::fromUTF8(icu::StringPiece(view.data(), static_cast<int32_t>(view.size())));
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace Corvik::Native

namespace {

// Data handed to ICU must stay alive for the rest of the process.
std::mutex dataMutex;
// Each buffer has its own allocation, so the address given to ICU stays the same when this list
// grows.
std::vector<std::unique_ptr<std::vector<char>>> keptData;

// Installs data as ICU's common data; answers 0.
int64_t Install(const void* data) {
    UErrorCode status = U_ZERO_ERROR;
    udata_setCommonData(data, &status);
    CheckIcu(status, "installing ICU data");
    return 0;
}

// ICU with its built-in data; answers 1.
int64_t UseBuiltIn() {
    UErrorCode status = U_ZERO_ERROR;
    u_init(&status);
    CheckIcu(status, "initialising ICU");
    return 1;
}

// Reads the data file at path when it exists and installs it; the built-in data otherwise.
int64_t LoadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened falls back to the built-in data, while one that opens but is
    // empty is an error.
    if (!file) {
        return UseBuiltIn();
    }
    auto bytes = std::make_unique<std::vector<char>>(std::istreambuf_iterator<char>(file),
                                                     std::istreambuf_iterator<char>());
    if (bytes->empty()) {
        Fail(CORVIK_E_ICU, std::string("empty ICU data file: ") + path);
    }
    std::lock_guard lock(dataMutex);
    const int64_t status = Install(bytes->data());
    // Reached only after ICU accepted the data; a refused buffer is not kept.
    keptData.push_back(std::move(bytes));
    return status;
}

} // namespace

int64_t CorvikLoadICU(const void* ptr, const char* dir) {
    return Guard([&]() -> int64_t {
        if (ptr != nullptr) {
            std::lock_guard lock(dataMutex);
            // The block is used in place, without a copy, so the caller must keep it valid and
            // unchanged until the process ends.
            return Install(ptr);
        }
        if (dir != nullptr && dir[0] != '\0') {
            return LoadFile(dir);
        }
        return UseBuiltIn();
    });
}

int64_t CorvikCopyAndLoadICU(const void* ptr, uint64_t size, const char* dir) {
    return Guard([&]() -> int64_t {
        // A pointer with size 0 counts as no data and moves on to dir. Otherwise the bytes are
        // copied, and the caller may free its block after the call.
        if (ptr != nullptr && size != 0) {
            auto bytes = std::make_unique<std::vector<char>>(size);
            std::memcpy(bytes->data(), ptr, size);
            std::lock_guard lock(dataMutex);
            const int64_t status = Install(bytes->data());
            keptData.push_back(std::move(bytes));
            return status;
        }
        if (dir != nullptr && dir[0] != '\0') {
            return LoadFile(dir);
        }
        return UseBuiltIn();
    });
}
