/*
 * Holds the one installed camera focus and passes transfer requests on to it, dropping them while
 * none is installed.
 */
#include "Game/HUD/UserInterfaceCameraFocus.h"

namespace Kvar
{
    namespace
    {
        UserInterfaceCameraFocus* s_pFocus = nullptr;
    }

    UserInterfaceCameraFocus* UserInterfaceCameraFocus::Get() { return s_pFocus; }

    UserInterfaceCameraFocus* UserInterfaceCameraFocus::Install(UserInterfaceCameraFocus* focus)
    {
        // The replaced pointer goes back to the caller undeleted, so it can be reinstalled.
        UserInterfaceCameraFocus* previous = s_pFocus;
        s_pFocus = focus;
        return previous;
    }

    void TransferCameraFocus(Entity* newEntity, Entity* oldEntity)
    {
        if (s_pFocus != nullptr)
        {
            s_pFocus->TransferCameraFocus(newEntity, oldEntity);
        }
    }
}
