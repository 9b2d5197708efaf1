#include "Engine/DirectX/GraphicsDeviceFactory.h"

namespace Kvar
{
    GraphicsDeviceFactory& NoGraphicsDeviceFactory::Get()
    {
        // Constant-initialised: no code runs to make it.
        static constinit NoGraphicsDeviceFactory s_Factory;
        return s_Factory;
    }
}
