/*
 * Plays a dying entity's explosion along a clock. Setup binds the owner and the group reference
 * and draws an index; Start zeroes the clock; each Update moves it on by dt and passes the
 * sub-explosions it crossed to PlaySubExplosion, which spawns an effect, shakes the camera and
 * plays a sound. Playback, the hide test and the checksum all get their data through GetDef, which
 * resolves the group anew on each call, so a null there means nothing to play. Save and Load carry
 * the index, the started flag and the clock, but not the owner or the group reference, which come
 * from Setup alone.
 */
#include "Game/Render/Effect/ExplosionEffect.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/ExplosionEffectDef.h"
#include "Game/Render/Effect/ExplosionEffectDefGroup.h"
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"
#include "Game/Render/Effect/SoundAtEntity.h"
#include "Game/Render/GalaxyViewCamera.h"

namespace Kvar
{
    void ExplosionEffect::Setup(ExplosionEffectDefGroupRef* groupRef, Entity* owner)
    {
        // A refused second call leaves the first binding whole and takes no draw, so the
        // deterministic stream does not move.
        if (!VerifyText(m_pOwner == nullptr, u"owner == NULL"))
        {
            return;
        }
        m_pOwner = owner;
        m_pGroupRef = groupRef;
        if (groupRef == nullptr)
        {
            return;
        }
        const ExplosionEffectDefGroup* group = groupRef->GetGroup();
        if (group != nullptr && group->defs.Size() > 0)
        {
            // The draw happens only when there is an alternative to pick; otherwise the index
            // stays -1, which GetDef takes as no explosion. Adding, dropping or reordering draws
            // on this stream changes what later users of it get.
            m_DefIndex = g_Core.GetDeterministicRandomStream().RandomIndex(group->defs.Size());
        }
    }

    void ExplosionEffect::Start()
    {
        m_IsStarted = true;
        m_TotalTimeElapsed = 0.0f;
    }

    bool ExplosionEffect::HasPassedHideMoment() const
    {
        const ExplosionEffectDef* def = m_IsStarted ? GetDef() : nullptr;
        // Strictly greater, to agree with the half-open step in Update: with a hide time of 2.0, a
        // clock standing at exactly 2.0 has not passed it; the step from 2.0 to 2.1 reports the
        // hiding, and from then on this is true.
        return def != nullptr && m_TotalTimeElapsed > def->makeMeshInvisibleTime;
    }

    ExplosionEffectDef* ExplosionEffect::GetDef() const
    {
        // A negative index means that Setup drew nothing; stopping here also keeps the modulo
        // below from giving a negative position.
        if (m_DefIndex < 0 || m_pGroupRef == nullptr)
        {
            return nullptr;
        }
        ExplosionEffectDefGroup* group = m_pGroupRef->GetGroup();
        // A reload may have left the group without alternatives.
        if (group == nullptr || group->defs.Size() == 0)
        {
            return nullptr;
        }
        // An index of 4 drawn from five alternatives becomes 4 % 3 = 1 once a reload leaves three.
        // The pointer leads into the group's own storage, so callers fetch it again instead of
        // keeping it across a reload.
        return &group->defs[m_DefIndex % group->defs.Size()];
    }

    void ExplosionEffect::Update(float dt, bool& makeMeshInvisible)
    {
        // Set on every path, so the caller gets an answer even before Start or without a
        // definition.
        makeMeshInvisible = false;
        if (!m_IsStarted)
        {
            return;
        }
        const float t0 = m_TotalTimeElapsed;
        const float t1 = t0 + dt;
        if (const ExplosionEffectDef* def = GetDef())
        {
            for (int i = 0; i < def->subExplosions.Size(); ++i)
            {
                const float playTime = def->subExplosions[i].playTime;
                // The start of the step counts and its end does not, so a time on a boundary fires
                // once: with steps of 0.5, a play time of 0.5 is outside [0, 0.5) and inside [0.5,
                // 1.0). A play time of 0 fires in the first step; a dt of 0 fires nothing.
                if (t0 <= playTime && playTime < t1)
                {
                    PlaySubExplosion(i);
                }
            }
            // True only in the step that crosses the hide time; HasPassedHideMoment gives the
            // lasting answer.
            makeMeshInvisible = t0 <= def->makeMeshInvisibleTime && def->makeMeshInvisibleTime < t1;
        }
        // Moved on even when there is no definition, so the clock still shows the time since
        // Start. The next step begins at this exact value, which leaves no gap or overlap between
        // steps.
        m_TotalTimeElapsed = t1;
    }

    namespace
    {
        // The centre, or for "Surface" a vertex of the owner's mesh (its
        // position and normal) from the second stream, outside the simulation.
        void GetPlacement(const Entity& owner, SubExplosionLocation::Enum location, GalaxyPositionOffset& offset,
                          GalaxyOrientation& orientation)
        {
            offset = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3(0.0f, 0.0f, 0.0f));
            orientation = GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, Matrix33());
            if (location != SubExplosionLocation::Surface)
            {
                return;
            }
            const IMesh* mesh = owner.GetIMeshPtr();
            // A surface without a mesh: the centre.
            if (!VerifyText(mesh != nullptr, u"owner->GetIMeshPtr() != NULL"))
            {
                return;
            }
            const Mesh* current = mesh->GetMesh();
            const int count = current != nullptr ? current->GetData().GetVertices().Size() : 0;
            if (count == 0)
            {
                // A mesh without vertices has no normal to offer, so the centre is used with a
                // fixed direction along X.
                orientation = GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, Vector3(1.0f, 0.0f, 0.0f));
                return;
            }
            const MeshVertex& point = current->GetData().GetVertices()[g_Core.GetRandomStream().RandomIndex(count)];
            offset = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, point.m_Position);
            orientation = GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, point.m_Normal);
        }
    }

    void ExplosionEffect::PlaySubExplosion(int index)
    {
        ExplosionEffectDef* def = GetDef();
        // The definition is looked up again here, so the index is checked against the alternative
        // as it is now; before Setup the call does nothing.
        if (def == nullptr || index < 0 || index >= def->subExplosions.Size() || m_pOwner == nullptr)
        {
            return;
        }
        ExplosionEffectDef::SubExplosionDef& sub = def->subExplosions[index];
        if (sub.type == SubExplosionType::Effect)
        {
            const Galaxy* galaxy = m_pOwner->GetGalaxy();
            // An owner already being released gets no new attached effect, but the shake and the
            // sound below still follow.
            if (galaxy != nullptr && !galaxy->IsEntityBeingReleased(*m_pOwner))
            {
                AttachedEffectSpawnInfo info;
                GalaxyPositionOffset offset;
                GalaxyOrientation orientation;
                GetPlacement(*m_pOwner, sub.location, offset, orientation);
                info.Init(offset, 0, &sub.particleSystemName, m_pOwner, orientation, u"");
                info.alwaysCreate = true;
                g_AttachedExplosionEffectSystem.CreateEffect(0.0f, info);
            }
        }
        else if (sub.type != SubExplosionType::Sound)
        {
            // Neither an effect nor a sound: the shake and the sounds are skipped too.
            return;
        }
        // Effect and sound entries both come through here. A size of 0, the default, means no
        // shake.
        if (sub.cameraShakeMaxSize > 0.0f && sub.cameraShakeStrength != 0.0f)
        {
            // Only a camera that is on shakes.
            const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
            const ISpatial* spatial = m_pOwner->GetISpatialPtr();
            if (camera != nullptr && camera->IsEnabled() && spatial != nullptr)
            {
                camera->Shake(spatial->GetBasis().m_Position, sub.cameraShakeMaxSize, sub.cameraShakeStrength,
                              sub.cameraShakeDuration);
            }
        }
        if (sub.explosionSounds.Size() > 0)
        {
            PlaySoundAtEntity(sub.explosionSounds.GetNextSoundID().GetName(), m_pOwner, GalaxyPositionOffset());
        }
    }

    uint32_t ExplosionEffect::GetCheckSum() const
    {
        // Built from the definition alone: the clock plays no part, so the value holds through
        // playback unless a reload changes the group.
        const ExplosionEffectDef* def = GetDef();
        return def != nullptr ? CalculateCheckSum(def->totalPlayTime) : 0u;
    }

    // One field list serves both directions, so saving and loading keep the same labels and order;
    // a field added here changes the saved format.
    template <class IO>
    void ExplosionEffect::Transfer(IO& io)
    {
        // The index travels as unsigned: with 32-bit integers, -1 is stored as 4294967295 and the
        // cast below turns it back into -1.
        unsigned int defIndex = static_cast<unsigned int>(m_DefIndex);
        io.UnsignedInt(u"defIndex", defIndex);
        m_DefIndex = static_cast<int>(defIndex);
        io.Bool(u"isStarted", m_IsStarted);
        io.Float(u"totalTimeElapsed", m_TotalTimeElapsed);
    }

    void ExplosionEffect::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        // Writing changes nothing.
        const_cast<ExplosionEffect*>(this)->Transfer(io);
    }

    void ExplosionEffect::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }
}
