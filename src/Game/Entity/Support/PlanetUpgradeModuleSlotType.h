#pragma once
// The kind of planet slot a module occupies. Each kind is granted by one
// upgrade path (GetPathType).

#include "Engine/Archive/EnumText.h"
#include "Game/Entity/Support/PlanetUpgradePathType.h"

#define KVAR_PLANET_UPGRADE_MODULE_SLOT_TYPE(X, XN) \
    X(Civilian)                                     \
    X(Tactical)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH_MEMBERS(PlanetUpgradeModuleSlotType, KVAR_PLANET_UPGRADE_MODULE_SLOT_TYPE,
                                 InvalidName::Named, OutOfRange::Report,
                                 static const char16_t* GetDisplayName(int e);
                                 static PlanetUpgradePathType::Enum GetPathType(int e);)
}
