// libSonvare: the game's native audio library, reached through the C entry points declared here.
#pragma once

#include "native/sonvare/api/SonvareBase.h"
#include "native/sonvare/api/SonvareClock.h"
#include "native/sonvare/api/SonvareContext.h"
#include "native/sonvare/api/SonvareData.h"
#include "native/sonvare/api/SonvareDevice.h"
#include "native/sonvare/api/SonvarePlayers.h"
