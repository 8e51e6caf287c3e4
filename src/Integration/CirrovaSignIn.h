// Integration: the signed-in state's changes as the rest of the game hears them, and the steps
// that finish a sign-in.
#pragma once

#include "src/Integration/CirrovaSession.h"

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <functional>

namespace Integration {

// Sign-in and sign-out announcements. Any thread may publish or subscribe; listeners run on the
// publishing thread, and one may unsubscribe itself while it runs.
struct CirrovaSignInEvents {
    using Listener = std::function<void(bool signedIn)>;
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
    static void Publish(bool signedIn);
};

struct CirrovaLoginHandler {
    struct Steps {
        // Stores the token and rebuilds the authorisation (UpdateOidcSession).
        std::function<void(const Token&)> StoreToken;
        std::function<Engine::Task<>(Engine::CancellationToken)> UpdateProfile;
        std::function<Engine::Task<>(Engine::CancellationToken)> FetchUserItems;
    };
    // Stores the token, then fetches the profile and the items and announces the sign-in. A token
    // that cannot be stored is reported ("[Cirrova] Failed to update session credential: ...") and
    // nothing else happens: no fetch under a half sign-in, no announcement; the result is false.
    // Profile and item failures are logged ("[Cirrova] Failed to fetch user data: ...") and the
    // sign-in is still announced. Never throws.
    static Engine::Task<bool> PerformPostLoginActions(Token token, Steps steps);
};

} // namespace Integration
