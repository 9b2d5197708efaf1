/*
 * Builds a squad craft from its definition record, saves and sums its state, decides when it is
 * seen and heard, and takes it through death. The interface parts keep most of the state; the code
 * here joins them and owns the basis, mesh, exhaust, explosion and engine sound. The docked state
 * gates both the mesh and the sound. On death the explosion is started first, later dead steps
 * advance it, and the mesh disappears once it passes its hide moment. Hull values, zoom and weapon
 * points are read from the shared record, which must therefore outlive the fighter.
 */
#include "Game/Entity/Types/Fighter.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IStats.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Support/UnitDeathStep.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/UserInterfaceCameraFocus.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Render/Effect/ExplosionEffectDef.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // Ship meshes load their textures at the ships' three quality settings.
        constexpr int TICKS_PER_BASIS_SAMPLE = 10;
    }

    // Bases are constructed in the order the class declares them, before any member, whatever
    // order this list has. The parts are therefore handed addresses inside def: m_pDef is not yet
    // set while they are being built.
    Fighter::Fighter(FighterDef& def)
        : Entity(&def)
        , IPlayerOwned(this)
        , IAttacker(this, &def.attackerDef, true)
        , IBuffContainer(this)
        , IChild(this)
        , IDamage(this, &def.damageDef)
        , IFighter(this, &def.fighterDef)
        , IHUD(&def.hudDef)
        , IMove(this)
        , IMovingSound(this)
        , IRender(this, TICKS_PER_BASIS_SAMPLE, &def.renderDef)
        , IRigidBody(this, &def.rigidBodyDef)
        , IShipPhysics(this, &def.shipPhysicsDef)
        , IWeaponOwner(this, &def.weaponOwnerDef)
        , m_pDef(&def)
        , m_ExhaustEffect(this)
        , m_ExhaustTrail(this)
    {
        // Its squad launches it.
        SetIsDocked(true);
        // A missing mesh is reported by the look-up; the fighter goes on
        // without one.
        m_pMesh = EntityMeshRenderer::LoadUnitMesh(def.meshName.Get(), def.name.GetText(), u"meshName");
        // Attach points are set up through a reference to the mesh, so this step needs one.
        // Without a mesh the bounding radius is zero too, and IsMeshVisible stays false.
        if (m_pMesh != nullptr)
        {
            IBuffContainer::SetupAttachPoints(*m_pMesh, &def.meshBuffData);
        }
        m_ExhaustEffect.Setup(&def.meshExhaustData, &def.exhaustParticleSystemName);
        // A record without a trail texture draws no trail.
        if (!def.exhaustTrailTextureName.IsEmpty())
        {
            m_ExhaustTrail.Setup(def.exhaustTrailTextureName.Get(), def.exhaustTrailWidth);
        }
        m_DeathExplosion.Setup(&def.explosionName, this);
        if (!def.engineSoundID.IsEmpty())
        {
            // The flag below follows the record's sound name, not the result of this look-up.
            m_EngineSound.SetSoundData(g_SoundSystem.GetSoundDataPool().Find(def.engineSoundID.GetName(), false));
            m_HasEngineSound = true;
        }
    }

    // The body runs before any member or base is destroyed, so the squad, exhaust and mesh calls
    // here still work on a whole fighter.
    Fighter::~Fighter()
    {
        // The squad lets go of the fighter before the parts go.
        IFighter::OnDestroy();
        m_ExhaustEffect.Teardown();
        DataMesh::Release(m_pMesh);
        // Fails only when the sound system manages the sound and it still holds a channel; an
        // unmanaged sound passes either way.
        VerifyText(!m_EngineSound.IsManagedBySoundSystem() || !m_EngineSound.HasChannel(),
                   u"(m_IsManagedBySoundSystem && m_Channel == -1) || !m_IsManagedBySoundSystem");
    }

    // Reads the parts in the order Save writes them, so a change to one needs the same change in
    // the other. The part names must stay on the calls: a plain Load(archive) would call this
    // method again. Mesh, exhaust and engine sound are not read, as the constructor sets them up
    // from the record.
    void Fighter::Load(Archive& archive)
    {
        archive.ReadObject(u"basis", m_Basis);
        IAttacker::Load(archive);
        IBuffContainer::Load(archive);
        IChild::Load(archive);
        IDamage::Load(archive);
        IFighter::Load(archive);
        IMove::Load(archive);
        LoadPlayerIndex(archive);
        IRigidBody::Load(archive);
        IShipPhysics::Load(archive);
        IWeaponOwner::Load(archive);
        m_DeathExplosion.Load(archive);
    }

    void Fighter::Save(Archive& archive)
    {
        archive.WriteObject(u"basis", m_Basis);
        IAttacker::Save(archive);
        IBuffContainer::Save(archive);
        IChild::Save(archive);
        IDamage::Save(archive);
        IFighter::Save(archive);
        IMove::Save(archive);
        SavePlayerIndex(archive);
        IRigidBody::Save(archive);
        IShipPhysics::Save(archive);
        IWeaponOwner::Save(archive);
        m_DeathExplosion.Save(archive);
    }

    // The terms are added as unsigned 32-bit numbers, so overflow wraps and the order of adding
    // does not matter. The child link counts as its parent's entity ID, or 0 without a parent, and
    // the weapons count only by their number. Parent 7, three weapons and player 2 together add
    // 12.
    uint32_t Fighter::GetCheckSum() const
    {
        const Entity* parent = GetParent();
        return CalculateTransformCheckSum(m_Basis) + IAttacker::GetCheckSum() + IBuffContainer::GetCheckSum() +
               uint32_t(parent != nullptr ? parent->GetEntityID() : 0) + IDamage::GetCheckSum() +
               IFighter::GetCheckSum() + IMove::GetCheckSum() + IRigidBody::GetCheckSum() +
               IShipPhysics::GetCheckSum() + uint32_t(GetWeaponCount()) + uint32_t(GetPlayerIndex()) +
               m_DeathExplosion.GetCheckSum();
    }

    // Writes nothing when the fighter has no galaxy or the galaxy has no checksum system.
    void Fighter::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        FixedString<64> line;
        // The sum is printed as a signed number, so sums of 2^31 and above appear negative:
        // 0xFFFFFFFF is written as -1.
        String::Format(line, u"Fighter:%d\n", int(GetCheckSum()));
        log->WriteSyncLog(line.Get());
        IMove::WriteCheckSumText();
    }

    // These base values are read from the record at each call, so all fighters of one record share
    // them.
    float Fighter::GetBaseMaxHullPoints() const { return m_pDef->maxHullPoints; }
    float Fighter::GetBaseHullPointRestoreRate() const { return m_pDef->hullPointRestoreRate; }
    float Fighter::GetBaseArmorPoints() const { return m_pDef->armorPoints; }
    float Fighter::GetBaseMaxShieldMitigation() const { return m_pDef->maxMitigation; }

    float Fighter::GetExperienceForDestroying() const
    {
        return IsIllusion() ? 0.0f : m_pDef->experiencePointsForDestroying;
    }

    void Fighter::OnDeath(Entity* killer)
    {
        // A fighter's kill goes to its carrier when the killer keeps no
        // statistics of its own.
        IStats::IncrementStat(killer, UnitStatType::NumFightersKilled);
        // Only the explosion and the buffs' notice depend on this test; the kill count and leaving
        // the squad happen for every death.
        if (ShouldPlayDeathEffects())
        {
            m_DeathExplosion.Start();
            IBuffContainer::OnOwnerDeath(killer);
        }
        if (Entity* squad = GetSquad())
        {
            if (ISquad* squadPart = squad->GetISquadPtr())
            {
                // The fighter is removed before the squad is asked for its next one, so that the
                // camera is not handed back to the dying craft. With no undocked fighter left, the
                // focus is not moved here.
                squadPart->RemoveFighter(this, killer);
                // A camera that followed this fighter goes on with its squad.
                if (Entity* next = squadPart->GetFirstUndockedFighter())
                {
                    TransferCameraFocus(next, this);
                }
            }
        }
    }


    // The shared death step decides when the exhaust stops and does so through the callback, since
    // it has no access to this private member.
    void Fighter::UpdateDead(float elapsed)
    {
        StepUnitDeath(*this, m_DeathExplosion, elapsed, [this]() { m_ExhaustEffect.StopEffects(); });
    }

    // Past the explosion's hide moment this returns early, so the buff effects and exhaust are no
    // longer updated either. The result is also null for a fighter without a mesh.
    Mesh* Fighter::UpdateMeshState(CameraID::Enum cameraID)
    {
        if (m_DeathExplosion.HasPassedHideMoment())
        {
            return nullptr;
        }
        KeepBuffEffectsAlive();
        m_ExhaustEffect.Update(cameraID);
        m_ExhaustTrail.Update(cameraID);
        return m_pMesh;
    }

    // A fighter is drawn when it is undocked, its squad's icon is not showing for this camera, and
    // it is near enough. A fighter without a squad, or whose squad has no icon part, skips the
    // icon test.
    bool Fighter::IsMeshVisible(CameraID::Enum cameraID) const
    {
        if (IsDocked())
        {
            return false;
        }
        // Far off, the squad's icon stands for its fighters.
        Entity* squad = GetSquad();
        IMainViewIcon* squadIcon = squad != nullptr ? squad->GetIMainViewIconPtr() : nullptr;
        if (squadIcon != nullptr && squadIcon->IsIconVisible(cameraID))
        {
            return false;
        }
        const Galaxy* galaxy = GalaxyOf(this);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Without a galaxy or constants the multiplier is 0, which makes the distance limit 0 and
        // leaves the fighter undrawn.
        const float multiplier = constants != nullptr ? constants->GetFighterRadiusMultiplier() : 0.0f;
        const RenderVisibility& visibility = GetVisibility(cameraID);
        // Validity is tested first, so an invalid distance is never compared. The limit grows with
        // the mesh: multiplier 200 and radius 5 draw the fighter below 1000, but not at exactly
        // 1000.
        return visibility.IsDistanceToCameraValid() &&
               GetDistanceToCamera(visibility) < multiplier * GetRenderRadius();
    }

    // The pointer is to the fighter's own member, so it must not be used after the fighter is
    // gone.
    Sound3D* Fighter::GetMovingSound()
    {
        return IsDocked() || !m_HasEngineSound ? nullptr : &m_EngineSound;
    }

    // Both exhaust effects take the new owner's colour at full alpha; they are set together so
    // that particles and trail match.
    void Fighter::OnPlayerIndexChangeFinished()
    {
        const Color colour = g_HUDColor.GetPlayerColor(GetPlayerIndex(), 1.0f);
        m_ExhaustEffect.SetColor(colour);
        m_ExhaustTrail.m_Color = colour;
    }

    // Scales with the mesh: radius 8 and a record multiplier of 5 give 40, and no mesh gives 0.
    float Fighter::GetMinZoomDistance() const
    {
        return GetMeshBoundingRadius() * m_pDef->userInterfaceDef.GetMinZoomDistanceMult();
    }

    // The fighter shows its squad's picture, and has none without a squad or when the squad has no
    // interface part.
    Brush* Fighter::GetPicture() const
    {
        const Entity* squad = GetSquad();
        const IUserInterface* squadInterface = squad != nullptr ? squad->GetIUserInterfacePtr() : nullptr;
        return squadInterface != nullptr ? squadInterface->GetPicture() : nullptr;
    }

    // This hands out the record's own data, not a copy, so a write through it reaches every
    // fighter of the record.
    IWeaponOwnerMeshDefData* Fighter::GetWeaponPointsData() { return &m_pDef->meshWeaponPoints; }

    // The one source for the spatial radius, the render radius, the zoom distance and the steering
    // arrival distance, which is twice this value. All of them become 0 without a mesh.
    float Fighter::GetMeshBoundingRadius() const
    {
        return m_pMesh != nullptr ? m_pMesh->GetData().GetBoundingRadius() : 0.0f;
    }
}

KVAR_ENTITY_CLASS_FACTORY(Fighter, Fighter, FighterDef)
