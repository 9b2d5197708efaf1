/*
 * Holds the one installed galaxy camera, which the static lookups reach through Get, so an ID
 * other than Main reads as having no camera. The pointer is borrowed: the installer must keep the
 * camera alive until another, or NULL, replaces it.
 */
#include "Game/Render/GalaxyViewCamera.h"

#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    namespace
    {
        constinit const GalaxyViewCamera* s_pMainCamera = nullptr;
    }

    const GalaxyViewCamera* GalaxyViewCamera::Get(CameraID::Enum cameraID)
    {
        return cameraID == CameraID::Main ? s_pMainCamera : nullptr;
    }

    const GalaxyViewCamera* GalaxyViewCamera::Install(const GalaxyViewCamera* camera)
    {
        const GalaxyViewCamera* previous = s_pMainCamera;
        s_pMainCamera = camera;
        // Both registrations change together, so the batchers and the galaxy lookups agree on
        // camera 0.
        ViewCamera::SetCamera0(camera);
        return previous;
    }

    bool GalaxyViewCamera::IsCurrentFrame(CameraID::Enum cameraID, int frame)
    {
        const GalaxyViewCamera* camera = Get(cameraID);
        return camera != nullptr && camera->GetFrame() == frame;
    }

    int GalaxyViewCamera::GetActiveCameraIDs(CameraID::Enum (&ids)[CameraID::Count])
    {
        int count = 0;
        for (int id = 0; id < CameraID::Count; ++id)
        {
            const GalaxyViewCamera* camera = Get(CameraID::Enum(id));
            if (camera != nullptr && camera->IsActive())
            {
                // Packed from the front; entries from the returned count on are left unwritten.
                ids[count++] = CameraID::Enum(id);
            }
        }
        return count;
    }

    Matrix44 GalaxyViewCamera::ComputeCameraRelativeTransform(const GalaxyBasis& basis) const
    {
        return Matrix44(basis.m_Orientation, GetPosition().GetVectorToPrecise(basis.m_Position));
    }
}
