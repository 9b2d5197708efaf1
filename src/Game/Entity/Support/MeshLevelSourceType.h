/*
 * Lists the criteria that select a mesh; MeshNameInfoFile::Transfer switches on them, so a new row
 * needs a case there.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_MESH_LEVEL_SOURCE_TYPE(X, XN) \
    X(Research)                            \
    X(StarBaseUpgradeLevel)                \
    X(None)

namespace Kvar
{
    KVAR_NAMED_ENUM(MeshLevelSourceType, KVAR_MESH_LEVEL_SOURCE_TYPE)
}
