/*
 * Keeps the picture of the mouse cursor in step with the graphics device. A constant table gives
 * every render state a file name and a hot spot, and the constructor copies them into the cursor's
 * own array. StartUp registers for device changes; from then on a reset loads the surfaces and a
 * loss releases them. SetRenderState hands a changed state to ShowState, which gives the loaded
 * surface to the device or hides the cursor. Shutdown ends the registration and releases what is
 * still loaded, which has to happen before destruction because the destructor only checks.
 */
#include "Game/Interaction/Cursor.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Prim2D.h"

namespace Kvar
{
    namespace
    {
        struct RenderStateImage
        {
            const char16_t* fileName;
            int hotSpotX;
            int hotSpotY;
        };

        // By render state; None has no image and is never loaded.
        constexpr RenderStateImage RENDER_STATE_IMAGES[CursorRenderState::EnumSize] = {
            {u"", -1, -1},
            {u"Cursor.tga", 10, 5},
            {u"Cursor_Attack.tga", 8, 1},
            {u"Cursor_CapitalShip_Move.tga", 8, 1},
            {u"Cursor_CapitalShip_UseAbility.tga", 8, 1},
            {u"Cursor_ModulePlacement.tga", 8, 1},
            {u"Cursor_RightClickAttack.tga", 8, 1},
            {u"Cursor_RightClickMove.tga", 8, 1},
            {u"Cursor_Focus.tga", 8, 1},
            {u"Cursor_SetRallyPoint.tga", 8, 1},
            {u"Cursor_Ping.tga", 8, 1},
            {u"Cursor_AllyPingAttack.tga", 8, 1},
            {u"Cursor_AllyPingDefend.tga", 8, 1},
            {u"Cursor_InvalidAction.tga", 8, 1},
        };

        constexpr int HOT_SPOT_COLOR = 112;

        D3D9* GetDeviceLayer() { return g_Core.GetD3D9(); }

        GraphicsDevice* GetDevice()
        {
            // Either step can be missing, the layer or its device, and both cases come back as
            // null for the caller to test.
            const D3D9* layer = GetDeviceLayer();
            return layer != nullptr ? layer->GetDevice() : nullptr;
        }

        // Takes the pointer by reference so that the caller's field is null afterwards. A second
        // call on the same field then does nothing, and the check in ~RenderStateInfo passes.
        void ReleaseSurface(DeviceSurface*& surface)
        {
            if (surface != nullptr)
            {
                surface->Release();
                surface = nullptr;
            }
        }
    }

    // Reports a surface that is still held but does not release it. Copying an entry copies the
    // raw pointer, so a temporary copy of a loaded entry would be reported as well.
    Cursor::RenderStateInfo::~RenderStateInfo() { VerifyText(m_pD3DSurface == NULL, u"m_pD3DSurface == NULL"); }

    Cursor::Cursor()
    {
        for (InputState::Enum& state : m_InputStates)
        {
            // Down is 0, so a merely zeroed array would read as three held buttons.
            state = InputState::Up;
        }
        for (int i = 0; i < CursorRenderState::EnumSize; ++i)
        {
            RenderStateInfo& info = m_RenderStateInfoArray[i];
            info.m_FileName = RENDER_STATE_IMAGES[i].fileName;
            info.m_HotSpotCoord.m_X = RENDER_STATE_IMAGES[i].hotSpotX;
            info.m_HotSpotCoord.m_Y = RENDER_STATE_IMAGES[i].hotSpotY;
        }
    }

    void Cursor::StartUp()
    {
        D3D9* layer = GetDeviceLayer();
        // Without a layer the started flag stays false, so a later call can still register; once
        // started, further calls change nothing.
        if (layer == nullptr || m_IsStarted)
        {
            return;
        }
        m_IsStarted = true;
        // Told created and reset at once when a device exists.
        layer->RegisterDeviceChangeCallback(this);
    }

    void Cursor::Shutdown()
    {
        D3D9* layer = GetDeviceLayer();
        if (!m_IsStarted || layer == nullptr)
        {
            return;
        }
        m_IsStarted = false;
        // After this the layer no longer reports to the cursor, so the loss and the destruction
        // are played through by hand below, in that order.
        layer->UnregisterDeviceChangeCallback(this);
        if (layer->GetDevice() != nullptr)
        {
            OnDeviceLost();
            OnDeviceDestroyed();
        }
    }

    void Cursor::OnDeviceReset()
    {
        GraphicsDevice* device = GetDevice();
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::Textures);
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        for (int i = 0; i < CursorRenderState::EnumSize; ++i)
        {
            RenderStateInfo& info = m_RenderStateInfoArray[i];
            if (info.m_FileName.IsEmpty())
            {
                continue;
            }
            // A reset without the loss before it would leak the old surface.
            if (!VerifyText(info.m_pD3DSurface == NULL, u"m_RenderStateInfoArray.At(i).m_pD3DSurface == NULL"))
            {
                ReleaseSurface(info.m_pD3DSurface);
            }
            // The surface is null at this point and stays so without a device. The condition
            // further down tests the surface first, so it does not reach the load call through a
            // null device.
            if (device != nullptr)
            {
                DirectXVerify(device->CreateOffscreenPlainSurface(IMAGE_SIZE, IMAGE_SIZE, DeviceFormat::A8R8G8B8,
                                                                  MEMORY_POOL_DEFAULT, &info.m_pD3DSurface));
            }
            FixedString<260> path;
            const bool isFound =
                dataFiles != nullptr && dataFiles->FindDataFile(folder.Get(), path, info.m_FileName.Get(), true);
            // A state without its picture keeps no surface: the cursor hides while it is shown.
            if (info.m_pD3DSurface != nullptr &&
                (!isFound ||
                 !DirectXVerify(device->LoadSurfaceFromFile(info.m_pD3DSurface, path.Get(), IMAGE_COLOR_KEY))))
            {
                ReleaseSurface(info.m_pD3DSurface);
            }
        }
        // Set directly and not through SetRenderState, which returns early when the state is
        // already Normal and would leave the new surface unknown to the device.
        m_RenderState = CursorRenderState::Normal;
        ShowState(m_RenderState);
    }

    // Direct3D 9 refuses to reset a device while surfaces in its default pool exist, so they must
    // go here. File names and hot spots stay for the next load.
    void Cursor::OnDeviceLost()
    {
        for (RenderStateInfo& info : m_RenderStateInfoArray)
        {
            ReleaseSurface(info.m_pD3DSurface);
        }
    }

    // The state becomes an array index in ShowState, so it must lie between None (0) and
    // InvalidAction (13).
    void Cursor::SetRenderState(int state)
    {
        if (state == m_RenderState)
        {
            return;
        }
        m_RenderState = state;
        ShowState(state);
    }

    void Cursor::ShowState(int state) const
    {
        const RenderStateInfo& info = m_RenderStateInfoArray[state];
        D3D9* layer = GetDeviceLayer();
        if (layer == nullptr)
        {
            return;
        }
        if (info.m_pD3DSurface == nullptr)
        {
            layer->ShowCursor(false);
            return;
        }
        layer->ShowCursor(true);
        if (GraphicsDevice* device = layer->GetDevice())
        {
            DirectXVerify(device->SetCursorProperties(info.m_HotSpotCoord.m_X, info.m_HotSpotCoord.m_Y,
                                                      info.m_pD3DSurface));
        }
    }

    void Cursor::DrawHotSpot(bool isShown) const
    {
        if (isShown)
        {
            // One unit wide and high: at position (100, 50) the rectangle runs from (100, 50) to
            // (101, 51).
            g_Prim2D.DrawRectangle(Rectangle(m_Position.x, m_Position.y, m_Position.x + 1, m_Position.y + 1),
                                   Color::GetNamedColor(HOT_SPOT_COLOR));
        }
    }
}
