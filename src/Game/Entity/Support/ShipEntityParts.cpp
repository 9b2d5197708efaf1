/*
 * Keeps a ship's bound mesh together with the effects, sounds and shared point tables that depend
 * on it. LoadMesh binds the mesh, ApplyMeshInfo then hands the tables of one level entry to the
 * owner's interfaces, and ClearMeshInfo takes them back before the mesh is released; ResetMesh
 * runs the whole cycle. For a drawn frame UpdateMeshState keeps the effects up and gives the mesh.
 * The death explosion links the two halves of a ship's end: UpdateDead steps it, and drawing asks
 * it whether the wreck is already hidden.
 */
#include "Game/Entity/Support/ShipEntityParts.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Sound/SoundID.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/UnitDeathStep.h"
#include "Game/Render/Effect/ExplosionEffectDef.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // With an empty name the sound gets no data, which GetMovingSound later reports as NULL.
        void BindSound(Sound3D& sound, const SoundID& name)
        {
            if (!name.IsEmpty())
            {
                sound.SetSoundData(g_SoundSystem.GetSoundDataPool().Find(name.GetName(), false));
            }
        }

        void StopSound(Sound3D& sound)
        {
            if (sound.HasChannel())
            {
                g_SoundSystem.StopSound(sound);
            }
        }
    }

    // The public constructor delegates here and fills in the level list, the tables and the
    // exhaust definition only afterwards, so this body must not read those three pointers.
    ShipEntityParts::ShipEntityParts(Entity& owner, ExplosionEffectDefGroupRef& explosion,
                                     const SoundID& chargingSound, const SoundID& travelSound,
                                     const SoundID& engineSound)
        : m_Owner(owner)
        , m_Exhaust(&owner)
    {
        m_Explosion.Setup(&explosion, &owner);
        BindSound(m_ChargingSound, chargingSound);
        BindSound(m_TravelSound, travelSound);
        BindSound(m_EngineSound, engineSound);
    }

    ShipEntityParts::~ShipEntityParts()
    {
        // A sound the ship still plays ends with it, so that no channel
        // outlives its sound.
        StopSound(m_ChargingSound);
        StopSound(m_TravelSound);
        StopSound(m_EngineSound);
        if (m_pMesh != nullptr)
        {
            ReleaseMesh();
        }
    }

    void ShipEntityParts::LoadMesh(const char16_t* meshName)
    {
        // Binding over a mesh still held would lose the pointer needed to release it, so the old
        // mesh stays and the new name is ignored.
        if (!VerifyText(m_pMesh == nullptr, u"m_pMesh == NULL"))
        {
            return;
        }
        const Mesh::TextureOptions options{true, true, 18, 19, 20};
        const EntityDef* def = m_Owner.GetDef();
        m_pMesh = DataMesh::Get(meshName, options, def != nullptr ? def->name.GetText() : u"", u"MeshName");
        VerifyText(m_pMesh != nullptr, u"m_pMesh != NULL");
    }

    // m_pMesh has to be NULL afterwards, because LoadMesh refuses to bind while it is set;
    // ResetMesh depends on this.
    void ShipEntityParts::ReleaseMesh()
    {
        DataMesh::Release(m_pMesh);
    }

    float ShipEntityParts::GetMeshRadius() const
    {
        return m_pMesh != nullptr ? m_pMesh->GetData().GetBoundingRadius() : 0.0f;
    }

    void ShipEntityParts::ApplyMeshInfo(int index)
    {
        // With three entries, indices 0 to 2 pass, while -1 and 3 are reported and leave the parts
        // as they were.
        if (!Verify(m_pMeshDef != nullptr && index >= 0 && index < m_pMeshDef->meshNameInfos.Size()))
        {
            return;
        }
        const MeshNameInfo<FLAIR_POINTS>& info = m_pMeshDef->meshNameInfos[index];
        // One index picks both the entry in the list and its shared tables, so the two must stay
        // in step.
        ShipMeshLevelData& data = m_pLevelCaches->Get(index);
        // Attach points are set up from the mesh itself, so they wait for loaded data. Without it
        // only this step is left out, and the other parts are still set up.
        if (IBuffContainer* buffs = m_Owner.GetIBuffContainerPtr(); buffs != nullptr && m_pMesh != nullptr &&
                                                                   m_pMesh->GetData().IsLoaded())
        {
            buffs->SetupAttachPoints(*m_pMesh, &data.buffAttachPoints);
        }
        m_Flair.Setup(&info.GetFlairEffectsDef(), m_Owner);
        if (IWeaponOwner* weapons = m_Owner.GetIWeaponOwnerPtr())
        {
            weapons->SetupWeaponPoints(&data.weaponPoints, true);
        }
        if (ISquadOwner* squads = m_Owner.GetISquadOwnerPtr())
        {
            squads->SetupMeshDefData(&data.hangarPoints);
        }
        if (IBombPlanet* bomber = m_Owner.GetIBombPlanetPtr())
        {
            bomber->SetupMeshData(&data.bombPoints);
        }
        m_Exhaust.Setup(&data.exhaustPoints, m_pExhaustDefinition);
    }

    void ShipEntityParts::ClearMeshInfo()
    {
        m_Exhaust.Teardown();
        if (IBombPlanet* bomber = m_Owner.GetIBombPlanetPtr())
        {
            bomber->ReleaseMeshData();
        }
        if (ISquadOwner* squads = m_Owner.GetISquadOwnerPtr())
        {
            squads->ReleaseMeshDefData();
        }
        if (IWeaponOwner* weapons = m_Owner.GetIWeaponOwnerPtr())
        {
            // Passing no table is how the weapons let go of theirs; it is the counterpart of the
            // call in ApplyMeshInfo.
            weapons->SetupWeaponPoints(nullptr, false);
        }
        m_Flair.Clear();
        if (IBuffContainer* buffs = m_Owner.GetIBuffContainerPtr())
        {
            buffs->ReleaseAttachPoints();
        }
    }

    void ShipEntityParts::ResetMesh(int indexInUse)
    {
        // No entry in use (-1) is an ordinary case here and returns quietly, before ApplyMeshInfo
        // could report it.
        if (m_pMeshDef == nullptr || indexInUse < 0 || indexInUse >= m_pMeshDef->meshNameInfos.Size())
        {
            return;
        }
        // The order matters: the parts let go while their mesh is still bound, LoadMesh needs the
        // old mesh gone, and ApplyMeshInfo needs the new one in place for the attach points.
        ClearMeshInfo();
        ReleaseMesh();
        LoadMesh(m_pMeshDef->meshNameInfos[indexInUse].meshName.Get());
        ApplyMeshInfo(indexInUse);
    }

    IWeaponOwnerMeshDefData* ShipEntityParts::GetWeaponPoints(int indexInUse) const
    {
        // The result points into the definition's shared table, not into a copy of this ship's
        // own, so a change made through it shows in other ships of that definition.
        return indexInUse >= 0 && m_pLevelCaches != nullptr ? &m_pLevelCaches->Get(indexInUse).weaponPoints : nullptr;
    }

    Sound3D* ShipEntityParts::GetMovingSound(HyperspaceState::Enum state)
    {
        Sound3D* sound = &m_EngineSound;
        if (state == HyperspaceState::Charging)
        {
            sound = &m_ChargingSound;
        }
        else if (state == HyperspaceState::Hyperspace)
        {
            sound = &m_TravelSound;
        }
        // There is no falling back: a ship with a silent charging sound gets NULL while charging,
        // not its engine sound.
        return sound->GetSoundData() != nullptr ? sound : nullptr;
    }

    bool ShipEntityParts::IsHiddenByExplosion() const { return m_Explosion.HasPassedHideMoment(); }

    void ShipEntityParts::RecolourExhaust(int playerIndex)
    {
        m_Exhaust.SetColor(g_HUDColor.GetPlayerColor(playerIndex, 1.0f));
    }

    Mesh* ShipEntityParts::UpdateMeshState(CameraID::Enum cameraID)
    {
        // The early return also skips the effect upkeep below, so a hidden wreck no longer renews
        // its buff, damage, exhaust or flair effects.
        if (IsHiddenByExplosion())
        {
            return nullptr;
        }
        if (IBuffContainer* buffs = m_Owner.GetIBuffContainerPtr())
        {
            buffs->KeepBuffEffectsAlive();
        }
        if (IHyperspace* drive = m_Owner.GetIHyperspacePtr())
        {
            drive->UpdateHyperspaceEffects();
        }
        if (IDamage* damage = m_Owner.GetIDamagePtr())
        {
            damage->KeepPersistentDamageEffectsAlive();
        }
        m_Exhaust.Update(cameraID);
        m_Flair.Update();
        return m_pMesh;
    }

    bool ShipEntityParts::UpdateMeshVisibility(CameraID::Enum cameraID, bool isDistanceValid, float distance,
                                               float threshold) const
    {
        if (!isDistanceValid)
        {
            // The cache is left untouched, so the fade ratio behind GetVisibilityAlpha stays at
            // its last value along with the answer.
            return m_Visibility[cameraID].isVisible;
        }
        return MeshVisibilityHelper::UpdateCachedInfo(m_Visibility, cameraID, distance, threshold);
    }

    void ShipEntityParts::UpdateDead(float elapsed)
    {
        // StepUnitDeath is given the effect shutdown as a callback, so the moment when exhaust and
        // flair stop is decided there and not here.
        StepUnitDeath(m_Owner, m_Explosion, elapsed, [this]() {
            m_Exhaust.StopEffects();
            m_Flair.StopAll();
        });
    }
}
