/*
 * Joins a planet module with an attacker and a weapon part, each built on its own section of the
 * definition. The level mesh decides which cached weapon points the weapons use: applying a level
 * hands them over, and clearing it removes them. Release must run before destruction, because it
 * drops the weapons and the destructor checks that none are left.
 */
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefense.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Support/DefenseModuleRules.h"
#include "Game/Entity/Support/ShipMeshLevelCaches.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefenseDef.h"

namespace Kvar
{
    PlanetModuleOrbit_WeaponDefense::PlanetModuleOrbit_WeaponDefense(PlanetModuleOrbit_WeaponDefenseDef& def)
        : PlanetModuleOrbit(def)
        , IAttacker(this, &def.attackerDef, false)
        , IWeaponOwner(this, &def.weaponOwnerDef)
    {
    }

    PlanetModuleOrbit_WeaponDefense::~PlanetModuleOrbit_WeaponDefense()
    {
        VerifyText(GetWeaponCount() == 0, u"m_Weapons.Size() == 0");
        // The base's destructor no longer reaches this kind's points.
        ClearMeshInfo();
        ReleaseMesh();
    }

    void PlanetModuleOrbit_WeaponDefense::Load(Archive& archive)
    {
        // Reads in the order Save writes: module, attacker, weapons. Swapping two of these would
        // make each read the other's data.
        PlanetModuleOrbit::Load(archive);
        IAttacker::Load(archive);
        IWeaponOwner::Load(archive);
    }

    void PlanetModuleOrbit_WeaponDefense::Save(Archive& archive)
    {
        PlanetModuleOrbit::Save(archive);
        IAttacker::Save(archive);
        IWeaponOwner::Save(archive);
    }

    uint32_t PlanetModuleOrbit_WeaponDefense::GetKindCheckSum() const
    {
        // Adds the number of weapons to the attacker's checksum, so 50 with 2 weapons gives 52.
        return IAttacker::GetCheckSum() + uint32_t(GetWeaponCount());
    }

    void PlanetModuleOrbit_WeaponDefense::ApplyMeshInfo(int index)
    {
        PlanetModuleOrbit::ApplyMeshInfo(index);
        // With no cached data for the level, no weapon points are set here.
        if (ShipMeshLevelData* data = GetLevelData(index))
        {
            SetupWeaponPoints(&data->weaponPoints, true);
        }
    }

    void PlanetModuleOrbit_WeaponDefense::ClearMeshInfo()
    {
        PlanetModuleOrbit::ClearMeshInfo();
        SetupWeaponPoints(nullptr, false);
    }

    void PlanetModuleOrbit_WeaponDefense::Release()
    {
        PlanetModuleOrbit::Release();
        ReleaseWeapons();
    }

    // The hangar defence module uses the same rule, so a change to it affects both kinds.
    float PlanetModuleOrbit_WeaponDefense::GetDamageMultiplier() const { return GetDefenseModuleDamageFactor(*this); }

    IWeaponOwnerMeshDefData* PlanetModuleOrbit_WeaponDefense::GetWeaponPointsData()
    {
        // Looked up on each call, so the answer follows a change of level; null means the level
        // has no data.
        ShipMeshLevelData* data = GetLevelDataInUse();
        return data != nullptr ? &data->weaponPoints : nullptr;
    }
}

KVAR_ENTITY_CLASS_FACTORY(PlanetModuleWeaponDefense, PlanetModuleOrbit_WeaponDefense, PlanetModuleOrbit_WeaponDefenseDef)
