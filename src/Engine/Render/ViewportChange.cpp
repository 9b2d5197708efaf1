/*
 * Clips a rectangle to the back buffer at construction, then exchanges the device's viewport for
 * it between Start and Stop. Start saves the current viewport before it sets the new one, and Stop
 * sets the saved one again. The started flag ties the calls together: a Start that returned true
 * needs its Stop before the object is destroyed.
 */
#include "Engine/Render/ViewportChange.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"

namespace Kvar
{
    namespace
    {
        int Clamp(int value, int low, int high)
        {
            return value < low ? low : (value > high ? high : value);
        }
    }

    ViewportChange::ViewportChange(const Rectangle& rectangle, float minZ, float maxZ)
    {
        int width = 0;
        int height = 0;
        if (GraphicsDevice* device = g_Core.GetGraphicsDevice())
        {
            device->GetBackBufferSize(width, height);
        }
        // Both edges are clamped before the size is taken: in a back buffer 800 wide, left -50 and
        // right 300 give x 0 and width 300, while left 900 and right 1000 both become 800 and give
        // width 0. Without a device every edge becomes 0.
        m_NewViewport.x = Clamp(rectangle.left, 0, width);
        m_NewViewport.y = Clamp(rectangle.top, 0, height);
        m_NewViewport.width = Clamp(rectangle.right, 0, width) - m_NewViewport.x;
        m_NewViewport.height = Clamp(rectangle.bottom, 0, height) - m_NewViewport.y;
        m_NewViewport.minZ = minZ;
        m_NewViewport.maxZ = maxZ;
    }

    ViewportChange::~ViewportChange()
    {
        // Only a check: the old viewport is not put back here.
        VerifyText(!m_IsStarted, u"! m_IsStarted");
    }

    bool ViewportChange::Start()
    {
        VerifyText(!m_IsStarted, u"! m_IsStarted");
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        // Without a device there is no viewport to change or to put back.
        if (device == nullptr || m_IsStarted)
        {
            // A repeated Start gives true without saving again, which would overwrite the old
            // viewport with the narrowed one.
            return m_IsStarted;
        }
        if (m_NewViewport.width != 0 && m_NewViewport.height != 0)
        {
            DirectXVerify(device->GetViewport(m_OldViewport));
            DirectXVerify(device->SetViewport(m_NewViewport));
            m_IsStarted = true;
        }
        return m_IsStarted;
    }

    void ViewportChange::Stop()
    {
        if (!VerifyText(m_IsStarted, u"m_IsStarted"))
        {
            return;
        }
        if (GraphicsDevice* device = g_Core.GetGraphicsDevice())
        {
            DirectXVerify(device->SetViewport(m_OldViewport));
        }
        // Cleared even when the device has gone, so the destructor's check holds.
        m_IsStarted = false;
    }
}
