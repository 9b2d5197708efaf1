/*
 * Joins a planet module with a squad, a weapon and an attacker part, each built on this object and
 * its own section of the one definition. Loading, saving, mesh changes and release run the
 * module's step first and the parts' after it. Applying a level mesh hands that level's cached
 * hangar and weapon points to the parts, and clearing the mesh takes them back.
 */
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefense.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Support/DefenseModuleRules.h"
#include "Game/Entity/Support/ShipMeshLevelCaches.h"
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefenseDef.h"
#include "Game/Player/IPlayer.h"

#include <cmath>

namespace Kvar
{
    PlanetModuleOrbit_HangarDefense::PlanetModuleOrbit_HangarDefense(PlanetModuleOrbit_HangarDefenseDef& def)
        : PlanetModuleOrbit(def)
        , ISquadOwner(this, &def.squadOwnerDef)
        , IWeaponOwner(this, &def.weaponOwnerDef)
        , IAttacker(this, &def.attackerDef, false)
        , m_pKindDef(&def)
    {
    }

    PlanetModuleOrbit_HangarDefense::~PlanetModuleOrbit_HangarDefense()
    {
        // Release drops the weapons; this only checks that it has run.
        VerifyText(GetWeaponCount() == 0, u"m_Weapons.Size() == 0");
        // The base's destructor no longer reaches this kind's points.
        ClearMeshInfo();
        ReleaseMesh();
        ISquadOwner::OnDestroy();
    }

    void PlanetModuleOrbit_HangarDefense::Load(Archive& archive)
    {
        // The order must match Save: module, squads, weapons. A change to one needs the same
        // change in the other.
        PlanetModuleOrbit::Load(archive);
        ISquadOwner::Load(archive);
        IWeaponOwner::Load(archive);
    }

    void PlanetModuleOrbit_HangarDefense::Save(Archive& archive)
    {
        PlanetModuleOrbit::Save(archive);
        ISquadOwner::Save(archive);
        IWeaponOwner::Save(archive);
    }

    uint32_t PlanetModuleOrbit_HangarDefense::GetKindCheckSum() const
    {
        // Only the number of weapons counts here, not their state: a squad checksum of 100 with 3
        // weapons gives 103.
        return ISquadOwner::GetCheckSum() + uint32_t(GetWeaponCount());
    }

    void PlanetModuleOrbit_HangarDefense::ApplyMeshInfo(int index)
    {
        PlanetModuleOrbit::ApplyMeshInfo(index);
        // A level without cached data gives the parts no points here.
        if (ShipMeshLevelData* data = GetLevelData(index))
        {
            SetupMeshDefData(&data->hangarPoints);
            SetupWeaponPoints(&data->weaponPoints, false);
        }
    }

    void PlanetModuleOrbit_HangarDefense::ClearMeshInfo()
    {
        PlanetModuleOrbit::ClearMeshInfo();
        ReleaseMeshDefData();
        SetupWeaponPoints(nullptr, false);
    }

    void PlanetModuleOrbit_HangarDefense::Release()
    {
        PlanetModuleOrbit::Release();
        ReleaseWeapons();
        DisownSquads();
    }

    bool PlanetModuleOrbit_HangarDefense::CanBuildSquads() const
    {
        if (IsDead() || !IsConstructionFinished())
        {
            return false;
        }
        return !IsPhasedOut() && !IsConstructionDisabled() && !IsModuleFunctionalityDisabled();
    }

    // The buffs' bonus is rounded down before it is added: 4 command points with a bonus of 1.75
    // give 5. Rounding down also holds below zero, so a bonus of -0.5 gives 3, where a bare cast
    // would give 4.
    int PlanetModuleOrbit_HangarDefense::GetMaxNumSquads() const
    {
        return int(m_pKindDef->baseCommandPoints) +
               int(std::floor(GetFloatModifierValue(BuffEntityModifierType::BonusMaxSquads)));
    }

    float PlanetModuleOrbit_HangarDefense::GetBonusFightersPerSquad() const
    {
        float bonus = GetFloatModifierValue(BuffEntityModifierType::FightersPerSquadron);
        if (const IPlayer* owner = OwnerPlayerOf(this))
        {
            // Hangar and carrier research both count. A buff bonus of 1 with adjustments of 2 and
            // 0.5 gives 3.5; the fraction is kept here, unlike in the squad limit.
            bonus += owner->GetResearchFloatModifier(ResearchFloatModifierType::HangarFightersPerSquadAdjustment) +
                     owner->GetResearchFloatModifier(ResearchFloatModifierType::CarrierFightersPerSquadAdjustment);
        }
        return bonus;
    }

    float PlanetModuleOrbit_HangarDefense::GetDamageMultiplier() const { return GetDefenseModuleDamageFactor(*this); }

    // Null when the level in use has no data, so callers must check.
    IWeaponOwnerMeshDefData* PlanetModuleOrbit_HangarDefense::GetWeaponPointsData()
    {
        ShipMeshLevelData* data = GetLevelDataInUse();
        return data != nullptr ? &data->weaponPoints : nullptr;
    }
}

KVAR_ENTITY_CLASS_FACTORY(PlanetModuleHangarDefense, PlanetModuleOrbit_HangarDefense, PlanetModuleOrbit_HangarDefenseDef)
