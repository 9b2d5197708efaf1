#pragma once

namespace Kvar
{
    // The galaxy view's skyboxes, as a screenshot series walks through
    // them: one screenshot per skybox, switching after each.
    class SkyboxSeries
    {
    public:
        virtual int GetSkyboxCount() = 0;
        virtual void SwitchToNextSkybox() = 0;

    protected:
        ~SkyboxSeries() = default;
    };
}
