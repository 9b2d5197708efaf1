#pragma once
// The base of every texture: a name for reports and debug views, the device
// resource behind it, and the four device events through which the texture
// system creates and drops that resource.
//
// This build drives no graphics device: the device resource of every
// texture stays NULL and its size 0, while names, references and lookups
// work in full. DeviceTexture stands for any device resource (a texture, a
// cube texture, a volume texture); it is never defined.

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
    };
}
