// The pack gives the song anomalies of the chart-to-anomaly table charts of ours, so that a player
// reaches each of them from the song list.
#include "src/Anomalies/AnomaliesDeterminer.h"
#include "tools/content/Pack.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ContentPackTest {
namespace {

using Anomalies::AnomaliesDeterminer;
using Tools::Content::PackEntries;

// Each provider with one chart of ours it runs on.
TEST(PackAnomalyTest, TheSongAnomaliesRunOnChartsOfOurs) {
    std::map<std::string, std::string> found; // provider -> its first chart in the pack
    for (const auto& song : PackEntries())
        for (const auto& chart : song.charts)
            if (const auto name = AnomaliesDeterminer::FindProviderName(chart.id, song.id, song.immerseTag))
                found.emplace(std::string(*name), chart.id);
    const struct {
        const char* provider;
        const char* chart;
    } cases[] = {
        {"WelcomeToOrvaneAnomaliesProvider", "364be32e-f685-4efb-80b5-64281c93939d"},
        {"OiiaiAnomaliesProvider", "1104f25d-2493-4bc7-9172-b262d36488ac"},
        {"ElectrodeCoreAP", "5b0d7e92-3c46-4f18-a7e5-9d1b6c3a2f80"},
        {"SundownAnomaliesProvider", "606be389-ad01-41e3-a1ba-e7b355d16948"},
        {"SheerIceTorrentAP", "d4f92a61-8e3b-4c07-9a5d-1b6e8f2c7a49"},
        {"FireworkRainAP", "f2b9d4e6-1a73-4c58-b0e2-5d8c3a7f9e14"},
        {"InnocentWhiteAP", "b7d2e9a4-1c6f-4a83-9e5b-3f8c0d2a7e61"},
        {"FirstAnniversaryAP", "bb5b7628-87b1-4e1c-8e07-8bacadf6f2b1"},
        {"AlgebraAnomaliesProvider", "cc508ca6-5d5f-4222-a4a9-3a8cfbaac03e"},
        {"RainbowFlavourAP", "37a83db5-935f-4f73-8a7b-9d3fdd27e602"},
    };
    for (const auto& c : cases) {
        const auto it = found.find(c.provider);
        ASSERT_NE(it, found.end()) << c.provider << " runs on no chart of the pack";
        EXPECT_EQ(it->second, c.chart) << c.provider;
    }
}

// The charts the anomalies lead to or gate on are in the pack too: the dog route's gate and
// target, and the chart the frozen song's second play reveals.
TEST(PackAnomalyTest, TheChartsTheRoutesNameAreOurs) {
    for (const char* id : {"7cdb8a2c-e133-4a91-a29f-4e21ba4e442a", "e543f4a5-5f55-45e5-9c41-ebe1c155c12e",
                           "9eb53fd3-a91c-45c6-8608-f3a76eecf9f7"}) {
        bool inPack = false;
        for (const auto& song : PackEntries())
            for (const auto& chart : song.charts)
                inPack = inPack || chart.id == id;
        EXPECT_TRUE(inPack) << id;
    }
}

} // namespace
} // namespace ContentPackTest
