// The audio callback behind a player handle of any kind, for the device manager's entry points.
#pragma once

#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/mix/AudioCallback.h"
#include "native/sonvare/mix/SongPlayer.h"
#include "native/sonvare/mix/SoundPlayer.h"

namespace Sonvare::Native {

// A source, KSO or sound player handle as the callback a mixer renders.
inline AudioCallback& ExpectCallback(SonvareHandle handle) {
    Object* object = ExpectAny(handle);
    if (object == nullptr)
        Fail(SONVARE_E_INVALID_ARGUMENT, "null handle");
    switch (object->GetKind()) {
    case Kind::SourcePlayer:
        return *static_cast<SourcePlayer*>(object);
    case Kind::KsoPlayer:
        return *static_cast<KsoPlayer*>(object);
    case Kind::SoundPlayer:
        return *static_cast<SoundPlayer*>(object);
    default:
        Fail(SONVARE_E_INVALID_ARGUMENT, "not a player handle");
    }
}

} // namespace Sonvare::Native
