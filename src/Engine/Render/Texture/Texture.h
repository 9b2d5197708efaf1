#pragma once
// The base of every texture: a name for reports and debug views, the device
// resource behind it, and the four device events through which the texture
// system creates and drops that resource.
//
// Without a graphics device (the program) the device resource of every
// texture stays NULL and its size 0, while names, references and lookups
// work in full. DeviceTexture stands for any device resource (a texture, a
// cube texture, a volume texture).

#include "Engine/Math/Point.h"

namespace Kvar
{
    class DeviceTexture;

    class Texture
    {
    public:
        virtual ~Texture() = default;

        virtual const char16_t* GetName() const { return u"Texture (no name)"; }
        virtual DeviceTexture* GetDeviceTexture() = 0;
        virtual void OnDeviceCreated() = 0;
        virtual void OnDeviceDestroyed() = 0;
        virtual void OnDeviceReset() = 0;
        virtual void OnDeviceLost() = 0;
        // Of mip level 0 of the device resource; 0 without one.
        virtual int GetWidth() const = 0;
        virtual int GetHeight() const = 0;

    protected:
        // The size of level 0 of a device resource; 0, 0 for none.
        static Point GetLevel0Size(DeviceTexture* texture);
    };
}
