#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_RESOURCE(X, XN) \
    X(Credits)               \
    X(Metal)                 \
    X(Crystal)

namespace Kvar
{
    KVAR_NAMED_ENUM(Resource, KVAR_RESOURCE)
}
