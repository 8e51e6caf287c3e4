// The content pack's song and chart list.
#include "tools/content/Pack.h"

namespace Tools::Content {

const std::vector<SongEntry>& PackEntries() {
    static const std::vector<SongEntry> entries = [] {
        std::vector<SongEntry> e;
        e.push_back({"7d3c0a51-2f4b-4c8e-9a61-0b5e8f2d4c17",
                     PackSongPlan("first_light"),
                     {{"364be32e-f685-4efb-80b5-64281c93939d", "Drizzle", "1", ChartStyle::Tutorial, 1, 0},
                      {"c1a9e6f2-58d3-4b70-8e2a-6f4d1b9c3e05", "Sprinkle", "3.2", ChartStyle::Tutorial, 2, 1}},
                     "120",
                     {"Single"}});
        e.push_back({"949a0aae-0720-40f3-adf8-e908b807f90f",
                     PackSongPlan("paper_lanterns"),
                     {{"9b5f3e17-c2d8-4a64-8f1b-2e7d0c5a9b63", "Sprinkle", "5.5", ChartStyle::AllKinds, 2, 2},
                      {"e2c7a4d9-6b1f-4e38-a5c0-7d9b3f1e8a24", "Cloudburst", "9.1", ChartStyle::AllKinds, 3, 2}},
                     "150",
                     {"Single"}});
        e.push_back({"5f94aacc-fba5-46a9-8bd4-cbe341ef511d",
                     PackSongPlan("quicksilver_rain"),
                     {{"5a0e9c3b-7d2f-4186-b9e4-1c8f6a2d5e70", "Cloudburst", "8.4", ChartStyle::Motion, 2, 5},
                      {"f8d4b1e6-3c9a-4f07-a2d5-6e0b8c4f9a31", "Clear", "11.6", ChartStyle::Motion, 4, 3}},
                     "174",
                     {"Garden"}});
        e.push_back({"2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7",
                     PackSongPlan("tidewater_signal"),
                     {{"3f7a2c8e-9d41-4b65-8e0f-a1c6d3b7e592", "Sprinkle", "4.2", ChartStyle::Storyboard, 2, 4},
                      {"d0b6e3a9-4c7f-4812-9a5e-f2c8b1d6e047", "Clear", "10.3", ChartStyle::Storyboard, 3, 6},
                      {"b7d3e915-4a2c-4f08-8e61-c9a05f2d7b34", "Clear_Story", "10.3", ChartStyle::Storyboard, 3, 6}},
                     "132",
                     {"SideStory1"},
                     "",
                     nullptr,
                     "",
                     &TidewaterSignalAnomaly()});
        // The anomaly song: its screen filters come from its timing file.
        e.push_back({"6245eb46-b353-42fa-acac-e98040e80279",
                     PackSongPlan("tales_of_misery"),
                     {{"d28f82c7-7244-4d8f-8525-78f677f50f01", "Sprinkle", "6.3", ChartStyle::AllKinds, 1, 0},
                      {"4b8e2f61-93c7-4d05-a1e8-7c5f0d2b9a36", "Cloudburst", "7.7", ChartStyle::AllKinds, 2, 0}},
                     "140",
                     {},
                     "resources:///Anomalies/TalesOfMisery"});
        // The chapter boss "contrasty_angels": its anomaly is chosen by the chart ids (the Cloudburst
        // one is what its route's promotional video launches).
        e.push_back({"c0a7e2b4-5d13-4f8e-9b62-3e1d7a4c8f59",
                     PackSongPlan("crimson_vesper"),
                     {{"c18f27b6-2d4e-4631-82b1-4ede237874df", "Sprinkle", "7.2", ChartStyle::AllKinds, 1, 0},
                      {"269efa5f-8b69-4a71-be24-7abe57372b3f", "Cloudburst", "8.8", ChartStyle::AllKinds, 2, 0}},
                     "105",
                     {}});
        // The song anomalies' songs: Sundown (its rain, picture and closing track) and Innocent
        // White (its snow storm from 70.7 s).
        e.push_back({"8e1f4c27-5b9a-4d3e-a6c2-7f0b9d4e1a58",
                     PackSongPlan("sundown"),
                     {{"606be389-ad01-41e3-a1ba-e7b355d16948", "Sprinkle", "4.8", ChartStyle::AllKinds, 1, 0},
                      {"2d9c6b41-7e3a-4f85-b0d1-9a4e6c3f8b27", "Cloudburst", "7.2", ChartStyle::AllKinds, 2, 0}},
                     "120",
                     {"RainWorld"}});
        e.push_back({"c41460e1-0352-4b89-bcd7-b49c90a20e82",
                     PackSongPlan("innocent_white"),
                     {{"b7d2e9a4-1c6f-4a83-9e5b-3f8c0d2a7e61", "Sprinkle", "5.8", ChartStyle::AllKinds, 2, 0},
                      {"e4a81f6c-3b2d-4c97-8f05-6d1e9b7a2c38", "Cloudburst", "10.6", ChartStyle::AllKinds, 3, 0}},
                     "128",
                     {}});
        // The chapter's hint song: its result screen tells a riddle of the chapter
        // bosses once the gate song is open.
        e.push_back({"ac83d2be-051f-47ff-9e1d-0b5c380c3728",
                     PackSongPlan("sleep_murmur"),
                     {{"5c2e8a71-4d9b-4f36-a0e1-8b7d3c6f2a94", "Sprinkle", "3.6", ChartStyle::AllKinds, 1, 0},
                      {"e7b40c92-1f5d-4a68-b3c7-2d9e6a8f0b45", "Cloudburst", "7.9", ChartStyle::AllKinds, 2, 0}},
                     "140",
                     {}});
        // The chapter's gate song: its illustration stays veiled until both chapter bosses are
        // beaten at the difficulty shown.
        e.push_back({"89570ef1-4b3b-48fe-b791-7fd38736f9c9",
                     PackSongPlan("echo_gate"),
                     {{"a3f61d2c-8e47-4b05-9c1a-6d2e7f4b8c13", "Sprinkle", "6.1", ChartStyle::AllKinds, 2, 0},
                      {"3b8d5f07-6c2a-4e91-8a4f-c1e7d9b2a650", "Cloudburst", "9.4", ChartStyle::AllKinds, 3, 0}},
                     "126",
                     {}});
        // The first side story's boss stage: its charts are entered from the story charts of the
        // same base difficulty on Tidewater Signal.
        e.push_back({"b53e0804-5d14-4548-b445-481f0266f7b9",
                     PackSongPlan("rei"),
                     {{"4e2b7c19-8a05-4d36-b1f3-9c6e0a7d2f48", "Cloudburst", "9.6", ChartStyle::AllKinds, 2, 6},
                      {"c9a3f061-2d7e-4b58-8e14-5f0b3a6c9d72", "Clear", "11.8", ChartStyle::AllKinds, 3, 6}},
                     "200",
                     {"SideStory1"}});
        // The chapter boss "zidazodaveve": its anomaly is chosen by the chart ids (the Cloudburst
        // one is what its route's promotional video launches); as long as its show runs.
        e.push_back({"3b9e6d21-8c4f-4a7e-b5d0-2f6a9c1e7d43",
                     PackSongPlan("zidazodaveve"),
                     {{"a5a9a7e4-3030-4bb3-9eef-04e58a0fbdb4", "Sprinkle", "7.4", ChartStyle::AllKinds, 1, 0},
                      {"80df6e22-69c3-4983-a712-adeebb47fb2b", "Cloudburst", "9.2", ChartStyle::AllKinds, 2, 0}},
                     "174.17",
                     {}});
        // The chapter songs whose anomalies are chosen by the song ids: the interlude with its 3D
        // scene, the rain-and-glitch song and the bloom-and-nebula song, each as long as its show.
        e.push_back({"a470dc4f-3a76-48fc-b29a-aacd9220de91",
                     PackSongPlan("dedadudedi_davoruzi"),
                     {{"026e42a1-256d-4889-b81e-fe0a29cd9e38", "Sprinkle", "6.8", ChartStyle::AllKinds, 1, 0},
                      {"fdc0fb9c-b1f6-445f-8384-489250ac81b6", "Cloudburst", "7.3", ChartStyle::AllKinds, 2, 0}},
                     "177",
                     {}});
        e.push_back({"3d466b94-8503-4b93-b39c-cd149c4fb760",
                     PackSongPlan("zuza_ro_vorizi"),
                     {{"adcd100f-6f58-4968-9677-3538c340670e", "Sprinkle", "6.6", ChartStyle::AllKinds, 1, 0},
                      {"ab50aa04-f68a-4ab3-8189-2fafb6d86642", "Cloudburst", "7.2", ChartStyle::AllKinds, 2, 0}},
                     "174",
                     {}});
        e.push_back({"b5ec2591-4038-4ecd-9cbc-cdd75c76de44",
                     PackSongPlan("razadid_udiverud"),
                     {{"2f1d27cd-cb9e-44be-a033-8261c78d6195", "Sprinkle", "6.9", ChartStyle::AllKinds, 1, 0},
                      {"3158744e-5b4e-4912-8c8c-c1ea1eeaa6b1", "Cloudburst", "7.4", ChartStyle::AllKinds, 2, 0}},
                     "210",
                     {}});
        // A song with a day and a night recording; at night its illustration is the night city.
        e.push_back({"d8a54732-d327-411e-ac48-06ae527676bb",
                     PackSongPlan("neon_harbour"),
                     {{"3d6e2bf0-ceaf-4025-a827-5dabe1924ca0", "Sprinkle", "6.6", ChartStyle::AllKinds, 2, 0},
                      {"7951825a-c46d-4fef-9355-50ec9a402e1c", "Cloudburst", "7.2", ChartStyle::AllKinds, 3, 0}},
                     "124",
                     {},
                     "",
                     &NeonHarbourNight()});
        // The anniversary song: its Cloudburst chart drains HP, then visits the three charts of
        // "Glass Harbour" (their picture behind the field, their themes' Exact effects and tints).
        e.push_back({"5d0b7e3c-91a4-4f26-8c5e-2b7f1a9d4e60",
                     PackSongPlan("candle_year"),
                     {{"a3e6c1f8-4b2d-4e97-b0c5-8d1f7a2e6b49", "Sprinkle", "6.6", ChartStyle::AllKinds, 1, 0},
                      {"bb5b7628-87b1-4e1c-8e07-8bacadf6f2b1", "Cloudburst", "7.3", ChartStyle::AllKinds, 2, 0}},
                     "120",
                     {}});
        e.push_back({"0f4c8a2e-6d3b-4a71-9e58-c1b7d2f9a034",
                     PackSongPlan("glass_harbour"),
                     {{"eceaaf9e-3754-4054-9c17-2d87644de96e", "Sprinkle", "6.7", ChartStyle::AllKinds, 1, 2},
                      {"cea79b8c-23fd-4fbd-b2a9-6f080ef15b44", "Cloudburst", "7.1", ChartStyle::AllKinds, 2, 4},
                      {"7072a099-a482-484d-84a5-945ac94807e1", "Clear", "6.9", ChartStyle::AllKinds, 2, 3}},
                     "126",
                     {}});
        // The live-stream song: its chart plays as a stream with a cheering crowd and comments.
        e.push_back({"9a2d5c7e-3f81-4b6a-b0e4-7c1f8d2a5e93",
                     PackSongPlan("prism_stream"),
                     {{"37a83db5-935f-4f73-8a7b-9d3fdd27e602", "Sprinkle", "6.8", ChartStyle::AllKinds, 2, 0},
                      {"c5e8a1d3-7b24-4f69-9a0e-3d6b2f8c1e47", "Cloudburst", "7.4", ChartStyle::AllKinds, 3, 0}},
                     "128",
                     {}});
        // The dog route (Oiiai): the Sprinkle chart is its gate (grade A), the Cloudburst chart
        // the route's drag stream, the Clear chart where the route leaves for. The firework song
        // (FireworkRain) overlays every chart of it until the chart has a first-try record.
        e.push_back({"4c7e1a93-2b58-4d06-9f3e-8a1d6c0b5e27",
                     PackSongPlan("howl_parade"),
                     {{"7cdb8a2c-e133-4a91-a29f-4e21ba4e442a", "Sprinkle", "6.6", ChartStyle::AllKinds, 3, 0},
                      {"1104f25d-2493-4bc7-9172-b262d36488ac", "Cloudburst", "7.2", ChartStyle::DragStream, 2, 0},
                      {"e543f4a5-5f55-45e5-9c41-ebe1c155c12e", "Clear", "7.4", ChartStyle::AllKinds, 3, 0}},
                     "120",
                     {}});
        e.push_back({"6321c34d-d176-4850-a27d-0595efd01d20",
                     PackSongPlan("ember_bloom"),
                     {{"f2b9d4e6-1a73-4c58-b0e2-5d8c3a7f9e14", "Sprinkle", "6.8", ChartStyle::AllKinds, 2, 0},
                      {"9d3a6f1c-5e82-4b47-a9d0-2c7e4b1f8a63", "Cloudburst", "7.3", ChartStyle::AllKinds, 3, 0}},
                     "128",
                     {}});
        // The small anomalies: every song tagged "electrode_core" plays its own result music; the
        // frozen song's first play is immersive and its second reveals its Clear chart; the algebra
        // chart hides the interface three times.
        e.push_back({"1e8b5c30-7d94-4a26-b3f1-6c2a9e0d4b78",
                     PackSongPlan("copper_pulse"),
                     {{"5b0d7e92-3c46-4f18-a7e5-9d1b6c3a2f80", "Sprinkle", "6.7", ChartStyle::AllKinds, 2, 0},
                      {"a81c4f3e-6b27-4d95-8e0a-2f7d5c9b1e63", "Cloudburst", "7.1", ChartStyle::AllKinds, 3, 0}},
                     "132",
                     {},
                     "",
                     nullptr,
                     "electrode_core"});
        e.push_back({"36336809-430d-47cf-b8d8-dd224ad308c0",
                     PackSongPlan("frost_cascade"),
                     {{"d4f92a61-8e3b-4c07-9a5d-1b6e8f2c7a49", "Sprinkle", "6.9", ChartStyle::AllKinds, 2, 0},
                      {"9eb53fd3-a91c-45c6-8608-f3a76eecf9f7", "Clear", "7.0", ChartStyle::AllKinds, 3, 0}},
                     "124",
                     {}});
        e.push_back({"7f3e9a15-2c68-4b0d-9e47-a5d1c8b3f206",
                     PackSongPlan("prime_lattice"),
                     {{"cc508ca6-5d5f-4222-a4a9-3a8cfbaac03e", "Sprinkle", "6.5", ChartStyle::AllKinds, 2, 0},
                      {"b2e6d9f4-8a13-4c57-9e20-6d4f1a8c3b95", "Cloudburst", "7.2", ChartStyle::AllKinds, 3, 0}},
                     "136",
                     {}});
        // The main menu's rain-world side chart starts this song's chart with its anomaly on.
        e.push_back({"937552ea-7ef7-4e96-b124-31a465770909",
                     PackSongPlan("verdant_drift"),
                     {{"e4a81c6f-2d95-4b3e-a017-5f9c3d8b2e60", "Sprinkle", "5.4", ChartStyle::AllKinds, 2, 0},
                      {"6a647130-01de-4cf2-ba7a-a6065f043465", "Clear", "10.3", ChartStyle::AllKinds, 3, 0}},
                     "128",
                     {}});
        // The RainCity boss route. Its Drizzle charts are the steady kind, playable by anyone.
        // The key song: a grade of C on a difficulty opens the route there.
        e.push_back({"c8702778-edc8-4a2a-8375-71b6e83797fb",
                     PackSongPlan("lamplit_steps"),
                     {{"2cfa74ee-7e6d-4ebf-8f0a-e7cfb3a7e94c", "Drizzle", "2.1", ChartStyle::Steady, 1, 0},
                      {"5547d534-4837-4e30-9754-0505400b8cc2", "Sprinkle", "4.6", ChartStyle::AllKinds, 1, 0},
                      {"6ba10a21-9318-4711-a5d9-ed14032f7d18", "Cloudburst", "7.1", ChartStyle::AllKinds, 2, 0}},
                     "120",
                     {}});
        // The RainCity charts: played with Downpour they drain and brighten, then hand over to the
        // YuNv chart of the same difficulty.
        e.push_back({"6b22f919-9e74-4ce3-8db2-f654194cd25c",
                     PackSongPlan("ashen_boulevard"),
                     {{"e69b4e77-ccb2-4694-ba88-7209ed097783", "Drizzle", "3.3", ChartStyle::Steady, 1, 0},
                      {"acdab435-5aa3-45de-a815-9dbb7cd13130", "Sprinkle", "5.9", ChartStyle::AllKinds, 1, 0},
                      {"858f698c-4bd9-40f0-aa8b-793021e0c550", "Cloudburst", "7.5", ChartStyle::AllKinds, 2, 0}},
                     "120",
                     {}});
        // The YuNv boss charts: rain and covers from 120 s; a win at B or better sets the boss mark
        // and plays the video into the DuvorudIzo chart.
        e.push_back({"6d15d7cc-be19-428f-a212-b3003660fef1",
                     PackSongPlan("cloud_maiden"),
                     {{"9a55b865-0860-41b9-9f78-bc5209bc9f44", "Drizzle", "3.8", ChartStyle::Steady, 1, 0},
                      {"217898b1-4806-401f-adf5-740e9d72b66e", "Sprinkle", "6.4", ChartStyle::AllKinds, 1, 0},
                      {"375f0d93-82e2-4350-9b46-98c3dd836305", "Cloudburst", "8.7", ChartStyle::AllKinds, 2, 0},
                      {"9953eae4-4f60-4cfe-a8c3-9ada13a4b1ca", "Clear", "10.9", ChartStyle::AllKinds, 3, 0}},
                     "120",
                     {}});
        // The DuvorudIzo charts: grey and a colour fringe from 101.6 s, back to the start-up after.
        e.push_back({"b5a6a56c-81f2-4fb8-8745-39690c6be885",
                     PackSongPlan("duvorud_izo"),
                     {{"04d821ff-493a-421d-83a5-a61a59b2d3d3", "Drizzle", "3.9", ChartStyle::Steady, 1, 0},
                      {"4144b702-77bd-4ff4-9ba0-aa7c70b2bab5", "Sprinkle", "6.5", ChartStyle::AllKinds, 1, 0},
                      {"63b8512d-ac16-4026-bfee-1317d860ab82", "Cloudburst", "8.9", ChartStyle::AllKinds, 2, 0},
                      {"d742e989-92c4-4474-87ef-57b218d0fc41", "Clear", "12.2", ChartStyle::AllKinds, 3, 0}},
                     "120",
                     {}});
        return e;
    }();
    return entries;
}

std::string SongFolder(const SongEntry& song) { return "Songs/" + song.plan.slug; }
std::string AudioPath(const SongEntry& song) { return SongFolder(song) + "/audio"; }
std::string NightSelectorDocument(const SongEntry& song) {
    const std::string folder = "resources:///" + SongFolder(song);
    // Two periods, as a period never crosses midnight.
    return "{\n"
           "  \"Type\": \"AudioBaseOnTime\",\n"
           "  \"Periods\": [\n"
           "    {\"StartTime\": [18, 0, 0], \"EndTime\": [24, 0, 0], \"AudioFile\": \"" + folder + "/night\", \"State\": \"night\"},\n"
           "    {\"StartTime\": [0, 0, 0], \"EndTime\": [6, 0, 0], \"AudioFile\": \"" + folder + "/night\", \"State\": \"night\"}\n"
           "  ],\n"
           "  \"DefaultPeriod\": {\"AudioFile\": \"" + folder + "/day\", \"State\": \"day\"}\n"
           "}\n";
}
std::string AnomalySelectorDocument(const SongEntry& song) {
    const std::string folder = "resources:///" + SongFolder(song);
    return "{\n"
           "  \"Type\": \"DovezevureAudio\",\n"
           "  \"NormalAudio\": \"" + folder + "/normal\",\n"
           "  \"AnomalyAudio\": \"" + folder + "/anomaly\"\n"
           "}\n";
}
const SongPlan& ChartPlan(const SongEntry& song, const ChartEntry& chart) {
    return song.anomalyPlan && chart.difficulty.ends_with("_Story") ? *song.anomalyPlan : song.plan;
}
std::string IllustrationPath(const SongEntry& song) { return SongFolder(song) + "/illustration"; }
std::string JacketPath(const SongEntry& song) { return SongFolder(song) + "/jacket"; }
std::string ChartPath(const SongEntry& song, const ChartEntry& chart) {
    return SongFolder(song) + "/" + chart.difficulty;
}

} // namespace Tools::Content
