/*
 * Keeps a list of device bindings for each user input and turns those lists into defaults, a
 * settings file and display text. Loading first fills the lists from the built-in table through
 * AddMapping, then has MappingsFile read the archive into them; saving walks the same lists in the
 * same id order. MappingsFile reaches the lists through GetMappings, and a single Transfer
 * describes a binding's fields for both directions. The paths share m_Inputs, whose input and
 * mapping arrays are indexed by input id, so an id must be in range before it is used there.
 */
#include "Game/Interaction/UserInputSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/VersionedFileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/Input/DirectInput.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/Platform/PathText.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        // A keyboard binding is a key code of the device's table; anything
        // beyond it names no key.
        bool NamesNoKey(UserInputDevice::Enum device, unsigned int deviceInputID)
        {
            // Only keyboard bindings are tested, because axis and button numbers are not key
            // codes. KEY_COUNT itself is already out of range; KEY_COUNT - 1 is the last code
            // accepted. Code 0 passes here, though KeyName gives it no name.
            return device == UserInputDevice::KEYBOARD && deviceInputID >= unsigned(DirectInput::KEY_COUNT);
        }

        // One row of the default table. The helpers below fill it by position, so the three flags
        // must stay in the order Alt, Ctrl, Shift; swapping two of them would compile and silently
        // change the bindings.
        struct DefaultBinding
        {
            UserInputID::Enum id;
            UserInputDevice::Enum device;
            unsigned char deviceInputID;
            bool isAltDown;
            bool isCtrlDown;
            bool isShiftDown;
        };

        // The device is a parameter because axes and buttons are numbered separately: index 0 is
        // CURSOR_MOVE_X on the axis device but CURSOR_BUTTON_0 on the button device.
        constexpr DefaultBinding MouseDefault(UserInputID::Enum id, UserInputDevice::Enum device, unsigned char index)
        {
            return {id, device, index, false, false, false};
        }
        constexpr DefaultBinding KeyDefault(UserInputID::Enum id, unsigned char key)
        {
            return {id, UserInputDevice::KEYBOARD, key, false, false, false};
        }
        constexpr DefaultBinding CtrlShiftDefault(UserInputID::Enum id, unsigned char key)
        {
            return {id, UserInputDevice::KEYBOARD, key, false, true, true};
        }
        constexpr DefaultBinding ShiftDefault(UserInputID::Enum id, unsigned char key)
        {
            return {id, UserInputDevice::KEYBOARD, key, false, false, true};
        }
        constexpr DefaultBinding CtrlDefault(UserInputID::Enum id, unsigned char key)
        {
            return {id, UserInputDevice::KEYBOARD, key, false, true, false};
        }
        constexpr DefaultBinding AltDefault(UserInputID::Enum id, unsigned char key)
        {
            return {id, UserInputDevice::KEYBOARD, key, true, false, false};
        }

        using InputID = UserInputID;
        using KC = decltype(KeyCode::Escape);

        // The ten action grid buttons, in their inputs' order (columns 0 to
        // 4 of row 0, then of row 1), lie on the left hand's two letter rows.
        constexpr KC GRID_KEYS[] = {KeyCode::Q, KeyCode::W, KeyCode::E, KeyCode::R, KeyCode::T,
                                    KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::F, KeyCode::G};
        // Group n and the n-th quick selection sit on digit key n (0 last on the row).
        constexpr KC DIGIT_KEYS[] = {KeyCode::Digit0, KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3,
                                     KeyCode::Digit4, KeyCode::Digit5, KeyCode::Digit6, KeyCode::Digit7,
                                     KeyCode::Digit8, KeyCode::Digit9};
        // Shifted by one against DIGIT_KEYS, since quick selections count from 1: index 0 gives
        // Digit1 and index 9 gives Digit0. Hot-key groups count from 0 and use the other array.
        constexpr KC QUICK_SELECT_KEYS[] = {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4,
                                            KeyCode::Digit5, KeyCode::Digit6, KeyCode::Digit7, KeyCode::Digit8,
                                            KeyCode::Digit9, KeyCode::Digit0};

        // Works only while a family's ids are consecutive and in ascending order in the enum.
        // Inserting an id in the middle of a family would shift the default keys of the inputs
        // after it.
        InputID::Enum Nth(InputID::Enum first, int n) { return static_cast<InputID::Enum>(first + n); }

        // The default table, in the order its bindings are added. The ten
        // input families (hot-key groups, quick selections, grid buttons)
        // follow it, added by DefaultFamilies.
        constexpr DefaultBinding DEFAULTS[] = {
            MouseDefault(InputID::CURSOR_MOVE_X, UserInputDevice::MOUSE_AXIS, 0),
            MouseDefault(InputID::CURSOR_MOVE_Y, UserInputDevice::MOUSE_AXIS, 1),
            MouseDefault(InputID::SCROLLWHEEL, UserInputDevice::MOUSE_AXIS, 2),
            MouseDefault(InputID::CURSOR_BUTTON_0, UserInputDevice::MOUSE_BUTTONS, 0),
            MouseDefault(InputID::CURSOR_BUTTON_1, UserInputDevice::MOUSE_BUTTONS, 1),
            MouseDefault(InputID::CURSOR_BUTTON_2, UserInputDevice::MOUSE_BUTTONS, 2),

            KeyDefault(InputID::ShowAllBars, KeyCode::F5),
            KeyDefault(InputID::ShowAllBars, KeyCode::Numpad1),
            KeyDefault(InputID::ShowAllNames, KeyCode::F6),
            KeyDefault(InputID::ShowAllNames, KeyCode::Numpad2),
            KeyDefault(InputID::ShowWeaponRanges, KeyCode::F7),
            KeyDefault(InputID::ShowWeaponRanges, KeyCode::Numpad3),
            KeyDefault(InputID::ShowTacticalGrid, KeyCode::F8),
            KeyDefault(InputID::ShowTacticalGrid, KeyCode::Numpad4),
            KeyDefault(InputID::ShowTravelLines, KeyCode::F9),
            KeyDefault(InputID::ShowTravelLines, KeyCode::Numpad5),
            KeyDefault(InputID::ShowPlanetConnections, KeyCode::F12),
            KeyDefault(InputID::ShowPlanetConnections, KeyCode::Numpad6),

            CtrlShiftDefault(InputID::TOGGLE_FULLSCREEN, KeyCode::Return),
            CtrlShiftDefault(InputID::ToggleHUD, KeyCode::H),
            CtrlShiftDefault(InputID::ToggleQuickNPCWindow, KeyCode::N),
            CtrlShiftDefault(InputID::TakeHighResScreenShot, KeyCode::PrintScreen),
            CtrlShiftDefault(InputID::DEBUGMENU_TOGGLEOPENCLOSE, KeyCode::D),
            CtrlShiftDefault(InputID::ToggleDebugMenu, KeyCode::Grave),
            CtrlShiftDefault(InputID::DEBUG_TOGGLE_DISABLEMINIMUMDISTANCETOTARGET, KeyCode::M),
            CtrlShiftDefault(InputID::DebugToggleProfiler, KeyCode::P),
            CtrlShiftDefault(InputID::DebugToggleEntityState, KeyCode::S),
            CtrlShiftDefault(InputID::DebugToggleEntityIDs, KeyCode::I),
            CtrlShiftDefault(InputID::DEBUG_TOGGLEPLAYERAI, KeyCode::A),
            CtrlShiftDefault(InputID::DEBUG_IGNORESENSORS, KeyCode::O),

            ShiftDefault(InputID::ActionCycleSubSelectedReverse, KeyCode::Tab),
            ShiftDefault(InputID::ActionOpenRenameWindow, KeyCode::R),
            ShiftDefault(InputID::ActionCreateFleet, KeyCode::F),
            ShiftDefault(InputID::ActionRetreat, KeyCode::X),
            ShiftDefault(InputID::ActionToggleScuttle, KeyCode::Delete),

            CtrlDefault(InputID::ActionBuyMetal, KeyCode::Comma),
            CtrlDefault(InputID::ActionBuyCrystal, KeyCode::Period),
            CtrlDefault(InputID::ActionRemoveAllPinned, KeyCode::P),
            CtrlDefault(InputID::ActionExpandAllEmpireWindowNodes, KeyCode::L),

            AltDefault(InputID::ActionToggleShowInfoCards, KeyCode::I),
            AltDefault(InputID::ActionToggleShowConnections, KeyCode::C),
            AltDefault(InputID::ActionToggleShowNames, KeyCode::N),
            AltDefault(InputID::ActionToggleShowMainViewIcons, KeyCode::M),
            AltDefault(InputID::ActionToggleTeamColors, KeyCode::T),

            KeyDefault(InputID::TakeScreenShot, KeyCode::PrintScreen),
            KeyDefault(InputID::ActionTogglePaused, KeyCode::Pause),
            KeyDefault(InputID::ActionIncreaseGameSpeed, KeyCode::NumpadAdd),
            KeyDefault(InputID::ActionDecreaseGameSpeed, KeyCode::NumpadSubtract),
            KeyDefault(InputID::ActionCycleSubSelected, KeyCode::Tab),
            KeyDefault(InputID::ActionDoEscapeAction, KeyCode::Escape),
            KeyDefault(InputID::ActionOpenGameMenuScreen, KeyCode::F10),
            KeyDefault(InputID::ActionOpenPlayerScreen, KeyCode::F1),
            KeyDefault(InputID::ActionOpenResearchScreen, KeyCode::F2),
            KeyDefault(InputID::ActionOpenMarketScreen, KeyCode::F3),
            KeyDefault(InputID::ActionOpenPirateScreen, KeyCode::F4),
            KeyDefault(InputID::ActionOpenNetworkStatusScreen, KeyCode::F11),
            KeyDefault(InputID::ActionOpenRelationshipsScreen, KeyCode::Insert),
            KeyDefault(InputID::ActionSellMetal, KeyCode::Comma),
            KeyDefault(InputID::ActionSellCrystal, KeyCode::Period),
            KeyDefault(InputID::ActionIncreaseBountyOnHighestEnemy, KeyCode::Slash),
            KeyDefault(InputID::ActionCameraZoomIn, KeyCode::PageUp),
            KeyDefault(InputID::ActionCameraZoomOut, KeyCode::PageDown),
            KeyDefault(InputID::ActionCameraZoomInstant0, KeyCode::Home),
            KeyDefault(InputID::ActionCameraZoomInstant1, KeyCode::End),
            KeyDefault(InputID::ActionCameraZoomInstant2, KeyCode::Numpad0),
            KeyDefault(InputID::ActionCameraZoomInstantWithContext, KeyCode::Space),
            KeyDefault(InputID::ActionCameraStrafeLeft, KeyCode::Left),
            KeyDefault(InputID::ActionCameraStrafeRight, KeyCode::Right),
            KeyDefault(InputID::ActionCameraStrafeUp, KeyCode::Up),
            KeyDefault(InputID::ActionCameraStrafeDown, KeyCode::Down),
            KeyDefault(InputID::ActionCameraToggleFreeLook, KeyCode::NumpadDecimal),
            KeyDefault(InputID::ActionCameraToggleZoomToCursor, KeyCode::Z),
            KeyDefault(InputID::ACTION_RESPOND_TO_GALAXYEVENT, KeyCode::Backspace),
            KeyDefault(InputID::ActionToggleIsAutoPlaceModuleActive, KeyCode::U),
            KeyDefault(InputID::ActionToggleEmpireWindowStacked, KeyCode::K),
            KeyDefault(InputID::ActionToggleIsPinned, KeyCode::P),
            KeyDefault(InputID::ActionCollapseAllEmpireWindowNodes, KeyCode::J),
            KeyDefault(InputID::ActionExpandSelectedEmpireWindowNode, KeyCode::L),
            KeyDefault(InputID::ActionPing, KeyCode::V),
            KeyDefault(InputID::DEBUGMENU_INCREMENTITEM, KeyCode::Equals),
            KeyDefault(InputID::DEBUGMENU_DECREMENTITEM, KeyCode::Minus),
            KeyDefault(InputID::DEBUGMENU_NEXT, KeyCode::RightBracket),
            KeyDefault(InputID::DEBUGMENU_PREV, KeyCode::LeftBracket),
            KeyDefault(InputID::DEBUG_ATTEMPT_SINGLESTEP, KeyCode::Backslash),
            KeyDefault(InputID::DebugNextMusicTrack, KeyCode::Semicolon),
        };

        // The three key arrays above are indexed with every n below this size, so each needs at
        // least this many entries.
        constexpr int FAMILY_SIZE = 10;

        // Hands the family bindings to the callable one at a time, five for each n, which makes 50
        // in all. SetDefaultMappings passes the same callable it uses for the table, so both kinds
        // are stored alike.
        template <class Add>
        void DefaultFamilies(Add add)
        {
            for (int n = 0; n < FAMILY_SIZE; ++n)
            {
                // With n = 3, group 3 is mapped with Ctrl+3 and selected with 3, the fourth quick
                // selection gets Alt+4, and the fourth grid button gets R for a left click and
                // Ctrl+R for a right click.
                add(CtrlDefault(Nth(InputID::ActionMapHotKeyGroup0, n), DIGIT_KEYS[n]));
                add(KeyDefault(Nth(InputID::ActionSelectHotKeyGroup0, n), DIGIT_KEYS[n]));
                add(AltDefault(Nth(InputID::SelectOwnedColonyShips, n), QUICK_SELECT_KEYS[n]));
                add(KeyDefault(Nth(InputID::LeftClickActionGridButton00, n), GRID_KEYS[n]));
                add(CtrlDefault(Nth(InputID::RightClickActionGridButton00, n), GRID_KEYS[n]));
            }
        }

        // Connects the versioned archive to the system's lists. It holds only a reference to the
        // system, so the system must outlive it; LoadMappings and SaveMappings each create one for
        // a single call.
        class MappingsFile final : public VersionedFileArchive
        {
        public:
            MappingsFile(FileArchiveSystem& archives, const char16_t* path, UserInputSystem& system)
                : VersionedFileArchive(archives, path, UserInputSystem::FILE_VERSION), m_System(system)
            {
            }

        private:
            // The int argument is ignored, so the same layout is read whatever its value.
            void ReadVersioned(Archive& archive, int) override
            {
                for (int id = 0; id < UserInputID::EnumSize; ++id)
                {
                    // Each list is stored under its input's name rather than its number.
                    // GetMappings can be dereferenced unchecked because the loop stays within the
                    // ids for which it returns a list.
                    archive.ReadObject(UserInputID::ToString(id), *m_System.GetMappings(id));
                }
            }

            void WriteVersioned(Archive& archive) override
            {
                for (int id = 0; id < UserInputID::EnumSize; ++id)
                {
                    // Must use the same names as ReadVersioned, or a saved list would not be found
                    // again under its input.
                    archive.WriteObject(UserInputID::ToString(id), *m_System.GetMappings(id));
                }
            }

            UserInputSystem& m_System;
        };

        // The keyboard's name for the key; empty without a keyboard, for a
        // code beyond its keys and for a key it has no name for.
        FixedString<256> KeyName(int keyCode)
        {
            FixedString<256> name;
            // The range is tested before the keyboard is asked. Callers cast an unsigned id to
            // int, and one too large for int turns negative there, which the lower bound also
            // turns away.
            if (g_DirectInput.HasKeyboard() && keyCode > 0 && keyCode < DirectInput::KEY_COUNT)
            {
                name = g_DirectInput.GetKeyName(keyCode);
            }
            return name;
        }

        // Appends the key's name and a plus sign, for instance "Ctrl+" when the keyboard supplies
        // no name for the control key. The plus is unconditional, so a caller must append the main
        // key afterwards.
        void AppendModifierName(StringBuffer text, int keyCode, const char16_t* nameWithoutKeyboard)
        {
            const FixedString<256> name = KeyName(keyCode);
            String::Append(text, name.GetLength() > 0 ? name.Get() : nameWithoutKeyboard);
            String::Append(text, u"+");
        }
    }

    // One field list serves reading and writing, which keeps names and order identical in both
    // directions. A new field added here is therefore both saved and loaded.
    template <class IO>
    void UserInputSystem::MappingInfo::Transfer(IO& io)
    {
        io.Enum(u"Device", m_Device);
        io.UnsignedInt(u"DeviceInputID", m_DeviceInputID);
        // This only reports a key code out of range; the value stays in the field. The removal
        // itself happens in UserInputMappings::Read, once the whole list has been read.
        ArchiveValueReport::ReportIf(io, NamesNoKey(m_Device, m_DeviceInputID), u"DeviceInputID",
                                     u"The key code is beyond the keyboard's keys: the binding is dropped.");
        io.Bool(u"isAltDown", m_IsAltDown);
        io.Bool(u"isCtrlDown", m_IsCtrlDown);
        io.Bool(u"isShiftDown", m_IsShiftDown);
    }

    void UserInputSystem::MappingInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void UserInputSystem::MappingInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Reads the whole list first and filters it afterwards, so entries naming no key are gone
    // before Find or GetMappingsText can meet them.
    void UserInputSystem::UserInputMappings::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Counted(u"NumMappings", u"Mapping", m_Mappings);
        // Removing an entry shortens the list, so End() is asked for again on each pass. Only a
        // kept entry moves on by i + 1; after a removal the loop continues from the position
        // RemoveAt returns.
        for (auto i = m_Mappings.Begin(); i != m_Mappings.End();)
        {
            i = NamesNoKey(i->m_Device, i->m_DeviceInputID) ? m_Mappings.RemoveAt(i) : i + 1;
        }
    }

    void UserInputSystem::UserInputMappings::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Counted(u"NumMappings", u"Mapping", m_Mappings);
    }

    // Compares device and number but not the modifiers, so a caller that cares about Alt, Ctrl or
    // Shift must check the flags of the result. If one input has both Ctrl+P and Shift+P, the
    // earlier entry is returned for P. The pointer leads into the list itself, so it should not be
    // kept across changes to that list.
    const UserInputSystem::MappingInfo* UserInputSystem::UserInputMappings::Find(UserInputDevice::Enum device,
                                                                                 unsigned int deviceInputID) const
    {
        for (const MappingInfo& mapping : m_Mappings)
        {
            if (mapping.m_Device == device && mapping.m_DeviceInputID == deviceInputID)
            {
                return &mapping;
            }
        }
        return nullptr;
    }

    // Gives every input its own array index as id, so that inputs[id].m_ID == id holds from
    // construction on. The check confirms that no slot had an id before this loop assigned it.
    UserInputSystem::Inputs::Inputs()
    {
        for (int id = 0; id < UserInputID::EnumSize; ++id)
        {
            Verify(inputs[id].m_ID == UserInputID::Invalid);
            inputs[id].m_ID = static_cast<UserInputID::Enum>(id);
        }
    }

    UserInputSystem::UserInputSystem() = default;

    // Appends a binding, or overwrites the last one when the list is full: the entry at
    // MAX_MAPPINGS - 1 is replaced and the earlier ones stay. Duplicates are not looked for, so
    // adding the same key twice takes two slots.
    void UserInputSystem::AddMapping(UserInputMappings& mappings, UserInputDevice::Enum device,
                                     unsigned int deviceInputID, bool isAltDown, bool isCtrlDown, bool isShiftDown)
    {
        MappingInfo& mapping = mappings.m_Mappings.IsFull() ? mappings.m_Mappings[MAX_MAPPINGS - 1]
                                                            : mappings.m_Mappings.AddEmpty();
        // All five stored fields are set, because the entry may be a reused one that still holds
        // the values of the binding it replaces.
        mapping.m_Device = device;
        mapping.m_DeviceInputID = deviceInputID;
        mapping.m_IsAltDown = isAltDown;
        mapping.m_IsCtrlDown = isCtrlDown;
        mapping.m_IsShiftDown = isShiftDown;
    }

    // Changes the lists in memory only; the settings file keeps its contents until SaveMappings is
    // called.
    void UserInputSystem::SetDefaultMappings()
    {
        // AddMapping appends, so without this clearing a second call would add the defaults behind
        // the bindings already there and, in a full list, overwrite the last one.
        for (UserInputMappings& mappings : m_Inputs->mappings)
        {
            mappings.m_Mappings.Clear();
        }
        auto add = [this](const DefaultBinding& binding)
        {
            AddMapping(m_Inputs->mappings[binding.id], binding.device, binding.deviceInputID, binding.isAltDown,
                       binding.isCtrlDown, binding.isShiftDown);
        };
        // Table order decides the order within each list: ShowAllBars gets F5 first and Numpad1
        // second, and GetMappingsText shows them that way round.
        for (const DefaultBinding& binding : DEFAULTS)
        {
            add(binding);
        }
        DefaultFamilies(add);
    }

    // Loading and saving both take their path from here, which keeps them on the same file in the
    // settings directory.
    FixedString<260> UserInputSystem::GetMappingsFileName()
    {
        FixedString<260> path = g_Core.GetDirectoryPath(Directories::Index::Setting);
        Platform::AppendPath(path, FILE_NAME);
        return path;
    }

    void UserInputSystem::LoadMappings()
    {
        // The defaults come first so that the inputs have bindings even when there is no archive
        // system and the read below is skipped.
        SetDefaultMappings();
        if (FileArchiveSystem* archives = g_Core.GetFileArchiveSystem())
        {
            // Kept in a named variable because the archive is given only a pointer to the text,
            // which has to stay valid while Load runs.
            const FixedString<260> path = GetMappingsFileName();
            MappingsFile(*archives, path.Get(), *this).Load();
        }
    }

    // Returns false without touching a file when there is no archive system; otherwise the result
    // is that of the archive's Save.
    bool UserInputSystem::SaveMappings()
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (archives == nullptr)
        {
            return false;
        }
        const FixedString<260> path = GetMappingsFileName();
        const bool isSaved = MappingsFile(*archives, path.Get(), *this).Save();
        ReportText shown;
        Platform::ShowPath(path.Get(), shown);
        KVAR_DEBUG_PRINT(u"UI Mappings Saved: %s\n", shown);
        return isSaved;
    }

    // Builds a list such as "first, second" in the caller's buffer, each binding written as its
    // modifiers in the order Alt, Ctrl, Shift and then its key. An id out of range, or an input
    // without bindings, leaves the text empty.
    void UserInputSystem::GetMappingsText(int userInputId, StringBuffer text) const
    {
        // The buffer is emptied up front because everything below appends to it, and because the
        // early return must not leave old text behind. A buffer of size 0 has no room even for the
        // terminator.
        if (text.m_BufferSize > 0)
        {
            text.m_Buffer[0] = 0;
        }
        const UserInputMappings* mappings = GetMappings(userInputId);
        if (mappings == nullptr)
        {
            return;
        }
        bool isFirst = true;
        for (const MappingInfo& mapping : mappings->m_Mappings)
        {
            // The separator goes in front of every binding but the first, so the text never ends
            // in a comma.
            if (!isFirst)
            {
                String::Append(text, u", ");
            }
            isFirst = false;
            if (mapping.m_IsAltDown)
            {
                // A binding stores only that Alt is held, not on which side, so the left key's
                // name stands for both. Ctrl and Shift are treated the same way below.
                AppendModifierName(text, KeyCode::LeftAlt, u"Alt");
            }
            if (mapping.m_IsCtrlDown)
            {
                AppendModifierName(text, KeyCode::LeftControl, u"Ctrl");
            }
            if (mapping.m_IsShiftDown)
            {
                AppendModifierName(text, KeyCode::LeftShift, u"Shift");
            }
            const int deviceInputID = static_cast<int>(mapping.m_DeviceInputID);
            // Only keyboard bindings are looked up by key name. Without the device test, mouse
            // button 1 would be shown with the name of the key whose code is 1.
            const FixedString<256> keyName =
                mapping.m_Device == UserInputDevice::KEYBOARD ? KeyName(deviceInputID) : FixedString<256>();
            if (keyName.GetLength() > 0)
            {
                String::Append(text, keyName.Get());
            }
            else
            {
                // Without a name from the keyboard a key shows as the other devices' inputs do.
                const char16_t* deviceName = UserInputDevice::ToName(mapping.m_Device);
                // The part is formatted in its own buffer and then appended, which keeps the
                // modifiers and earlier bindings already in the text.
                FixedString<MAPPINGS_TEXT_CAPACITY> part;
                // A device without a name contributes an empty string, so number 3 on it is shown
                // as ":3" instead of passing null to the formatter.
                String::Format(part, u"%s:%d", deviceName != nullptr ? deviceName : u"", deviceInputID);
                String::Append(text, part.Get());
            }
        }
    }

    // This lookup and the two after it read nothing from m_Inputs, so loading, clearing or
    // changing bindings does not affect their answers.
    int UserInputSystem::GetCategory(int userInputId) const
    {
        return UserInputID::GetCategory(userInputId);
    }

    const char16_t* UserInputSystem::GetDisplayNameId(int userInputId) const
    {
        return UserInputID::GetDisplayNameId(userInputId);
    }

    const char16_t* UserInputSystem::GetCategoryTextId(int category) const
    {
        return UserInputIDCategory::GetTextId(category);
    }

    // Accepts ids from 0 to EnumSize - 1 and returns null for others, such as -1 or EnumSize
    // itself. The object belongs to the system, so callers must not delete it.
    UserInput* UserInputSystem::GetUserInput(int userInputId)
    {
        return userInputId >= 0 && userInputId < UserInputID::EnumSize ? &m_Inputs->inputs[userInputId] : nullptr;
    }

    // The returned list is the live one: ClearMappings empties it in place and MappingsFile reads
    // into it. Ids that may be out of range need a null check, as in ClearMappings.
    UserInputSystem::UserInputMappings* UserInputSystem::GetMappings(int userInputId)
    {
        return userInputId >= 0 && userInputId < UserInputID::EnumSize ? &m_Inputs->mappings[userInputId] : nullptr;
    }

    // Same range rule for read-only callers; GetMappingsText relies on the null to leave its text
    // empty.
    const UserInputSystem::UserInputMappings* UserInputSystem::GetMappings(int userInputId) const
    {
        return userInputId >= 0 && userInputId < UserInputID::EnumSize ? &m_Inputs->mappings[userInputId] : nullptr;
    }
}
