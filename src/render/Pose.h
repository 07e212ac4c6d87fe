#pragma once
// Moved to core/Pose.h; this name stays until the branches that include it have moved too.
#include "core/Pose.h"
