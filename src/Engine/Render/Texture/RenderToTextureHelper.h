#pragma once
// What a renderer needs to draw into a texture: the surface format, whether
// a depth-stencil buffer comes with it, and the device's render-to-surface
// object. Renderers own their helpers and register them with the texture
// system, which rebuilds the device object across device events (none in
// this build).

namespace Kvar
{
    class DeviceTexture;

    class RenderToTextureHelper
    {
    public:
        struct Params
        {
            int m_Format = 0;
            bool m_HasDepthStencil = false;
            int m_DepthStencilFormat = 0;
        };

        Params m_Params;
        int m_Width = 0;
        int m_Height = 0;
        DeviceTexture* m_pRenderToSurface = nullptr;
    };
}
