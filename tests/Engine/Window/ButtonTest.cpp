/*
 * Exercises button presses and the focus groups that route keys and gamepad input to them. The
 * cases build small window trees by hand, deliver events straight to a button or a group, and
 * compare what recording callbacks and the report capture saw. Focusable windows join the group of
 * the nearest owner above them when they are added, so each tree is built before its focus is set.
 * The interface sound setting is global, so a case that switches it off to press buttons silently
 * has to switch it on again before it ends.
 */
#include "Engine/Window/Button.h"

#include "Engine/Sound/SoundSystem.h"

#include "Engine/Sound/SoundTestFixture.h"
#include "Engine/Window/ButtonCallback.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/FocusWindowCallback.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/NavigationEvent.h"
#include "Engine/Window/WindowPainter.h"
#include "Support/RecordingWindowImpl.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A window owning a focus group, as dialogs and screens do: the group
        // is its first base, so it outlives the window part.
        struct Dialog : FocusWindow, FocusWindowCallback, Window
        {
            Dialog() : Window(u"Dialog")
            {
                // The group turns to its callback for the owner's answers. With the dialog as its
                // own callback, a derived test owner only has to override the methods it wants to
                // answer.
                FocusWindow::callback = this;
                owner = this;
                // The window part names its own group here, and windows added below end up with
                // the same focusWindow, even through a plain window in between.
                focusWindow = this;
            }
        };

        // Stores each button's address and source in order of arrival, so one vector comparison
        // checks who was pressed, how, how often and in what sequence. The buttons are not owned.
        struct Presses : ButtonCallback
        {
            void OnButtonPressed(Button* button, int source) override { seen.emplace_back(button, source); }
            std::vector<std::pair<Button*, int>> seen;
        };

        // Joins the surrounding group without being a button. A plain Window does not register,
        // which is why boxes and content windows in these trees never count in the group's list.
        struct Focusable : Window
        {
            explicit Focusable(const char16_t* windowName) : Window(windowName) {}
            void RegisterFocus() override { RegisterInFocusGroup(this); }
        };

        // Reports whichever window asks as disabled. Windows refer to it by raw pointer, so it has
        // to be detached before it goes out of scope ahead of them.
        struct Disabler : IsWindowEnabledCallback
        {
            bool IsWindowEnabled(const Window*) const override { return false; }
        };

        using ButtonSoundTest = Kvar::Test::SoundTest;
    }

    TEST_F(ButtonSoundTest, APressIsLoggedHeardAndReportedWithItsSource)
    {
        UpdateUntilAudible();
        Presses presses;
        Button ok(u"Ok", &presses);
        const Point p(0, 0);

        EXPECT_TRUE(ok.OnCursorButtonClicked(p, 0));
        capture.Expect({u"Window(Ok) Button Press from CURSOR_BUTTON_0.\n"});
        // This must stop the test on failure, because the next check dereferences the last playing
        // sound.
        ASSERT_EQ(1, g_SoundSystem.GetPlayingCount());
        EXPECT_EQ(&Data(u"BUTTONPRESS"), LastPlaying()->GetSoundData());

        EXPECT_TRUE(ok.OnCursorButtonClicked(p, 1));
        capture.Expect({u"Window(Ok) Button Press from CURSOR_BUTTON_1.\n"});
        // Button 2 counts as handled, yet it produces no log line, no sound and no entry in
        // presses, so the totals below stay at the two real presses.
        EXPECT_TRUE(ok.OnCursorButtonClicked(p, 2)) << "the middle button is swallowed";
        capture.ExpectNone();
        EXPECT_EQ(2, g_SoundSystem.GetPlayingCount());

        const std::vector<std::pair<Button*, int>> expected{{&ok, ButtonPressSource::CURSOR_BUTTON_0},
                                                            {&ok, ButtonPressSource::CURSOR_BUTTON_1}};
        EXPECT_EQ(expected, presses.seen);

        // Interface sounds off, and no callback: still logged, not heard.
        g_SoundSystem.SetPlayInterfaceSounds(false);
        Button plain(u"Plain", nullptr);
        plain.Press(ButtonPressSource::GAMEPAD_ACCEPT);
        g_SoundSystem.SetPlayInterfaceSounds(true);
        capture.Expect({u"Window(Plain) Button Press from GAMEPAD_ACCEPT.\n"});
        // These are still the two sounds from ok: the press of plain happened while interface
        // sounds were off and added none.
        EXPECT_EQ(2, g_SoundSystem.GetPlayingCount());
    }

    TEST(Button, OnlyAPrimarySourceIsAPrimaryPress)
    {
        // The last two rows are bare numbers instead of named sources, one of them negative. They
        // must come out as not primary, so the check has to recognise its primary sources
        // explicitly and not treat the rest as primary by default.
        const std::pair<int, bool> cases[] = {{ButtonPressSource::ENTER_KEY, true},
                                              {ButtonPressSource::CURSOR_BUTTON_0, true},
                                              {ButtonPressSource::CURSOR_BUTTON_1, false},
                                              {ButtonPressSource::GAMEPAD_ACCEPT, true},
                                              {4, false},
                                              {-1, false}};
        for (const auto& [source, isPrimary] : cases)
        {
            EXPECT_EQ(isPrimary, Button::IsPrimaryPress(source)) << source;
        }
    }

    TEST(Button, EnterAndTheGamepadPressOnlyTheFocusedButton)
    {
        Kvar::Test::ReportCapture capture;
        // No sound data here: the sound is the sound test's business.
        g_SoundSystem.SetPlayInterfaceSounds(false);
        Presses presses;
        Dialog dialog;
        Button first(u"First", &presses);
        Button second(u"Second", &presses);
        dialog.AddChild(&first);
        dialog.AddChild(&second);
        // Adding the buttons is enough to register them. Focus can only be given to a listed
        // window, so this has to hold before SetFocused.
        ASSERT_EQ(2, dialog.windows.Size());
        dialog.SetFocused(&second);

        KeyEvent enter;
        // Kind 2 is the key a focused button answers with ENTER_KEY. Kind 0 below is refused by
        // the same focused button, which shows that focus alone is not enough.
        enter.kind = 2;
        KeyEvent other;
        other.kind = 0;
        NavigationEvent accept;
        accept.kind = 1;
        accept.gamePadButton = 0;
        // Copying accept keeps the kind equal, so the refusal of back depends on the gamepad
        // button number alone.
        NavigationEvent back = accept;
        back.gamePadButton = 1;

        // first is in the same group and shares the callback, but is not focused. It has to return
        // false and record nothing, so that the key stays free for another window.
        EXPECT_FALSE(first.OnKey(enter));
        EXPECT_FALSE(first.OnGamePadButton(accept));
        EXPECT_FALSE(second.OnKey(other));
        EXPECT_FALSE(second.OnGamePadButton(back));
        EXPECT_TRUE(second.OnKey(enter));
        EXPECT_TRUE(second.OnGamePadButton(accept));
        const std::vector<std::pair<Button*, int>> expected{{&second, ButtonPressSource::ENTER_KEY},
                                                            {&second, ButtonPressSource::GAMEPAD_ACCEPT}};
        EXPECT_EQ(expected, presses.seen);
        capture.Expect({u"Window(Second) Button Press from ENTER_KEY.\n",
                        u"Window(Second) Button Press from GAMEPAD_ACCEPT.\n"});

        // A button outside any group is never focused.
        Button loose(u"Loose", &presses);
        // Here the button has neither parent nor group, so the focus test inside OnKey has to cope
        // with a null focusWindow.
        EXPECT_FALSE(loose.OnKey(enter));
        Window plain(u"Plain");
        plain.AddChild(&loose);
        EXPECT_EQ(nullptr, loose.focusWindow);
        plain.RemoveChild(&loose);
        dialog.RemoveChild(&first);
        dialog.RemoveChild(&second);
        g_SoundSystem.SetPlayInterfaceSounds(true);
        capture.ExpectNone();
    }

    TEST(FocusWindow, AKeyGoesToTheOwnersFocusInputThenTheFocusedButtonThenTheOwnersFocusEvent)
    {
        Kvar::Test::ReportCapture capture;
        g_SoundSystem.SetPlayInterfaceSounds(false);
        // The owner takes the kinds it wants as focus input and answers the
        // kinds of its focus events; it records who saw which kind.
        struct Owner : Dialog
        {
            // Both overrides record before they decide, so seen also shows the questions the owner
            // answered with no.
            bool WantsFocusInput(const KeyEvent& event) override
            {
                seen.push_back("input " + std::to_string(event.kind));
                return event.kind == wantedInput;
            }
            bool OnFocusWindowEvent(const KeyEvent& event) override
            {
                seen.push_back("event " + std::to_string(event.kind));
                return event.kind == answeredEvent;
            }
            bool IsFocusModal() override { return isModal; }
            // The value -1 matches none of the kinds delivered below, so an owner left at its
            // defaults declines everything.
            int wantedInput = -1;
            int answeredEvent = -1;
            bool isModal = false;
            std::vector<std::string> seen;
        };
        struct Case
        {
            int kind;
            int wantedInput;
            int answeredEvent;
            bool isModal;
            bool isTaken;
            std::vector<std::string> seen;
            int presses;
        };
        // In the second row the owner would also answer kind 2 as a focus event. That seen holds
        // only "input 2", with one press, proves the button ended the delivery. The last two rows
        // differ only in isModal, so the changed result comes from modality and not from somebody
        // taking the key.
        const Case cases[] = {
            // Enter wanted by the owner never reaches the focused button.
            {2, 2, -1, false, true, {"input 2"}, 0},
            // Otherwise the focused button takes it before the owner's focus event.
            {2, -1, 2, false, true, {"input 2"}, 1},
            // A key no button takes is the owner's focus event.
            {3, -1, 3, false, true, {"input 3", "event 3"}, 0},
            // Nobody takes it: a modal group keeps it all the same.
            {3, -1, -1, false, false, {"input 3", "event 3"}, 0},
            {3, -1, -1, true, true, {"input 3", "event 3"}, 0},
        };
        for (const Case& test : cases)
        {
            Presses presses;
            // A fresh owner and recorder for each row keep seen and the press count from carrying
            // over.
            Owner owner;
            Button button(u"Button", &presses);
            owner.AddChild(&button);
            owner.SetFocused(&button);
            owner.wantedInput = test.wantedInput;
            owner.answeredEvent = test.answeredEvent;
            owner.isModal = test.isModal;
            KeyEvent key;
            key.kind = test.kind;
            EXPECT_EQ(test.isTaken, owner.DeliverKey(key)) << test.kind << " " << test.wantedInput;
            EXPECT_EQ(test.seen, owner.seen) << test.kind << " " << test.wantedInput;
            EXPECT_EQ(size_t(test.presses), presses.seen.size()) << test.kind << " " << test.wantedInput;
            owner.RemoveChild(&button);
            // The row that presses the button also logs a line. It has to be drained here for the
            // final ExpectNone to hold.
            capture.TakeAll();
        }
        // A group without a callback is only its focused window.
        FocusWindow bare;
        KeyEvent enter;
        enter.kind = 2;
        // With no callback and no focused window there is nobody to ask, so DeliverKey must get
        // past both gaps and report the key as not taken.
        EXPECT_FALSE(bare.DeliverKey(enter));
        g_SoundSystem.SetPlayInterfaceSounds(true);
        capture.ExpectNone();
    }

    // What the focused widget leaves climbs through the windows above it to
    // the group's owner (a content window's or screen's Enter), never past
    // the owner; with nothing focused the owner alone hears the key.
    TEST(FocusWindow, AKeyTheFocusedWindowLeavesClimbsToTheOwnerAndNoFurther)
    {
        // One log is shared by reference between the listeners and the owner, so it shows the
        // order across windows. It is declared before them because they refer to it until they are
        // destroyed.
        std::vector<std::string> seen;
        // Records each key it hears and takes one kind.
        struct Listener : Focusable
        {
            Listener(const char16_t* windowName, std::vector<std::string>& log) : Focusable(windowName), seen(log) {}
            bool OnKey(const KeyEvent& event) override
            {
                // Each UTF-16 unit is narrowed to one char, which keeps the text intact only for
                // ASCII names such as those used here.
                const std::u16string text(name);
                seen.push_back(std::string(text.begin(), text.end()) + " " + std::to_string(event.kind));
                return event.kind == taken;
            }
            std::vector<std::string>& seen;
            int taken = -1;
        };
        struct Owner : Dialog
        {
            explicit Owner(std::vector<std::string>& log) : seen(log) {}
            // This overrides the window's own key handler, not the group callback, so an "owner"
            // entry shows the key arriving as it does at any window on the climb.
            bool OnKey(const KeyEvent& event) override
            {
                seen.push_back("owner " + std::to_string(event.kind));
                return event.kind == 4;
            }
            // A modal group would report untaken keys as taken and hide the false result expected
            // for kind 3.
            bool IsFocusModal() override { return false; }
            std::vector<std::string>& seen;
        };
        // Sits above the owner as a tripwire: if a key climbed past the owner, an "above" entry
        // would appear in the log and break the comparison.
        Listener above(u"above", seen);
        Owner owner(seen);
        Window content(u"content");
        Listener leaf(u"leaf", seen);
        above.AddChild(&owner);
        owner.AddChild(&content);
        content.AddChild(&leaf);
        owner.SetFocused(&leaf);
        ASSERT_EQ(&leaf, owner.GetFocused());
        // Kind 0 therefore stops at the leaf, kind 4 passes it and is taken by the owner, and kind
        // 3 is declined by both. The plain content window between them leaves no entry.
        leaf.taken = 0;
        struct Case
        {
            int kind;
            bool isTaken;
            std::vector<std::string> seen;
        };
        const Case cases[] = {
            {0, true, {"leaf 0"}},
            {4, true, {"leaf 4", "owner 4"}},
            {3, false, {"leaf 3", "owner 3"}},
        };
        for (const Case& test : cases)
        {
            seen.clear();
            KeyEvent key;
            key.kind = test.kind;
            EXPECT_EQ(test.isTaken, owner.DeliverKey(key)) << test.kind;
            EXPECT_EQ(test.seen, seen) << test.kind;
        }
        leaf.isVisible = false;
        ASSERT_EQ(nullptr, owner.GetFocused());
        seen.clear();
        // A default event has kind 0, as the expected entry shows. The leaf would take that kind
        // if it were visible, so the owner hearing it proves the hidden leaf was bypassed.
        KeyEvent character;
        EXPECT_FALSE(owner.DeliverKey(character));
        EXPECT_EQ(std::vector<std::string>{"owner 0"}, seen);
        content.RemoveChild(&leaf);
        owner.RemoveChild(&content);
        above.RemoveChild(&owner);
    }

    TEST(FocusWindow, TheFocusIndexWrapsAndNeverSkipsAnUnfocusableWindow)
    {
        Kvar::Test::ReportCapture capture;
        Dialog dialog;
        Focusable a(u"A");
        Focusable b(u"B");
        Focusable c(u"C");
        Window box(u"Box");
        dialog.AddChild(&box);
        box.AddChild(&a);
        box.AddChild(&b);
        box.AddChild(&c);
        ASSERT_EQ(3, dialog.windows.Size());
        EXPECT_EQ(&dialog, b.focusWindow) << "registered with the nearest owner, through a plain window";

        struct Case
        {
            int index;
            Window* focused;
        };
        // The list is a, b, c, so index 4 wraps to 4 % 3 = 1, which is b, and 5 wraps to 2, which
        // is c. Negative indexes mean no focus and do not wrap: -4 gives null just as -1 does.
        for (const Case& k : {Case{0, &a}, Case{4, &b}, Case{5, &c}, Case{-1, nullptr}, Case{-4, nullptr}})
        {
            dialog.focusIndex = k.index;
            EXPECT_EQ(k.focused, dialog.GetFocused()) << k.index;
        }

        dialog.focusIndex = 1;
        // Index 1 still points at b. GetFocused must answer null and not move on to c, and b is
        // focused again once it is visible and enabled.
        b.isVisible = false;
        EXPECT_EQ(nullptr, dialog.GetFocused()) << "hidden";
        b.isVisible = true;
        box.isVisible = false;
        EXPECT_EQ(nullptr, dialog.GetFocused()) << "hidden parent";
        box.isVisible = true;
        Disabler disabler;
        b.enabledCallback = &disabler;
        EXPECT_EQ(nullptr, dialog.GetFocused()) << "disabled";
        // disabler is declared after b and so is destroyed first; clearing the pointer keeps b
        // from referring to it after that.
        b.enabledCallback = nullptr;
        EXPECT_EQ(&b, dialog.GetFocused());

        // The dialog owns the group but is not in its list. Focusing an unlisted window clears the
        // index instead of leaving b focused.
        dialog.SetFocused(&dialog);
        EXPECT_EQ(-1, dialog.focusIndex) << "not listed";
        EXPECT_EQ(nullptr, dialog.GetFocused());

        // Registered once: adding again below the group changes nothing.
        box.RemoveChild(&c);
        EXPECT_EQ(2, dialog.windows.Size());
        box.AddChild(&c);
        EXPECT_EQ(2, dialog.windows.Size()) << "it kept its group and does not join again";
        dialog.RemoveChild(&box);
        capture.ExpectNone();
    }

    TEST(FocusWindow, DestroyedWindowsAndGroupsLeaveNothingDangling)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::RecordingWindowImpl impl;
        Dialog dialog;
        // Held by pointer so the test picks the moment of destruction. The dialog keeps only a raw
        // pointer and does not own its children.
        auto doomed = std::make_unique<Button>(u"Doomed", nullptr);
        Button kept(u"Kept", nullptr);
        dialog.AddChild(doomed.get());
        dialog.AddChild(&kept);
        dialog.SetFocused(doomed.get());
        ASSERT_TRUE(doomed->IsFocused());

        // Destroyed while still in the tree and in the group.
        doomed.reset();
        EXPECT_EQ(1, dialog.windows.Size());
        EXPECT_EQ(1, dialog.children.Size());
        // Set explicitly, so the check does not depend on what the index became when the focused
        // member vanished.
        dialog.focusIndex = 0;
        EXPECT_EQ(&kept, dialog.GetFocused());
        // Painting walks the children, so a stale entry for the destroyed button would be touched
        // here. One PaintButton call shows that only kept was painted.
        dialog.PaintTree(Point());
        g_WindowPainter.Flush();
        EXPECT_EQ(std::vector<std::string>{"PaintButton"}, impl.calls);

        // A group destroyed before its windows, also one removed from the
        // tree that kept its reference.
        Button removed(u"Removed", nullptr);
        auto member = std::make_unique<Button>(u"Member", nullptr);
        {
            // Declared after both buttons, so the group dies at the closing brace while they still
            // live.
            Dialog shortLived;
            shortLived.AddChild(&removed);
            shortLived.RemoveChild(&removed);
            // Leaving the tree does not clear focusWindow. The dying group therefore also has to
            // reset windows that are no longer among its children.
            ASSERT_EQ(&shortLived, removed.focusWindow);
            shortLived.AddChild(member.get());
            ASSERT_EQ(&shortLived, member->focusWindow);
        }
        EXPECT_EQ(nullptr, member->focusWindow);
        EXPECT_EQ(nullptr, member->parent);
        // The button now outlives its parent and group, so its destructor must find both pointers
        // already null.
        member.reset();
        EXPECT_EQ(nullptr, removed.focusWindow);
        EXPECT_FALSE(removed.IsFocused());

        // A parent destroyed before its child lets go of it.
        auto parent = std::make_unique<Window>(u"Parent");
        Window orphan(u"Orphan");
        parent->AddChild(&orphan);
        parent.reset();
        EXPECT_EQ(nullptr, orphan.parent);
        dialog.RemoveChild(&kept);
        capture.ExpectNone();
    }
}
