// Corvik::Storage::KVStoreService: typed values over the key-value table of a StorageService.
#pragma once

#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Storage/StorageService.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Corvik::Storage {

// A typed store: every value is kept as text ("True"/"False", invariant number texts, JSON for
// Set<T>), and typed reads fall back to the caller's default for a missing key or a text they
// cannot read. Does not own the StorageService.
class KVStoreService {
public:
    explicit KVStoreService(StorageService& storeService) : storeService_(&storeService) {}

    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // Nothing for a missing key.
    std::optional<std::string> GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view value) const;
    // "true"/"false" in any case with blanks around, else an integer text (non-zero is true).
    bool GetBool(std::string_view key, bool defaultValue) const;
    void SetBool(std::string_view key, bool value) const;
    // A plain integer text (blanks and a sign allowed; no separators or exponent).
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    void SetInt(std::string_view key, std::int32_t value) const;
    // Any invariant number text (separators, exponent, parentheses...) whose value is whole.
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;
    void SetLong(std::string_view key, std::int64_t value) const;
    double GetDouble(std::string_view key, double defaultValue) const;
    // The shortest invariant text that reads back as value.
    void SetDouble(std::string_view key, double value) const;
    bool HasKey(std::string_view key) const;
    // Removes key; native failures propagate.
    void Delete(std::string_view key) const;
    // Removes key; a failure is logged as an error and not raised.
    void DeleteNoExcept(std::string_view key) const noexcept;

    // The value read from its JSON text; T{} for a missing key (use std::optional<U> for values
    // that may be JSON null). Errors of the JSON reader propagate.
    template <typename T> T Get(std::string_view key) const {
        const auto text = GetString(key);
        if (!text) {
            return T{};
        }
        return FromJson<T>(nlohmann::json::parse(*text));
    }
    // Stores the JSON text of value ("null" for nullptr or an empty std::optional).
    template <typename T> void Set(std::string_view key, const T& value) const {
        SetString(key, ToJson(value).dump());
    }

private:
    template <typename T> struct IsOptional : std::false_type {};
    template <typename U> struct IsOptional<std::optional<U>> : std::true_type {};

    template <typename T> static T FromJson(const nlohmann::json& json) {
        if constexpr (IsOptional<T>::value) {
            if (json.is_null()) {
                return std::nullopt;
            }
            return FromJson<typename T::value_type>(json);
        } else {
            return json.get<T>();
        }
    }
    template <typename T> static nlohmann::json ToJson(const T& value) {
        if constexpr (IsOptional<T>::value) {
            return value ? ToJson(*value) : nlohmann::json(nullptr);
        } else {
            return nlohmann::json(value);
        }
    }

    StorageService* storeService_;
};

} // namespace Corvik::Storage
