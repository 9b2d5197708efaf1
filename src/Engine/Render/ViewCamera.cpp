#include "Engine/Render/ViewCamera.h"

namespace Kvar
{
    namespace
    {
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
