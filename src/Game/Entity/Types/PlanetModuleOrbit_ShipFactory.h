#pragma once
// The ship factory module: a planet module at which its player's queued
// ships are built. While a ship is being built here, the build effects
// play at the "Build-" points of its mesh; the points are found on the
// first factory's mesh and shared by the definition.
//
// Saved: the module's own state only. Its sync log adds the line
// "IBuildEffectHolder:0".

#include "Game/Entity/Interfaces/IBuildEffectHolder.h"
#include "Game/Entity/Interfaces/IShipBuilderFactory.h"
#include "Game/Entity/Types/PlanetModuleOrbit.h"

namespace Kvar
{
    class PlanetModuleOrbit_ShipFactoryDef;

    class PlanetModuleOrbit_ShipFactory final : public PlanetModuleOrbit,
                                                public IBuildEffectHolder,
                                                public IShipBuilderFactory
    {
    public:
        explicit PlanetModuleOrbit_ShipFactory(PlanetModuleOrbit_ShipFactoryDef& def);
        ~PlanetModuleOrbit_ShipFactory() override;

        KVAR_ENTITY_ACCESSORS(IBuildEffectHolder)
        KVAR_ENTITY_ACCESSORS(IShipBuilderFactory)

        void WriteCheckSumText() const override;

        // IChangeMesh<10>: the build effects follow the level mesh.
        void ApplyMeshInfo(int index) override;
        void ClearMeshInfo() override;
        // IMesh: every frame the mesh is drawn, the effects of the ship
        // being built are kept up.
        Mesh* UpdateMeshState(CameraID::Enum cameraID) override;
    };
}
