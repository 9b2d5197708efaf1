/*
 * Adds build effects to a planet module and ties them to its level mesh. The effect holder works
 * on a table owned by the definition, so factories with the same definition share it. Effects are
 * set up after the module has applied a mesh, kept up while the mesh is updated, and taken down
 * before the module clears it.
 */
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactory.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactoryDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CheckSumSystem.h"

namespace Kvar
{
    PlanetModuleOrbit_ShipFactory::PlanetModuleOrbit_ShipFactory(PlanetModuleOrbit_ShipFactoryDef& def)
        : PlanetModuleOrbit(def)
        , IBuildEffectHolder(this, def.buildEffects.Get())
    {
    }

    PlanetModuleOrbit_ShipFactory::~PlanetModuleOrbit_ShipFactory()
    {
        // The base's destructor no longer reaches this kind's effects.
        ClearMeshInfo();
        ReleaseMesh();
    }

    void PlanetModuleOrbit_ShipFactory::WriteCheckSumText() const
    {
        PlanetModuleOrbit::WriteCheckSumText();
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        // Outside a galaxy, or without a checksum system, there is no log, and the line is left
        // out.
        if (log == nullptr)
        {
            return;
        }
        // The build effects are presentation: they never enter the checksum.
        FixedString<64> line;
        String::Format(line, u"IBuildEffectHolder:%d\n", 0);
        log->WriteSyncLog(line.Get());
    }

    void PlanetModuleOrbit_ShipFactory::ApplyMeshInfo(int index)
    {
        PlanetModuleOrbit::ApplyMeshInfo(index);
        Setup();
    }

    void PlanetModuleOrbit_ShipFactory::ClearMeshInfo()
    {
        // Undoes ApplyMeshInfo in reverse order, so the effects let go before the module drops its
        // mesh data.
        ClearMeshData();
        PlanetModuleOrbit::ClearMeshInfo();
    }

    Mesh* PlanetModuleOrbit_ShipFactory::UpdateMeshState(CameraID::Enum cameraID)
    {
        Mesh* mesh = PlanetModuleOrbit::UpdateMeshState(cameraID);
        // Without a mesh there are no points for effects to play at.
        if (mesh != nullptr)
        {
            UpdateBuildEffects();
        }
        return mesh;
    }
}

KVAR_ENTITY_CLASS_FACTORY(PlanetModuleShipFactory, PlanetModuleOrbit_ShipFactory, PlanetModuleOrbit_ShipFactoryDef)
