/*
 * Drives the input system's key bindings through their whole life: loading, writing defaults,
 * rebinding, clearing, saving and showing them as text. The first fixture points the user data
 * root at a temporary folder, so the tests can edit the mappings file between loads and compare it
 * byte for byte with a pinned one. The second needs no file; it creates the global DirectInput
 * over scripted devices, which supply the key names. In both, reports are captured and compared
 * with the exact expected messages, so a silent load or save is part of what is checked.
 */
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Interaction/UserInputKeyBindings.h"

#include "Engine/Input/DirectInput.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/UIMappingList.h"
#include "Support/RecordingWindowImpl.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ShownPath.h"
#include "Support/TempFolder.h"
#include "Support/TestInputDevices.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace Kvar
{
    namespace
    {
        const char* const SETTING_FOLDER = "Pellimor Games/Quorvath/Setting";
        const char* const MAPPINGS_FILE = "Pellimor Games/Quorvath/Setting/plenthar.uimappings.setting";

        // The file the defaults write, pinned byte for byte.
        std::string DefaultsFile()
        {
            // Opened as binary because the file has CRLF line ends, which a text stream may
            // translate. A fixture that cannot be opened gives an empty string, and the comparison
            // with it then fails.
            std::ifstream in(KVAR_TEST_SOURCE_DIR "/Game/Interaction/Fixtures/plenthar.uimappings.setting",
                             std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        }

        // Replaces the first occurrence only, so a caller has to pass a text whose first match is
        // the intended one; most put the input's name in front of the mapping block. A text that
        // is not found fails the test but returns the input unchanged, and the test goes on.
        std::string Replace(std::string text, const std::string& from, const std::string& to)
        {
            const size_t at = text.find(from);
            EXPECT_NE(std::string::npos, at) << from;
            if (at != std::string::npos)
            {
                text.replace(at, from.size(), to);
            }
            return text;
        }

        // Builds one binding block exactly as the file holds it: one tab before Mapping, two
        // before its fields, CRLF after each line and the modifiers in the order Alt, Ctrl, Shift
        // as TRUE or FALSE. The layout must stay equal to the saver's, since the result is
        // searched for in the file's bytes.
        std::string MappingText(UserInputDevice::Enum device, unsigned int id, bool alt = false, bool ctrl = false,
                                bool shift = false)
        {
            const auto flag = [](bool on) { return on ? "TRUE" : "FALSE"; };
            return std::string("\tMapping\r\n\t\tDevice \"") + Kvar::Test::Narrow(UserInputDevice::ToName(device)) +
                   "\"\r\n\t\tDeviceInputID " + std::to_string(id) + "\r\n\t\tisAltDown " + flag(alt) +
                   "\r\n\t\tisCtrlDown " + flag(ctrl) + "\r\n\t\tisShiftDown " + flag(shift) + "\r\n";
        }

        // Returns the number of bindings over all inputs and sets boundInputs to the number of
        // inputs with at least one. The out value is reset first, so a caller can reuse the same
        // variable.
        int CountBindings(const UserInputSystem& system, int& boundInputs)
        {
            int bindings = 0;
            boundInputs = 0;
            for (int id = 0; id < UserInputID::EnumSize; ++id)
            {
                const int count = system.GetMappings(id)->m_Mappings.Size();
                bindings += count;
                boundInputs += count > 0 ? 1 : 0;
            }
            return bindings;
        }

        // Member order matters here. The folder comes before the environment variable that is
        // built from its path, and the system comes last, so it is created with the root already
        // redirected and destroyed before the redirection and the folder go.
        class UserInputMappingsFile : public ::testing::Test
        {
        protected:
            // Runs after all members exist. It creates the folders on the way to the mappings file
            // but not the file itself, so each test starts without one.
            UserInputMappingsFile() { folder.MakeFolder(SETTING_FOLDER); }

            std::u16string FilePath() const { return folder.Path(MAPPINGS_FILE); }
            std::u16string NotFound() const { return Kvar::Test::ShownPath(FilePath()) + u" not found... New Version being created.\n"; }
            std::u16string OldVersion() const
            {
                return u"Detected old version of " + Kvar::Test::ShownPath(FilePath()) + u"... New Version being created.\n";
            }
            std::u16string Saved() const { return u"UI Mappings Saved: " + Kvar::Test::ShownPath(FilePath()) + u"\n"; }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder folder;
            Kvar::Test::ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", folder.Native().c_str()};
            std::unique_ptr<UserInputSystem> system = std::make_unique<UserInputSystem>();
        };
    }

    TEST_F(UserInputMappingsFile, WithoutAFileTheDefaultsAreWrittenAndReadBackUnchanged)
    {
        // Before any load the inputs already know their own ids but have no bindings; the defaults
        // come from LoadMappings or SetDefaultMappings, not from construction.
        for (int id = 0; id < UserInputID::EnumSize; ++id)
        {
            EXPECT_EQ(id, system->GetUserInput(id)->m_ID);
            EXPECT_EQ(0, system->GetMappings(id)->m_Mappings.Size());
        }
        system->LoadMappings();
        // Just the "not found" message is expected: writing the defaults during a load does not
        // give the "UI Mappings Saved" report that SaveMappings gives.
        capture.Expect({NotFound()});
        EXPECT_EQ(FilePath(), UserInputSystem::GetMappingsFileName().Get());
        const std::string written = folder.ReadBytes(MAPPINGS_FILE);
        EXPECT_EQ(DefaultsFile(), written);
        int boundInputs = 0;
        // An input holds at most two bindings, so 135 bindings on 129 inputs means that six inputs
        // have two.
        EXPECT_EQ(135, CountBindings(*system, boundInputs));
        EXPECT_EQ(129, boundInputs);

        // A current file is read as it is and left alone.
        const auto again = std::make_unique<UserInputSystem>();
        // A second system reads what the first one wrote. No report and unchanged bytes show that
        // the file was accepted and not written anew.
        again->LoadMappings();
        capture.ExpectNone();
        EXPECT_EQ(written, folder.ReadBytes(MAPPINGS_FILE));
        EXPECT_EQ(135, CountBindings(*again, boundInputs));
        const UserInputSystem::MappingInfo* second = again->GetMappings(UserInputID::ShowAllBars)->Find(
            UserInputDevice::KEYBOARD, KeyCode::Numpad1);
        ASSERT_NE(nullptr, second);
        // Find returns the address of the entry in the input's own list, not of a copy; Numpad1 is
        // the second of this input's two bindings.
        EXPECT_EQ(second, &again->GetMappings(UserInputID::ShowAllBars)->m_Mappings[1]);
        const UserInputSystem::MappingInfo* toggleHud =
            again->GetMappings(UserInputID::ToggleHUD)->Find(UserInputDevice::KEYBOARD, KeyCode::H);
        ASSERT_NE(nullptr, toggleHud);
        // Find takes a device and a code but no modifiers, so H is found although it is bound with
        // Ctrl and Shift. A caller that cares about modifiers must read them from the result.
        EXPECT_TRUE(!toggleHud->m_IsAltDown && toggleHud->m_IsCtrlDown && toggleHud->m_IsShiftDown);
        EXPECT_EQ(nullptr, again->GetMappings(UserInputID::ToggleHUD)->Find(UserInputDevice::MOUSE_BUTTONS, 0));
    }

    TEST_F(UserInputMappingsFile, AnyOtherVersionIsReplacedByTheDefaults)
    {
        // A rebinding the file holds would be lost with the rest of it.
        const std::string rebound = Replace(DefaultsFile(), "ActionPing\r\n\tNumMappings 1\r\n" +
                                                                MappingText(UserInputDevice::KEYBOARD, KeyCode::V),
                                            "ActionPing\r\n\tNumMappings 1\r\n" +
                                                MappingText(UserInputDevice::KEYBOARD, KeyCode::Space));
        // One below and one above the current 1130: the version must match exactly, so a newer
        // file is replaced as well.
        for (const char* version : {"1129", "1131"})
        {
            folder.WriteBytes(MAPPINGS_FILE, Replace(rebound, "Version 1130\r\n", std::string("Version ") + version +
                                                                                       "\r\n"));
            // The same system is loaded again and again, so each load must replace the bindings of
            // the one before. V being found afterwards shows that the Space rebinding was not
            // taken from the file.
            system->LoadMappings();
            capture.Expect({OldVersion()});
            EXPECT_EQ(DefaultsFile(), folder.ReadBytes(MAPPINGS_FILE)) << version;
            EXPECT_NE(nullptr, system->GetMappings(UserInputID::ActionPing)->Find(UserInputDevice::KEYBOARD, KeyCode::V));
        }
        // The same rebinding under the current version is kept and nothing is reported, so it was
        // the version alone that discarded it above.
        folder.WriteBytes(MAPPINGS_FILE, rebound);
        system->LoadMappings();
        capture.ExpectNone();
        EXPECT_NE(nullptr,
                  system->GetMappings(UserInputID::ActionPing)->Find(UserInputDevice::KEYBOARD, KeyCode::Space));
        EXPECT_EQ(nullptr, system->GetMappings(UserInputID::ActionPing)->Find(UserInputDevice::KEYBOARD, KeyCode::V));
    }

    TEST_F(UserInputMappingsFile, ExcessBindingsAndKeyCodesBeyondTheKeyboardAreDropped)
    {
        // The default block of the input, used as the text to replace in both halves of this test.
        const std::string zoomIn = "ActionCameraZoomIn\r\n\tNumMappings 1\r\n" +
                                   MappingText(UserInputDevice::KEYBOARD, KeyCode::PageUp);
        const std::string threeBindings = "ActionCameraZoomIn\r\n\tNumMappings 3\r\n" +
                                          MappingText(UserInputDevice::KEYBOARD, KeyCode::PageUp) +
                                          MappingText(UserInputDevice::MOUSE_BUTTONS, 2) +
                                          MappingText(UserInputDevice::KEYBOARD, KeyCode::Q);
        // Three blocks with a count that matches them, so the file is well formed and only the
        // limit of two is exceeded.
        folder.WriteBytes(MAPPINGS_FILE, Replace(DefaultsFile(), zoomIn, threeBindings));
        system->LoadMappings();
        const auto reports = capture.TakeWhats();
        ASSERT_EQ(1u, reports.size());
        EXPECT_NE(std::u16string::npos,
                  reports[0].find(u"NumMappings exceeds the maximum allowed. 3 requested but only 2 allowed."));
        // Refers to the list inside the system. Loads refill that list in place, so the same
        // reference shows the result of the second load further down.
        const auto& kept = system->GetMappings(UserInputID::ActionCameraZoomIn)->m_Mappings;
        ASSERT_EQ(2, kept.Size());
        // The first two bindings in file order stay: PageUp, then the mouse button. Q, the third,
        // is dropped, but its lines must still be read past, or the next input would start in the
        // middle of them.
        EXPECT_EQ(UserInputDevice::MOUSE_BUTTONS, kept[1].m_Device);
        // The next input is read from its own place.
        EXPECT_NE(nullptr, system->GetMappings(UserInputID::ActionCameraZoomOut)
                               ->Find(UserInputDevice::KEYBOARD, KeyCode::PageDown));

        // The bad key code comes first, so the test also shows that the good binding after it
        // moves up to index 0 instead of leaving a gap.
        const std::string beyond = "ActionCameraZoomIn\r\n\tNumMappings 2\r\n" +
                                   MappingText(UserInputDevice::KEYBOARD, 300) +
                                   MappingText(UserInputDevice::KEYBOARD, KeyCode::PageUp);
        folder.WriteBytes(MAPPINGS_FILE, Replace(DefaultsFile(), zoomIn, beyond));
        system->LoadMappings();
        const auto dropped = capture.TakeWhats();
        // Asserted before the report is indexed. The unknown code costs one report and one
        // binding; the rest of the file loads as usual.
        ASSERT_EQ(1u, dropped.size());
        EXPECT_NE(std::u16string::npos, dropped[0].find(u"beyond the keyboard's keys")) << Kvar::Test::Narrow(dropped[0]);
        ASSERT_EQ(1, kept.Size());
        EXPECT_EQ(unsigned(KeyCode::PageUp), kept[0].m_DeviceInputID);
    }

    TEST_F(UserInputMappingsFile, RebindingReplacesTheSecondBindingAndClearingSavesNone)
    {
        system->LoadMappings();
        capture.Expect({NotFound()});
        UserInputSystem::UserInputMappings& bars = *system->GetMappings(UserInputID::ShowAllBars);
        // The three flags are Alt, Ctrl and Shift in that order. The input already has F5 and
        // Numpad1, so the list is full and the new binding takes the place of the second, leaving
        // F5 alone.
        UserInputSystem::AddMapping(bars, UserInputDevice::MOUSE_BUTTONS, 2, false, true, false);
        ASSERT_EQ(2, bars.m_Mappings.Size());
        EXPECT_EQ(unsigned(KeyCode::F5), bars.m_Mappings[0].m_DeviceInputID);
        EXPECT_EQ(UserInputDevice::MOUSE_BUTTONS, bars.m_Mappings[1].m_Device);
        EXPECT_TRUE(bars.m_Mappings[1].m_IsCtrlDown);

        // Clearing changes the system's list; the file follows at the SaveMappings below.
        system->GetMappings(UserInputID::ActionPing)->m_Mappings.Clear();
        EXPECT_TRUE(system->SaveMappings());
        capture.Expect({Saved()});
        // Passed without an input's name, so this relies on the first plain Numpad1 block in the
        // file being the one of ShowAllBars.
        std::string expected = Replace(DefaultsFile(), MappingText(UserInputDevice::KEYBOARD, KeyCode::Numpad1),
                                       MappingText(UserInputDevice::MOUSE_BUTTONS, 2, false, true, false));
        // An input without bindings keeps its entry and a count of 0 in the file, with no blocks
        // after it.
        expected = Replace(expected, "ActionPing\r\n\tNumMappings 1\r\n" + MappingText(UserInputDevice::KEYBOARD, KeyCode::V),
                           "ActionPing\r\n\tNumMappings 0\r\n");
        EXPECT_EQ(expected, folder.ReadBytes(MAPPINGS_FILE));

        // The defaults button brings every binding back.
        system->SetDefaultMappings();
        // The defaults are set in the system first, and the save puts them in the file, which must
        // then equal the pinned one again.
        EXPECT_TRUE(system->SaveMappings());
        capture.Expect({Saved()});
        EXPECT_EQ(DefaultsFile(), folder.ReadBytes(MAPPINGS_FILE));
    }

    // The key bindings page's changes reach the system and its file: a
    // cleared input is saved without bindings, the defaults bring it back.
    TEST_F(UserInputMappingsFile, TheKeyBindingsPageClearsSavesAndRestoresThroughTheSystem)
    {
        system->LoadMappings();
        capture.Expect({NotFound()});
        UserInputKeyBindings bindings(*system);
        bindings.ClearMappings(UserInputID::ActionPing);
        // An id outside the inputs must be ignored. The file comparison below would show any other
        // input being changed, as it allows for ActionPing alone.
        bindings.ClearMappings(-1);
        EXPECT_EQ(0, system->GetMappings(UserInputID::ActionPing)->m_Mappings.Size());
        bindings.SaveMappings();
        capture.Expect({Saved()});
        const std::string ping = MappingText(UserInputDevice::KEYBOARD, KeyCode::V);
        EXPECT_EQ(Replace(DefaultsFile(), "ActionPing\r\n\tNumMappings 1\r\n" + ping, "ActionPing\r\n\tNumMappings 0\r\n"),
                  folder.ReadBytes(MAPPINGS_FILE));

        bindings.SetDefaultMappings();
        bindings.SaveMappings();
        capture.Expect({Saved()});
        EXPECT_EQ(DefaultsFile(), folder.ReadBytes(MAPPINGS_FILE));

        // The add button: the next key released joins the input's bindings, is
        // saved at once, and the key after it binds nothing. An id outside the
        // inputs waits for nothing.
        bindings.AwaitMapping(UserInputID::EnumSize);
        // EnumSize is one past the last id. Refusing it leaves the system waiting for nothing, so
        // the next key is not bound to a nonexistent input.
        EXPECT_EQ(UserInputID::Invalid, system->m_RemapUserInputID);
        bindings.AwaitMapping(UserInputID::ActionPing);
        // The last argument is false for a key going up. The release binds and saves in one step,
        // hence the Saved report without a SaveMappings call here.
        system->OnKeyboardKey(0, KeyCode::M, false);
        capture.Expect({Saved()});
        EXPECT_EQ(UserInputID::Invalid, system->m_RemapUserInputID);
        const UserInputSystem::UserInputMappings& pingBindings = *system->GetMappings(UserInputID::ActionPing);
        // The restored default V plus the new M. With room for two, M is added and does not
        // replace anything.
        ASSERT_EQ(2, pingBindings.m_Mappings.Size());
        EXPECT_NE(nullptr, pingBindings.Find(UserInputDevice::KEYBOARD, KeyCode::M));
        EXPECT_NE(DefaultsFile(), folder.ReadBytes(MAPPINGS_FILE));
        // Waiting ended with M, so this release leaves the two bindings as they are and writes no
        // file, which ExpectNone confirms.
        system->OnKeyboardKey(0, KeyCode::N, false);
        EXPECT_EQ(2, pingBindings.m_Mappings.Size());
        capture.ExpectNone();
    }

    namespace
    {
        // Sets up no folder or environment variable, because its tests set bindings in memory and
        // never load or save them. The global DirectInput is created here and released in the
        // destructor, so the scripted devices do not outlast the fixture.
        class UserInputMappingsText : public ::testing::Test
        {
        protected:
            UserInputMappingsText()
            {
                devices.hasKeyboard = true;
                // Just the keys the tests expect by name. A key missing here, such as Slash, has
                // no name although a keyboard is present.
                devices.keyNames = {{KeyCode::LeftAlt, u"Alt"},     {KeyCode::LeftControl, u"Ctrl"},
                                    {KeyCode::LeftShift, u"Shift"}, {KeyCode::K, u"K"},
                                    {KeyCode::F5, u"F5"},           {KeyCode::Numpad1, u"Num 1"},
                                    {KeyCode::F1, u"F1"}};
                g_DirectInput.Create(devices);
            }
            ~UserInputMappingsText() override { g_DirectInput.Release(); }

            std::u16string Text(int id) const
            {
                // Filled beforehand so that a call that left the text untouched would show
                // "stale"; an input without bindings must overwrite it with an empty text.
                FixedString<UserInputSystem::MAPPINGS_TEXT_CAPACITY> text = u"stale";
                system->GetMappingsText(id, text);
                return text.Get();
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestInputDevices devices;
            std::unique_ptr<UserInputSystem> system = std::make_unique<UserInputSystem>();
        };
    }

    TEST_F(UserInputMappingsText, BindingsShowModifiersKeyNamesAndDeviceNumbers)
    {
        UserInputSystem::UserInputMappings& ping = *system->GetMappings(UserInputID::ActionPing);
        EXPECT_EQ(u"", Text(UserInputID::ActionPing));
        UserInputSystem::AddMapping(ping, UserInputDevice::MOUSE_BUTTONS, 1, false, false, false);
        UserInputSystem::AddMapping(ping, UserInputDevice::KEYBOARD, KeyCode::K, true, false, false);
        // Bindings are joined by a comma and a space. A keyboard key shows its name, another
        // device its own name and the input number, as in MOUSE_BUTTONS:1.
        EXPECT_EQ(u"MOUSE_BUTTONS:1, Alt+K", Text(UserInputID::ActionPing));
        UserInputSystem::AddMapping(ping, UserInputDevice::GAMEPAD_AXIS, 3, true, true, true);
        // The list was full, so this binding replaced Alt+K. Modifiers come in the fixed order
        // Alt, Ctrl, Shift in front of the device.
        EXPECT_EQ(u"MOUSE_BUTTONS:1, Alt+Ctrl+Shift+GAMEPAD_AXIS:3", Text(UserInputID::ActionPing));

        system->SetDefaultMappings();
        EXPECT_EQ(u"F5, Num 1", Text(UserInputID::ShowAllBars));
        // Invalid has no list to show, gives an empty text and is not reported.
        EXPECT_EQ(u"", Text(UserInputID::Invalid));
        capture.ExpectNone();
    }

    TEST_F(UserInputMappingsText, WithoutAKeyboardKeysShowTheirCodes)
    {
        // Takes the keyboard away before the text is asked for. K then shows as its device and
        // code 37, while the Ctrl in front still appears.
        g_DirectInput.Release();
        UserInputSystem::UserInputMappings& ping = *system->GetMappings(UserInputID::ActionPing);
        UserInputSystem::AddMapping(ping, UserInputDevice::KEYBOARD, KeyCode::K, false, true, false);
        EXPECT_EQ(u"Ctrl+KEYBOARD:37", Text(UserInputID::ActionPing));
        capture.ExpectNone();
    }

    TEST_F(UserInputMappingsText, AKeyTheKeyboardCannotNameShowsItsCode)
    {
        UserInputSystem::UserInputMappings& ping = *system->GetMappings(UserInputID::ActionPing);
        UserInputSystem::AddMapping(ping, UserInputDevice::KEYBOARD, KeyCode::Slash, false, false, true);
        // Here the keyboard exists but has no name for the key, and the text falls back to the
        // code in the same form as without a keyboard.
        EXPECT_EQ(u"Shift+KEYBOARD:53", Text(UserInputID::ActionPing));
        capture.ExpectNone();
    }

    TEST_F(UserInputMappingsText, TheKeyBindingPageShowsTheSameText)
    {
        Kvar::Test::RecordingWindowImpl impl;
        Kvar::Test::TestStringTable strings{{{"IDSUserInputIDCategoryScreens", "Screens"},
                                             {"IDS_UIMAPPINGNAME_OPENPLAYERSWINDOW", "Players"}}};
        system->SetDefaultMappings();
        // This input has the single default F1, so K joins it as the second binding and the row
        // has two to show.
        UserInputSystem::AddMapping(*system->GetMappings(UserInputID::ActionOpenPlayerScreen),
                                    UserInputDevice::KEYBOARD, KeyCode::K, true, false, true);
        Window parent{u"Page"};
        UIMappingList list{*system};
        // Two rows tall: the first category's header and its first named input.
        list.def.area = Rectangle(0, 0, 300, 40);
        list.def.itemHeight = 20;
        list.def.nameWidth = 100;
        list.clipsContents = false;
        parent.SetArea(Rectangle(0, 0, 400, 300));
        parent.AddChild(&list);
        list.Rebuild();
        // Empties the painter, so the items read below come from PaintContents alone.
        g_WindowPainter.Flush();
        list.PaintContents(Point(0, 0));
        std::vector<std::u16string> texts;
        const PaintItem* items = g_WindowPainter.GetPaintItems();
        for (int i = 0; i < g_WindowPainter.GetPaintItemCount() && texts.size() < 3; ++i)
        {
            // Painting may also queue items that are not text; those are skipped, and the loop
            // stops once three texts are found.
            if (items[i].kind == PaintItemKind::FontText)
            {
                texts.push_back(g_WindowPainter.GetFontTextInfo(items[i].index)->text.Get());
            }
        }
        // Both windows are locals and the parent was given the address of the list, so the link is
        // cut before the list is destroyed, which happens first.
        parent.RemoveChild(&list);
        g_WindowPainter.Flush();
        // The first row of the first category is its first named input.
        const std::vector<std::u16string> expected = {u"Screens", u"Players", u"F1, Alt+Shift+K"};
        EXPECT_EQ(expected, texts);
        capture.ExpectNone();
    }
}
