#include "uikit/UIRoot.h"
