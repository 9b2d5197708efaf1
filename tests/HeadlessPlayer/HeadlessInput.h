#pragma once
// The headless player's input backend: the keyboard and the mouse the
// platform offers the program (GameProgram makes its devices of them), and
// the host window's key messages, played from the script's input steps.
// Each step becomes a few frames of device states, played one a frame in
// the order they were asked for, as a user's hand would move:
//
//     a key     (the modifiers down), the key down with its key message to
//               the windows, the key up, (the modifiers up)
//     a move    the cursor at the point, the mouse's movement to it
//     a click   a move, the button down, the button up
//     a hover   a move, then the cursor stays for the frames asked
//     a drag    a move, the left button down, a move to the end, the button up
//
// Install puts it in place of the platform's devices and host window (the
// program's window answers all but the key messages); Uninstall gives them
// back. Without Install it is inert.
//
// A step is done once its last frame ran; it says whether the program's
// input read every one of its frames (it reads the devices in the frame's
// render, so a run that draws nothing never does).

#include "Engine/Platform/HostWindow.h"
#include "Engine/Platform/InputDevices.h"
#include "HeadlessKeys.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Kvar::Headless
{
    class HeadlessInput final : public Platform::InputDevices
    {
    public:
        struct DoneStep
        {
            int id = 0;
            // Every frame of it reached the program's input.
            bool wasRead = false;
        };

        HeadlessInput();
        ~HeadlessInput();
        HeadlessInput(const HeadlessInput&) = delete;
        HeadlessInput& operator=(const HeadlessInput&) = delete;

        void Install();
        void Uninstall();

        // The steps, each known by the id its caller gives.
        void PushKey(int id, const KeyStroke& stroke);
        void PushMove(int id, int x, int y);
        // Button 0 left, 1 right.
        void PushClick(int id, int x, int y, int button);
        void PushHover(int id, int x, int y, int frames);
        void PushDrag(int id, int x, int y, int toX, int toY);

        // Before the program's frame: the next frame's states. After it: the
        // steps whose last frame that was.
        void BeginFrame();
        std::vector<DoneStep> EndFrame();
        bool IsIdle() const { return m_Frames.empty(); }

        // Platform::InputDevices: a keyboard and a mouse, no game pad.
        bool HasKeyboard() override { return true; }
        bool HasMouse() override { return true; }
        bool HasGamePad() override { return false; }
        int GetGamePadCount() override { return 0; }
        FixedString<260> GetGamePadName(int) override { return FixedString<260>(); }
        int32_t AcquireKeyboard() override { return 0; }
        int32_t AcquireMouse() override { return 0; }
        int32_t ReadGamePad(GamePadState&) override { return -1; }
        int32_t ReadKeyboard(uint8_t (&keys)[256]) override;
        // The movement is handed on once.
        int32_t ReadMouse(MouseState& state) override;
        bool GetKeyName(int keyID, FixedString<256>& name) override;
        bool ReadPad(int, XInputState&) override { return false; }
        // None until the script first moves the cursor.
        bool GetCursorPosition(int32_t& x, int32_t& y) override;

    private:
        struct Frame
        {
            // Keys that change (code, down).
            std::vector<std::pair<uint8_t, bool>> keys;
            bool hasMessage = false;
            Platform::HostKeyMessage message;
            bool isMove = false;
            int x = 0;
            int y = 0;
            int button = -1;
            bool isButtonDown = false;
            // The step whose last frame this is; -1 for none.
            int doneId = -1;
        };

        // The program's host window with the script's key messages.
        class KeyWindow final : public Platform::HostWindow
        {
        public:
            explicit KeyWindow(HeadlessInput& input) : m_Input(input) {}
            Platform::HostWindow* previous = nullptr;

            bool Exists() const override { return previous->Exists(); }
            void* GetHandle() const override { return previous->GetHandle(); }
            Platform::WindowPlacement GetPlacement() override { return previous->GetPlacement(); }
            void SetPlacement(const Platform::WindowPlacement& placement) override { previous->SetPlacement(placement); }
            uint32_t GetStyle() override { return previous->GetStyle(); }
            void SetStyle(uint32_t style) override { previous->SetStyle(style); }
            bool IsTopmost() override { return previous->IsTopmost(); }
            void SetTopmost(bool isTopmost) override { previous->SetTopmost(isTopmost); }
            bool IsVisible() override { return previous->IsVisible(); }
            void Show() override { previous->Show(); }
            void Hide() override { previous->Hide(); }
            bool IsMinimized() override { return previous->IsMinimized(); }
            bool IsMaximized() override { return previous->IsMaximized(); }
            void Restore() override { previous->Restore(); }
            bool GetClientSize(int& width, int& height) override { return previous->GetClientSize(width, height); }
            void SetClientSize(int width, int height) override { previous->SetClientSize(width, height); }
            Platform::WindowRect GetWindowRect() override { return previous->GetWindowRect(); }
            void ClipCursor(const Platform::WindowRect* rect) override { previous->ClipCursor(rect); }
            void RequestClose() override { previous->RequestClose(); }
            bool IsCloseRequested() const override { return previous->IsCloseRequested(); }
            void ClearCloseRequest() override { previous->ClearCloseRequest(); }
            bool TakeKeyMessage(Platform::HostKeyMessage& message) override;

        private:
            HeadlessInput& m_Input;
        };

        void PushMoveFrame(int x, int y);

        std::deque<Frame> m_Frames;
        // Whether the step under way had every frame read so far.
        bool m_IsStepRead = true;
        uint8_t m_Keys[256] = {};
        MouseState m_Mouse;
        bool m_HasCursor = false;
        int m_CursorX = 0;
        int m_CursorY = 0;
        bool m_HasMessage = false;
        Platform::HostKeyMessage m_Message;
        bool m_IsFramePlaying = false;
        Frame m_Playing;
        int m_InputFrameBefore = 0;
        KeyWindow m_Window{*this};
        bool m_IsInstalled = false;
    };
}
