// Telemetry::SystemInfoModelExtensions: the device hash of score uploads — SHA-256 (64 lower-case
// hexadecimal digits) over a fixed subset of 23 values of the device record, one "key: value" line
// each in ordinal key order, values escaped unit by unit.
#pragma once

#include "src/Telemetry/SystemInfoModel.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Telemetry {

struct SystemInfoModelExtensions {
    using Entry = std::pair<std::string, std::string>;

    static std::vector<Entry> ToScoreHashKey(const ProductInfoModel& product);
    static std::vector<Entry> ToScoreHashKey(const DeviceInfoModel& device);
    static std::vector<Entry> ToScoreHashKey(const CultureInfoModel& culture);
    static std::vector<Entry> ToScoreHashKey(const GraphicsInfoModel& graphics);
    static std::vector<Entry> ToScoreHashKey(const MonitorInfoModel& monitor);
    static std::vector<Entry> ToScoreHashKey(const AudioInfoModel& audio);
    // All 23 entries, keys prefixed with their part ("product.", …), sorted by key (ordinal).
    static std::vector<Entry> ToScoreHashKey(const SystemInfoModel& record);
    // "key: escaped value\r\n" per entry ("key:\r\n" for an empty value).
    static std::string ToScoreHashPayload(const SystemInfoModel& record);
    static std::string ToScoreHash(const SystemInfoModel& record);

    // Each UTF-16 unit of value: a letter or decimal digit of any script, or one of the printable
    // ASCII characters but space, "\" and "`", as it is; any other unit as "%" and its value in
    // upper-case hexadecimal, at least two digits (so a character beyond the basic plane gives
    // two escapes). "%" itself is kept. Invalid UTF-8 bytes count as U+FFFD.
    static std::string QueryEscape(std::string_view value);
};

} // namespace Telemetry
