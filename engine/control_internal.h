// Engine-wide control state shared by the search and the control calls.
#pragma once

#include "engine/engine.h"

extern const EngineCallbacks* g_pEngineCallbacks;
