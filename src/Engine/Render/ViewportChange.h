#pragma once
// Narrows drawing to a screen rectangle for a while, on the caller's stack:
//
//     ViewportChange change(area, 0.0f, 1.0f);
//     if (change.Start()) { ...draw...; change.Stop(); }
//
// The rectangle is clipped to the back buffer when it is made; an empty one
// (and any, without a device) starts nothing. Stop puts back the viewport
// that Start found.

#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/Math/Rectangle.h"

namespace Kvar
{
    class ViewportChange
    {
    public:
        ViewportChange(const Rectangle& rectangle, float minZ, float maxZ);
        ~ViewportChange();
        ViewportChange(const ViewportChange&) = delete;
        ViewportChange& operator=(const ViewportChange&) = delete;

        // True when the viewport was changed (Stop must follow).
        bool Start();
        void Stop();

        const Viewport& GetNewViewport() const { return m_NewViewport; }
        bool IsStarted() const { return m_IsStarted; }

    private:
        bool m_IsStarted = false;
        Viewport m_NewViewport;
        Viewport m_OldViewport;
    };
}
