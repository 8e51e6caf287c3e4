// The play scene's retry component.
#include "src/Play/RetryAdapter.h"

#include "src/Play/PlaySession.h"

namespace Play {

void RetryAdapter::Retry() {
    if (PlaySession* session = PlaySession::Instance()) {
        session->Retry();
    }
}

} // namespace Play
