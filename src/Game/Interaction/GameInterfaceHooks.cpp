#include "Game/Interaction/GameInterfaceHooks.h"

#include "Game/Interaction/Selection.h"
#include "Game/Render/GalaxyViewCameraControl.h"

namespace Kvar
{
    bool GameInterfaceHooks::HasCameraTarget() const
    {
        const GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get();
        return camera != nullptr && camera->GetFocusEntity() != nullptr;
    }

    void GameInterfaceHooks::ShowStart(Entity* planet, bool /*expandInEmpireTree*/)
    {
        // Neutral until V8: no empire window, so no planet entry to expand.
        g_Selection.SelectOnly(planet);
        if (GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get())
        {
            camera->SetStartView(planet);
        }
    }
}
