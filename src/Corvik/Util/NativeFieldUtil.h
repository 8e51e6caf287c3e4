// Corvik::Util::NativeFieldUtil: reads and writes one field of a native record through its entry points.
#pragma once

#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvik::Util {

// The get/set pattern of libCorvik's record fields; every failed status throws as ExitCodeUtil says.
struct NativeFieldUtil {
    // A text field: empty for size 0 (or no data), else its size bytes.
    template <typename Entry> static std::string GetText(const Entry& entry, void* record) {
        const char* data = nullptr;
        std::uint64_t size = 0;
        ExitCodeUtil::ThrowIfFailed(entry(record, &data, &size));
        return size == 0 || data == nullptr ? std::string() : std::string(data, size);
    }

    // Sets a text field from a 0-terminated copy of value.
    template <typename Entry> static void SetText(const Entry& entry, void* record, std::string_view value) {
        const auto bytes = Common::Native::StringExtension::CStr(value);
        ExitCodeUtil::ThrowIfFailed(entry(record, bytes.data()));
    }

    // A plain value field.
    template <typename T, typename Entry> static T GetValue(const Entry& entry, void* record) {
        T value{};
        ExitCodeUtil::ThrowIfFailed(entry(record, &value));
        return value;
    }

    // Sets a plain value field.
    template <typename T, typename Entry>
    static void SetValue(const Entry& entry, void* record, const T& value) {
        ExitCodeUtil::ThrowIfFailed(entry(record, value));
    }
};

} // namespace Corvik::Util
