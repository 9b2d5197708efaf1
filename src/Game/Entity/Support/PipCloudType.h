#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_PIP_CLOUD_TYPE(X, XN) \
    X(Planets)                     \
    X(Modules)                     \
    X(FriendlyShips)               \
    X(EnemyShips)

namespace Kvar
{
    // Planets show only in the empire window; the other clouds also in the
    // main view.
    KVAR_NAMED_ENUM_WITH_MEMBERS(PipCloudType, KVAR_PIP_CLOUD_TYPE, InvalidName::Named, OutOfRange::Report,
                                 static bool IsMainViewVisible(int e) { return e != Planets; })
}
