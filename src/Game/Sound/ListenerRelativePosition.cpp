/*
 * Turns a galaxy position, or an offset on an entity, into the listener-relative vector: the
 * entity form picks a basis, places the offset against it and hands the result to the position
 * form.
 */
#include "Game/Sound/ListenerRelativePosition.h"

#include "Engine/Sound/SoundSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Space/GalaxyPosition.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    Vector3 GetListenerRelativePosition(const GalaxyPosition& position)
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        const GalaxyPosition listener = camera != nullptr ? camera->GetPosition() : GalaxyPosition();
        return g_SoundSystem.GetListenerRelativeVector(listener.GetVectorTo(position));
    }

    Vector3 GetListenerRelativePositionOfEntity(const Entity& entity, const GalaxyPositionOffset& offset)
    {
        const GalaxyBasis* basis = nullptr;
        // ISpatial is asked only when the entity has no IRender, so an entity that is drawn is
        // heard from the basis it is drawn with.
        if (const IRender* render = entity.GetIRenderPtr())
        {
            basis = &render->GetBasisForRender(render->GetVisibility(CameraID::Main));
        }
        else if (const ISpatial* spatial = entity.GetISpatialPtr())
        {
            basis = &spatial->GetBasis();
        }
        // With neither interface there is nothing to place the offset against, so it is dropped
        // and the zero position is used.
        if (basis == nullptr)
        {
            return GetListenerRelativePosition(GalaxyPosition());
        }
        return GetListenerRelativePosition(offset.GetPosition(basis->m_Position, basis->m_Orientation));
    }
}
