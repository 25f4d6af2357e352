// Linked into every benchmark: the benchmark takes an instance id of its own
// before anything of the game runs, so that it never takes a running game,
// a build or another benchmark for a second copy (nor they it).
#include "framework/platform/single_instance.h"

namespace {

__attribute__((constructor(101))) void TakeOwnInstanceId() { UseOwnInstanceId(); }

}  // namespace
