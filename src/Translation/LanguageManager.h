// Translation::LanguageManager and Lang: the current language and the rendering of localised texts.
#pragma once

#include "engine/core/Event.h"
#include "src/Common/Infrastructures/Singleton.h"
#include "src/Common/Util/DateTime.h"
#include "src/Translation/LanguageType.h"
#include "src/Translation/TextProvider.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Translation {

// A value rendered into a text: nothing (null), text, a truth value, a number or a date.
class LangValue {
public:
    using Storage = std::variant<std::monostate, std::string, bool, std::int64_t, double, Common::Util::DateTime,
                                 Common::Util::DateTimeOffset>;

    LangValue() = default;
    LangValue(std::nullptr_t) {}
    LangValue(const char* text) : value_(std::string(text)) {}
    LangValue(std::string text) : value_(std::move(text)) {}
    LangValue(std::string_view text) : value_(std::string(text)) {}
    LangValue(bool value) : value_(value) {}
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) LangValue(T value)
        : value_(static_cast<std::int64_t>(value)) {}
    template <typename T>
    requires std::is_floating_point_v<T> LangValue(T value) : value_(static_cast<double>(value)) {}
    LangValue(Common::Util::DateTime value) : value_(value) {}
    LangValue(Common::Util::DateTimeOffset value) : value_(value) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    const Storage& Value() const { return value_; }
    // The plain text form ("True"/"False" for truth values; numbers and dates in culture's forms).
    std::string ToText(const CultureInfo& culture) const;
    // Formatted with format in culture when the value is a number or a date; else ToText.
    std::string Format(std::string_view format, const CultureInfo& culture) const;

private:
    Storage value_;
};

// Render arguments by name (names compare exactly).
using LangArgs = std::map<std::string, LangValue, std::less<>>;

// The process-wide localisation manager: the current language and its provider.
class LanguageManager : public Common::Infrastructures::Singleton<LanguageManager> {
public:
    LanguageType Language() const { return language_.load(); }
    bool Initialized() const { return initialized_.load(); }
    // The current provider: the no-op provider until the first SetLanguage.
    const TextProvider& GetTextProvider() const { return *textProvider_.load(); }
    // Raised after each SetLanguage.
    Engine::Event<>& OnLanguageChangedEvent() { return onLanguageChanged_; }

    // Loads the translation files and chooses the language: configured, or the detected system
    // language when configured is NotDefined ("auto"). Throws std::logic_error "重复初始化" when
    // called again. Main thread, once per run.
    void Initialize(LanguageType configured);
    // Throws std::logic_error "未正确初始化" before Initialize.
    void SetLanguage(LanguageType language);

    // The text of entry with its placeholders expanded (see Render below) at recursion 0.
    std::string Render(std::string_view entry, const LangArgs& args) const { return Render(entry, args, 0); }
    // Expands entry: an argument of its name, formatted by the part after the first ':' and
    // inserted as it is (an argument's text is never expanded as a template); else the provider's
    // text of the whole entry with every placeholder rendered at recursion + 1; else "{entry}".
    // Beyond recursion 5 the entry renders as "{entry}".
    std::string Render(std::string_view entry, const LangArgs& args, int recursion) const;

    // The provider of a language: its instance, English for any other value.
    static const LanguageTextProvider& GetTextProvider(LanguageType language);

    // Tests: back to the state before Initialize.
    void ResetForTesting();

private:
    friend class Common::Infrastructures::Singleton<LanguageManager>;
    LanguageManager() = default;

    std::atomic<LanguageType> language_{LanguageType::English};
    std::atomic<bool> initialized_{false};
    std::atomic<const TextProvider*> textProvider_{&NopTextProvider::Instance()};
    Engine::Event<> onLanguageChanged_;
};

// The static facade every caller uses.
struct Lang {
    static std::string Get(std::string_view key) { return LanguageManager::Instance().Render(key, {}, 0); }
    static std::string Get(std::string_view key, const LangArgs& args) {
        return LanguageManager::Instance().Render(key, args, 0);
    }
    // Arguments as a flat list name, value, name, value…; an odd count throws
    // std::invalid_argument "args length must be a multiple of 2"; a repeated name keeps the later
    // value.
    static std::string GetPairs(std::string_view key, const std::vector<LangValue>& pairs);
    template <typename First, typename... Rest>
    requires(!std::is_convertible_v<const First&, const LangArgs&>) static std::string
        Get(std::string_view key, const First& first, const Rest&... rest) {
        return GetPairs(key, std::vector<LangValue>{LangValue(first), LangValue(rest)...});
    }
    // The provider's text of key, not rendered.
    static std::string GetRaw(std::string_view key) {
        return LanguageManager::Instance().GetTextProvider().Get(key, false, true);
    }
    static LanguageType Language() { return LanguageManager::Instance().Language(); }
    static const TextProvider& GetTextProvider() { return LanguageManager::Instance().GetTextProvider(); }
};

// Names of keys used in many places.
struct LangKeys {
    static constexpr std::string_view GENERAL_CONFIRM = "General.Confirm";
    static constexpr std::string_view GENERAL_CANCEL = "General.Cancel";
    static constexpr std::string_view GENERAL_TIP = "nouns.general.info";
};

} // namespace Translation
