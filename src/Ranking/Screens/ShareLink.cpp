// Ranking::ShareLink: score page addresses.
#include "src/Ranking/Screens/ShareLink.h"

#include <fmt/format.h>

#include <cctype>

namespace Ranking {

// Tells whether a play has an online id to share and builds a page address from such an id.
bool ShareLink::IsShareAvailable(const ResultReport* report) {
    return report && report->ScoreModel && !report->ScoreModel->OnlineID.empty();
}

std::string ShareLink::ScoreLink(std::string_view onlineId, std::string_view host) {
    std::string path;
    // Read as unsigned, since isalnum must not get a negative value; "a/b" becomes "a%2Fb".
    for (unsigned char c : onlineId) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            path += static_cast<char>(c);
        else
            path += fmt::format("%{:02X}", c);
    }
    return fmt::format("https://{}/scores/{}", host, path);
}

} // namespace Ranking
