/*
 * Runs a star base whose strength comes from its upgrades: hull, shields, antimatter, squads and
 * trade are read from upgrade properties when asked for. Its mesh is chosen by an index into the
 * definition; ApplyMeshInfo hangs effects, weapon points and hangars on it, and ClearMeshInfo
 * takes them off before the destructor releases the mesh. Finishing construction adds antimatter;
 * death credits the killer, gives salvage and leaves the rest to UpdateDead. One Transfer serves
 * loading and saving, and one list of terms feeds the sync log line.
 */
#include "Game/Entity/Types/StarBase.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/BrushDrawMode.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Support/OrbitBodyCultureInfo.h"
#include "Game/Entity/Support/ShipEntityRules.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Support/UnitDeathStep.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Entity/Support/CheckSumTerms.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Returns null while the entity has no galaxy. Both callers then put 0 in place of the
        // constant instead of failing.
        const GameplayConstants* ConstantsOf(const Entity* entity)
        {
            const Galaxy* galaxy = GalaxyOf(entity);
            return galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        }
    }

    StarBase::StarBase(StarBaseDef& def)
        : Entity(&def)
        , IAbilityContainer(&def.abilityContainerDef, this)
        , IAntiMatterPool(this)
        , IAttacker(this, &def.attackerDef, true)
        , IAutoRotate(this, &def.autoRotateDef)
        , IBuildOverTime(this, &def.buildOverTimeDef)
        , IBuffContainer(this)
        , IBuildEffectHolder(this, def.buildEffects.Get())
        , IChangeMesh<25>(&def.changeMeshDef)
        , IChild(this)
        , ICollidable(this)
        , ICultureRepel(this)
        , IDamage(this, &def.damageDef)
        , IEmpireWindow(this)
        , IFormationMember(this, &def.formationMemberDef)
        , IHUD(&def.hudDef)
        , IName(this)
        , IOrder(this)
        , IParent(this)
        , IPlayerOwned(this)
        , IRender(this, 50, &def.renderDef)
        , IScuttle(this)
        , IShield(&def.shieldDef, def.name.GetText())
        , IStarBase(this)
        , ISquadOwner(this, &def.squadOwnerDef)
        , ITradePort(this, &def.tradePortDef)
        , IUnitSound(&def.unitSoundDef)
        , IWeaponOwner(this, &def.weaponOwnerDef)
        , IShipPhysics(this, &def.shipPhysicsDef)
        , IMove(this)
        , IRigidBody(this, &def.rigidBodyDef)
        , m_pDef(&def)
    {
        // The interfaces get the definition's parts by address and m_pDef keeps the definition, so
        // it has to outlive the star base. The body sets up the explosion but loads no mesh; that
        // is left to LoadMesh.
        m_Explosion.Setup(&def.explosionName, this);
    }

    StarBase::~StarBase()
    {
        // Release lets the weapons go, so none should be left by now. A remaining one is reported,
        // but the teardown goes on.
        VerifyText(GetWeaponCount() == 0, u"m_Weapons.Size() == 0");
        // The attach points were set up from the mesh, so they are released while it still exists.
        ClearMeshInfo();
        if (m_pMesh != nullptr)
        {
            ReleaseMesh();
        }
        ISquadOwner::OnDestroy();
    }

    const IStarBaseDef* StarBase::GetStarBaseDef() const { return &m_pDef->starBaseDef; }

    // The figures the upgrades give.

    float StarBase::GetBaseMaxAntiMatter() const { return GetUpgradeValue(StarBaseUpgradePropertyType::MaxAntiMatterPoints); }

    float StarBase::GetBaseAntiMatterRestoreRate() const
    {
        return GetUpgradeValue(StarBaseUpgradePropertyType::AntiMatterRestoreRate);
    }

    bool StarBase::CanRestoreAntiMatter() const
    {
        // An unfinished star base restores nothing; OnConstructionFinished gives it antimatter to
        // start with.
        return IsBuilt() && !IsRegenerationDisabled() && !IsPhasedOut();
    }

    float StarBase::GetBaseCultureRepelRate() const
    {
        return GetUpgradeValue(StarBaseUpgradePropertyType::EnemyCultureRepelRate);
    }

    float StarBase::GetBaseMaxHullPoints() const { return GetUpgradeValue(StarBaseUpgradePropertyType::MaxHullPoints); }

    float StarBase::GetBaseMaxShieldPoints() const { return GetUpgradeValue(StarBaseUpgradePropertyType::MaxShieldPoints); }

    float StarBase::GetBaseHullPointRestoreRate() const
    {
        return GetUpgradeValue(StarBaseUpgradePropertyType::HullPointRestoreRate);
    }

    float StarBase::GetBaseShieldPointRestoreRate() const
    {
        return GetUpgradeValue(StarBaseUpgradePropertyType::ShieldPointRestoreRate);
    }

    float StarBase::GetBaseArmorPoints() const { return GetUpgradeValue(StarBaseUpgradePropertyType::BaseArmorPoints); }

    float StarBase::GetBaseMaxShieldMitigation() const
    {
        return GetUpgradeValue(StarBaseUpgradePropertyType::MaxShieldMitigation);
    }

    float StarBase::GetExperienceForDestroying() const
    {
        const float experience = m_pDef->starBaseDef.experiencePointsForDestroying;
        // The reward for an unfinished star base scales with its progress: 200 points at a
        // construction share of 0.25 give 50.
        return IsBuilt() ? experience : experience * GetConstructionPerc();
    }

    float StarBase::GetBuildTimeMultiplier() const
    {
        const float rate = GetUpgradeValue(StarBaseUpgradePropertyType::FrigateBuildRate);
        // Turns a rate into a time factor: a rate of 2 gives 0.5, a rate of 0.5 gives 2. A rate of
        // 0 would divide by zero, so it counts as no change and gives 1.
        return rate != 0.0f ? 1.0f / rate : 1.0f;
    }

    float StarBase::GetFrigateBuildRate(bool countPending) const
    {
        // Gives the rate itself, not the time factor of GetBuildTimeMultiplier, and lets the
        // caller choose whether pending upgrades count.
        return GetUpgradePropertyValue(StarBaseUpgradePropertyType::FrigateBuildRate, countPending);
    }

    int StarBase::GetMaxNumSquads() const
    {
        // The two parts are rounded down separately: 2.6 from upgrades and 1.6 from buffs give 2 +
        // 1 = 3, not 4. Floor also takes a negative bonus of -0.5 down to -1.
        return int(std::floor(GetUpgradeValue(StarBaseUpgradePropertyType::MaxNumSquads))) +
               int(std::floor(GetFloatModifierValue(BuffEntityModifierType::BonusMaxSquads)));
    }

    bool StarBase::CanBuildSquads() const
    {
        return !IsDead() && IsBuilt() && !IsPhasedOut() && !IsConstructionDisabled();
    }

    float StarBase::GetBaseTradeIncomeRate() const
    {
        return GetUpgradeValue(StarBaseUpgradePropertyType::BaseTradeIncomeRate);
    }

    bool StarBase::CanTrade() const
    {
        // Being functional is not enough: a trade income rate of 0 from the upgrades also means no
        // trade. OnFunctionalUpdate relies on this test before it updates the cargo ships.
        return GetFunctionalStatus() == IBuildOverTime::FUNCTIONAL && GetBaseTradeIncomeRate() > 0.0f;
    }

    float StarBase::GetDamageMultiplier() const
    {
        // The upgrade and the owner's research are added before the conversion: 0.2 and 0.1 go in
        // as one adjustment of 0.3, not as two multipliers on top of each other. Without an owner
        // the upgrade counts alone.
        float adjustment = GetUpgradeValue(StarBaseUpgradePropertyType::WeaponDamage);
        if (const IPlayer* owner = OwnerPlayerOf(this))
        {
            adjustment += owner->GetResearchFloatModifier(ResearchFloatModifierType::StarBaseWeaponDamageAdjustment);
        }
        return MultiplierFromAdjustment(adjustment);
    }

    int StarBase::GetExtraTargetsPerBank() const
    {
        const IPlayer* owner = OwnerPlayerOf(this);
        if (owner == nullptr)
        {
            return 0;
        }
        // Fractions do not add up across the two research modifiers: 0.5 and 0.5 give 0 extra
        // targets, while 1.5 and 1.0 give 2.
        return int(std::floor(owner->GetResearchFloatModifier(ResearchFloatModifierType::StarBaseWeaponTargetPerBankAdjustment))) +
               int(std::floor(owner->GetResearchFloatModifier(
                   ResearchFloatModifierType::WeaponTargetsPerBankAdjustmentCapitalShipsOrStarbases)));
    }

    float StarBase::GetStarBaseWeaponLevel() const
    {
        return GetUpgradeValue(StarBaseUpgradePropertyType::WeaponUpgradeLevel);
    }

    IWeaponOwnerMeshDefData* StarBase::GetWeaponPointsData()
    {
        // A negative index means no mesh entry is in use, so callers must be ready for null.
        // Otherwise these are the same cached points that ApplyMeshInfo hands to
        // SetupWeaponPoints.
        const int index = GetMeshIndexInUse();
        return index >= 0 ? &m_pDef->meshLevelCaches.Get(index).weaponPoints : nullptr;
    }

    // Construction.

    float StarBase::GetBaseBuildTime(Entity* /*player*/) const { return m_pDef->buildOverTimeDef.baseBuildTime; }

    float StarBase::GetBuildTime() const
    {
        const GameplayConstants* constants = ConstantsOf(this);
        // GalaxyOf can be dereferenced here because the constants are found only through a galaxy.
        // The result divides the time below: a base of 60, a scalar of 1 and a multiplier of 2
        // give 30.
        const float gameSpeed = constants != nullptr ? constants->GetModuleBuildRateGameSpeedScalar(*GalaxyOf(this)) : 0.0f;
        return m_pDef->buildOverTimeDef.baseBuildTime * GetBuildTimeScalar() / MultiplierFromAdjustment(gameSpeed);
    }

    void StarBase::OnConstructionFinished(Entity* /*player*/)
    {
        Galaxy* galaxy = GalaxyOf(this);
        Entity* orbitBody = FindAncestorOfType(ChildAncestorType::OrbitBody, false);
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        // Only the local player hears of it. An index of -1 is ruled out on its own, so a star
        // base without a player posts nothing even if the local index were -1 too. The orbit body
        // must exist because the text names it.
        if (events != nullptr && orbitBody != nullptr && GetPlayerIndex() != -1 &&
            GetPlayerIndex() == galaxy->GetGame().GetLocalPlayerIndex())
        {
            const MainViewInterface& names = MainViewInterface::Get();
            FixedString<256> text;
            String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_MODULECOMPLETE"),
                           names.GetEntityDisplayName(*this).Get(), names.GetEntityDisplayName(*orbitBody).Get());
            events->AddGameEvent(GameEvent(GameEventType::ModuleComplete, text.Get(), this));
        }
        // Runs whether or not the event was posted, so it holds for other players' star bases too.
        // A maximum of 400 adds 200.
        AddAntiMatter(0.5f * GetMaxAntiMatter(galaxy));
    }

    // Death.

    void StarBase::OnDeath(Entity* killer)
    {
        CreditKill(killer, UnitStatType::NumStarBasesKilled);
        // Only the explosion depends on this test; the credit, the salvage, the formation, the
        // culture change and the loss event also follow a death that is not shown.
        if (ShouldPlayDeathEffects())
        {
            m_Explosion.Start();
        }
        OnOwnerDeath(killer);
        GiveSalvage(1.0f, GetTotalPrice());
        LeaveFormation();
        OrbitBodyCultureInfo::OnCultureStarBaseChanged(*this);
        // The event needs the player index and finds the orbit body through the ancestors, so the
        // star base must still have both at this point.
        PostLossEvent();
    }

    void StarBase::PostLossEvent()
    {
        Galaxy* galaxy = GalaxyOf(this);
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        // The same local player rule as in OnConstructionFinished, except that a missing orbit
        // body does not stop the event.
        if (events == nullptr || GetPlayerIndex() == -1 || GetPlayerIndex() != galaxy->GetGame().GetLocalPlayerIndex())
        {
            return;
        }
        const MainViewInterface& names = MainViewInterface::Get();
        const MainViewInterface::DisplayName ownName = names.GetEntityDisplayName(*this);
        Entity* orbitBody = FindAncestorOfType(ChildAncestorType::OrbitBody, false);
        const MainViewInterface::DisplayName placeName =
            orbitBody != nullptr ? names.GetEntityDisplayName(*orbitBody) : MainViewInterface::DisplayName();
        FixedString<256> title;
        String::Format(title, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PLAYERSTARBASELOST"), ownName.Get());
        // The event carries the orbit body, which may be null, and not the star base that is being
        // lost. Without an orbit body the details text gets a default DisplayName for the place.
        GameEvent event(GameEventType::PlayerStarbaseLost, title.Get(), orbitBody);
        String::Format(event.detailsString, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PLAYERSTARBASELOSTDETAILS"),
                       ownName.Get(), placeName.Get());
        events->AddGameEvent(event);
    }

    // A group without an alternative to play ends the death at the next
    // step, as a death that is not shown does.
    void StarBase::UpdateDead(float elapsed)
    {
        // StepUnitDeath drives the death with the explosion and the elapsed time; the callback
        // holds the effects that this class has to stop itself.
        StepUnitDeath(*this, m_Explosion, elapsed, [this]() {
            m_Flair.StopAll();
            StopBuildEffects();
            StopBuildEffect();
        });
    }

    // The level mesh.

    void StarBase::LoadMesh(const char16_t* meshName)
    {
        // Changing the mesh takes a release first. Loading over a mesh that is still held is
        // reported and refused, since overwriting the pointer would leave the old mesh without its
        // release.
        if (!VerifyText(m_pMesh == nullptr, u"m_pMesh == NULL"))
        {
            return;
        }
        const Mesh::TextureOptions options{true, true, 21, 22, 23};
        m_pMesh = DataMesh::Get(meshName, options, m_pDef->name.GetText(), u"MeshName");
        // A missing mesh is reported and the star base goes on without one: GetMeshRadius gives 0
        // and ApplyMeshInfo skips the attach points.
        VerifyText(m_pMesh != nullptr, u"m_pMesh != NULL");
    }

    void StarBase::ReleaseMesh()
    {
        DataMesh::Release(m_pMesh);
    }

    float StarBase::GetMeshRadius() const
    {
        return m_pMesh != nullptr ? m_pMesh->GetData().GetBoundingRadius() : 0.0f;
    }

    void StarBase::ApplyMeshInfo(int index)
    {
        // The index picks both the mesh entry and its cached level data, so a bad one has to stop
        // here before either is touched.
        if (!Verify(index >= 0 && index < m_pDef->changeMeshDef.meshNameInfos.Size()))
        {
            return;
        }
        const MeshNameInfo<FLAIR_POINTS>& info = m_pDef->changeMeshDef.meshNameInfos[index];
        ShipMeshLevelData& data = m_pDef->meshLevelCaches.Get(index);
        // Attach points come from the mesh data and need it loaded. Flair, weapon points, build
        // effects and hangar points are set up in either case.
        if (m_pMesh != nullptr && m_pMesh->GetData().IsLoaded())
        {
            SetupAttachPoints(*m_pMesh, &data.buffAttachPoints);
        }
        m_Flair.Setup(&info.GetFlairEffectsDef(), *this);
        SetupWeaponPoints(&data.weaponPoints, false);
        IBuildEffectHolder::Setup();
        SetupMeshDefData(&data.hangarPoints);
    }

    void StarBase::ClearMeshInfo()
    {
        // Undoes the steps of ApplyMeshInfo in reverse order, so the attach points go last.
        // Passing null takes the cached weapon points away. The mesh itself stays until
        // ReleaseMesh.
        ReleaseMeshDefData();
        StopBuildEffects();
        SetupWeaponPoints(nullptr, false);
        m_Flair.Clear();
        ReleaseAttachPoints();
    }

    // A loaded star base binds the entry its save names, as a module does.
    void StarBase::ResetMesh()
    {
        // An index of -1 means no entry is in use yet, as after a load, when Transfer has only
        // noted the saved index in m_LoadedMeshIndex.
        if (GetMeshIndexInUse() == -1)
        {
            RestoreMesh(m_LoadedMeshIndex);
            return;
        }
        ReloadMeshInUse();
    }

    Mesh* StarBase::UpdateMeshState(CameraID::Enum /*cameraID*/)
    {
        // While the explosion hides the star base, the caller gets no mesh to draw and the effects
        // below are neither kept alive nor updated.
        if (IsHiddenByExplosion())
        {
            return nullptr;
        }
        KeepBuffEffectsAlive();
        KeepPersistentDamageEffectsAlive();
        // Flair waits for the end of construction; the build effects are updated in both states.
        if (IsBuilt())
        {
            m_Flair.Update();
        }
        UpdateBuildEffects();
        return m_pMesh;
    }

    bool StarBase::IsMeshVisible(CameraID::Enum cameraID) const
    {
        const RenderVisibility& visibility = IRender::GetVisibility(cameraID);
        // Without a valid camera distance the last answer for this camera stands and the cache is
        // left as it is.
        if (!visibility.IsDistanceToCameraValid())
        {
            return m_Visibility[cameraID].isVisible;
        }
        const GameplayConstants* constants = ConstantsOf(this);
        const float multiplier = constants != nullptr ? constants->GetStarBaseRadiusMultiplier() : 0.0f;
        // A render radius of 200 and a multiplier of 10 pass in 2000. The call works on the cached
        // entry for this camera, whose ratio GetVisibilityAlpha reads: a ratio of 0.25 there gives
        // an alpha of 0.75.
        return MeshVisibilityHelper::UpdateCachedInfo(m_Visibility, cameraID, visibility.m_DistanceToCamera,
                                                      GetRenderRadius() * multiplier);
    }

    float StarBase::GetVisibilityAlpha(CameraID::Enum cameraID) const { return 1.0f - m_Visibility[cameraID].ratio; }

    // Icons and the empire window.

    Color StarBase::GetOwnerColor(float alpha) const { return g_HUDColor.GetPlayerDisplayColor(GetPlayerIndex(), alpha); }

    bool StarBase::IsIconVisible(CameraID::Enum cameraID)
    {
        return IsIconVisibleByRule(*this, cameraID, !IsHiddenByExplosion(), false);
    }

    void StarBase::DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha)
    {
        DrawIconByRule(*this, cameraID, screenCenter, alpha, MainViewOverlaySystemDef::Get().iconSizes.starBase, true);
    }

    void StarBase::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        // Only kind 0 has an item to add; another kind is reported and leaves the list untouched.
        if (!VerifyText(kind == 0, u"false"))
        {
            return;
        }
        list.key = 16;
        // The rectangle is the one stored for this camera, so it has to be worked out before the
        // items are collected.
        list.AddBrush(BrushInfo(m_pDef->starBaseDef.mainViewIcon.GetBrush(), IMainViewIcon::GetVisibility(cameraID).iconRectangle,
                                g_HUDColor.GetEntityDisplayColor(this, alpha), BrushDrawMode::Centered));
    }

    // Owner, release and the rest.

    void StarBase::OnPlayerIndexChanged(int oldPlayerIndex, int reason)
    {
        // The base handles the change first. SetSquadsPlayer takes no index, so it depends on the
        // star base already having its new one.
        IPlayerOwned::OnPlayerIndexChanged(oldPlayerIndex, reason);
        SetSquadsPlayer();
    }

    void StarBase::Release()
    {
        // The weapons have to go here, ahead of destruction, because the destructor reports those
        // that are still left.
        ReleaseWeapons();
        LeaveFormation();
        DisownSquads();
    }

    void StarBase::OnNameChosen(int nameIndex)
    {
        const char16_t* text = nameIndex >= 0 ? g_StringSystem.GetStringAt(nameIndex) : nullptr;
        // A negative index or a missing string keeps the current name, and OnNameChanged is not
        // called.
        if (text != nullptr)
        {
            SetName(text);
            OnNameChanged();
        }
    }

    void StarBase::OnFunctionalUpdate()
    {
        Entity* well = FindAncestorOfType(ChildAncestorType::OrbitBody, false);
        // Cargo ships need both trade income and an orbit body to work from; while either is
        // missing the controller is not updated.
        if (CanTrade() && well != nullptr)
        {
            GetCargoShipController().Update(*well);
        }
    }

    void StarBase::OnTradePortStarted()
    {
        if (IPlayer* owner = OwnerPlayerOf(this))
        {
            owner->AddTradePort(*this);
        }
    }

    void StarBase::OnTradePortStopped()
    {
        // Acts on the owner at the time of the call, so it undoes OnTradePortStarted only if the
        // owner has not changed in between.
        if (IPlayer* owner = OwnerPlayerOf(this))
        {
            owner->RemoveTradePort(*this);
        }
    }

    std::u16string StarBase::GetScuttleDisplayName() const { return GetName().Get(); }

    float StarBase::GetBaseScuttleTime() const
    {
        // An unfinished star base has a scuttle time of 0. A finished one bases it on
        // GetBuildTime, which takes in the game speed setting.
        return IsBuilt() ? ShipScuttleTime(*this, GetBuildTime()) : 0.0f;
    }

    float StarBase::GetMinZoomDistance() const
    {
        return GetRadius() * m_pDef->userInterfaceDef.GetMinZoomDistanceMult();
    }

    Brush* StarBase::GetPicture() const { return m_pDef->starBaseDef.picture.GetBrush(); }

    // Saved state.

    template <class IO>
    void StarBase::Transfer(IO& io)
    {
        // Reading and writing run the same lines, which keeps their order in step. A step added
        // here becomes part of both at once, and saves made before it lack that data.
        Archive& archive = io.GetArchive();
        io.Object(u"Basis", m_Basis);
        ShipStateIO<IO>::Transfer(io, static_cast<IAbilityContainer&>(*this));
        TransferAntiMatter(io);
        ShipStateIO<IO>::Transfer(io, static_cast<IAttacker&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IBuildOverTime&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IBuffContainer&>(*this));
        // The index travels as unsigned: -1 is written as 4294967295, and the cast back to int
        // further down makes it -1 again. When reading, the value set here is replaced by the
        // saved one.
        unsigned int meshIndex = unsigned(GetSavedMeshIndex());
        io.UnsignedInt(u"oldMeshNameIndex", meshIndex);
        ShipStateIO<IO>::Transfer(io, static_cast<IChild&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IDamage&>(*this));
        TransferEmpireWindow(io, *this);
        TransferName(io, *this);
        TransferOrbitVelocity(io, *this);
        ShipStateIO<IO>::Transfer(io, static_cast<IOrder&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IParent&>(*this));
        TransferPlayerIndex(io, *this);
        TransferScuttle(io);
        ShipStateIO<IO>::Transfer(io, static_cast<IStats&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<ISquadOwner&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IStarBase&>(*this));
        if constexpr (IO::IS_READING)
        {
            // The index is only noted here; ResetMesh binds the mesh later. The cargo ship
            // controller has separate Read and Write calls, so the two directions part at this
            // point and must stay at the same place in the order.
            m_LoadedMeshIndex = int(meshIndex);
            GetCargoShipController().Read(archive);
        }
        else
        {
            GetCargoShipController().Write(archive);
        }
        ShipStateIO<IO>::Transfer(io, static_cast<IWeaponOwner&>(*this));
        ShipStateIO<IO>::Transfer(io, m_Explosion);
        ShipStateIO<IO>::Transfer(io, static_cast<IMove&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IShipPhysics&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IRigidBody&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IFormationMember&>(*this));
    }

    void StarBase::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void StarBase::Save(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Transfer is shared with reading and so is not const, which makes the cast necessary. It
    // holds only as long as the writing path leaves the members unchanged.
    void StarBase::Save(Archive& archive) const { const_cast<StarBase&>(*this).Save(archive); }

    // The receiver decides what becomes of a term, so this list need not know whether it is summed
    // or written out. WriteCheckSumText passes a CheckSumTermLine, for which the labels, with
    // their spaces and commas, are the text of the log line.
    template <class Terms>
    void StarBase::ListCheckSumTerms(Terms& terms) const
    {
        const CargoShipController& cargo = GetCargoShipController();
        terms.Term(u"Ba=", CalculateTransformCheckSum(m_Basis));
        terms.Term(u" , AC=", IAbilityContainer::GetCheckSum());
        terms.Term(u", AM=", IAntiMatterPool::GetCheckSum());
        terms.Term(u" , AT=", IAttacker::GetCheckSum());
        terms.Term(u" , BOT=", IBuildOverTime::GetCheckSum());
        terms.Term(u" , BC=", IBuffContainer::GetCheckSum());
        // The build effects keep nothing that is summed: the term stays 0.
        terms.Term(u" , BE=", 0u);
        terms.Term(u" , DA=", IDamage::GetCheckSum());
        terms.Term(u" , NA=", IName::GetCheckSum(GetName()));
        terms.Term(u" , OR=", CalculateVector3CheckSum(GetOrbitVelocity()));
        terms.Term(u" , OD=", IOrder::GetCheckSum());
        // The cast turns -1 into 4294967295, which counts as minus 1 in a 32-bit unsigned sum.
        terms.Term(u" , PL=", uint32_t(GetPlayerIndex()));
        terms.Term(u" , SPa=", CalculateCheckSum(GetRadius()));
        // The added 1 keeps a scuttling star base apart from one that is not, even when the
        // checksum of the remaining time is 0: the terms are then 1 and 0.
        terms.Term(u", SC=", IsScuttled() ? 1u + CalculateCheckSum(GetRemainingScuttleTime()) : 0u);
        terms.Term(u" , ST=", IStats::GetCheckSum());
        terms.Term(u", SqO=", ISquadOwner::GetCheckSum());
        terms.Term(u" , TP=",
                   CalculateEntityListCheckSum(cargo.GetCargoShips()) + CalculateCheckSum(cargo.GetNextSpawnTime()));
        // Only the number of weapons enters here, so a change inside a weapon does not move this
        // term.
        terms.Term(u" , WO=", uint32_t(GetWeaponCount()));
        terms.Term(u" , IM=", IMove::GetCheckSum());
        terms.Term(u" , IS=", IShipPhysics::GetCheckSum());
        terms.Term(u" , IR=", IRigidBody::GetCheckSum());
        terms.Term(u" , IF=", IFormationMember::GetCheckSum());
        // The star base part writes its own line ("ISB:").
        terms.Unlabelled(IStarBase::GetCheckSum());
    }

    uint32_t StarBase::GetCheckSum() const { return SumCheckSumTerms(*this); }

    void StarBase::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        CheckSumTermLine line;
        ListCheckSumTerms(line);
        line.Text(u"\n");
        log->WriteSyncLog(line.Get());
        // The star base part has no label in the first line, so comparing two logs takes both
        // lines.
        FixedString<64> starBaseLine;
        String::Format(starBaseLine, u"ISB:%d\n", int(IStarBase::GetCheckSum()));
        log->WriteSyncLog(starBaseLine.Get());
    }
}

KVAR_ENTITY_CLASS_FACTORY(StarBase, StarBase, StarBaseDef)
