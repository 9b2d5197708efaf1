/*
 * Runs an orbital structure that belongs to a planet, from its construction to its death, with its
 * saved state, checksum, level mesh and icon. Finishing the build refreshes field tiers and
 * culture, fills half the antimatter pool and may swap the module for a mine. OnDeath credits the
 * kill and starts the effects, and UpdateDead steps them afterwards. The module must leave its
 * planet's module list, through OnDetachedFromGalaxy or Release, before it is destroyed. Planet,
 * galaxy and owner may each be missing, so the methods test for them before use.
 */
#include "Game/Entity/Types/PlanetModuleOrbit.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/ScuttleCheckSum.h"
#include "Game/Entity/Support/ShipEntityRules.h"
#include "Game/Entity/Support/ShipMeshLevelCaches.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Support/UnitDeathStep.h"
#include "Game/Entity/Types/PlanetModuleOrbitDef.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Entity/Support/CheckSumTerms.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerResearch.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // Module meshes load their textures at the modules' own quality settings.
        constexpr Mesh::TextureOptions MODULE_MESH_OPTIONS{true, true, 21, 22, 23};
        constexpr int TICKS_PER_BASIS_SAMPLE = 50;
        // The item list's unique ID of a module's icon.
        constexpr int MODULE_ICON_ITEM = 15;

        IPlanet* PlanetPartOf(Entity* planet) { return planet != nullptr ? planet->GetIPlanetPtr() : nullptr; }

        // Culture modules change who leads the planet's culture.
        void UpdatePlanetCulture(Entity* planet)
        {
            if (IOrbitBody* body = planet != nullptr ? planet->GetIOrbitBodyPtr() : nullptr)
            {
                body->GetCultureInfo().UpdateDominantCulture();
            }
        }
    }

    // The module keeps a pointer to the definition and hands its parts addresses inside it, so the
    // definition must outlive each module made from it.
    PlanetModuleOrbit::PlanetModuleOrbit(PlanetModuleOrbitDef& def)
        : Entity(&def)
        , IAbilityContainer(&def.abilityContainerDef, this)
        , IAntiMatterPool(this)
        , IAutoRotate(this, &def.autoRotateDef)
        , IBuildOverTime(this, &def.buildOverTimeDef)
        , IBuffContainer(this)
        , IChangeMesh<10>(&def.changeMeshDef)
        , IChild(this)
        , ICollidable(this)
        , IDamage(this, &def.damageDef)
        , IEmpireWindow(this)
        , IFormationMember(this, &def.formationMemberDef)
        , IHUD(&def.hudDef)
        , IOrder(this)
        , IParent(this)
        , IPlanetModule(this, &def.planetModuleDef)
        , IPlayerOwned(this)
        , IRender(this, TICKS_PER_BASIS_SAMPLE, &def.renderDef)
        , IShield(&def.shieldDef, def.name.GetText())
        , IScuttle(this)
        , IUnitSound(&def.unitSoundDef)
        , m_pDef(&def)
    {
        m_DestructionEffect.Setup(&def.explosionName, this);
    }

    PlanetModuleOrbit::~PlanetModuleOrbit()
    {
        // Detaching is the planet's work (RemoveModule); a module destroyed
        // while still attached would leave the planet a dangling entry.
        VerifyText(GetPlanet() == nullptr, u"m_pPlanet == NULL");
        VerifyText(GetResourceAsteroid() == nullptr, u"resourceAsteroid == NULL");
        VerifyText(m_pMesh == nullptr, u"m_pMesh == NULL");
        // The attach points were set up from the mesh, so they go before the mesh itself is
        // released.
        ClearMeshInfo();
        ReleaseMesh();
    }

    // Saved state.

    template <class IO>
    void PlanetModuleOrbit::Transfer(IO& io)
    {
        // Load and Save both run this one template, so the order of the calls is the save format.
        // Moving or adding a part changes both directions together, and saves written before the
        // change no longer line up.
        ShipStateIO<IO>::Transfer(io, static_cast<IAbilityContainer&>(*this));
        TransferAntiMatter(io);
        // The index in use wins; otherwise the index from the last load is written back, so a
        // module saved before its mesh was bound keeps its level. With 2 in use, 2 is written;
        // with none in use (-1) and 3 loaded, 3 is written. If both are -1, the unsigned value
        // wraps and the cast on reading gives -1 again.
        unsigned int meshIndex = unsigned(GetMeshIndexInUse() != -1 ? GetMeshIndexInUse() : m_LoadedMeshIndex);
        io.UnsignedInt(u"oldMeshNameIndex", meshIndex);
        if constexpr (IO::IS_READING)
        {
            // Only remembered here: ResetMesh hands it to RestoreMesh when no entry is in use yet,
            // and ApplyMeshInfo sets it back to -1.
            m_LoadedMeshIndex = int(meshIndex);
        }
        ShipStateIO<IO>::Transfer(io, static_cast<IDamage&>(*this));
        TransferPlayerIndex(io, *this);
        ShipStateIO<IO>::Transfer(io, static_cast<IPlanetModule&>(*this));
        io.Object(u"Basis", m_Basis);
        ShipStateIO<IO>::Transfer(io, static_cast<IBuildOverTime&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IBuffContainer&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IChild&>(*this));
        TransferEmpireWindow(io, *this);
        ShipStateIO<IO>::Transfer(io, static_cast<IParent&>(*this));
        TransferOrbitVelocity(io, *this);
        ShipStateIO<IO>::Transfer(io, static_cast<IOrder&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IStats&>(*this));
        TransferScuttle(io);
        ShipStateIO<IO>::Transfer(io, m_DestructionEffect);
        ShipStateIO<IO>::Transfer(io, static_cast<IFormationMember&>(*this));
    }

    void PlanetModuleOrbit::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetModuleOrbit::Save(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void PlanetModuleOrbit::Save(Archive& archive) const
    {
        // The empire window saves the whole module, through the kind's Save.
        const_cast<PlanetModuleOrbit*>(this)->Save(archive);
    }

    template <class Terms>
    void PlanetModuleOrbit::ListCheckSumTerms(Terms& terms) const
    {
        // A missing planet, asteroid or parent counts as 0 in the sum.
        const auto idOf = [](const Entity* e) { return e != nullptr ? uint32_t(e->GetEntityID()) : 0u; };
        terms.Term(u": AC-", IAbilityContainer::GetCheckSum());
        terms.Term(u" AM-", IAntiMatterPool::GetCheckSum());
        terms.Term(u" DA-", IDamage::GetCheckSum());
        terms.Term(u" PO-", uint32_t(GetPlayerIndex()));
        // Both IDs share one term: planet 40 with asteroid 7 gives 47, and without an asteroid the
        // term is the planet's ID alone.
        terms.Term(u" PM-", idOf(GetPlanet()) + idOf(GetResourceAsteroid()));
        terms.Term(u" BA-", CalculateTransformCheckSum(GetBasis()));
        terms.Term(u" BOT-", IBuildOverTime::GetCheckSum());
        terms.Term(u" BC-", IBuffContainer::GetCheckSum());
        terms.Term(u" CH-", idOf(GetParent()));
        terms.Term(u" PA-", IParent::GetCheckSum());
        terms.Term(u" OB-", CalculateVector3CheckSum(GetOrbitVelocity()));
        terms.Term(u" OD-", IOrder::GetCheckSum());
        terms.Term(u" ST-", IStats::GetCheckSum());
        terms.Term(u" SC-", GetScuttleCheckSum(*this));
        terms.Term(u" SP-", GetSpatialCheckSum(*this));
        terms.Term(u" EX-", GetDestructionEffect().GetCheckSum());
        terms.Term(u" FO-", IFormationMember::GetCheckSum());
        // Summed but never shown in the line.
        terms.Unlabelled(uint32_t(GetMeshIndexInUse()));
        terms.Unlabelled(GetKindCheckSum());
    }

    // Adds up the same list that WriteCheckSumText prints, so a term added to ListCheckSumTerms
    // reaches the total and the sync line together.
    uint32_t PlanetModuleOrbit::GetCheckSum() const { return SumCheckSumTerms(*this); }

    void PlanetModuleOrbit::WriteCheckSumText() const
    {
        // Without a galaxy, or without a checksum system in it, nothing is written, the damage and
        // buff texts included.
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        // The line starts with the total, the kind's part included.
        CheckSumTermLine line;
        FixedString<16> total;
        // The total is printed as a signed number, so a checksum of 4294967295 appears as -1. The
        // longest result, -2147483648, has 11 characters and fits the buffer.
        String::Format(total, u"%d", int(GetCheckSum()));
        line.Text(total.Get());
        ListCheckSumTerms(line);
        line.Text(u"\n");
        log->WriteSyncLog(line.Get());
        // Damage and buffs write their own text after the module's line, which is already in the
        // log by now.
        IDamage::WriteCheckSumText();
        IBuffContainer::WriteCheckSumText();
    }

    // Antimatter and damage.

    bool PlanetModuleOrbit::IsBuiltAndNotSuppressed() const
    {
        // One failing condition is enough to stop regeneration, since CanRegenerate is this test
        // and nothing more.
        return IsConstructionFinished() && !IsRegenerationDisabled() && !IsPhasedOut();
    }

    float PlanetModuleOrbit::GetBaseMaxAntiMatter() const { return m_pDef->maxAntiMatter; }
    float PlanetModuleOrbit::GetBaseAntiMatterRestoreRate() const { return m_pDef->antiMatterRestoreRate; }

    bool PlanetModuleOrbit::CanRegenerate() const { return IsBuiltAndNotSuppressed(); }

    // The maximum hull and shield points hold from the start of the build, while the restore
    // rates, armor and mitigation below stay 0 until it is finished.
    float PlanetModuleOrbit::GetBaseMaxHullPoints() const { return m_pDef->planetModuleDef.maxHullPoints; }
    float PlanetModuleOrbit::GetBaseMaxShieldPoints() const { return m_pDef->planetModuleDef.maxShieldPoints; }

    float PlanetModuleOrbit::GetBaseHullPointRestoreRate() const
    {
        return IsConstructionFinished() ? m_pDef->planetModuleDef.hullPointRestoreRate : 0.0f;
    }

    float PlanetModuleOrbit::GetBaseShieldPointRestoreRate() const
    {
        return IsConstructionFinished() ? m_pDef->planetModuleDef.shieldPointRestoreRate : 0.0f;
    }

    float PlanetModuleOrbit::GetBaseArmorPoints() const
    {
        return IsConstructionFinished() ? m_pDef->planetModuleDef.baseArmorPoints : 0.0f;
    }

    float PlanetModuleOrbit::GetBaseMaxShieldMitigation() const
    {
        return IsConstructionFinished() ? m_pDef->planetModuleDef.maxShieldMitigation : 0.0f;
    }

    float PlanetModuleOrbit::GetExperienceForDestroying() const
    {
        const float full = m_pDef->planetModuleDef.experiencePointsForDestroying;
        // An unfinished module is worth its built share: at a construction share of 0.4, one worth
        // 50 points gives 20.
        return IsConstructionFinished() ? full : full * GetConstructionPerc();
    }

    Price PlanetModuleOrbit::GetSalvagePrice() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        Price price = m_pDef->planetModuleDef.GetBuildPrice(*this, galaxy);
        const Entity* planet = GetPlanet();
        // The price modifiers are taken from the planet, so they apply only while planet and
        // module have the same owner. The test for -1 keeps an unowned module on an unowned planet
        // from passing as a match.
        if (planet != nullptr && GetPlayerIndex() != -1 &&
            IPlayerOwned::GetEntityPlayerOwnerIndex(planet) == GetPlayerIndex())
        {
            price = PlayerResearch::ApplyPriceModifiers(price, *planet);
        }
        // A build that makes no copies is one module (a division by 0 would
        // pay out infinity).
        const unsigned int copies = m_pDef->planetModuleDef.spawnCount;
        // One build price covers all the copies, so each module pays back only its part: with a
        // spawnCount of 5 and a price of 1000 credits, the share is 0.2 and one module counts for
        // 200. A spawnCount of 0 or 1 gives the full price.
        const float share = copies > 1 ? 1.0f / float(copies) : 1.0f;
        return Price(price.m_Credits * share, price.m_Metal * share, price.m_Crystal * share);
    }

    void PlanetModuleOrbit::OnDeath(Entity* killer)
    {
        // Crediting the killer and leaving the formation happen on each death; the explosion, the
        // owner's loss and the salvage depend on the check between them.
        CreditKill(killer, UnitStatType::NumModulesKilled);
        if (ShouldPlayDeathEffects())
        {
            m_DestructionEffect.Start();
            OnOwnerDeath(killer);
            // The salvage price is that of a complete module; the construction share is passed
            // beside it so that an unfinished one can be paid for in proportion.
            GiveSalvage(GetConstructionPerc(), GetSalvagePrice());
        }
        LeaveFormation();
    }

    void PlanetModuleOrbit::UpdateDead(float elapsed)
    {
        // A group with nothing to play releases the module on this step:
        // waiting for an effect that never runs would keep it forever.
        StepUnitDeath(*this, m_DestructionEffect, elapsed,
                      [this]()
                      {
                          m_Flair.StopAll();
                          StopBuildEffect();
                      });
    }

    void PlanetModuleOrbit::OnDetachedFromGalaxy()
    {
        // The planet is taken before RemoveModule, because the culture update at the end still
        // needs it once the module has left.
        Entity* planet = GetPlanet();
        if (IPlanet* part = PlanetPartOf(planet))
        {
            part->GetModules()->RemoveModule(*this, false);
        }
        if (IPlayer* owner = OwnerPlayerOf(this))
        {
            owner->UpdateFieldTiers();
        }
        if (m_pDef->planetModuleDef.cultureSpreadRate > 0.0f)
        {
            // This runs after the removal, so that the planet's dominant culture is worked out
            // without the module.
            UpdatePlanetCulture(planet);
        }
    }

    // Construction.

    float PlanetModuleOrbit::GetBaseBuildTime(Entity* player) const
    {
        const float base = m_pDef->buildOverTimeDef.baseBuildTime;
        const IPlayer* owner = PlayerOf(player);
        if (owner == nullptr)
        {
            return base;
        }
        const float m = owner->GetResearchFloatModifier(ResearchFloatModifierType::ModuleBuildRateAdjustment);
        // A bonus divides the time and a penalty multiplies it. With a base of 60, a modifier of
        // 0.5 gives 40 and one of -0.5 gives 90; at 0 both formulas give 60. Using the division
        // for penalties too would divide by 0 at -1, where the product gives 120.
        return m >= 0.0f ? base / (1.0f + m) : base * (1.0f - m);
    }

    float PlanetModuleOrbit::GetBuildTime() const
    {
        // On a planet the time comes from the planet's modules, by the module's type; the base
        // time with its owner's research is the fallback for a module without a planet.
        const IPlanet* planet = PlanetPartOf(GetPlanet());
        return planet != nullptr ? planet->GetModules()->GetModuleBuildTime(m_pDef->name)
                                 : GetBaseBuildTime(IPlayerOwned::GetEntityPlayerOwner(this));
    }

    // Construction waits while the owner lacks a prerequisite or the planet's slot check fails. A
    // module without an owner skips the first test, and one without a planet skips the second.
    bool PlanetModuleOrbit::CanConstructionProgress() const
    {
        if (const IPlayer* owner = OwnerPlayerOf(this))
        {
            if (!owner->ArePrerequisitesMet(m_pDef->planetModuleDef.prerequisites, false, false))
            {
                return false;
            }
        }
        // The module itself already counts among the slots in use.
        const IPlanet* planet = PlanetPartOf(GetPlanet());
        return planet == nullptr || planet->GetModules()->CheckModuleSlots(m_pDef->name,
                                                                            false, false, true, false, nullptr);
    }

    void PlanetModuleOrbit::PostCompletionMessage()
    {
        Galaxy* galaxy = GetGalaxy();
        // Only the local player hears of a completed module, and only of their own. The separate
        // test for -1 keeps an unowned module silent even if the local index is -1 as well.
        if (galaxy == nullptr || GetPlayerIndex() == -1 || GetPlayerIndex() != galaxy->GetGame().GetLocalPlayerIndex())
        {
            return;
        }
        Entity* planet = GetPlanet();
        if (m_pDef->planetModuleDef.planetModuleRoleType == PlanetModuleRoleType::SPACEMINE &&
            VerifyText(planet != nullptr, u"planet != 0"))
        {
            // A batch of mines reports once, when its last mine is done.
            const IPlanet* part = PlanetPartOf(planet);
            if (part != nullptr)
            {
                EntityList all;
                EntityList functional;
                PlanetModules::CollectModulesByRole(all, part->GetModules()->GetAllModules(),
                                                    PlanetModuleRoleType::SPACEMINE, false);
                PlanetModules::CollectModulesByRole(functional, part->GetModules()->GetAllModules(),
                                                    PlanetModuleRoleType::SPACEMINE, true);
                // With 5 mines on the planet and 4 of them functional nothing is posted; at 5 of 5
                // the message goes out. The lists cover the planet's mines of every batch, so a
                // second batch still being built holds the message back too.
                if (all.Size() > functional.Size())
                {
                    return;
                }
            }
        }
        GameEventSystem* events = galaxy->GetGameEventSystem();
        if (events == nullptr)
        {
            return;
        }
        const MainViewInterface& names = MainViewInterface::Get();
        const MainViewInterface::DisplayName moduleName = names.GetEntityDisplayName(*this);
        const MainViewInterface::DisplayName planetName =
            planet != nullptr ? names.GetEntityDisplayName(*planet) : MainViewInterface::DisplayName();
        FixedString<512> text;
        // The localized text is the format string, so each translation must take the module's name
        // first and the planet's second.
        String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_MODULECOMPLETE"), moduleName.Get(),
                       planetName.Get());
        events->AddGameEvent(GameEvent(GameEventType::ModuleComplete, text.Get(), this));
    }

    void PlanetModuleOrbit::OnConstructionFinished(Entity* player)
    {
        if (IPlayer* builder = PlayerOf(player))
        {
            builder->UpdateFieldTiers();
        }
        PostCompletionMessage();
        if (m_pDef->planetModuleDef.cultureSpreadRate > 0.0f)
        {
            UpdatePlanetCulture(GetPlanet());
        }
        Galaxy* galaxy = GetGalaxy();
        // A module without a pool keeps its files' -1 for a maximum: half of
        // that is no amount to give.
        if (HasAntiMatterPool())
        {
            AddAntiMatter(0.5f * GetMaxAntiMatter(galaxy));
        }
        if (galaxy != nullptr)
        {
            galaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::ModuleCompleted,
                                                             EntityDefName(m_pDef->name.GetText()), GetPlayerIndex());
        }
        // The swap comes last because it kills this module: the message, the culture update and
        // the tutorial notice above need it still alive and in place.
        if (m_pDef->planetModuleDef.swapMineType.IsValid())
        {
            SwapForMine();
        }
    }

    void PlanetModuleOrbit::SwapForMine()
    {
        Galaxy* galaxy = GetGalaxy();
        Entity* mine = galaxy != nullptr ? galaxy->CreateEntity(m_pDef->planetModuleDef.swapMineType) : nullptr;
        if (mine != nullptr)
        {
            // A mine is laid as any other is, ready to strike once its delay
            // has run; anything else merely changes hands.
            if (ISpaceMine* spaceMine = mine->GetISpaceMinePtr())
            {
                spaceMine->Init(GetPlayerIndex());
            }
            else if (IPlayerOwned* owned = mine->GetIPlayerOwnedPtr())
            {
                owned->SetPlayerIndex(GetPlayerIndex(), 0);
            }
            if (IChild* child = mine->GetIChildPtr())
            {
                // The mine hangs under the orbit body above the module, not under the module,
                // which is about to be killed.
                child->SetParent(FindAncestorOfType(ChildAncestorType::OrbitBody, true));
            }
            if (ISpatialModification* spatial = mine->GetISpatialModificationPtr())
            {
                // Position and orbit velocity are copied while the module still holds them, so the
                // mine takes over exactly where the module was. This has to stay ahead of the Kill
                // below.
                spatial->GetModifiableBasis() = m_Basis;
            }
            if (IOrbiter* orbiter = mine->GetIOrbiterPtr())
            {
                orbiter->SetOrbitVelocity(GetOrbitVelocity());
            }
        }
        // The module's place is the mine's now: it goes without a killer and
        // without effects. Nothing was destroyed, so nothing is salvaged,
        // exploded or counted as a loss.
        Kill(nullptr, false);
        if (galaxy != nullptr)
        {
            // One entity has gone and another may stand in its place, so visibility is worked out
            // again at once.
            galaxy->UpdateVisibility();
        }
    }

    // The level mesh.

    ShipMeshLevelData* PlanetModuleOrbit::GetLevelData(int index) const
    {
        // An index of -1, meaning no entry in use, gives null just as one past the end does, so
        // callers must test the result. The data belongs to the definition, so modules of one type
        // share it for each level.
        if (index < 0 || index >= m_pDef->changeMeshDef.meshNameInfos.Size())
        {
            return nullptr;
        }
        return &m_pDef->meshLevelCaches.Get(index);
    }

    void PlanetModuleOrbit::LoadMesh(const char16_t* meshName)
    {
        // A mesh still bound makes the call give up and keep it. Loading over it would overwrite
        // the only pointer through which ReleaseMesh can let it go.
        if (!VerifyText(m_pMesh == nullptr, u"m_pMesh == NULL"))
        {
            return;
        }
        m_pMesh = DataMesh::Get(meshName, MODULE_MESH_OPTIONS, m_pDef->name.GetText(), u"MeshName");
        VerifyText(m_pMesh != nullptr, u"m_pMesh != NULL");
    }

    void PlanetModuleOrbit::ReleaseMesh()
    {
        DataMesh::Release(m_pMesh);
    }

    void PlanetModuleOrbit::ApplyMeshInfo(int index)
    {
        ShipMeshLevelData* data = GetLevelData(index);
        if (!Verify(data != nullptr))
        {
            return;
        }
        // Attach points are read from mesh data, so they are set up only from a mesh that is bound
        // and loaded. The flair comes from the definition and is set up either way.
        if (m_pMesh != nullptr && m_pMesh->GetData().IsLoaded())
        {
            SetupAttachPoints(*m_pMesh, &data->buffAttachPoints);
        }
        m_Flair.Setup(&m_pDef->changeMeshDef.meshNameInfos[index].GetFlairEffectsDef(), *this);
        // The index from the save has served its purpose. Left in place, it would be written out
        // as an outdated level if the module were saved with no entry in use.
        m_LoadedMeshIndex = -1;
    }

    void PlanetModuleOrbit::ClearMeshInfo()
    {
        m_Flair.Clear();
        ReleaseAttachPoints();
    }

    // A loaded module binds the entry its save names: its radius (its
    // mesh's) is simulation state, which a loaded game must have before its
    // first tick, as the running game had it since the module was built.
    void PlanetModuleOrbit::ResetMesh()
    {
        // This branch is the first binding after a load. Once an entry is in use,
        // m_LoadedMeshIndex no longer counts and the current entry is simply reloaded.
        if (GetMeshIndexInUse() == -1)
        {
            RestoreMesh(m_LoadedMeshIndex);
            return;
        }
        ReloadMeshInUse();
    }

    float PlanetModuleOrbit::GetMeshBoundingRadius() const
    {
        // Without a mesh the radius is 0, so anything sized from it needs the mesh bound first.
        return m_pMesh != nullptr ? m_pMesh->GetData().GetBoundingRadius() : 0.0f;
    }

    Mesh* PlanetModuleOrbit::UpdateMeshState(CameraID::Enum)
    {
        // From the hide moment on no mesh is drawn, and the early return also stops renewing the
        // buff and damage effects, which would otherwise go on around nothing.
        if (m_DestructionEffect.HasPassedHideMoment())
        {
            return nullptr;
        }
        KeepBuffEffectsAlive();
        KeepPersistentDamageEffectsAlive();
        // Flair belongs to a working module, so it is not updated while the module is under
        // construction.
        if (IsConstructionFinished())
        {
            m_Flair.Update();
        }
        return m_pMesh;
    }

    bool PlanetModuleOrbit::IsMeshVisible(CameraID::Enum cameraID) const
    {
        const Entity* planet = GetPlanet();
        if (planet == nullptr)
        {
            return true;
        }
        // A module is drawn with its planet, and no farther than its own
        // distance from the camera.
        const IMesh* planetMesh = planet->GetIMeshPtr();
        if (planetMesh != nullptr && !planetMesh->IsMeshVisible(cameraID))
        {
            return false;
        }
        const Galaxy* galaxy = GetGalaxy();
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const float multiplier = constants != nullptr ? constants->GetPlanetModuleRadiusMultiplier() : 0.0f;
        if (multiplier <= 0.0f)
        {
            // Constants without the module's distance: the planet's answer
            // stands, unfaded.
            m_MeshVisibility[cameraID].isVisible = true;
            m_MeshVisibility[cameraID].ratio = 0.0f;
            return true;
        }
        const RenderVisibility& visibility = IRender::GetVisibility(cameraID);
        if (!visibility.IsDistanceToCameraValid())
        {
            // No valid distance is known for this camera, so the last answer is kept instead of
            // one worked out from a meaningless number.
            return m_MeshVisibility[cameraID].isVisible;
        }
        // The limit grows with the module's size: a render radius of 200 and a multiplier of 50
        // give 10000. The call also refreshes the cached ratio that GetVisibilityAlpha reads.
        return MeshVisibilityHelper::UpdateCachedInfo(m_MeshVisibility, cameraID, visibility.m_DistanceToCamera,
                                                      GetRenderRadius() * multiplier);
    }

    float PlanetModuleOrbit::GetVisibilityAlpha(CameraID::Enum cameraID) const
    {
        // The ratio is only as recent as the last IsMeshVisible call that updated this camera's
        // entry. A ratio of 0 draws the module solid, and 0.25 gives an alpha of 0.75.
        return 1.0f - m_MeshVisibility[cameraID].ratio;
    }

    Entity* PlanetModuleOrbit::GetOwningStar() const
    {
        // A module has no star of its own to name; it passes on the answer of its planet, or null
        // when it has none.
        const Entity* planet = GetPlanet();
        const IRender* render = planet != nullptr ? planet->GetIRenderPtr() : nullptr;
        return render != nullptr ? render->GetOwningStar() : nullptr;
    }

    // Empire window and icons.

    bool PlanetModuleOrbit::CanGroupWith(const Entity* other) const
    {
        // The definition is tested here because the comparison below reads its name. Modules group
        // when type and owner both match, so two unowned modules of one type can group as well.
        if (other == nullptr || other->GetIPlanetModulePtr() == nullptr || other->GetDef() == nullptr)
        {
            return false;
        }
        return other->GetDef()->name == m_pDef->name &&
               IPlayerOwned::GetEntityPlayerOwnerIndex(other) == GetPlayerIndex();
    }

    Color PlanetModuleOrbit::GetOwnerColor(float alpha) const
    {
        return g_HUDColor.GetPlayerDisplayColor(GetPlayerIndex(), alpha);
    }

    bool PlanetModuleOrbit::IsIconVisible(CameraID::Enum cameraID)
    {
        // The icon disappears at the same moment as the mesh, since UpdateMeshState tests the same
        // hide moment.
        return IsIconVisibleByRule(*this, cameraID, !m_DestructionEffect.HasPassedHideMoment(), false);
    }

    void PlanetModuleOrbit::DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha)
    {
        DrawIconByRule(*this, cameraID, screenCenter, alpha, MainViewOverlaySystemDef::Get().iconSizes.module, false);
    }

    void PlanetModuleOrbit::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        // Only kind 0 has an icon; for another kind the list is left unchanged.
        if (!VerifyText(kind == 0, u"false"))
        {
            return;
        }
        list.key = MODULE_ICON_ITEM;
        // The rectangle is the one stored for this camera's icon, and the overlays get the same
        // one so that they line up with the brush.
        const Rectangle& area = IMainViewIcon::GetVisibility(cameraID).iconRectangle;
        list.AddBrush(BrushInfo(m_pDef->mainViewIcon.GetBrush(), area, g_HUDColor.GetEntityDisplayColor(this, alpha),
                                BrushDrawMode::Centered));
        MainViewInterface::Get().AddIconOverlays(list, *this, area, alpha, true);
    }

    // Ownership and release.

    void PlanetModuleOrbit::OnPlayerIndexChanged(int oldPlayerIndex, int reason)
    {
        // The general owner change goes first, so the squads are updated when the module already
        // has its new owner.
        IPlayerOwned::OnPlayerIndexChanged(oldPlayerIndex, reason);
        if (ISquadOwner* squads = GetISquadOwnerPtr())
        {
            squads->SetSquadsPlayer();
        }
    }

    void PlanetModuleOrbit::Release()
    {
        // The destructor expects the module to be off its planet, so a module that is still
        // attached is taken off the planet's list here.
        if (IPlanet* planet = PlanetPartOf(GetPlanet()))
        {
            planet->GetModules()->RemoveModule(*this, true);
        }
        // A module that died has already left its formation in OnDeath; this call covers one
        // released without dying.
        LeaveFormation();
    }

    // Scuttle and user interface.

    std::u16string PlanetModuleOrbit::GetScuttleDisplayName() const
    {
        const char16_t* text = g_StringSystem.GetString(m_pDef->planetModuleDef.nameStringID.Get());
        // A string built from a null pointer is undefined behavior, so a missing text becomes an
        // empty name.
        return text != nullptr ? std::u16string(text) : std::u16string();
    }

    float PlanetModuleOrbit::GetBaseScuttleTime() const
    {
        // An unfinished module has a base scuttle time of 0; for a finished one the time is
        // derived from its build time.
        return IsConstructionFinished() ? ShipScuttleTime(*this, GetBuildTime()) : 0.0f;
    }

    float PlanetModuleOrbit::GetMinZoomDistance() const
    {
        // The limit scales with the module's size: a radius of 100 and a multiplier of 1.5 keep
        // the camera at least 150 away.
        return GetRadius() * m_pDef->userInterfaceDef.GetMinZoomDistanceMult();
    }

    Brush* PlanetModuleOrbit::GetPicture() const { return m_pDef->picture.GetBrush(); }
}
