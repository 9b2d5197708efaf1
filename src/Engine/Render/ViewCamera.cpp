#include "Engine/Render/ViewCamera.h"

namespace Kvar
{
    namespace
    {
        // Camera 0 of the galaxy view's camera system while the game runs;
        // without one, no tiled screenshot and no marker projection.
        constinit const ViewCamera* s_pCamera0 = nullptr;
    }

    const ViewCamera* ViewCamera::GetCamera0()
    {
        return s_pCamera0;
    }

    const ViewCamera* ViewCamera::SetCamera0(const ViewCamera* camera)
    {
        const ViewCamera* previous = s_pCamera0;
        s_pCamera0 = camera;
        return previous;
    }
}
