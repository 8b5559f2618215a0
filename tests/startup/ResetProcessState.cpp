// Every test of this program starts from the process's launch state.
#include "ResourcesState.h"

namespace {

const bool kReset = testsupport::ResetAroundEveryTest(&testsupport::ResetResourcesState);

}  // namespace
