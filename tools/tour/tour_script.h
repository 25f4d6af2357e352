// The walk itself: the stops in order and the faults known to belong to
// other work.
#pragma once

#include <vector>

#include "tools/tour/tour_driver.h"

namespace tour {

void RunScript(Driver& d);
std::vector<Expected> KnownFaults();

}  // namespace tour
