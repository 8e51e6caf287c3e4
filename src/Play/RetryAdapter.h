// Play::RetryAdapter: the play scene's retry component, for a retry control wired in the scene.
#pragma once

#include "engine/core/Component.h"

namespace Play {

// Retry() rebuilds the live session's field (PlaySession::Retry); nothing without a live session.
class RetryAdapter final : public Engine::Behaviour {
public:
    void Retry();
};

} // namespace Play
