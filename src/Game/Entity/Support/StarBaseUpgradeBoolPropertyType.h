#pragma once
// The flag properties are defined beside the valued ones; this header lets
// them be included by their own name.

#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"
