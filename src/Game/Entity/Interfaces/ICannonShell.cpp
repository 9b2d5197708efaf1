/*
 * Flies a shell at a planet and carries out its hit. Fire places the shell, gives it an owner, a
 * target and a starting speed, and announces it when it is not the local player's. Each Update
 * then raises the speed, moves the shell along the line to the centre and calls OnImpact once the
 * centre is passed. OnImpact applies the buff, plays the effects and ends in Release, so callers
 * must do nothing more with the shell afterwards.
 */
#include "Game/Entity/Interfaces/ICannonShell.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICannonShellDefinition.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Space/GalaxyBasis.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The impact lies on the surface a little off the exact line, so
        // shells from one cannon do not all strike one point.
        constexpr float IMPACT_ANGLE_VARIANCE = 0.001f;
    }

    void ICannonShell::Fire(const GalaxyBasis& start, int playerIndex, Entity* target, Entity* launcher)
    {
        m_speed = m_definition != nullptr ? m_definition->startingSpeed : 0.0f;
        if (ISpatialModification* modification = m_owner->GetISpatialModificationPtr())
        {
            GalaxyBasis& basis = modification->GetModifiableBasis();
            basis = start;
            // The start orientation is copied from outside; this makes its axes unit length and
            // perpendicular again.
            basis.m_Orientation.Orthonormalize();
        }
        if (IPlayerOwned* playerOwned = m_owner->GetIPlayerOwnedPtr())
        {
            playerOwned->SetPlayerIndex(playerIndex, 0);
        }
        VerifyText(target != nullptr && target->GetIPlanetPtr() != nullptr, u"_target->GetIPlanetPtr() != NULL");
        m_targetPlanet = target;
        IChild* child = m_owner->GetIChildPtr();
        // The shell becomes a child of its target, but only if the target can have children and is
        // not its parent already.
        if (child != nullptr && target != nullptr && target->GetIParentPtr() != nullptr && child->GetParent() != target)
        {
            child->SetParent(target);
        }
        Galaxy* galaxy = m_owner->GetGalaxy();
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        // Only shells of other players are announced. A non-null events pointer also proves that
        // galaxy is set, so it can be used here.
        if (events != nullptr && playerIndex != galaxy->GetGame().GetLocalPlayerIndex())
        {
            FixedString<512> text;
            const char16_t* launcherName =
                launcher != nullptr && launcher->GetDef() != nullptr ? launcher->GetDef()->name.GetText() : u"";
            String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_CANNONSHELLDETECTED"), launcherName);
            events->AddGameEvent(GameEvent(GameEventType::CannonShellDetected, text.Get(), m_owner));
        }
    }

    void ICannonShell::Update(float timeStep)
    {
        const ISpatial* target = m_targetPlanet != nullptr ? m_targetPlanet->GetISpatialPtr() : nullptr;
        ISpatialModification* modification = m_owner->GetISpatialModificationPtr();
        if (target == nullptr || modification == nullptr || m_definition == nullptr)
        {
            // Nothing left to fly at (a planet gone before a load).
            OnImpact(nullptr);
            return;
        }
        // With speed 10, acceleration 20 and a timeStep of 0.1 the new speed is 12, or 11 if
        // maxSpeed is 11.
        m_speed = std::min(m_definition->maxSpeed, m_speed + m_definition->acceleration * timeStep);
        GalaxyBasis& basis = modification->GetModifiableBasis();
        const Vector3 before = basis.m_Position.GetVectorTo(target->GetPosition()).GetNormalized();
        if (before.GetLengthSquared() == 0.0f)
        {
            // At the centre already: no direction to fly, and a hit for sure.
            OnImpact(m_targetPlanet);
            return;
        }
        // The time step is not applied here, because the speed is already a distance per update.
        basis.m_Position = basis.m_Position + before * m_speed;
        const Vector3 after = basis.m_Position.GetVectorTo(target->GetPosition()).GetNormalized();
        // The direction to the centre flips once the shell has passed it. From 30 away at speed 50
        // the shell ends 20 beyond, the two directions are opposite and their product is -1: a
        // hit. At speed 30 it lands on the centre, the product is 0, and the next update hits
        // through the zero check above.
        if (Vector3::Dot(before, after) < 0.0f)
        {
            OnImpact(m_targetPlanet);
        }
    }

    // A null target, or one without a position, skips buff and effects and just releases the
    // shell.
    void ICannonShell::OnImpact(Entity* target)
    {
        const ISpatial* targetSpatial = target != nullptr ? target->GetISpatialPtr() : nullptr;
        const ISpatial* spatial = m_owner->GetISpatialPtr();
        if (targetSpatial == nullptr || spatial == nullptr || m_definition == nullptr)
        {
            Release();
            return;
        }
        IBuffContainer* buffs = target->GetIBuffContainerPtr();
        if (buffs != nullptr)
        {
            buffs->ApplyBuff(m_definition->buffToApplyOnImpact, m_owner, IPlayerOwned::GetEntityPlayerOwner(m_owner),
                             m_owner, nullptr, 0, 0.0f, 0.0f);
        }
        const bool absorbed =
            buffs != nullptr && buffs->GetFloatModifierValue(BuffEntityModifierType::PlanetBombingDamageAbsorption) > 0.0f;
        const IPlanet* planet = target->GetIPlanetPtr();
        // After a flight the shell is already past the centre, so the vector back to the centre
        // points to the side it came from. Flying along +x and stopping 20 beyond the centre gives
        // -x, which puts the impact on the near side.
        Vector3 direction = spatial->GetPosition().GetVectorTo(targetSpatial->GetPosition()).GetNormalized();
        if (direction.GetLengthSquared() == 0.0f)
        {
            // At the centre: the shell came in along its own forward axis.
            direction = -spatial->GetOrientation().GetForward();
        }
        const GalaxyPositionOffset impact =
            planet != nullptr ? planet->GetRandomSurfaceOffset(direction, IMPACT_ANGLE_VARIANCE, absorbed)
                              : GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, Vector3());
        const Matrix33& planetOrientation = targetSpatial->GetOrientation();
        // The surface normal in the planet's own axes.
        Vector3 normal = impact.GetOffsetVector(planetOrientation);
        // For a rotation matrix the transpose is the inverse, so this undoes the planet's
        // rotation.
        normal.Transform(Matrix33::Transpose(planetOrientation));
        const Matrix33 impactOrientation = Matrix33::CreateOrientation(normal, planetOrientation.GetUp());

        Galaxy* galaxy = target->GetGalaxy();
        // The explosion is attached to the planet, so none is started on a planet that is being
        // released; the camera shake and the shell's own release still follow.
        if (galaxy != nullptr && !galaxy->IsEntityBeingReleased(*target))
        {
            AttachedEffectSpawnInfo info;
            // The orientation is passed as LOCAL_SPACE because it was built from the normal in the
            // planet's axes. The cast is there because picking the next sound needs a non-const
            // sound list, while the shell holds its definition as const.
            info.Init(impact, 0,
                      &m_definition->planetImpactEffectName, target,
                      GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, impactOrientation),
                      const_cast<ICannonShellDefinition*>(m_definition)->planetImpactSounds.GetNextSoundID().GetName());
            g_AttachedBuffEffectSystem.CreateEffect(0.0f, info);
        }
        if (absorbed)
        {
            ShieldEffectSpawnInfo info;
            info.Init(target, normal, 0.0f, u"");
            g_ShieldEffectSystem.CreateEffect(0.0f, info);
        }
        // A size or strength of 0 turns the shake off.
        if (m_definition->planetImpactCameraShakeMaxSize > 0.0f && m_definition->planetImpactCameraShakeStrength > 0.0f)
        {
            if (const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main))
            {
                camera->Shake(targetSpatial->GetPosition(), m_definition->planetImpactCameraShakeMaxSize,
                              m_definition->planetImpactCameraShakeStrength,
                              m_definition->planetImpactCameraShakeDuration);
            }
        }
        // Must stay last, since the steps above still use the shell's owner and position.
        Release();
    }

    void ICannonShell::Release()
    {
        if (Galaxy* galaxy = m_owner->GetGalaxy())
        {
            galaxy->ReleaseEntity(*m_owner);
        }
    }

    // The target is saved along with the speed, because Update works out its direction anew from
    // the target's position each time.
    template <class IO>
    void ICannonShell::Transfer(IO& io)
    {
        io.Float(u"speed", m_speed);
        TransferEntityPtr(io, u"targetPlanet", m_targetPlanet);
    }

    void ICannonShell::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ICannonShell::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        const_cast<ICannonShell*>(this)->Transfer(io);
    }

    // The target counts by its entity ID, with 0 for none, since a pointer's value would differ
    // from run to run.
    uint32_t ICannonShell::GetCheckSum() const
    {
        return CalculateCheckSum(m_speed) + uint32_t(m_targetPlanet != nullptr ? m_targetPlanet->GetEntityID() : 0);
    }
}
