// libCorvik: the game's native core library, reached through the C entry points declared here.
#pragma once

#include "native/corvik/api/CorvikBase.h"
#include "native/corvik/api/CorvikBeatmap.h"
#include "native/corvik/api/CorvikCompressing.h"
#include "native/corvik/api/CorvikCore.h"
#include "native/corvik/api/CorvikFindrel.h"
#include "native/corvik/api/CorvikImage.h"
#include "native/corvik/api/CorvikIpc.h"
#include "native/corvik/api/CorvikPlatform.h"
#include "native/corvik/api/CorvikStorage.h"
#include "native/corvik/api/CorvikUnicode.h"
