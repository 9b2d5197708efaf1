#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_PIP_CLOUD_TYPE(X, XN) \
    X(Planets)                     \
    X(Modules)                     \
    X(FriendlyShips)               \
    X(EnemyShips)

namespace Kvar
{
    KVAR_NAMED_ENUM(PipCloudType, KVAR_PIP_CLOUD_TYPE)
}
