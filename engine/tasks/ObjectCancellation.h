// Engine::GetCancellationTokenOnDestroy: a token tied to the lifetime of an engine object.
#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/CancellationToken.h"

namespace Engine {

// A token cancelled when object is destroyed (from its destroy listeners, on
// the main thread, before its memory is released); already cancelled when
// the object is dead. Work started by a view passes it to every wait, so that
// a coroutine whose owner is gone resumes with OperationCanceledException
// instead of touching the owner. One source per object, shared by every call.
// Main thread.
CancellationToken GetCancellationTokenOnDestroy(Object& object);

} // namespace Engine
