// Every test of this program starts from the process's launch state.
#include "ProcessState.h"

namespace {

const bool kReset = testsupport::ResetAroundEveryTest(&testsupport::ResetHostState);

}  // namespace
