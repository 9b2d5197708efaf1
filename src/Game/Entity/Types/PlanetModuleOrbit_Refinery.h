#pragma once
// The refinery module: a planet module whose cargo ships fetch resources
// from the extractor modules of its player.
//
// Saved after the module's own state: the cargo ships and
// "resourceExtractors".

#include "Game/Entity/Interfaces/IRefinery.h"
#include "Game/Entity/Types/PlanetModuleOrbit.h"

namespace Kvar
{
    class PlanetModuleOrbit_RefineryDef;

    class PlanetModuleOrbit_Refinery final : public PlanetModuleOrbit, public IRefinery
    {
    public:
        explicit PlanetModuleOrbit_Refinery(PlanetModuleOrbit_RefineryDef& def);
        ~PlanetModuleOrbit_Refinery() override;

        KVAR_ENTITY_ACCESSORS(IRefinery)

        // IArchive; the refinery and the empire window save the same way.
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        void Save(Archive& archive) const override;
        uint32_t GetKindCheckSum() const override;
        // The whole module's checksum, not the part's of the same name.
        using PlanetModuleOrbit::GetCheckSum;
    };
}
