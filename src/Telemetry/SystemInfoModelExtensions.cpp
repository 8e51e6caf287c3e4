/*
 * Reduces a device record to a SHA-256 hash that depends only on selected fields. Each part has an
 * overload that lists its key and value pairs; the overload for the whole record prefixes and
 * sorts them, and ToScoreHashPayload writes them as escaped lines for hashing. Keys, number
 * formats, separators and escaping all feed the digest, so changing any of them changes the hash
 * of an otherwise equal record.
 */
#include "src/Telemetry/SystemInfoModelExtensions.h"

#include "src/Util/Hashing.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace Telemetry {

namespace {

std::string Integer(long long value) { return fmt::format("{}", value); }

// U8_APPEND sets the error flag for a value that is no valid code point, such as a surrogate, and
// then nothing is appended.
void AppendUtf8(std::string& out, UChar32 c) {
    char buffer[4];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer, length, 4, c, error);
    if (!error)
        out.append(buffer, static_cast<std::size_t>(length));
}

// Accepts visible ASCII except backslash and backtick. Space, control characters and DEL fall
// outside the range, while '%' and '&' are kept.
bool KeptAscii(UChar unit) {
    return unit > 0x20 && unit < 0x7F && unit != '\\' && unit != '`';
}

} // namespace

// Decides per UTF-16 unit, not per byte. "a b" becomes "a%20b", "é" stays because it is a letter,
// and "€" becomes "%20AC". U+1F600 is two surrogate units and becomes "%D83D%DE00".
std::string SystemInfoModelExtensions::QueryEscape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(value.data());
    const auto length = static_cast<int32_t>(value.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // Advances i by the whole sequence, which is why the for header has no increment.
        // Malformed bytes are read as U+FFFD and come out as "%FFFD".
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        UChar units[2];
        int32_t count = 0;
        // The unchecked macro suffices because the line above yields only valid code points; count
        // ends as 1 or 2.
        U16_APPEND_UNSAFE(units, count, c);
        for (int32_t u = 0; u < count; ++u) {
            const UChar unit = units[u];
            // A lone surrogate unit is no letter: characters beyond the basic plane are escaped.
            if (KeptAscii(unit) || (!U16_IS_SURROGATE(unit) && (u_isalpha(unit) || u_isdigit(unit))))
                AppendUtf8(out, unit);
            else
                out += fmt::format("%{:02X}", static_cast<unsigned>(unit));
        }
    }
    return out;
}

// The tags, bundle versions and build number are left out, so they do not affect the hash.
std::vector<SystemInfoModelExtensions::Entry> SystemInfoModelExtensions::ToScoreHashKey(const ProductInfoModel& p) {
    return {{"version", p.Version},
            {"build_symbols", fmt::format("{}", fmt::join(p.BuildSymbols, ","))},
            {"platform", p.Platform},
            {"region", p.Region}};
}

std::vector<SystemInfoModelExtensions::Entry> SystemInfoModelExtensions::ToScoreHashKey(const DeviceInfoModel& d) {
    return {{"operating_system", d.OperatingSystem},
            {"model", d.Model},
            {"processor", d.ProcessorType},
            {"system_memory_size", Integer(d.SystemMemorySize)}};
}

// The store region is left out, as it is in the JSON.
std::vector<SystemInfoModelExtensions::Entry> SystemInfoModelExtensions::ToScoreHashKey(const CultureInfoModel& c) {
    return {{EngineCultureKey, c.EngineCulture}, {"cflocale", c.CFLocale},        {"windows", c.Windows},
            {"android", c.Android},              {"language_env", c.LanguageEnv}, {"lang_env", c.LangEnv}};
}

std::vector<SystemInfoModelExtensions::Entry> SystemInfoModelExtensions::ToScoreHashKey(const GraphicsInfoModel& g) {
    return {{"device_name", g.DeviceName},
            {"device_type", g.DeviceType},
            {"device_vendor", g.DeviceVendor},
            {"device_version", g.DeviceVersion},
            {"memory_size", Integer(g.MemorySize)},
            {"multi_threaded", g.MultiThreaded ? "true" : "false"},
            {"vulkan_version", g.VulkanVersion}};
}

// The refresh rate is not part of the hash, so the same display at another rate gives the same
// result.
std::vector<SystemInfoModelExtensions::Entry> SystemInfoModelExtensions::ToScoreHashKey(const MonitorInfoModel& m) {
    return {{"max_stage_size", m.MaxStageSize}};
}

// The only audio value used; a missing name counts the same as an empty one.
std::vector<SystemInfoModelExtensions::Entry> SystemInfoModelExtensions::ToScoreHashKey(const AudioInfoModel& a) {
    return {{"audio_iodevice_display_name", a.AudioIODeviceDisplayName.value_or("")}};
}

std::vector<SystemInfoModelExtensions::Entry> SystemInfoModelExtensions::ToScoreHashKey(const SystemInfoModel& r) {
    std::vector<Entry> all;
    // Takes the list by value so that the value strings can be moved out of it.
    auto add = [&all](const char* prefix, std::vector<Entry> part) {
        for (auto& [key, value] : part)
            all.emplace_back(prefix + key, std::move(value));
    };
    // The prefixes keep keys of different parts distinct, as in "device.model". The sort below
    // makes the order of these calls irrelevant.
    add("product.", ToScoreHashKey(r.Product));
    add("device.", ToScoreHashKey(r.Device));
    add("culture.", ToScoreHashKey(r.Culture));
    add("graphics.", ToScoreHashKey(r.Graphics));
    add("monitor.", ToScoreHashKey(r.Monitor));
    add("audio.", ToScoreHashKey(r.Audio));
    // The keys are ASCII: byte order is the ordinal order of their UTF-16 units.
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return all;
}

std::string SystemInfoModelExtensions::ToScoreHashPayload(const SystemInfoModel& record) {
    std::string payload;
    for (const auto& [key, value] : ToScoreHashKey(record)) {
        payload += key;
        // An empty value leaves no space after the colon. A filled one gives, for example,
        // "audio.audio_iodevice_display_name: Default%20Device", and each line ends in CR LF, the
        // last included.
        if (value.empty())
            payload += ":";
        else
            payload += ": " + QueryEscape(value);
        payload += "\r\n";
    }
    return payload;
}

std::string SystemInfoModelExtensions::ToScoreHash(const SystemInfoModel& record) {
    return Util::Sha256Utils::ComputeSHA256(ToScoreHashPayload(record));
}

} // namespace Telemetry
