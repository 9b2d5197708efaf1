// The frame's input update and the dispatch of every changed input.

#include "Game/Interaction/UserInputSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Input/DirectInput.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Input/XInputPads.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Debug/DebugMenuState.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/GameHUD.h"
#include "Game/HUD/UserInterfaceHub.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Player/PlayerMiscStats.h"
#include "Game/Player/PlayerStats.h"
#include "Game/Program/Game.h"
#include "Game/Render/GameCameraSystem.h"

namespace Kvar
{
    namespace
    {
        using ID = UserInputID;

        // Answers null both when no galaxy runs and while the running one has not finished
        // starting up, so a caller tests one pointer for both. PostSystemMessage below asks for
        // the running galaxy alone and also writes into one that is still starting.
        Galaxy* StartedGalaxy()
        {
            Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            return galaxy != nullptr && galaxy->IsStartedUp() ? galaxy : nullptr;
        }

        void PostSystemMessage(const char16_t* text)
        {
            // The chat belongs to the galaxy, so without a running one the text is dropped and the
            // caller is not told.
            if (Galaxy* galaxy = Galaxy::GetRunningGalaxy())
            {
                galaxy->GetChatMessages().AddChatSystemMessage(text);
            }
        }

        DebugMenuState& DebugMenus() { return g_UserActionSystem.GetDebugMenuState(); }

        // The debug inputs that change what this machine simulates or sees:
        // in a networked game they would set the machines apart or lift the
        // fog of war, so they act only without the game client's connection.
        bool IsLocalPlayAlterable() { return !g_Game.networkSystem->IsGameClientConnected(); }

        void ToggleHUD()
        {
            // The HUD flips itself and returns its new state, which everything below copies
            // instead of flipping its own. With the HUD shown and gravity wells already off, the
            // first toggle gives false and leaves them off; the second gives true and turns them
            // on along with the rest, so earlier separate choices are not kept.
            const bool isShown = g_Game.hud->ToggleShown();
            if (DebugMenus().IsScreenshotToggleWhenHUDDisabled())
            {
                DebugMenus().SetShowMoveToRenderer(isShown);
                g_Settings.SetBool(Settings::Index::ShowGravWell, isShown);
                g_Settings.SetBool(Settings::Index::ShowConnections, isShown);
                g_Settings.SetBool(Settings::Index::ShowInfoCards, isShown);
            }
        }

        void TakeHighResScreenShot()
        {
            FixedString<260> fileName;
            // On failure nothing is posted, as there is no file name to report, yet HandleRelease
            // still counts the key as handled.
            if (!g_Game.cameraSystem->TakeHighResScreenShot(fileName))
            {
                return;
            }
            FixedString<512> text;
            String::Format(text, g_StringSystem.GetString(u"IDS_NOTIFY_SCREENSHOT_TAKEN"), fileName.Get());
            PostSystemMessage(text.Get());
        }

        // Step 1 of the dispatch: what a released key or button does by
        // itself; whether it was handled.
        bool HandleRelease(UserInputID::Enum id)
        {
            // The test relies on the enumeration's order: each id from the first to the last of
            // this range goes to the user action system and never reaches the switch below. An
            // input inserted between the two ends becomes a user action, whatever its name.
            if (id >= ID::ActionTogglePaused && id <= ID::ActionStarBaseCancelBuildUpgrade9)
            {
                return g_UserActionSystem.ExecuteUserAction(id, true);
            }
            switch (id)
            {
            case ID::TOGGLE_FULLSCREEN:
                g_Core.ToggleFullScreen();
                return true;
            case ID::ToggleHUD:
                // False leaves the release unhandled, so UpdateIsDown goes on to later inputs
                // bound to the same key and no statistic is counted.
                if (StartedGalaxy() == nullptr)
                {
                    return false;
                }
                ToggleHUD();
                return true;
            case ID::ToggleQuickNPCWindow:
                if (StartedGalaxy() == nullptr)
                {
                    return false;
                }
                g_Settings.SetBool(Settings::Index::ShowQuickNPCWindow,
                                   !g_Settings.GetBool(Settings::Index::ShowQuickNPCWindow));
                return true;
            case ID::TakeScreenShot:
                // The renderer layer may be absent; the key then does nothing but is still
                // handled, which ends the walk in UpdateIsDown.
                if (D3D9* layer = g_Core.GetD3D9())
                {
                    layer->RequestScreenShot(nullptr);
                }
                return true;
            case ID::TakeHighResScreenShot:
                TakeHighResScreenShot();
                return true;
            case ID::DEBUGMENU_TOGGLEOPENCLOSE:
                DebugMenus().ToggleEngineDebugMenu();
                return true;
            case ID::ToggleDebugMenu:
                DebugMenus().ToggleGameDebugMenu();
                return true;
            case ID::DEBUG_TOGGLE_DISABLEMINIMUMDISTANCETOTARGET:
                // A refusal still returns true below: the key belongs to this input, so the walk
                // ends and the release is counted even though nothing was toggled. The two other
                // debug toggles with a chat message and the single step keep the same rule.
                if (IsLocalPlayAlterable())
                {
                    // The returned value says that the minimum distance is now disabled, so true
                    // reads as OFF. The message follows the state after the toggle.
                    const bool isDisabled = DebugMenus().ToggleDisableMinimumDistanceToTarget();
                    PostSystemMessage(isDisabled ? u"MinDistTarget: OFF" : u"MinDistTarget: ON");
                }
                return true;
            case ID::DEBUG_ATTEMPT_SINGLESTEP:
                if (IsLocalPlayAlterable())
                {
                    g_Game.RequestSingleStep();
                }
                return true;
            case ID::DebugToggleProfiler:
                DebugMenus().ExecuteProfilerItem(1);
                return true;
            case ID::DebugToggleEntityState:
                DebugMenus().ExecuteEntityStateItem(1);
                return true;
            case ID::DebugToggleEntityIDs:
                DebugMenus().ToggleShowEntityIDs();
                return true;
            case ID::DEBUG_TOGGLEPLAYERAI:
                if (IsLocalPlayAlterable())
                {
                    const bool isOff = DebugMenus().TogglePlayerAI();
                    PostSystemMessage(isOff ? u"Player AI: OFF" : u"Player AI: ON");
                }
                return true;
            case ID::DEBUG_IGNORESENSORS:
                if (IsLocalPlayAlterable())
                {
                    // The toggle answers whether all entities are now visible, which is the
                    // opposite of the fog: true means the fog of war is off.
                    const bool isOff = DebugMenus().ToggleAllEntitiesVisible();
                    PostSystemMessage(isOff ? u"Fog of War: OFF" : u"Fog of War: ON");
                }
                return true;
            default:
                // EnableZOffset, the engine menu's item keys (step 3) and the
                // next music track do nothing here.
                return false;
            }
        }

        // Step 2: the cursor's movement, buttons and wheel, on every change.
        bool HandleCursorInput(const UserInput& input)
        {
            // Runs for presses, releases and axis changes alike, since it acts on the id alone and
            // reads the value that the caller has just stored in the input.
            switch (input.m_ID)
            {
            case ID::CURSOR_MOVE_X:
                g_Game.userInterface->OnCursorMoveX(input.GetDeltaValue());
                return true;
            case ID::CURSOR_MOVE_Y:
                g_Game.userInterface->OnCursorMoveY(input.GetDeltaValue());
                return true;
            case ID::CURSOR_BUTTON_0:
            case ID::CURSOR_BUTTON_1:
            case ID::CURSOR_BUTTON_2:
            {
                // Buttons 0 and 1 pass through the swap setting and button 2 does not. With the
                // setting on, CURSOR_BUTTON_0 becomes button 1 and is treated as the right button
                // from here on; with it off it stays 0.
                const int button = input.m_ID == ID::CURSOR_BUTTON_2
                                       ? 2
                                       : UserInputSystem::GetMouseButtonIndex(input.m_ID - ID::CURSOR_BUTTON_0);
                // SetIsDown ran just before the dispatch, so this is the new state: true for the
                // press being handled, false for the release.
                if (input.IsDown())
                {
                    g_Game.OnCursorDown(button);
                }
                else
                {
                    g_Game.OnCursorUp(button);
                }
                return true;
            }
            case ID::SCROLLWHEEL:
                g_Game.OnScrollWheelMoved(input.GetDeltaValue());
                return true;
            default:
                return false;
            }
        }

        // Step 3: the engine debug menu's item keys, while it is open.
        bool HandleDebugMenuKey(const UserInput& input)
        {
            // Assigned in each case that leaves the switch normally; the default returns before
            // the key could be read unset.
            DebugMenuState::MenuKey key;
            switch (input.m_ID)
            {
            case ID::DEBUGMENU_INCREMENTITEM: key = DebugMenuState::MenuKey::Increment; break;
            case ID::DEBUGMENU_DECREMENTITEM: key = DebugMenuState::MenuKey::Decrement; break;
            case ID::DEBUGMENU_NEXT: key = DebugMenuState::MenuKey::Next; break;
            case ID::DEBUGMENU_PREV: key = DebugMenuState::MenuKey::Previous; break;
            default: return false;
            }
            // With the menu closed these keys count as unhandled, so another input bound to the
            // same key can still act on the change.
            if (!DebugMenus().IsEngineDebugMenuOpen())
            {
                return false;
            }
            DebugMenus().OnEngineMenuKey(key, input.IsDown());
            return true;
        }
    }

    void UserInputSystem::Update()
    {
        // The cursor stands where the system shows it before the buttons
        // pass on, so a press lands where the user pressed.
        int32_t x = 0;
        int32_t y = 0;
        // When the system gives no position the cursor keeps the one it had.
        if (g_DirectInput.GetCursorPosition(x, y))
        {
            g_Cursor.SetPosition(Point(x, y));
        }
        // The devices call back into this object during the call, so clicks and orders have
        // already run when it returns. The keyboard and mouse come before the pads.
        g_DirectInput.Update(*this);
        if (XInputPads* pads = g_Core.GetXInputPads())
        {
            pads->Update(*this);
        }
    }

    void UserInputSystem::UpdateIsDown(UserInputDevice::Enum device, unsigned int deviceInputID, bool isDown)
    {
        // Only a release completes a rebinding. The press before it takes the normal path below,
        // and so do axis and pad changes, which do not look at the pending input at all.
        if (m_RemapUserInputID != UserInputID::Invalid && !isDown)
        {
            if (UserInputMappings* mappings = GetMappings(m_RemapUserInputID))
            {
                // The modifiers are read at the moment of release. Holding Ctrl and letting go of
                // K first binds Ctrl+K; letting go of Ctrl first makes Ctrl itself the key that is
                // bound.
                AddMapping(*mappings, device, deviceInputID, IsAltHeld(), IsCtrlHeld(), IsShiftHeld());
            }
            // Cleared even when the id had no mappings, so a bad id cannot swallow each later
            // release. It is also cleared before the save, whose result is not looked at: after a
            // failed write the new binding still holds in memory.
            m_RemapUserInputID = UserInputID::Invalid;
            SaveMappings();
            return;
        }
        // The walk follows id order and stops at the first input that handles the change, so when
        // two inputs could act on the same key, the lower id wins. Reordering the input table
        // changes which one that is.
        for (int id = 0; id < UserInputID::EnumSize; ++id)
        {
            const MappingInfo* binding = m_Inputs->mappings[id].Find(device, deviceInputID);
            if (binding == nullptr)
            {
                continue;
            }
            UserInput& input = m_Inputs->inputs[id];
            VerifyText(input.GetType() == UserInputType::ISDOWN, u"GetType() == UserInputType::ISDOWN");
            // This check also pairs releases with presses. If a press was refused because Ctrl was
            // missing, the input is still up, so the release that follows finds no difference and
            // triggers nothing.
            if (input.m_IsDown == isDown)
            {
                continue;
            }
            // Modifiers are tested on the press alone. Once Ctrl+K has been accepted, letting go
            // of Ctrl before K still lets the release of K through, and the input cannot stay down
            // because of it.
            if (isDown && !AreModifiersMatching(input.m_ID, *binding))
            {
                continue;
            }
            // The state has to change before the dispatch, because HandleGlobalActions and the
            // handlers below it tell press from release by reading it.
            input.SetIsDown(isDown);
            if (HandleGlobalActions(input))
            {
                return;
            }
        }
    }

    void UserInputSystem::UpdateDeltaValue(UserInputDevice::Enum device, unsigned int deviceInputID, float value)
    {
        // Unlike a button change, a movement goes to each input bound to the axis: the dispatch
        // result is ignored, the walk does not stop early and the binding's modifiers are not
        // compared. The absolute and pad values below are passed on in the same way.
        for (int id = 0; id < UserInputID::EnumSize; ++id)
        {
            if (m_Inputs->mappings[id].Find(device, deviceInputID) != nullptr)
            {
                m_Inputs->inputs[id].SetDeltaValue(value);
                HandleGlobalActions(m_Inputs->inputs[id]);
            }
        }
    }

    void UserInputSystem::UpdateAbsoluteValue(UserInputDevice::Enum device, unsigned int deviceInputID, float value)
    {
        for (int id = 0; id < UserInputID::EnumSize; ++id)
        {
            if (m_Inputs->mappings[id].Find(device, deviceInputID) != nullptr)
            {
                m_Inputs->inputs[id].SetAbsoluteValue(value);
                HandleGlobalActions(m_Inputs->inputs[id]);
            }
        }
    }

    void UserInputSystem::UpdatePadValue(UserInputDevice::Enum device, unsigned int deviceInputID, int x, int y)
    {
        for (int id = 0; id < UserInputID::EnumSize; ++id)
        {
            if (m_Inputs->mappings[id].Find(device, deviceInputID) != nullptr)
            {
                m_Inputs->inputs[id].SetPadValue(x, y);
                HandleGlobalActions(m_Inputs->inputs[id]);
            }
        }
    }

    bool UserInputSystem::HandleGlobalActions(UserInput& input)
    {
        const bool isButton = input.GetType() == UserInputType::ISDOWN;
        // Axis and pad inputs have no release, so the type is tested first and HandleRelease sees
        // buttons only.
        const bool isRelease = isButton && !input.m_IsDown;
        bool handled = false;
        if (isRelease)
        {
            handled = HandleRelease(input.m_ID);
        }
        // The call stands left of the operator on purpose. Written the other way round, a handled
        // first step would short-circuit the later steps, and their handlers would miss the
        // change.
        handled = HandleCursorInput(input) || handled;
        handled = HandleDebugMenuKey(input) || handled;
        // Presses are left out, so one full key stroke adds 1 and not 2. The galaxy is asked for
        // after the action has run, because the action itself may have changed whether one is
        // running.
        if (handled && isRelease && input.m_ID != UserInputID::Invalid)
        {
            if (const Galaxy* galaxy = StartedGalaxy())
            {
                PlayerStats::AddMiscStat(galaxy->GetGame().GetLocalPlayerIndex(), PlayerMiscStats::USER_ACTIONS,
                                         1.0f);
            }
        }
        return handled;
    }

    bool UserInputSystem::AreModifiersMatching(UserInputID::Enum id, const MappingInfo& binding)
    {
        // The ranges rely on neighbouring ids in the enumeration. An input placed between
        // CURSOR_BUTTON_0 and CURSOR_BUTTON_2, for instance, would accept any modifiers too.
        const bool takesAnyModifiers =
            (id >= ID::CURSOR_BUTTON_0 && id <= ID::CURSOR_BUTTON_2) || id == ID::ACTION_CAPITALSHIP_ATTACK ||
            id == ID::ACTION_CAPITALSHIP_MOVE || id == ID::ACTION_CAPITALSHIP_STOP ||
            (id >= ID::ACTION_CAPITALSHIP_ABILITY_0 && id <= ID::ACTION_CAPITALSHIP_ABILITY_4) ||
            (id >= ID::ActionSelectHotKeyGroup0 && id <= ID::ActionSelectHotKeyGroup9);
        // The three keys must match exactly, not merely include what the binding asks for: a plain
        // K is refused while Ctrl is held, which leaves Ctrl+K free for another input. IsShiftHeld
        // is a virtual member, so this static function has to go through the global object.
        return takesAnyModifiers || (IsAltHeld() == binding.m_IsAltDown && IsCtrlHeld() == binding.m_IsCtrlDown &&
                                     g_UserInputSystem.IsShiftHeld() == binding.m_IsShiftDown);
    }

    int UserInputSystem::GetMouseButtonIndex(int physicalButton)
    {
        if (physicalButton != 0 && physicalButton != 1)
        {
            VerifyText(false, u"false");
            return -1;
        }
        const bool isSwapped = g_Settings.GetBool(Settings::Index::AreMouseButtonsSwapped);
        // 1 - n exchanges the two buttons: 0 becomes 1 and 1 becomes 0. It works for these two
        // values alone, hence the check above.
        return isSwapped ? 1 - physicalButton : physicalButton;
    }

    bool UserInputSystem::IsAltHeld()
    {
        // Reads the kept key states, not a stored flag, so the answer can change while one device
        // update is being reported.
        return g_DirectInput.IsKeyDown(KeyCode::LeftAlt) || g_DirectInput.IsKeyDown(KeyCode::RightAlt);
    }

    bool UserInputSystem::IsCtrlHeld()
    {
        return g_DirectInput.IsKeyDown(KeyCode::LeftControl) || g_DirectInput.IsKeyDown(KeyCode::RightControl);
    }

    // ---- Device callbacks ------------------------------------------------------

    void UserInputSystem::OnKeyboardKey(int keyboard, int key, bool isDown)
    {
        VerifyText(keyboard == 0, u"iKeyboard == 0");
        // The keyboard index is not passed on: bindings name the device kind and the key only.
        UpdateIsDown(UserInputDevice::KEYBOARD, unsigned(key), isDown);
    }

    void UserInputSystem::OnMouseButton(int mouse, int button, bool isDown)
    {
        VerifyText(mouse == 0, u"iMouse == 0");
        UpdateIsDown(UserInputDevice::MOUSE_BUTTONS, unsigned(button), isDown);
    }

    void UserInputSystem::OnMouseAxis(int mouse, int axis, float delta)
    {
        VerifyText(mouse == 0, u"iMouse == 0");
        UpdateDeltaValue(UserInputDevice::MOUSE_AXIS, unsigned(axis), delta);
    }

    void UserInputSystem::OnGamePadButton(int pad, int button, bool isPressed)
    {
        VerifyText(pad == 0, u"iGamePad == 0");
        UpdateIsDown(UserInputDevice::GAMEPAD_BUTTONS, unsigned(button), isPressed);
    }

    void UserInputSystem::OnGamePadAxis(int pad, int axis, float value)
    {
        VerifyText(pad == 0, u"iGamePad == 0");
        UpdateAbsoluteValue(UserInputDevice::GAMEPAD_AXIS, unsigned(axis), value);
    }

    void UserInputSystem::OnGamePadHat(int /*pad*/, int hat, int x, int y)
    {
        UpdatePadValue(UserInputDevice::GAMEPAD_PAD, unsigned(hat), x, y);
    }

    void UserInputSystem::OnPadButton(int /*pad*/, int button, bool isPressed)
    {
        // These pads feed the same device as OnGamePadButton, and the pad index is dropped, so a
        // binding to button 3 answers to button 3 of whichever pad reports it. While one pad holds
        // the button, a second pad's press changes nothing, as the input is already down.
        UpdateIsDown(UserInputDevice::GAMEPAD_BUTTONS, unsigned(button), isPressed);
    }

    void UserInputSystem::OnPadAxis(int /*pad*/, int axis, float value)
    {
        UpdateAbsoluteValue(UserInputDevice::GAMEPAD_AXIS, unsigned(axis), value);
    }

    void UserInputSystem::OnPadDirectionPad(int /*pad*/, int index, int x, int y)
    {
        UpdatePadValue(UserInputDevice::GAMEPAD_PAD, unsigned(index), x, y);
    }

    // ---- What the game reads between updates ----------------------------------

    bool UserInputSystem::IsModifierKeyHeld() const { return IsShiftHeld(); }

    int UserInputSystem::GetInputUpdateCounter() const { return g_DirectInput.GetFrameCount(); }

    Point UserInputSystem::GetCursorPosition() const { return g_Cursor.GetPosition(); }

    bool UserInputSystem::IsCursorButtonDown(int button) const
    {
        // The range is tested before the cursor is asked, so a button number outside it reads as
        // not held.
        return button >= 0 && button < Cursor::BUTTON_COUNT && g_Cursor.IsButtonDown(button);
    }

    bool UserInputSystem::IsShiftHeld() const
    {
        return g_DirectInput.IsKeyDown(KeyCode::LeftShift) || g_DirectInput.IsKeyDown(KeyCode::RightShift);
    }
}
