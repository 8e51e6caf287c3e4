// Ranking::ShareLink: the address of a score's page on the game's web host, and whether a play
// can be shared (it has an online score id).
#pragma once

#include "src/Ranking/AfterPlay/ResultReport.h"

#include <string>
#include <string_view>

namespace Ranking {

struct ShareLink {
    // The default host of the score pages (a setting of its own once the cloud settings exist).
    static constexpr const char* DefaultHost = "orvane.game";
    static bool IsShareAvailable(const ResultReport* report);
    // "https://<host>/scores/<id>", the id percent-encoded (it comes from the server).
    static std::string ScoreLink(std::string_view onlineId, std::string_view host = DefaultHost);
};

} // namespace Ranking
