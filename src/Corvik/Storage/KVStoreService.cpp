// Typed values over a key-value table.
#include "src/Corvik/Storage/KVStoreService.h"

#include "engine/core/Log.h"
#include "src/Common/Util/InvariantNumber.h"

#include <algorithm>
#include <cctype>

namespace Corvik::Storage {

using Common::Util::InvariantNumber;
using Common::Util::NumberStyles;

namespace {

// Layers typed reads and writes over the text values of a StorageService. Setters turn the value
// into text and pass it to SetString; typed getters start from the optional GetString, which turns
// a missing key into nullopt, and then parse. A text that doesn't parse gives the caller's
// default, while store errors other than a missing key propagate from reads.
std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal takes b's length on trust. The casts are needed
    // since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::string> KVStoreService::GetString(std::string_view key) const {
    try {
        return storeService_->KVGet(key);
    } catch (const Exceptions::EntityNotFoundException&) {
        return std::nullopt;
    }
}

std::string KVStoreService::GetString(std::string_view key, std::string_view defaultValue) const {
    auto text = GetString(key);
    // A stored empty text is a value and is returned as such, not replaced by the default.
    return text ? std::move(*text) : std::string(defaultValue);
}

void KVStoreService::SetString(std::string_view key, std::string_view value) const {
    storeService_->KVSet(key, value);
}

bool KVStoreService::GetBool(std::string_view key, bool defaultValue) const {
    const auto text = GetString(key);
    if (!text || text->empty()) {
        return defaultValue;
    }
    const auto trimmed = Trim(*text);
    if (EqualsIgnoringCase(trimmed, "true")) {
        return true;
    }
    if (EqualsIgnoringCase(trimmed, "false")) {
        return false;
    }
    // Tried after the two words: "2" gives true, "0" gives false, and "yes" falls through to the
    // default.
    if (const auto number = InvariantNumber::ParseInt32(*text, NumberStyles::Any)) {
        return *number != 0;
    }
    return defaultValue;
}

void KVStoreService::SetBool(std::string_view key, bool value) const {
    SetString(key, value ? "True" : "False");
}

std::int32_t KVStoreService::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto text = GetString(key);
    if (!text) {
        return defaultValue;
    }
    // The Integer style is narrower than the one GetLong uses: "1,000" yields the default here but
    // 1000 there.
    return InvariantNumber::ParseInt32(*text, NumberStyles::Integer).value_or(defaultValue);
}

void KVStoreService::SetInt(std::string_view key, std::int32_t value) const {
    SetString(key, std::to_string(value));
}

std::int64_t KVStoreService::GetLong(std::string_view key, std::int64_t defaultValue) const {
    const auto text = GetString(key);
    if (!text) {
        return defaultValue;
    }
    return InvariantNumber::ParseInt64(*text, NumberStyles::Any).value_or(defaultValue);
}

void KVStoreService::SetLong(std::string_view key, std::int64_t value) const {
    SetString(key, std::to_string(value));
}

double KVStoreService::GetDouble(std::string_view key, double defaultValue) const {
    const auto text = GetString(key);
    if (!text) {
        return defaultValue;
    }
    return InvariantNumber::ParseDouble(*text, NumberStyles::Any).value_or(defaultValue);
}

void KVStoreService::SetDouble(std::string_view key, double value) const {
    SetString(key, InvariantNumber::FormatDouble(value));
}

bool KVStoreService::HasKey(std::string_view key) const {
    // Reads the value to learn whether it exists. A key with an empty text counts as present, and
    // a store failure throws instead of giving false.
    return GetString(key).has_value();
}

void KVStoreService::Delete(std::string_view key) const {
    storeService_->KVDel(key);
}

void KVStoreService::DeleteNoExcept(std::string_view key) const noexcept {
    try {
        storeService_->KVDel(key);
    } catch (const std::exception& e) {
        Engine::Log::Error("failed to delete key " + std::string(key) + ": " + e.what());
    } catch (...) {
        Engine::Log::Error("failed to delete key " + std::string(key));
    }
}

} // namespace Corvik::Storage
