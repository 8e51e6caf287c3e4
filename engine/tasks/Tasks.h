// The asynchronous task library in one include: tasks, cancellation, frame waits, thread switches.
#pragma once

#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/tasks/ObjectCancellation.h"
#include "engine/tasks/SceneBuildCoroutine.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCombinators.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/ThreadPool.h"
