// The hit sounds' lead after their presses: the configured one, or the frame, the device's latency
// and one block, plus 1 ms.
#include "src/Audio/HitSoundLead.h"

#include <gtest/gtest.h>

namespace {

TEST(HitSoundLead, ConfiguredOrCoveringTheFrameTheLatencyAndOneBlock) {
    Sonvare::Model::AudioIODeviceInfo device;
    device.CurrentSampleRate = 48000;
    device.CurrentBufferSizeSamples = 512;
    device.OutputLatencyInSamples = 1024;
    const struct {
        double configured, frame;
        std::optional<Sonvare::Model::AudioIODeviceInfo> device;
        double lead;
    } cases[] = {
        {12.5, 1.0 / 60, device, 0.0125},
        {0, 1.0 / 60, device, 1.0 / 60 + 1024.0 / 48000 + 512.0 / 48000 + 0.001},
        {-3, 1.0 / 30, device, 1.0 / 30 + 1536.0 / 48000 + 0.001},
        {0, 1.0 / 60, std::nullopt, 1.0 / 60 + 512.0 / 48000 + 0.001},
        {0, 0, std::nullopt, 1.0 / 60 + 512.0 / 48000 + 0.001},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Audio::HitSoundLeadSeconds(c.configured, c.frame, c.device), c.lead, 1e-12)
            << c.configured << " " << c.frame;
}

} // namespace
