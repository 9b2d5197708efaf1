/*
 * Turns an entity a step at a time, either to face towards or away from the body it orbits,
 * towards a given position or direction, or about an axis. Update and RotateTowardsPosition only
 * work out a direction; RotateTowardsDirection does the turning and runs the looping sound, which
 * starts while the turn is unfinished and stops once it is done. The orientation is changed in
 * place on the owner, so progress between calls lives there and not in this class.
 */
#include "Game/Entity/Interfaces/IAutoRotate.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAutoRotateDef.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Sound/ListenerRelativePosition.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    IAutoRotate::IAutoRotate(Entity* owner, const IAutoRotateDef* def) : m_owner(owner), m_def(def)
    {
        // Without a definition or a sound name no sound data is set here, and turning tests for
        // that data before it plays anything.
        if (def != nullptr && !def->rotateSoundName.IsEmpty())
        {
            m_rotateSound.SetSoundData(g_SoundSystem.GetSoundDataPool().Find(def->rotateSoundName.Get(), false));
        }
    }

    IAutoRotate::~IAutoRotate() { StopRotateSound(); }

    void IAutoRotate::StopRotateSound()
    {
        if (m_rotateSound.HasChannel())
        {
            g_SoundSystem.StopSound(m_rotateSound);
        }
    }

    // The direction comes from the rotator but the turn is applied to the owner, so the first
    // check insists that the rotator's own part is this one.
    void IAutoRotate::Update(Entity* rotator, const Entity* orbitBody, float elapsed)
    {
        if (!VerifyText(rotator != nullptr && rotator->GetIAutoRotatePtr() == this, u"rotator->GetIAutoRotatePtr() == this") ||
            m_def == nullptr || m_def->rotateFacingType == RotateFacingType::None)
        {
            return;
        }
        const ISpatial* spatial = rotator->GetISpatialPtr();
        const ISpatial* bodySpatial = orbitBody != nullptr ? orbitBody->GetISpatialPtr() : nullptr;
        if (spatial == nullptr || bodySpatial == nullptr)
        {
            return;
        }
        Vector3 direction = spatial->GetPosition().GetVectorTo(bodySpatial->GetPosition());
        if (m_def->rotateFacingType == RotateFacingType::AwayFromOrbitBody)
        {
            // With the rotator at (0,0,0) and the body at (10,0,0), the direction (10,0,0) becomes
            // (-10,0,0).
            direction = -direction;
        }
        else if (!VerifyText(m_def->rotateFacingType == RotateFacingType::TowardsOrbitBody, u"false"))
        {
            return;
        }
        RotateTowardsDirection(elapsed, direction, m_def->angularSpeed, spatial->GetOrientation().GetUp());
    }

    void IAutoRotate::RotateTowardsPosition(float elapsed, const GalaxyPosition& position, float speed)
    {
        const ISpatial* spatial = m_owner != nullptr ? m_owner->GetISpatialPtr() : nullptr;
        if (spatial != nullptr)
        {
            RotateTowardsDirection(elapsed, spatial->GetPosition().GetVectorTo(position), speed,
                                   spatial->GetOrientation().GetUp());
        }
    }

    // Returns true once the turn is finished, and also when the owner has no orientation to
    // modify, so a caller waiting for the end does not wait on an entity that cannot turn.
    bool IAutoRotate::RotateTowardsDirection(float elapsed, const Vector3& direction, float speed, const Vector3& up)
    {
        ISpatialModification* modification = m_owner != nullptr ? m_owner->GetISpatialModificationPtr() : nullptr;
        if (modification == nullptr)
        {
            return true;
        }
        Vector3 forward = direction;
        const IPlanetModule* module = m_owner->GetIPlanetModulePtr();
        const IPlanetModuleDefinition* moduleDef = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        if (moduleDef != nullptr && moduleDef->planetModuleRoleType == PlanetModuleRoleType::SHIELDGENERATOR)
        {
            // A shield generator turns its back to the requested direction. Set to face away from
            // its body, it is reversed twice and its forward axis ends up pointing at the body.
            forward = -forward;
        }
        const Matrix33 target = Matrix33::CreateOrientation(forward, up);
        Matrix33& orientation = modification->GetModifiableBasis().m_Orientation;
        // The step scales with time: at speed 0.5 and 0.1 elapsed it is 0.05.
        const bool finished = Matrix33::RotateTowards(target, orientation, elapsed * speed);
        // Rounding errors from many small turns would otherwise build up and skew the axes.
        orientation.Orthonormalize();
        if (!finished)
        {
            if (m_rotateSound.GetSoundData() != nullptr)
            {
                m_rotateSound.m_Position = GetListenerRelativePositionOfEntity(*m_owner, GalaxyPositionOffset());
                // A sound already playing goes on where it is; starting it
                // again every tick would restart the loop.
                if (!m_rotateSound.HasChannel())
                {
                    g_SoundSystem.PlaySound(m_rotateSound);
                }
            }
        }
        else
        {
            StopRotateSound();
        }
        return finished;
    }

    // An open-ended spin with no target, so it reports no finish and leaves the sound alone.
    void IAutoRotate::RotateAboutAxis(float elapsed, const Vector3& axis, float speed)
    {
        ISpatialModification* modification = m_owner != nullptr ? m_owner->GetISpatialModificationPtr() : nullptr;
        if (modification == nullptr)
        {
            return;
        }
        Matrix33& orientation = modification->GetModifiableBasis().m_Orientation;
        orientation = orientation * Matrix33::CreateRotationAxisAngle(axis, elapsed * speed);
        orientation.Orthonormalize();
    }
}
