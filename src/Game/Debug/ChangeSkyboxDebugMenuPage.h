#pragma once
// "Change Skybox": at each opening one entry per name of the skybox
// renderer's manifest, in its order.

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Debug/ChangeSkyboxDebugMenuItem.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class ChangeSkyboxDebugMenuPage final : public DebugMenuPage
    {
    public:
        explicit ChangeSkyboxDebugMenuPage(DebugMenu2* menu) : DebugMenuPage(menu, u"Change Skybox", true) {}

        // Rebuilds the entries, then opens the page.
        void Execute(bool forward) override;

    private:
        std::vector<std::unique_ptr<ChangeSkyboxDebugMenuItem>> m_Skyboxes;
    };
}
