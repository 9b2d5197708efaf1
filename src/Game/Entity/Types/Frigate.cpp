#include "Game/Entity/Types/Frigate.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Game/Entity/Support/ShipEntityRules.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/PlayerOrbitBodyInfo.h"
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
        , IDamage(this, &def.damageDef)
        , IEmpireWindow(this)
        , IFleetMember(this, &def.fleetMemberDef)
        , IFormationMember(this, &def.formationMemberDef)
        , IHUD(&def.hudDef)
        , IHyperspace(this)
        , IModuleConstructor(this)
        , IMove(this)
        , IMovingSound(this)
        , IOrder(this)
        , IParent(this)
        , IPlayerOwned(this)
        , IRender(this, 10, &def.renderDef)
        , IRigidBody(this, &def.rigidBodyDef)
        , IScuttle(this)
        , IShipPhysics(this, &def.shipPhysicsDef)
        , IShield(&def.shieldDef, def.name.GetText())
        , ISquadOwner(this, &def.squadOwnerDef)
        , IUnitSound(&def.unitSoundDef)
        , IWeaponOwner(this, WeaponsOfLevel(def, 0))
        , IChangeMesh<10>(&def.changeMeshDef)
        , IEnvoy(this, &def.envoyDef)
        , m_pDef(&def)
        , m_Parts(*this, def)
    {
    }

    Frigate::~Frigate()
    {
        ClearMeshInfo();
        ReleaseMesh();
        CheckShipReleased(*this);
    }

    float Frigate::GetLevelValue(const BuffLevelFloatTable& table) const { return table.GetValue(m_WeaponLevel); }

    void Frigate::UseWeaponLevel(int level)
    {
        if (level >= 0 && level < FrigateDef::WEAPON_LEVEL_COUNT)
        {
            SetDefinition(WeaponsOfLevel(*m_pDef, level));
        }
    }

    void Frigate::InitializeNewShip(int playerIndex, int level)
    {
        m_WeaponLevel = level;
        UseWeaponLevel(level);
        SetPlayerIndex(playerIndex, 0);
        const Galaxy* galaxy = GalaxyOf(this);
        const float hull = GetMaxHullPoints(galaxy);
        SetCurrentHullPoints(hull);
        if (hull <= 0.0f)
        {
            SetIsDead();
        }
        SetCurrentShieldPoints(GetMaxShieldPoints(galaxy));
        CreateAbilities(true);
        SetAntiMatter(GetMaxAntiMatter(galaxy));
        const bool mobile = IsEntityMobile(*this);
        SetUpAttackMobility(mobile, mobile ? GetAutoAttackRange() : AutoAttackRange::None);
        UpdateMesh(*this);
        CreateWeapons();
    }

    const IFrigateDefinition* Frigate::GetFrigateDef() const { return &m_pDef->frigateDef; }

    // Antimatter, cargo and damage.

    float Frigate::GetBaseMaxAntiMatter() const { return m_pDef->maxAntiMatter; }

    float Frigate::GetBaseAntiMatterRestoreRate() const { return m_pDef->antiMatterRestoreRate; }

    bool Frigate::CanRestoreAntiMatter() const { return CanShipRegenerate(*this); }

    CargoType::Enum Frigate::GetCargoType() const { return m_pDef->cargoShipDef.cargoType; }

    float Frigate::GetMaxCargoCapacity() const { return m_pDef->cargoShipDef.maxCargoCapacity; }

    bool Frigate::CanRegenerate() const { return CanShipRegenerate(*this); }

    float Frigate::GetBaseMaxHullPoints() const { return GetLevelValue(m_pDef->frigateDef.MaxHullPoints); }

    float Frigate::GetBaseMaxShieldPoints() const { return GetLevelValue(m_pDef->frigateDef.MaxShieldPoints); }

    float Frigate::GetBaseHullPointRestoreRate() const { return GetLevelValue(m_pDef->frigateDef.HullPointRestoreRate); }

    float Frigate::GetBaseShieldPointRestoreRate() const
    {
        return GetLevelValue(m_pDef->frigateDef.ShieldPointRestoreRate);
    }

    float Frigate::GetBaseArmorPoints() const { return GetLevelValue(m_pDef->frigateDef.BaseArmorPoints); }

    float Frigate::GetBaseMaxShieldMitigation() const { return GetLevelValue(m_pDef->frigateDef.maxMitigation); }

    float Frigate::GetExperienceForDestroying() const
    {
        return GetLevelValue(m_pDef->frigateDef.ExperiencePointsForDestroying);
    }

    void Frigate::OnDeath(Entity* killer)
    {
        CreditKill(killer, UnitStatType::NumFrigatesKilled);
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

    void Frigate::UpdateDead(float elapsed) { m_Parts.UpdateDead(elapsed); }

    // The level mesh.

    void Frigate::LoadMesh(const char16_t* meshName) { m_Parts.LoadMesh(meshName); }

    void Frigate::ReleaseMesh() { m_Parts.ReleaseMesh(); }

    void Frigate::ApplyMeshInfo(int index) { m_Parts.ApplyMeshInfo(index); }

    void Frigate::ClearMeshInfo() { m_Parts.ClearMeshInfo(); }

    void Frigate::ResetMesh() { m_Parts.ResetMesh(GetMeshIndexInUse()); }

    Mesh* Frigate::UpdateMeshState(CameraID::Enum cameraID) { return m_Parts.UpdateMeshState(cameraID); }

    bool Frigate::IsMeshVisible(CameraID::Enum cameraID) const
    {
        return IsShipMeshVisible(*this, cameraID, &GameplayConstants::GetFrigateRadiusMultiplier);
    }

    float Frigate::GetVisibilityAlpha(CameraID::Enum cameraID) const { return m_Parts.GetVisibilityAlpha(cameraID); }

    // Empire window and icons.

    bool Frigate::CanGroupWith(const Entity* other) const
    {
        if (other == nullptr || other->GetIFrigatePtr() == nullptr || other->GetDef() == nullptr)
        {
            return false;
        }
        return other->GetDef()->name == m_pDef->name &&
               IPlayerOwned::GetEntityPlayerOwnerIndex(other) == GetPlayerIndex();
    }

    bool Frigate::IsListed() const { return !IsDead() && GetCargoType() == CargoType::Invalid; }

    bool Frigate::IsIconVisible(CameraID::Enum cameraID)
    {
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

    void Frigate::OnPlayerIndexChanged(int oldPlayerIndex, int reason)
    {
        OnShipOwnerChanged(*this, oldPlayerIndex, reason);
    }

    void Frigate::OnPlayerIndexChangeFinished() { m_Parts.RecolourExhaust(GetPlayerIndex()); }

    Color Frigate::GetOwnerColor(float alpha) const { return g_HUDColor.GetPlayerDisplayColor(GetPlayerIndex(), alpha); }

    void Frigate::Release() { ReleaseShip(*this); }

    std::u16string Frigate::GetScuttleDisplayName() const
    {
        return g_StringSystem.GetString(m_pDef->frigateDef.NameStringID.Get());
    }

    float Frigate::GetBaseScuttleTime() const { return ShipScuttleTime(*this, m_pDef->frigateDef.BuildTime); }

    bool Frigate::HasSquads() const { return m_pDef->maxNumCommandPoints > 0; }

    bool Frigate::CanBuildSquads() const { return ISquadOwner::CanBuildSquads() && !IsPhasedOut(); }

    int Frigate::GetMaxNumSquads() const
    {
        return int(std::floor(GetFloatModifierValue(BuffEntityModifierType::BonusMaxSquads))) +
               int(m_pDef->maxNumCommandPoints);
    }

    float Frigate::GetSquadBuildRateScalar() const
    {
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
        const GameplayConstants* constants = galaxy->GetGameplayConstants();
        return MultiplierFromAdjustment(constants != nullptr ? constants->GetEnemyDPSInOrbitBodySquadBuildRateScalar()
                                                                : 0.0f);
    }

    float Frigate::GetMinZoomDistance() const
    {
        return GetRenderRadius() * m_pDef->userInterfaceDef.GetMinZoomDistanceMult();
    }

    Brush* Frigate::GetPicture() const { return m_pDef->frigateDef.picture.GetBrush(); }

    IWeaponOwnerMeshDefData* Frigate::GetWeaponPointsData() { return m_Parts.GetWeaponPoints(GetMeshIndexInUse()); }

    // Saved state.


    template <class IO>
    void Frigate::Transfer(IO& io)
    {
        io.Object(u"Basis", m_Basis);
        unsigned int level = unsigned(m_WeaponLevel);
        io.UnsignedInt(u"level", level);
        if constexpr (IO::IS_READING)
        {
            m_WeaponLevel = int(level);
            UseWeaponLevel(m_WeaponLevel);
        }
        ShipStateIO<IO>::Transfer(io, static_cast<IAttacker&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IAbilityContainer&>(*this));
        TransferAntiMatter(io);
        ShipStateIO<IO>::Transfer(io, static_cast<IBombPlanet&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IBuffContainer&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IChild&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IDamage&>(*this));
        TransferEmpireWindow(io, *this);
        ShipStateIO<IO>::Transfer(io, static_cast<IFleetMember&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IFormationMember&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IHyperspace&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IMissionRosterMember&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IMove&>(*this));
        TransferOrbitVelocity(io, *this);
        ShipStateIO<IO>::Transfer(io, static_cast<IOrder&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IParent&>(*this));
        TransferPlayerIndex(io, *this);
        ShipStateIO<IO>::Transfer(io, static_cast<IRigidBody&>(*this));
        TransferScuttle(io);
        ShipStateIO<IO>::Transfer(io, static_cast<IShipPhysics&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<ISquadOwner&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IStats&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<ICargoShip&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IModuleConstructor&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IWeaponOwner&>(*this));
        TransferMeshIndex(io, *this, m_Parts);
        ShipStateIO<IO>::Transfer(io, m_Parts.GetExplosion());
        ShipStateIO<IO>::Transfer(io, static_cast<IEnvoy&>(*this));
    }

    void Frigate::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void Frigate::Save(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    uint32_t Frigate::GetCheckSum() const
    {
        const ShipCheckSums sums = ShipCheckSums::Of(*this);
        return sums.basis + sums.attacker + sums.abilities + sums.antiMatter + sums.bombing + sums.buffs +
               sums.damage + sums.fleetMember + sums.formationMember + sums.hyperspace + sums.missionRoster +
               sums.move + sums.orbitVelocity + sums.orders + sums.children + sums.playerIndex + sums.rigidBody +
               sums.scuttle + sums.shipPhysics + sums.spatial + sums.squads + sums.stats + ICargoShip::GetCheckSum() +
               sums.weaponCount + uint32_t(GetSavedMeshIndex()) + sums.explosion;
    }

    void Frigate::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        const ShipCheckSums sums = ShipCheckSums::Of(*this);
        FixedString<512> line;
        String::Format(line,
                       u"Ba=%d , AT=%d , AC=%d , AM=%d, BO=%d , BU=%d , DA=%d , IF=%d , FO=%d , HY=%d , MR=%d , MO=%d , "
                       u"OR=%d , OD=%d , PL=%d , IR=%d , SC=%d, SPh=%d , SPa=%d , SO=%d, WO=%d CM=%d\n",
                       int(sums.basis), int(sums.attacker), int(sums.abilities), int(sums.antiMatter),
                       int(sums.bombing), int(sums.buffs), int(sums.damage), int(sums.fleetMember),
                       int(sums.formationMember), int(sums.hyperspace), int(sums.missionRoster), int(sums.move),
                       int(sums.orbitVelocity), int(sums.orders), int(sums.playerIndex), int(sums.rigidBody),
                       int(sums.scuttle), int(sums.shipPhysics), int(sums.spatial), int(sums.squads),
                       int(sums.weaponCount), GetSavedMeshIndex());
        log->WriteSyncLog(line.Get());
        IMove::WriteCheckSumText();
        IShipPhysics::WriteCheckSumText();
    }
}

KVAR_ENTITY_CLASS_FACTORY(Frigate, Frigate, FrigateDef)
