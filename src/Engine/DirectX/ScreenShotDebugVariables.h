#pragma once

namespace Kvar
{
    // The debug tools' two variables that drive screenshots:
    // "TakeScreenshotsWithAllSkyboxes" (read) and "HideSkybox" (written).
    class ScreenShotDebugVariables
    {
    public:
        virtual bool IsTakeScreenshotsWithAllSkyboxesOn() = 0;
        virtual void SetHideSkybox(bool isHidden) = 0;

    protected:
        ~ScreenShotDebugVariables() = default;
    };
}
