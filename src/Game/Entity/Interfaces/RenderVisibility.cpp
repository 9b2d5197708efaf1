#include "Game/Entity/Interfaces/RenderVisibility.h"

#include "Game/Render/GalaxyViewCamera.h"

namespace Kvar
{
    bool RenderVisibility::IsCurrentFrame(int frame) const
    {
        return GalaxyViewCamera::IsCurrentFrame(m_CameraID, frame);
    }
}
