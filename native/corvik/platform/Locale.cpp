// The user's locale list from the environment, and the store region (none on desktop).
#include "native/corvik/api/CorvikPlatform.h"
#include "native/corvik/core/Boundary.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Corvik::Native;

namespace {

// "en_US.UTF-8@euro" -> "en-US"; nothing for "C", "POSIX" and empty entries.
std::string ToTag(std::string_view entry) {
    entry = entry.substr(0, entry.find_first_of(".@"));
    if (entry.empty() || entry == "C" || entry == "POSIX") {
        return {};
    }
    std::string tag(entry);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

// LANGUAGE (a ':' list, the user's order of preference), then LC_ALL, LC_MESSAGES and LANG.
std::string LocaleList() {
    std::vector<std::string> tags;
    auto add = [&](std::string_view entry) {
        std::string tag = ToTag(entry);
        if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) {
            tags.push_back(std::move(tag));
        }
    };
    if (const char* language = std::getenv("LANGUAGE"); language != nullptr) {
        std::string_view list(language);
        while (!list.empty()) {
            const auto colon = list.find(':');
            add(list.substr(0, colon));
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr) {
            add(value);
        }
    }
    std::string joined;
    for (const auto& tag : tags) {
        if (!joined.empty()) {
            joined += ':';
        }
        joined += tag;
    }
    return joined;
}

} // namespace

int64_t CorvikGetLocale(char* buffer, uint64_t bufferSize, uint64_t* needed) {
    return Guard([&] { return CopyToBuffer(LocaleList(), buffer, bufferSize, needed); });
}

int64_t CorvikStoreGetStoreRegion(void* ctx, CorvikStoreGetStoreRegionCallback callback) {
    return Guard([&] {
        if (callback == nullptr) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "null callback");
        }
        // A desktop build is sold through no app store: the region is undetermined, at once.
        callback(0, ctx, "und");
    });
}
