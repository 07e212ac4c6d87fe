#pragma once
// Moved to core/ModelPoint.h; this name stays until the branches that include it have moved too.
#include "core/ModelPoint.h"
