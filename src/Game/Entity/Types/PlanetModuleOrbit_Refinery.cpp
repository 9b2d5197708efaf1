#include "Game/Entity/Types/PlanetModuleOrbit_Refinery.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/PlanetModuleOrbit_RefineryDef.h"

namespace Kvar
{
    PlanetModuleOrbit_Refinery::PlanetModuleOrbit_Refinery(PlanetModuleOrbit_RefineryDef& def)
        : PlanetModuleOrbit(def)
        , IRefinery(this, &def.refineryDef)
    {
    }

    PlanetModuleOrbit_Refinery::~PlanetModuleOrbit_Refinery()
    {
        // A module that never entered a galaxy (the entity system's
        // reference module) still holds its mesh here: the base expects it
        // released, as the other kinds do in theirs.
        ClearMeshInfo();
        ReleaseMesh();
    }

    void PlanetModuleOrbit_Refinery::Load(Archive& archive)
    {
        PlanetModuleOrbit::Load(archive);
        IRefinery::Load(archive);
    }

    void PlanetModuleOrbit_Refinery::Save(Archive& archive)
    {
        PlanetModuleOrbit::Save(archive);
        IRefinery::Save(archive);
    }

    void PlanetModuleOrbit_Refinery::Save(Archive& archive) const
    {
        const_cast<PlanetModuleOrbit_Refinery*>(this)->Save(archive);
    }

    uint32_t PlanetModuleOrbit_Refinery::GetKindCheckSum() const { return IRefinery::GetCheckSum(); }
}

KVAR_ENTITY_CLASS_FACTORY(PlanetModuleRefinery, PlanetModuleOrbit_Refinery, PlanetModuleOrbit_RefineryDef)
