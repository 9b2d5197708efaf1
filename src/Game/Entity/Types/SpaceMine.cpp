/*
 * Runs a space mine, a unit put together from parts for abilities, buffs, damage, movement, orders
 * and scuttling, with its mesh, flair and death explosion held by the mine itself. The base stat
 * getters take their numbers from the definition. Load and Save walk the parts in one order, and
 * one list of terms serves both the checksum and the sync-log line. On death the explosion starts,
 * UpdateDead steps it, and its hide moment takes away icon and mesh. Visibility is cached per
 * camera by IsMeshVisible, and GetVisibilityAlpha reads that cache.
 */
#include "Game/Entity/Types/SpaceMine.h"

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
#include "Engine/Time/Timer.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Support/ScuttleCheckSum.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Support/UnitDeathStep.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Entity/Support/CheckSumTerms.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Render/Effect/ExplosionEffectDef.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // Mine meshes load their textures at the mines' own quality settings.
        constexpr int TICKS_PER_BASIS_SAMPLE = 10;
        // The item list's unique ID of a mine's icon.
        constexpr int MINE_ICON_ITEM = 17;
    }

    // The parts get pointers into the definition and m_pDef keeps the whole of it, so it must
    // outlive the mine. Unlike an asteroid, a mine binds its mesh right here, since its definition
    // names just one.
    SpaceMine::SpaceMine(SpaceMineDef& def)
        : Entity(&def)
        , IAbilityContainer(&def.abilityContainerDef, this)
        , IAntiMatterPool(this)
        , IBuffContainer(this)
        , IChild(this)
        , IDamage(this, &def.damageDef)
        , IEmpireWindow(this)
        , IHUD(&def.hudDef)
        , IMove(this)
        , IOrder(this)
        , IPlayerOwned(this)
        , IRender(this, TICKS_PER_BASIS_SAMPLE, &def.renderDef)
        , IRigidBody(this, &def.rigidBodyDef)
        , IScuttle(this)
        , IShipPhysics(this, &def.shipPhysicsDef)
        , ISpaceMine(this, &def.spaceMineDef)
        , IUnitSound(&def.unitSoundDef)
        , m_pDef(&def)
    {
        // A missing mesh is reported by the look-up; the mine goes on
        // without one.
        m_pMesh = EntityMeshRenderer::LoadSpaceMineMesh(def.meshName.Get(), def.name.GetText(), u"MeshName");
        m_DeathExplosion.Setup(&def.explosionName, this);
        m_Flair.Setup(&def.meshFlairData, *this);
        // Buff attach points are taken from the mesh, so without one this step is left out.
        if (m_pMesh != nullptr)
        {
            IBuffContainer::SetupAttachPoints(*m_pMesh, &def.meshBuffData);
        }
    }

    SpaceMine::~SpaceMine()
    {
        // The flair goes first, while the mesh is still held.
        m_Flair.Clear();
        DataMesh::Release(m_pMesh);
    }

    // The reads mirror Save step by step; a part added or moved in one must be added or moved in
    // the other, or what follows is read from the wrong place. Mesh and flair are not saved, as
    // the constructor has already set them up from the definition.
    void SpaceMine::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"Basis", m_Basis);
        IAbilityContainer::Load(archive);
        TransferAntiMatter(io);
        IBuffContainer::Load(archive);
        IChild::Load(archive);
        IDamage::Load(archive);
        IEmpireWindow::Load(archive);
        IMove::Load(archive);
        // The velocity is reached only through getter and setter, so it is read into a local. The
        // local starts from the current value and stays defined even if the read leaves it alone.
        Vector3 orbitVelocity = GetOrbitVelocity();
        archive.ReadVector3(u"OrbitVelocity", orbitVelocity);
        SetOrbitVelocity(orbitVelocity);
        IOrder::Load(archive);
        LoadPlayerIndex(archive);
        IRigidBody::Load(archive);
        TransferScuttle(io);
        IShipPhysics::Load(archive);
        ISpaceMine::Load(archive);
        m_DeathExplosion.Load(archive);
    }

    // Antimatter and scuttle state go through the same Transfer functions as in Load, here with a
    // writer, so their fields need no second list.
    void SpaceMine::Save(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Object(u"Basis", m_Basis);
        IAbilityContainer::Save(archive);
        TransferAntiMatter(io);
        IBuffContainer::Save(archive);
        IChild::Save(archive);
        IDamage::Save(archive);
        IEmpireWindow::Save(archive);
        IMove::Save(archive);
        Vector3 orbitVelocity = GetOrbitVelocity();
        archive.WriteVector3(u"OrbitVelocity", orbitVelocity);
        IOrder::Save(archive);
        SavePlayerIndex(archive);
        IRigidBody::Save(archive);
        TransferScuttle(io);
        IShipPhysics::Save(archive);
        ISpaceMine::Save(archive);
        m_DeathExplosion.Save(archive);
    }

    // Lists the checksum's terms once for two users: one adds them up, the other prints them. A
    // term added here therefore reaches the sum and, if labelled, the line as well. The labels,
    // uneven spaces included, are the text of the line, so changing them makes logs harder to
    // compare.
    template <class Terms>
    void SpaceMine::ListCheckSumTerms(Terms& terms) const
    {
        const Entity* parent = GetParent();
        terms.Term(u"Ba=", CalculateTransformCheckSum(m_Basis));
        terms.Term(u" , AC=", IAbilityContainer::GetCheckSum());
        terms.Term(u", BC=", IBuffContainer::GetCheckSum());
        terms.Term(u" , DA=", IDamage::GetCheckSum());
        terms.Term(u" , Orb=", CalculateVector3CheckSum(GetOrbitVelocity()));
        terms.Term(u" , Ord=", IOrder::GetCheckSum());
        terms.Term(u" , PL=", uint32_t(GetPlayerIndex()));
        terms.Term(u" , Scu=", GetScuttleCheckSum(*this));
        terms.Term(u" , ShP=", IShipPhysics::GetCheckSum());
        terms.Term(u" , SPa=", GetSpatialCheckSum(*this));
        terms.Term(u" , SpM=", CalculateCheckSum(GetRemainingActivationDelay()));
        // Summed but never shown in the line.
        terms.Unlabelled(IAntiMatterPool::GetCheckSum());
        // Two machines can print the same line and still differ in the sum, because the parent,
        // movement, rigid body, antimatter and explosion terms are absent from the text. A missing
        // parent counts as 0.
        terms.Unlabelled(uint32_t(parent != nullptr ? parent->GetEntityID() : 0));
        terms.Unlabelled(IMove::GetCheckSum());
        terms.Unlabelled(IRigidBody::GetCheckSum());
        terms.Unlabelled(m_DeathExplosion.GetCheckSum());
    }

    uint32_t SpaceMine::GetCheckSum() const { return SumCheckSumTerms(*this); }

    void SpaceMine::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        // Without a galaxy or its log the line is not even built, which saves calculating the
        // terms.
        if (log == nullptr)
        {
            return;
        }
        CheckSumTermLine line;
        ListCheckSumTerms(line);
        line.Text(u"\n");
        log->WriteSyncLog(line.Get());
    }

    float SpaceMine::GetBaseMaxAntiMatter() const { return m_pDef->baseMaxAntiMatter; }
    float SpaceMine::GetBaseAntiMatterRestoreRate() const { return m_pDef->baseAntiMatterRestoreRate; }

    // Being phased out stops regeneration even where the damage part would allow it.
    bool SpaceMine::CanRegenerate() const { return IDamage::CanRegenerate() && !IsPhasedOut(); }

    float SpaceMine::GetBaseMaxHullPoints() const { return m_pDef->maxHullPoints; }
    float SpaceMine::GetBaseMaxShieldPoints() const { return m_pDef->maxShieldPoints; }
    float SpaceMine::GetBaseHullPointRestoreRate() const { return m_pDef->hullPointRestoreRate; }
    float SpaceMine::GetBaseShieldPointRestoreRate() const { return m_pDef->shieldPointRestoreRate; }
    float SpaceMine::GetBaseArmorPoints() const { return m_pDef->armorPoints; }
    float SpaceMine::GetBaseMaxShieldMitigation() const { return m_pDef->maxShieldMitigation; }
    float SpaceMine::GetExperienceForDestroying() const { return m_pDef->experiencePointsForDestroying; }

    // The explosion depends on whether death effects should play, but the buffs are told of the
    // death in either case, together with the killer, so buff logic does not hang on a visual
    // choice.
    void SpaceMine::OnDeath(Entity* killer)
    {
        if (ShouldPlayDeathEffects())
        {
            m_DeathExplosion.Start();
        }
        IBuffContainer::OnOwnerDeath(killer);
    }


    void SpaceMine::UpdateDead(float elapsed)
    {
        // The shared death step advances the explosion and gets a callback that stops the flair.
        // The callback captures this, so it must not be kept beyond the mine's life.
        StepUnitDeath(*this, m_DeathExplosion, elapsed, [this]() { m_Flair.StopAll(); });
    }

    // Mines group only with mines of the same player and definition. A null entity or one of
    // another class fails the cast and gives false.
    bool SpaceMine::CanGroupWith(const Entity* other) const
    {
        const SpaceMine* mine = other != nullptr ? dynamic_cast<const SpaceMine*>(other) : nullptr;
        if (mine == nullptr || mine->GetPlayerIndex() != GetPlayerIndex())
        {
            // The owner is compared before the definitions, so two identical mines of players 1
            // and 2 never group.
            return false;
        }
        // One definition, however its name was reached.
        return mine->m_pDef == m_pDef || String::IsEqual(mine->m_pDef->name.GetText(), m_pDef->name.GetText());
    }

    Color SpaceMine::GetOwnerColor(float alpha) const
    {
        return g_HUDColor.GetPlayerDisplayColor(GetPlayerIndex(), alpha);
    }

    bool SpaceMine::IsIconVisible(CameraID::Enum cameraID)
    {
        // The icon goes at the explosion's hide moment, the same one at which UpdateMeshState
        // stops returning the mesh, so the two vanish together.
        return IsIconVisibleByRule(*this, cameraID, !m_DeathExplosion.HasPassedHideMoment(), false);
    }

    void SpaceMine::DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha)
    {
        DrawIconByRule(*this, cameraID, screenCenter, alpha, MainViewOverlaySystemDef::Get().iconSizes.spaceMine, true);
    }

    void SpaceMine::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        // A mine has a single kind of item, 0; another kind is a caller's error that is reported,
        // and the list stays as it was.
        if (!VerifyText(kind == 0, u"false"))
        {
            return;
        }
        list.key = MINE_ICON_ITEM;
        list.AddBrush(BrushInfo(m_pDef->mainViewIcon.GetBrush(), IMainViewIcon::GetVisibility(cameraID).iconRectangle,
                                g_HUDColor.GetEntityDisplayColor(this, alpha), BrushDrawMode::Centered));
    }

    // Does more than return the mesh: it also keeps buff and damage effects alive and updates the
    // flair. Past the hide moment it returns null before those calls, so a dead mine no longer
    // renews its effects.
    Mesh* SpaceMine::UpdateMeshState(CameraID::Enum)
    {
        if (m_DeathExplosion.HasPassedHideMoment())
        {
            return nullptr;
        }
        KeepBuffEffectsAlive();
        KeepPersistentDamageEffectsAlive();
        m_Flair.Update();
        return m_pMesh;
    }

    bool SpaceMine::IsMeshVisible(CameraID::Enum cameraID) const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Without a galaxy or its constants the multiplier is 0, so the test runs with a radius of
        // 0 instead of failing on a null pointer.
        const float multiplier = constants != nullptr ? constants->GetSpaceMineRadiusMultiplier() : 0.0f;
        const RenderVisibility& visibility = IRender::GetVisibility(cameraID);
        if (!visibility.IsDistanceToCameraValid())
        {
            // With no valid distance the previous answer for this camera stands and the cache is
            // not touched.
            return m_MeshVisibility[cameraID].isVisible;
        }
        return MeshVisibilityHelper::UpdateCachedInfo(m_MeshVisibility, cameraID, GetDistanceToCamera(visibility),
                                                      multiplier * GetRenderRadius());
    }

    float SpaceMine::GetVisibilityAlpha(CameraID::Enum cameraID) const
    {
        // The ratio comes from the cache that IsMeshVisible updates, so ask that first for the
        // same camera or the alpha is an old one. A ratio of 0.25 gives an alpha of 0.75, and 0 is
        // fully opaque.
        return 1.0f - m_MeshVisibility[cameraID].ratio;
    }

    std::u16string SpaceMine::GetScuttleDisplayName() const
    {
        const char16_t* text = g_StringSystem.GetString(m_pDef->spaceMineDef.nameStringID.Get());
        // A string must not be constructed from a null pointer, so a name without text becomes an
        // empty string.
        return text != nullptr ? std::u16string(text) : std::u16string();
    }

    float SpaceMine::GetBaseScuttleTime() const { return m_pDef->spaceMineDef.baseScuttleTime; }

    float SpaceMine::GetMinZoomDistance() const
    {
        // A mine without a mesh has radius 0 and so a limit of 0, whatever the multiplier.
        return GetRenderRadius() * m_pDef->userInterfaceDef.GetMinZoomDistanceMult();
    }

    Brush* SpaceMine::GetPicture() const { return m_pDef->picture.GetBrush(); }

    float SpaceMine::GetMeshBoundingRadius() const
    {
        // The single source of the mesh's size, which tolerates a mesh that could not be loaded.
        return m_pMesh != nullptr ? m_pMesh->GetData().GetBoundingRadius() : 0.0f;
    }
}

KVAR_ENTITY_CLASS_FACTORY(SpaceMine, SpaceMine, SpaceMineDef)
