#pragma once

namespace Kvar
{
    // The graphics device's per-frame callback: the device calls OnFrame once
    // for every frame it renders. Core implements it.
    class D3D9RenderCallback
    {
    public:
        // frameTime is the device's value for the frame, passed on untouched.
        virtual void OnFrame(float frameTime) = 0;
        virtual ~D3D9RenderCallback() = default;
    };
}
