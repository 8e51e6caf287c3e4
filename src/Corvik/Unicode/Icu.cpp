// ICU data loading and case mapping.
#include "src/Corvik/Unicode/Icu.h"

#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Model/BytesWrapper.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

namespace Corvik::Unicode {

using Binding::BindingC;
using Common::Native::StringExtension;
using Util::ExitCodeUtil;

// Loads ICU data and maps letter case through libCorvik. The loaders look only at the sign of the
// status and throw std::runtime_error, while the case mappings go through ThrowIfFailed. Data must
// be loaded before the mappings or other text services are used.
void Icu::LoadIcuFronPath(const std::string& path) {
    const auto dir = StringExtension::CStr(path);
    if (BindingC::LoadICU(nullptr, dir.data()) < 0) {
        throw std::runtime_error("Failed to load ICU from " + path);
    }
}

void Icu::LoadIcuFronMemory(const std::vector<std::uint8_t>& dat) {
    // An empty vector is passed as a null pointer with size 0.
    if (BindingC::CopyAndLoadICU(dat.empty() ? nullptr : dat.data(), dat.size(), nullptr) < 0) {
        throw std::runtime_error("Failed to load ICU from memory");
    }
}

// The locale affects the result: "I" becomes "i" in English but a dotless "ı" in Turkish. The
// native call takes the locale before the text.
std::string UnicodeUtil::IcuToLower(std::string_view data, std::string_view locale) {
    const auto text = StringExtension::CStr(data);
    const auto where = StringExtension::CStr(locale);
    void* envelope = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeCaseMapToLower(&envelope, where.data(), text.data()));
    return Model::BytesWrapper::TakeString(envelope);
}

// The result can be longer than the input, as "ß" becomes "SS".
std::string UnicodeUtil::IcuToUpper(std::string_view data, std::string_view locale) {
    const auto text = StringExtension::CStr(data);
    const auto where = StringExtension::CStr(locale);
    void* envelope = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeCaseMapToUpper(&envelope, where.data(), text.data()));
    return Model::BytesWrapper::TakeString(envelope);
}

} // namespace Corvik::Unicode
