#pragma once

#include "../support/TempDir.h"

namespace datatest {
using testsupport::TempDir;
}  // namespace datatest
