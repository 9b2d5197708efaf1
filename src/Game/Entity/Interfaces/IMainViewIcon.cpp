#include "Game/Entity/Interfaces/IMainViewIcon.h"

#include "Engine/Debug/Verify.h"
#include "Game/Render/GalaxyViewCamera.h"

namespace Kvar
{
    bool IMainViewIcon::Visibility::IsCacheValid() const
    {
        return GalaxyViewCamera::IsCurrentFrame(camera, cacheFrame);
    }

    IMainViewIcon::IMainViewIcon()
    {
        m_Visibilities[0].camera = CameraID::Main;
    }

    IMainViewIcon::Visibility& IMainViewIcon::GetVisibility(CameraID::Enum cameraID)
    {
        Verify(cameraID >= 0 && cameraID < CameraID::Count);
        return m_Visibilities[cameraID];
    }

    const IMainViewIcon::Visibility& IMainViewIcon::GetVisibility(CameraID::Enum cameraID) const
    {
        Verify(cameraID >= 0 && cameraID < CameraID::Count);
        return m_Visibilities[cameraID];
    }

    void IMainViewIcon::SetCache(Visibility& visibility, const Rectangle& rectangle, int value)
    {
        VerifyText(!visibility.IsCacheValid(), u"!IsCacheValid()");
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(visibility.camera);
        visibility.iconRectangle = rectangle;
        visibility.cacheValue = value;
        visibility.cacheFrame = camera != nullptr ? camera->GetFrame() : -1;
    }

    const Rectangle& IMainViewIcon::GetCache(const Visibility& visibility, int& value) const
    {
        VerifyText(visibility.IsCacheValid(), u"IsCacheValid()");
        value = visibility.cacheValue;
        return visibility.iconRectangle;
    }
}
