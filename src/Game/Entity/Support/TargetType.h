#pragma once
// TargetType names are only written (key labels and debug text), never
// read back, so -1 has no name of its own.

#include "Engine/Archive/EnumText.h"

#define KVAR_TARGET_TYPE(X, XN) \
    X(CAPITALSHIP)              \
    X(INTERCEPTOR)              \
    X(BOMBER)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH(TargetType, KVAR_TARGET_TYPE, InvalidName::Unnamed, OutOfRange::Report)
}
