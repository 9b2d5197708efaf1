#pragma once
// The hangar defence module: a planet module that launches squads and
// carries guns of its own. It launches only while built, alive and not held
// back by its buffs; its command points are the record's plus the buffs'
// bonus; its guns hit harder with its owner's structure weapon research.
//
// Saved after the module's own state: the squads and the weapons (its
// targets are found again, not saved).

#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Types/PlanetModuleOrbit.h"

namespace Kvar
{
    class PlanetModuleOrbit_HangarDefenseDef;

    class PlanetModuleOrbit_HangarDefense final : public PlanetModuleOrbit,
                                                  public ISquadOwner,
                                                  public IWeaponOwner,
                                                  public IAttacker
    {
    public:
        explicit PlanetModuleOrbit_HangarDefense(PlanetModuleOrbit_HangarDefenseDef& def);
        // The weapons must have been released (Release) before.
        ~PlanetModuleOrbit_HangarDefense() override;

        KVAR_ENTITY_ACCESSORS(ISquadOwner)
        KVAR_ENTITY_ACCESSORS(IWeaponOwner)
        KVAR_ENTITY_ACCESSORS(IAttacker)

        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        using PlanetModuleOrbit::Save;
        uint32_t GetKindCheckSum() const override;
        // The whole module's checksum, not the part's of the same name.
        using PlanetModuleOrbit::GetCheckSum;

        // IChangeMesh<10>: the hangar and weapon points follow the level mesh.
        void ApplyMeshInfo(int index) override;
        void ClearMeshInfo() override;
        // IRelease
        void Release() override;

        // ISquadOwner
        bool HasSquads() const override { return true; }
        bool CanBuildSquads() const override;
        int GetMaxNumSquads() const override;
        // A module without an owner has only its buffs' bonus.
        float GetBonusFightersPerSquad() const override;

        // IWeaponOwner
        float GetDamageMultiplier() const override;
        IWeaponOwnerMeshDefData* GetWeaponPointsData() override;

    private:
        PlanetModuleOrbit_HangarDefenseDef* m_pKindDef;
    };
}
