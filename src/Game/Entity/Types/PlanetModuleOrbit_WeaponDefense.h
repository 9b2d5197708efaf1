#pragma once
// The weapon defence module: a planet module with guns. Its guns hit harder
// with its owner's structure weapon research; it aims with the attacker's
// target evaluation, without the per-bank target search of ships.
//
// Saved after the module's own state: the attacker, then the weapons.

#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Types/PlanetModuleOrbit.h"

namespace Kvar
{
    class PlanetModuleOrbit_WeaponDefenseDef;

    class PlanetModuleOrbit_WeaponDefense final : public PlanetModuleOrbit, public IAttacker, public IWeaponOwner
    {
    public:
        explicit PlanetModuleOrbit_WeaponDefense(PlanetModuleOrbit_WeaponDefenseDef& def);
        // The weapons must have been released (Release) before.
        ~PlanetModuleOrbit_WeaponDefense() override;

        KVAR_ENTITY_ACCESSORS(IAttacker)
        KVAR_ENTITY_ACCESSORS(IWeaponOwner)

        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        using PlanetModuleOrbit::Save;
        uint32_t GetKindCheckSum() const override;
        // The whole module's checksum, not the part's of the same name.
        using PlanetModuleOrbit::GetCheckSum;

        // IChangeMesh<10>: the weapon points follow the level mesh.
        void ApplyMeshInfo(int index) override;
        void ClearMeshInfo() override;
        // IRelease
        void Release() override;

        // IAttacker
        bool UsesBankTargetSearch() const override { return false; }

        // IWeaponOwner
        float GetDamageMultiplier() const override;
        IWeaponOwnerMeshDefData* GetWeaponPointsData() override;
    };
}
