// The device record as the service receives it (wire JSON), as the information page shows it, and
// the device hash of score uploads: its payload against a hand-written one, its escaping, and which
// changes of the record change it.
#include "src/Telemetry/DeviceInfoCollector.h"
#include "src/Telemetry/SystemInfoModel.h"
#include "src/Telemetry/SystemInfoModelExtensions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Telemetry;

// Builds a new record on each call, so a test can change its copy freely. The values mix spaces,
// commas, brackets and Chinese characters to exercise the escaping, and several fields are left at
// their defaults to show how empty values are written.
SystemInfoModel Record() {
    SystemInfoModel r;
    r.Product.FullTag = "1.4.0-beta.2+dev";
    r.Product.Version = "1.4.0-beta.2";
    // Two symbols, so that the joining shows: "," in the hash payload, ", " in the information
    // text and an array in the JSON.
    r.Product.BuildSymbols = {"ORVANE_DEV", "LOG"};
    r.Product.Platform = "LinuxPlayer";
    r.Product.Region = "international";
    r.Device.OperatingSystem = "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-13-amd64 x86_64)";
    r.Device.Model = "LENOVO 20XW 中文";
    r.Device.ProcessorType = "AMD EPYC 7B13";
    r.Device.SystemMemorySize = -1;
    r.Culture.EngineCulture = "fr-FR";
    r.Culture.LanguageEnv = "fr:en";
    r.Culture.LangEnv = "fr_FR.UTF-8";
    // "ZZ" occurs in no other field, so finding it in an output proves that the store was written
    // there.
    r.Culture.Store = "ZZ";
    r.Graphics.DeviceName = "llvmpipe (LLVM 15.0.6, 256 bits)";
    r.Graphics.DeviceType = "OpenGLCore";
    r.Graphics.DeviceVendor = "Mesa";
    r.Graphics.DeviceVersion = "4.5 (Core Profile) Mesa 22.3.6";
    r.Graphics.MemorySize = 1024;
    r.Monitor.MaxStageSize = "1280x720";
    r.Monitor.RefreshRateRatio = 60;
    r.Audio.AudioIODeviceDisplayName = "Speakers (USB Audio)";
    r.Audio.TypeName = "ALSA";
    r.Audio.CurrentSampleRate = 48000;
    r.Audio.Offset = 12.5;
    return r;
}

// Pins the exact bytes that are hashed. Lines are sorted by key, and each one ends in CRLF, the
// last included. An empty value leaves its key with a colon and no space after it. Changing any of
// this changes the hash of every device.
TEST(DeviceHash, ThePayloadIsTheSortedEscapedLinesAndTheHashItsSha256) {
    const std::string expected =
        "audio.audio_iodevice_display_name: Speakers%20(USB%20Audio)\r\n"
        "culture.android:\r\n"
        "culture.cflocale:\r\n"
        "culture.engine: fr-FR\r\n"
        "culture.lang_env: fr_FR.UTF-8\r\n"
        "culture.language_env: fr:en\r\n"
        "culture.windows:\r\n"
        "device.model: LENOVO%2020XW%20中文\r\n"
        "device.operating_system: Debian%20GNU/Linux%2012%20(bookworm)%20(Linux%206.1.0-13-amd64%20x86_64)\r\n"
        "device.processor: AMD%20EPYC%207B13\r\n"
        "device.system_memory_size: -1\r\n"
        "graphics.device_name: llvmpipe%20(LLVM%2015.0.6,%20256%20bits)\r\n"
        "graphics.device_type: OpenGLCore\r\n"
        "graphics.device_vendor: Mesa\r\n"
        "graphics.device_version: 4.5%20(Core%20Profile)%20Mesa%2022.3.6\r\n"
        "graphics.memory_size: 1024\r\n"
        "graphics.multi_threaded: false\r\n"
        "graphics.vulkan_version:\r\n"
        "monitor.max_stage_size: 1280x720\r\n"
        "product.build_symbols: ORVANE_DEV,LOG\r\n"
        "product.platform: LinuxPlayer\r\n"
        "product.region: international\r\n"
        "product.version: 1.4.0-beta.2\r\n";
    // The payload is compared before the hash because a mismatch here shows which line differs,
    // while a wrong digest shows nothing.
    EXPECT_EQ(SystemInfoModelExtensions::ToScoreHashPayload(Record()), expected);
    // sha256 of the payload above, computed apart from the game.
    EXPECT_EQ(SystemInfoModelExtensions::ToScoreHash(Record()),
              "5cf33edf3e1ba4257221a9fdc389bc9fe005dcf63f4e837e3a11252ce1086753");
}

// Escapes are made from UTF-16 units, not UTF-8 bytes. U+3002 becomes %3002, and the emoji becomes
// its surrogate pair %D83D%DE00. Units below 0x100 take two hex digits, so a newline is %0A.
// Letters and digits outside ASCII stay as they are, and so does "%", which is why text that is
// already escaped does not change.
TEST(DeviceHash, ValuesAreEscapedUnitByUnit) {
    const std::pair<std::string, std::string> cases[] = {
        {"Default Device", "Default%20Device"},
        {"a\nb", "a%0Ab"},
        {"back\\slash", "back%5Cslash"},
        {"`", "%60"},
        {"!\"#$%&'()*+,-./:;<=>?@[]^_{|}~", "!\"#$%&'()*+,-./:;<=>?@[]^_{|}~"},
        {"already%20escaped", "already%20escaped"},
        {"\u00A0", "%A0"},
        {"\u3002", "%3002"},
        {"（", "%FF08"},
        {"中文 Café ٣", "中文%20Café%20٣"},
        {"😀", "%D83D%DE00"},
        {"\x01", "%01"},
    };
    for (const auto& [value, escaped] : cases)
        EXPECT_EQ(SystemInfoModelExtensions::QueryEscape(value), escaped) << value;
}

TEST(DeviceHash, OnlyTheHashedValuesChangeIt) {
    const std::string base = SystemInfoModelExtensions::ToScoreHash(Record());
    // Applies one change to a new record and compares its hash with the base, so the changes
    // cannot add up from one check to the next.
    auto same = [&](auto change) {
        SystemInfoModel r = Record();
        change(r);
        return SystemInfoModelExtensions::ToScoreHash(r) == base;
    };
    // The fields in this group have no line in the payload. Refresh rate, audio offset and
    // playback state can vary on one device without giving it a new hash.
    EXPECT_TRUE(same([](SystemInfoModel& r) { r.Monitor.RefreshRateRatio = 144; }));
    EXPECT_TRUE(same([](SystemInfoModel& r) { r.Audio.Offset = -30; }));
    EXPECT_TRUE(same([](SystemInfoModel& r) { r.Audio.IsPlaying = true; r.Audio.CurrentSampleRate = 44100; }));
    EXPECT_TRUE(same([](SystemInfoModel& r) { r.Product.FullTag = "other"; r.Culture.Store = ""; }));
    EXPECT_TRUE(same([](SystemInfoModel& r) {
        r.Product.HttpClientBackendType = Configurations::HttpClientBackendType::PlatformWebRequest;
    }));
    // The output device's name and the largest stage size do have lines, so a change to either
    // gives another hash.
    EXPECT_FALSE(same([](SystemInfoModel& r) { r.Audio.AudioIODeviceDisplayName = "HDMI"; }));
    EXPECT_FALSE(same([](SystemInfoModel& r) { r.Monitor.MaxStageSize = "1920x1080"; }));
    // A space hashes like its escape.
    SystemInfoModel spaced = Record(), escaped = Record();
    // "%" is not escaped, so "A B" and "A%20B" both end up as A%20B in the payload and cannot be
    // told apart by the hash.
    spaced.Device.Model = "A B";
    escaped.Device.Model = "A%20B";
    EXPECT_EQ(SystemInfoModelExtensions::ToScoreHash(spaced), SystemInfoModelExtensions::ToScoreHash(escaped));
    // No display name and an empty one give the same line.
    SystemInfoModel none = Record(), empty = Record();
    // The display name is optional; a missing value is written like an empty string, as a key with
    // nothing after the colon.
    none.Audio.AudioIODeviceDisplayName.reset();
    empty.Audio.AudioIODeviceDisplayName = "";
    EXPECT_EQ(SystemInfoModelExtensions::ToScoreHashPayload(none), SystemInfoModelExtensions::ToScoreHashPayload(empty));
}

TEST(DeviceRecord, TheWireFormKeepsTheOrderAndLeavesOutTheBackendAndTheStore) {
    const std::string json = Record().ToJsonText();
    // rfind with position 0 can match at the very start only, so this is a prefix test. It fixes
    // the order of the first fields.
    EXPECT_EQ(json.rfind(R"({"product":{"full_tag":"1.4.0-beta.2+dev","short_tag":"","version":"1.4.0-beta.2",)", 0), 0u)
        << json;
    // Each part spans neighbouring fields, so a change of order breaks the match as well as a
    // missing value. Whole floating-point numbers keep their decimal, as in 60.0. The last part
    // needs the raw string delimiter j because its text contains a bracket followed by a quote,
    // which would end a plain raw string.
    for (const char* part : {R"("build_symbols":["ORVANE_DEV","LOG"],"platform":"LinuxPlayer","region":"international"},"device":{)",
                             R"("culture":{"engine":"fr-FR","cflocale":"","windows":"","android":"","language_env":"fr:en","lang_env":"fr_FR.UTF-8"},"graphics":{)",
                             R"("monitor":{"max_stage_size":"1280x720","refresh_rate_ratio":60.0},"audio":{)",
                             R"("current_sample_rate":48000.0,)",
                             R"j("audio_iodevice_display_name":"Speakers (USB Audio)","offset":12.5}})j"})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    EXPECT_EQ(json.find("ZZ"), std::string::npos) << "the store region is not sent";
    // "Auto" is how the information text shows the backend of this same record, so the word must
    // not turn up in the JSON.
    EXPECT_EQ(json.find("Auto"), std::string::npos) << "the backend is not sent";
}

// nullopt stands for having no output device. The name still gets a readable default, while the
// other fields checked keep their empty values.
TEST(DeviceRecord, WithoutAnOutputDeviceTheAudioPartIsEmptyWithTheDefaultName) {
    const AudioInfoModel audio = DeviceInfoCollector::CollectAudioInfoSerialization(std::nullopt);
    EXPECT_EQ(audio.AudioIODeviceDisplayName, "Default Device");
    EXPECT_EQ(audio.Offset, 0);
    EXPECT_EQ(audio.Name, "");
    EXPECT_TRUE(audio.OutputChannelNames.empty());
    EXPECT_FALSE(audio.IsOpen);
}

TEST(DeviceRecord, ChannelNamesAndLocaleNames) {
    // The number after "Channel" is dropped when a name follows it, whatever the case of the
    // letters, and the original case is kept. "Channel 3" keeps its number, since nothing else
    // would identify the channel.
    const std::pair<const char*, const char*> channels[] = {
        {"Channel 1 Left", "Channel Left"}, {"channel 1 left", "channel left"},
        {"Channel 2 Front Right", "Channel Front Right"}, {"Channel 3", "Channel 3"}, {"Left", "Left"}, {"", ""}};
    for (const auto& [name, normal] : channels)
        EXPECT_EQ(DeviceInfoCollector::NormalizeAndroidChannelName(name), normal) << name;
    // The encoding after "." and the modifier after "@" are cut off, and "_" becomes "-". The C
    // and POSIX locales name no culture and give an empty string.
    const std::pair<const char*, const char*> locales[] = {
        {"fr_FR.UTF-8", "fr-FR"}, {"en_US", "en-US"}, {"de_DE@euro", "de-DE"}, {"C.UTF-8", ""}, {"POSIX", ""}, {"", ""}};
    for (const auto& [locale, culture] : locales)
        EXPECT_EQ(DeviceInfoCollector::CultureNameOfLocale(locale), culture) << locale;
}

TEST(DeviceRecord, TheInformationTextHasItsSectionsAndRoundsMemoryHalvesToEven) {
    SystemInfoModel r = Record();
    // 2560 / 1024 is 2.5, a tie that goes to the even 2; rounding halves up would show 3GB.
    r.Device.SystemMemorySize = 2560; // 2.5 GB
    const std::string text = r.ToInfoText();
    EXPECT_EQ(text.rfind(" Orvane: \n    - Version: 1.4.0-beta.2+dev\n    - BundleVersion: \n    - BuildSymbols: ORVANE_DEV, LOG", 0), 0u)
        << text;
    // These lines are searched for one by one, so their presence is checked but not their order.
    // Booleans are written "False" here, unlike the "false" of the hash payload.
    for (const char* line : {"\n Device: \n", "\n    - RAM: 2GB", "\nCulture: EngineCulture:fr-FR, LanguageEnv:fr:en, LangEnv:fr_FR.UTF-8, Store:ZZ\n",
                             "\nMonitor: \n    - MaxStageSize: 1280x720\n    - RefreshRateRatio: 60", "\n    GPU: ",
                             "\n    - MultiThreaded: False", "\n  Audio: \n    - DisplayName: \"Speakers (USB Audio)\"",
                             "\n    - HttpClientType: Auto"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // With no Vulkan version the line is left out altogether, whereas the hash payload keeps the
    // key with an empty value.
    EXPECT_EQ(text.find("VulkanVersion"), std::string::npos);
    // 3584 / 1024 is 3.5, and the even neighbour is now the upper one. Together the two values
    // rule out both plain truncation and rounding halves up.
    r.Device.SystemMemorySize = 3584; // 3.5 GB
    EXPECT_NE(r.ToInfoText().find("RAM: 4GB"), std::string::npos);
}

} // namespace
