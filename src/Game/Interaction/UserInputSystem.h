#pragma once
// The user inputs and their bindings (g_UserInputSystem, one of the game's
// globals). Each of the 331 inputs (UserInputID) has its state record and at
// most two bindings; a binding names a device, an input of that device and
// the modifier keys (Alt, Ctrl, Shift) that must be held. A binding is found
// by device and device input alone; one device input may be bound to several
// inputs.
//
// The bindings start from the built-in defaults (135 bindings over 129
// inputs), are replaced at the game's start-up by the player's mappings file
// ("plenthar.uimappings.setting" in the "Setting" user folder, version 1130:
// a missing, unreadable or differently versioned file is written anew from
// the defaults first) and are written back, whole or not at all, after every
// change the key-binding page makes. The file is user data: a keyboard
// binding naming no key code of the keyboard device is dropped with a report,
// so no key-name lookup reads past the device's table.
//
// Once per rendered frame Update asks the devices for what changed (the
// system is their InputDeviceCallback) and turns each change into changes of
// the bound inputs, which one dispatcher handles at once: the global actions
// (full screen, HUD, screenshots, debug inputs), the user actions, the
// cursor's movement, buttons and wheel. Keys and buttons act on release,
// never on press; a press counts only when the binding's modifiers are held
// (the cursor buttons, the capital-ship orders and the hot-key selections
// take any). While a rebinding is pending the next release becomes the
// input's binding and reaches no input. Handled releases in a started
// galaxy add to the active player's "UserActions" statistic.
//
// The debug inputs that change how this machine plays (fog of war, player
// AI, minimum distance, single step) are refused while the game client is
// connected: on one machine of a networked game they would set the machines
// apart or lift the fog of war.
//
// It is also what the rest of the game reads of the devices between updates
// (InputUpdateState, InputState): the modifier key (either shift key), the
// update counter, the cursor, and the icon key state: one byte the planets
// read, showing their main-view icons while it is 1. No user input sets it:
// none of the inputs means "show the planets' icons" (the "ShowMainViewIcons"
// setting has its own toggle action), so it stays 0 unless a caller sets it.
//
// The records are built, each knowing its id, at their first use; nothing
// is allocated.
//
// The 331 inputs are one table (UserInputIDTable.h: name, display text
// suffix, category), from which UserInputID's enumeration, names, display
// text ids and categories are all made. The system implements the key-binding
// page's UserInputCatalog. Its defaults are a data table of key codes of the
// keyboard device (Engine/Input/KeyCode.h); start-up step 8 loads the
// mappings file through VersionedFileArchive, whose saves go through
// ArchiveFileWriter. Binding texts name keys through DirectInput::GetKeyName
// and show "KEYBOARD:code" where the keyboard has no name.
//
// Game::Render runs the player's side in this order:
// g_UserInputSystem.Update, the camera update, UserInterface::Update,
// UpdateHover, UpdateCursorState. DirectInput::Update reports key, mouse
// button and mouse axis changes (kept key states answer IsKeyDown),
// XInputPads::Update the pads'. UpdateIsDown walks the inputs in id order;
// HandleGlobalActions acts on releases (global and debug inputs, user actions
// 18 to 316); cursor changes go to
// Game::OnCursorDown/OnCursorUp/OnScrollWheelMoved (the hub and the windows).
// The update counter is DirectInput's update count; start-up step 15 installs
// the system as the game's InputUpdateState and the window toolkit's
// InputState. The icon key state is read through
// GameMainViewAnswers::IsIconKeyStateSet by IPlanet::IsMainViewIconShown.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/BuiltOnFirstUse.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Input/InputDeviceCallback.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/InputState.h"
#include "Game/Interaction/InputUpdateState.h"
#include "Game/Interaction/UserInput.h"
#include "Game/Interaction/UserInputDevice.h"
#include "Game/Window/UserInputCatalog.h"

#include <cstdint>

namespace Kvar
{
    class UserInputSystem final : public UserInputCatalog,
                                  public InputDeviceCallback,
                                  public InputUpdateState,
                                  public InputState
    {
    public:
        static constexpr int MAX_MAPPINGS = 2;
        static constexpr int FILE_VERSION = 1130;
        static constexpr const char16_t* FILE_NAME = u"plenthar.uimappings.setting";
        static constexpr int MAPPINGS_TEXT_CAPACITY = 256;

        class UserInputMappings : public Archivable
        {
        public:
            class MappingInfo : public Archivable
            {
            public:
                void Read(Archive& archive) override;
                void Write(Archive& archive) override;

                UserInputDevice::Enum m_Device = UserInputDevice::Invalid;
                unsigned int m_DeviceInputID = 0xFFFFFFFFu;
                bool m_IsAltDown = false;
                bool m_IsCtrlDown = false;
                bool m_IsShiftDown = false;

            private:
                template <class IO>
                void Transfer(IO& io);
            };

            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            // The first binding of that device input, whatever its modifiers; NULL for none.
            const MappingInfo* Find(UserInputDevice::Enum device, unsigned int deviceInputID) const;

            FixedVector<MappingInfo, MAX_MAPPINGS> m_Mappings;
        };
        using MappingInfo = UserInputMappings::MappingInfo;

        UserInputSystem();
        UserInputSystem(const UserInputSystem&) = delete;
        UserInputSystem& operator=(const UserInputSystem&) = delete;

        // Appends the binding; an input that has two already gets its second replaced.
        static void AddMapping(UserInputMappings& mappings, UserInputDevice::Enum device, unsigned int deviceInputID,
                               bool isAltDown, bool isCtrlDown, bool isShiftDown);
        void SetDefaultMappings();
        // The defaults, then the player's file (written first when it has to be).
        void LoadMappings();
        // False when the file could not be written; it then keeps what it held.
        bool SaveMappings();
        static FixedString<260> GetMappingsFileName();

        // The bindings as the player reads them: "Alt+Ctrl+Shift+" as held,
        // then the key's name, or for another device its name, ":" and the
        // number; bindings joined by ", ". Empty without a binding.
        void GetMappingsText(int userInputId, StringBuffer text) const override;
        int GetCategory(int userInputId) const override;
        const char16_t* GetDisplayNameId(int userInputId) const override;
        const char16_t* GetCategoryTextId(int category) const override;

        // NULL outside 0 to 330.
        UserInput* GetUserInput(int userInputId);
        UserInputMappings* GetMappings(int userInputId);
        const UserInputMappings* GetMappings(int userInputId) const;

        // --- The frame's update and dispatch ------------------------------
        // The devices' changes, dispatched as they are reported.
        void Update();
        void UpdateIsDown(UserInputDevice::Enum device, unsigned int deviceInputID, bool isDown);
        void UpdateDeltaValue(UserInputDevice::Enum device, unsigned int deviceInputID, float value);
        void UpdateAbsoluteValue(UserInputDevice::Enum device, unsigned int deviceInputID, float value);
        void UpdatePadValue(UserInputDevice::Enum device, unsigned int deviceInputID, int x, int y);
        // True when the change was handled.
        bool HandleGlobalActions(UserInput& input);
        static bool AreModifiersMatching(UserInputID::Enum id, const MappingInfo& binding);
        // The logical button of physical button 0 or 1 ("AreMouseButtonsSwapped"); -1 otherwise.
        static int GetMouseButtonIndex(int physicalButton);
        // The keyboard's Alt, Ctrl and Shift, as of the last update.
        static bool IsAltHeld();
        static bool IsCtrlHeld();

        // InputDeviceCallback: the device layer's changes.
        void OnKeyboardKey(int keyboard, int key, bool isDown) override;
        void OnMouseButton(int mouse, int button, bool isDown) override;
        void OnMouseAxis(int mouse, int axis, float delta) override;
        void OnGamePadButton(int pad, int button, bool isPressed) override;
        void OnGamePadAxis(int pad, int axis, float value) override;
        void OnGamePadHat(int pad, int hat, int x, int y) override;
        void OnPadButton(int pad, int button, bool isPressed) override;
        void OnPadAxis(int pad, int axis, float value) override;
        void OnPadDirectionPad(int pad, int index, int x, int y) override;

        // InputUpdateState: the modifier key is either shift key.
        bool IsModifierKeyHeld() const override;
        int GetInputUpdateCounter() const override;
        // InputState: the game's cursor.
        Point GetCursorPosition() const override;
        bool IsCursorButtonDown(int button) const override;
        bool IsShiftHeld() const override;

        // The icon key state (see above): 1 shows every planet's main-view icon.
        uint8_t GetIconKeyState() const { return m_IconKeyState; }
        void SetIconKeyState(uint8_t state) { m_IconKeyState = state; }

        // The input waiting for a new binding, or UserInputID::Invalid.
        UserInputID::Enum m_RemapUserInputID = UserInputID::Invalid;

    private:
        // Each input knowing its id, and its bindings.
        struct Inputs
        {
            Inputs();

            UserInput inputs[UserInputID::EnumSize];
            UserInputMappings mappings[UserInputID::EnumSize];
        };

        // 29 KB that a run reading no input leaves untouched: built at the
        // first lookup, binding or input.
        BuiltOnFirstUse<Inputs> m_Inputs;
        uint8_t m_IconKeyState = 0;
    };

    extern UserInputSystem g_UserInputSystem;
}
