/*
 * Runs a frigate from one shared FrigateDef and a weapon level, which selects both the weapon set
 * in use and the entry read from the per-level tables. Construction binds the weapons to level 0
 * but leaves the level at -1; InitializeNewShip, UseBuiltLevel or a loaded state then sets it.
 * Many slots hand the work to shared ship helpers, passing this frigate's definition values. One
 * Transfer serves both loading and saving, and ListCheckSumTerms names the state that goes into
 * the checksum.
 */
#include "Game/Entity/Types/Frigate.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/ShipEntityRules.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Window/HUDColor.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // The record is read-only once loaded; the weapon owner takes its
        // definition unqualified.
        IWeaponOwnerDefinition* WeaponsOfLevel(FrigateDef& def, int level)
        {
            // The pointer leads into the definition's own array, which the frigates of that
            // definition share, so a write through it would change them all.
            return const_cast<IWeaponOwnerDefinition*>(&def.GetWeaponOwnerDef(level));
        }
    }

    Frigate::Frigate(FrigateDef& def)
        : Entity(&def)
        , IAbilityContainer(&def.abilityContainerDef, this)
        , IAntiMatterPool(this)
        , IAttacker(this, &def.attackerDef, true)
        , IBombPlanet(this, &def.bombPlanetDef)
        , IBuffContainer(this)
        , ICargoShip(this)
        , IChild(this)
        , ICollidable(this)
        , KVAR_SHIP_ENTITY_COMMON_BASES(def)
        , IModuleConstructor(this)
        , IMove(this)
        , IMovingSound(this)
        , KVAR_SHIP_ENTITY_BODY_BASES(def)
        , IWeaponOwner(this, WeaponsOfLevel(def, 0))
        , IChangeMesh<10>(&def.changeMeshDef)
        , IEnvoy(this, &def.envoyDef)
        , m_pDef(&def)
        , m_Parts(*this, def)
    {
    }

    KVAR_SHIP_ENTITY_SLOT_BODIES(Frigate, frigateDef);

    float Frigate::GetLevelValue(const BuffLevelFloatTable& table) const { return table.GetValue(m_WeaponLevel); }

    void Frigate::UseWeaponLevel(int level)
    {
        // A level outside 0 to 2 leaves the weapons on the set they already have. This happens
        // when a frigate saved before its set-up is loaded, as its level is still -1.
        if (level >= 0 && level < FrigateDef::WEAPON_LEVEL_COUNT)
        {
            SetDefinition(WeaponsOfLevel(*m_pDef, level));
        }
    }

    void Frigate::InitializeNewShip(int playerIndex, int level)
    {
        // The level comes first because the maximum hull and shields below are read from per-level
        // tables, which give 0 while it is -1.
        m_WeaponLevel = level;
        UseWeaponLevel(level);
        SetPlayerIndex(playerIndex, 0);
        const Galaxy* galaxy = GalaxyOf(this);
        const float hull = GetMaxHullPoints(galaxy);
        SetCurrentHullPoints(hull);
        if (hull <= 0.0f)
        {
            // A definition that yields no hull makes the ship dead from the start, but the rest of
            // the set-up still runs.
            SetIsDead();
        }
        SetCurrentShieldPoints(GetMaxShieldPoints(galaxy));
        CreateAbilities(true);
        SetAntiMatter(GetMaxAntiMatter(galaxy));
        const bool mobile = IsEntityMobile(*this);
        // An immobile frigate is given no automatic attack range, whatever GetAutoAttackRange
        // would say.
        SetUpAttackMobility(mobile, mobile ? GetAutoAttackRange() : AutoAttackRange::None);
        UpdateMesh(*this);
        // By now UseWeaponLevel has put the level's weapon definition in place; keep that call
        // ahead of this one.
        CreateWeapons();
    }

    void Frigate::UseBuiltLevel()
    {
        // A factory sets its frigates up at level 0; the weapons already
        // point at that level's set. Without a level every per-level value
        // of the record (hull, shields, armour) would read 0.
        m_WeaponLevel = 0;
    }

    const IFrigateDefinition* Frigate::GetFrigateDef() const { return &m_pDef->frigateDef; }

    // Antimatter, cargo and damage.

    float Frigate::GetBaseMaxAntiMatter() const { return m_pDef->maxAntiMatter; }

    float Frigate::GetBaseAntiMatterRestoreRate() const { return m_pDef->antiMatterRestoreRate; }

    CargoType::Enum Frigate::GetCargoType() const { return m_pDef->cargoShipDef.cargoType; }

    float Frigate::GetMaxCargoCapacity() const { return m_pDef->cargoShipDef.maxCargoCapacity; }

    float Frigate::GetBaseArmorPoints() const { return GetLevelValue(m_pDef->frigateDef.BaseArmorPoints); }

    float Frigate::GetExperienceForDestroying() const
    {
        return GetLevelValue(m_pDef->frigateDef.ExperiencePointsForDestroying);
    }

    void Frigate::OnDeath(Entity* killer)
    {
        CreditKill(killer, UnitStatType::NumFrigatesKilled);
        // More than effects hangs on this test: when it fails, OnOwnerDeath is not called and no
        // salvage is given. The kill credit, the leaving of groups and the cargo hand-over happen
        // either way.
        if (ShouldPlayDeathEffects())
        {
            m_Parts.GetExplosion().Start();
            OnOwnerDeath(killer);
            GiveSalvage(1.0f, m_pDef->frigateDef.basePrice);
        }
        LeaveGroupsOnDeath(*this);
        // A cargo ship's load goes to whoever destroyed it.
        if (IsEntityCargoShip(this))
        {
            GiveCargoToKiller(killer, *this);
        }
    }

    // The level mesh.

    bool Frigate::IsMeshVisible(CameraID::Enum cameraID) const
    {
        // The visibility rule is shared between ships; the member pointer tells it to use the
        // frigate's radius multiplier from the gameplay constants.
        return IsShipMeshVisible(*this, cameraID, &GameplayConstants::GetFrigateRadiusMultiplier);
    }

    // Empire window and icons.

    bool Frigate::CanGroupWith(const Entity* other) const
    {
        if (other == nullptr || other->GetIFrigatePtr() == nullptr || other->GetDef() == nullptr)
        {
            return false;
        }
        // Definitions are matched by name rather than by address. The test above has already
        // turned away entities without a definition, so the name can be read here.
        return other->GetDef()->name == m_pDef->name &&
               IPlayerOwned::GetEntityPlayerOwnerIndex(other) == GetPlayerIndex();
    }

    bool Frigate::IsListed() const { return !IsDead() && GetCargoType() == CargoType::Invalid; }

    bool Frigate::IsIconVisible(CameraID::Enum cameraID)
    {
        // CargoType::Invalid marks a frigate that is no cargo ship, so the setting can hide cargo
        // ships only; the others go straight to the shared rule.
        if (GetCargoType() != CargoType::Invalid && !g_Settings.GetBool(Settings::Index::ShowCargoShipMainViewIcons))
        {
            return false;
        }
        return IsIconVisibleByRule(*this, cameraID, !m_Parts.IsHiddenByExplosion(), false);
    }

    void Frigate::DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha)
    {
        DrawIconByRule(*this, cameraID, screenCenter, alpha, MainViewOverlaySystemDef::Get().iconSizes.frigate, true);
    }

    void Frigate::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        AddShipIconLayers(*this, list, cameraID, kind, alpha, {m_pDef->frigateDef.mainViewIcon, 13},
                          {MainViewOverlaySystemDef::Get().solarSystemIconFrigate, 20});
    }

    // The rest of the slots.

    bool Frigate::IsModuleConstructor() const { return m_pDef->frigateDef.HasRole(FrigateRoleType::ModuleConstructor); }

    std::u16string Frigate::GetScuttleDisplayName() const
    {
        return g_StringSystem.GetString(m_pDef->frigateDef.NameStringID.Get());
    }

    // Only the definition's command points count. A buff's bonus squads do not turn a frigate with
    // 0 points into a squad owner, although GetMaxNumSquads would add them.
    bool Frigate::HasSquads() const { return m_pDef->maxNumCommandPoints > 0; }

    int Frigate::GetMaxNumSquads() const
    {
        // The bonus is rounded down before the points are added: a bonus of 1.7 with 2 command
        // points gives 1 + 2 = 3, and a bonus of -0.5 gives -1 + 2 = 1.
        return int(std::floor(GetFloatModifierValue(BuffEntityModifierType::BonusMaxSquads))) +
               int(m_pDef->maxNumCommandPoints);
    }

    float Frigate::GetSquadBuildRateScalar() const
    {
        // The lookup goes from the frigate to its orbit body, then to what the frigate's owner
        // knows of that body. If a link is missing, knowledge stays null and the rate is left at
        // 1.
        Entity* body = FindAncestorOfType(ChildAncestorType::OrbitBody, true);
        IOrbitBody* orbitBody = body != nullptr ? body->GetIOrbitBodyPtr() : nullptr;
        const Galaxy* galaxy = GalaxyOf(this);
        const int ownerIndex = GetPlayerIndex();
        const Entity* owner = galaxy != nullptr && ownerIndex != -1 ? galaxy->GetPlayer(ownerIndex) : nullptr;
        const PlayerOrbitBodyInfo* knowledge =
            orbitBody != nullptr && owner != nullptr ? orbitBody->GetPlayerOrbitBodyInfoForEntity(*owner) : nullptr;
        if (knowledge == nullptr || !knowledge->GetLastDetectedFleetInfoOfEnemyEntities().HasAny())
        {
            return 1.0f;
        }
        // The galaxy needs no test here: knowledge is non-null only if an owner was found, and the
        // owner was found through the galaxy.
        const GameplayConstants* constants = galaxy->GetGameOptions().GetGameplayConstants();
        return MultiplierFromAdjustment(constants != nullptr ? constants->GetEnemyDPSInOrbitBodySquadBuildRateScalar()
                                                                : 0.0f);
    }

    // Saved state.

    template <class IO>
    void Frigate::Transfer(IO& io)
    {
        io.Object(u"Basis", m_Basis);
        // The level travels as an unsigned value. A level of -1 is written as 4294967295 with
        // 32-bit integers and turns back into -1 in the cast after reading.
        unsigned int level = unsigned(m_WeaponLevel);
        io.UnsignedInt(u"level", level);
        if constexpr (IO::IS_READING)
        {
            m_WeaponLevel = int(level);
            // The weapon set is chosen before the IWeaponOwner state further down is read, so that
            // state meets the definition of the saved level and not that of level 0.
            UseWeaponLevel(m_WeaponLevel);
        }
        // The order from here on is the saved layout for both directions; moving, adding or
        // dropping a part changes what existing saves mean.
        ShipStateIO<IO>::Transfer(io, static_cast<IAttacker&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IAbilityContainer&>(*this));
        TransferAntiMatter(io);
        ShipStateIO<IO>::Transfer(io, static_cast<IBombPlanet&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IBuffContainer&>(*this));
        TransferShipMembership(io, *this);
        TransferShipMotion(io, *this);
        ShipStateIO<IO>::Transfer(io, static_cast<ISquadOwner&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IStats&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<ICargoShip&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IModuleConstructor&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IWeaponOwner&>(*this));
        TransferMeshIndex(io, *this, m_Parts);
        ShipStateIO<IO>::Transfer(io, m_Parts.GetExplosion());
        ShipStateIO<IO>::Transfer(io, static_cast<IEnvoy&>(*this));
    }

    template <class Terms>
    void Frigate::ListCheckSumTerms(Terms& terms) const
    {
        // The part sums are gathered once, then listed. The labels, with their uneven spaces and
        // commas, are the text of the log line, so tidying them alters the log.
        const ShipCheckSums sums = ShipCheckSums::Of(*this);
        terms.Term(u"Ba=", sums.basis);
        terms.Term(u" , AT=", sums.attacker);
        terms.Term(u" , AC=", sums.abilities);
        terms.Term(u" , AM=", sums.antiMatter);
        terms.Term(u", BO=", sums.bombing);
        terms.Term(u" , BU=", sums.buffs);
        terms.Term(u" , DA=", sums.damage);
        terms.Term(u" , IF=", sums.fleetMember);
        terms.Term(u" , FO=", sums.formationMember);
        terms.Term(u" , HY=", sums.hyperspace);
        terms.Term(u" , MR=", sums.missionRoster);
        terms.Term(u" , MO=", sums.move);
        terms.Term(u" , OR=", sums.orbitVelocity);
        terms.Term(u" , OD=", sums.orders);
        terms.Term(u" , PL=", sums.playerIndex);
        terms.Term(u" , IR=", sums.rigidBody);
        terms.Term(u" , SC=", sums.scuttle);
        terms.Term(u", SPh=", sums.shipPhysics);
        terms.Term(u" , SPa=", sums.spatial);
        terms.Term(u" , SO=", sums.squads);
        terms.Term(u", WO=", sums.weaponCount);
        terms.Term(u" CM=", uint32_t(GetSavedMeshIndex()));
        // Summed but never shown in the line.
        terms.Unlabelled(sums.children);
        terms.Unlabelled(sums.stats);
        // The qualifier matters: a plain GetCheckSum() would call the frigate's own, which lists
        // these terms again and would never end.
        terms.Unlabelled(ICargoShip::GetCheckSum());
        terms.Unlabelled(sums.explosion);
    }

    uint32_t Frigate::GetCheckSum() const { return SumCheckSumTerms(*this); }

    // Equal labelled terms do not prove equal checksums, since the children, statistics, cargo and
    // explosion enter the sum without appearing in that line.
    void Frigate::WriteCheckSumText() const { WriteShipSyncLines(*this); }
}

KVAR_ENTITY_CLASS_FACTORY(Frigate, Frigate, FrigateDef)
