// Helpers shared by the platform tests: a fresh folder per test and scoped environment variables.
#pragma once

#include "tests/support/TestSupport.h"

namespace Engine::Testing {

using TestSupport::FreshTestFolder;
using TestSupport::ScopedEnv;

} // namespace Engine::Testing
