#pragma once
// "Change Asteroids" and "Change DustClouds": at each opening one entry per
// asteroid field or dust cloud template of the running galaxy's view, in
// file order; none without a running galaxy.

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Debug/SetPlanetLayerDebugMenuItem.h"
#include "Game/Render/GalaxyViewData.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class SelectPlanetLayerDebugMenuPage final : public DebugMenuPage
    {
    public:
        SelectPlanetLayerDebugMenuPage(DebugMenu2* menu, const char16_t* label, GalaxyViewData::PlanetLayer layer)
            : DebugMenuPage(menu, label, true), m_Layer(layer)
        {
        }

        // Rebuilds the entries, then opens the page.
        void Execute(bool forward) override;

    private:
        GalaxyViewData::PlanetLayer m_Layer;
        std::vector<std::unique_ptr<SetPlanetLayerDebugMenuItem>> m_Templates;
    };
}
