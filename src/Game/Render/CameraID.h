#pragma once
// The cameras of the galaxy view, as the per-camera caches of the entities
// index them. The system has one camera.

namespace Kvar
{
    struct CameraID
    {
        enum Enum : int
        {
            Invalid = -1,
            Main = 0,
            Count = 1,
        };
    };
}
