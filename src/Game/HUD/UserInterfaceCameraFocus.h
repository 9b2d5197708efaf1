#pragma once
// What the simulation asks of the user interface's camera focus: when an
// entity the camera may follow (a fighter, a squad) is replaced by another,
// the focus moves with it. The user interface installs its answer; until
// then no camera follows anything and the call does nothing.

namespace Kvar
{
    class Entity;

    // The user interface's camera control installs itself (CameraControl).
    class UserInterfaceCameraFocus
    {
    public:
        virtual ~UserInterfaceCameraFocus() = default;

        // When camera 0 follows oldEntity and newEntity is not NULL and may be
        // followed, camera 0 follows newEntity.
        virtual void TransferCameraFocus(Entity* newEntity, Entity* oldEntity) = 0;

        // NULL while none is installed.
        static UserInterfaceCameraFocus* Get();
        // The previous one is returned.
        static UserInterfaceCameraFocus* Install(UserInterfaceCameraFocus* focus);
    };

    // Hands the focus on through the installed answer, if any.
    void TransferCameraFocus(Entity* newEntity, Entity* oldEntity);
}
