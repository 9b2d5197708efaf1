#pragma once
// The game's mouse cursor (g_Cursor, one of the game's globals): its screen
// position, the up or down state of the three cursor buttons, and the
// picture the graphics device shows for it. The picture is a render state
// (CursorRenderState) the user-interface hub picks once per frame: the
// plain pointer, a targeted action waiting for its click, what a right
// click would do, the focus modifier or an invalid target.
//
// Each render state but None has an image in the "Textures" data folder,
// loaded into a 32 x 32 device surface at every device reset and released
// at every loss; a state whose image is missing or unreadable has no
// surface and hides the device cursor while shown. The game joins the
// cursor to the device's change callbacks at start-up and Shutdown leaves
// them; every surface must be released by destruction (reported otherwise).
//
// Construction fills the file names and hot spots and allocates nothing.
//
// g_Cursor is place 22 of the globals and joins the device's change callbacks
// at start-up step 16; a reset loads its 13 pictures through
// GraphicsDevice::CreateOffscreenPlainSurface, LoadSurfaceFromFile and
// SetCursorProperties.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/Math/Point.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class DeviceSurface;

    namespace CursorRenderState
    {
        enum Enum
        {
            Invalid = -1,
            None = 0,
            Normal = 1,
            Attack = 2,
            CapitalShipMove = 3,
            CapitalShipUseAbility = 4,
            ModulePlacement = 5,
            RightClickAttack = 6,
            RightClickMove = 7,
            Focus = 8,
            SetRallyPoint = 9,
            Ping = 10,
            AllyPingAttack = 11,
            AllyPingDefend = 12,
            InvalidAction = 13,
            EnumSize = 14,
        };
    }

    class Cursor : public D3D9DeviceChangeCallback
    {
    public:
        static constexpr int BUTTON_COUNT = 3;
        static constexpr int IMAGE_SIZE = 32;
        // Opaque black is transparent in the images.
        static constexpr uint32_t IMAGE_COLOR_KEY = 0xFF000000u;

        struct InputState
        {
            enum Enum
            {
                Down = 0,
                Up = 1,
            };
        };

        struct HotSpotCoord
        {
            int m_X = -1;
            int m_Y = -1;
        };

        class RenderStateInfo
        {
        public:
            RenderStateInfo() = default;
            ~RenderStateInfo();
            RenderStateInfo(const RenderStateInfo&) = default;
            RenderStateInfo& operator=(const RenderStateInfo&) = default;

            FixedString<256> m_FileName;
            HotSpotCoord m_HotSpotCoord;
            // The cursor's own; NULL without a device or an image.
            DeviceSurface* m_pD3DSurface = nullptr;
        };

        Cursor();
        virtual ~Cursor() = default;
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        void OnDeviceCreated() override {}
        void OnDeviceDestroyed() override {}
        // Every image again, then the plain pointer.
        void OnDeviceReset() override;
        // Every surface goes.
        void OnDeviceLost() override;

        // The game's start-up and shut-down.
        void StartUp();
        void Shutdown();

        Point GetPosition() const { return m_Position; }
        void SetPosition(Point position) { m_Position = position; }
        // -1 before the first device reset.
        int GetRenderState() const { return m_RenderState; }
        // The device cursor is touched only when the state changes.
        void SetRenderState(int state);

        // Buttons 0 left, 1 right, 2 middle; another index is reported.
        bool IsButtonDown(int button) const { return m_InputStates[button] == InputState::Down; }
        void SetButtonState(int button, InputState::Enum state) { m_InputStates[button] = state; }

        const RenderStateInfo& GetRenderStateInfo(int state) const { return m_RenderStateInfoArray[state]; }

        // The debug marker at the cursor position, while the debug toggle asks for it.
        void DrawHotSpot(bool isShown) const;

    private:
        // Shows the state's surface with its hot spot, or hides the cursor without one.
        void ShowState(int state) const;

        Point m_Position;
        int m_RenderState = CursorRenderState::Invalid;
        FixedArray<InputState::Enum, BUTTON_COUNT> m_InputStates;
        FixedArray<RenderStateInfo, CursorRenderState::EnumSize> m_RenderStateInfoArray;
        bool m_IsStarted = false;
    };

    extern Cursor g_Cursor;
}
