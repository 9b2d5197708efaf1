/*
 * Lets the player choose a video mode, tries it on the device and keeps it only once confirmed.
 * The list selections are a draft: Apply hands them to the device without storing them,
 * KeepChanges writes them to the settings, and RevertChanges rebuilds the device's mode from the
 * settings. The windowed choice works differently, as its check box changes the setting at once,
 * so the dialog remembers the earlier state in wasWindowed. The three lists can be shared with
 * another parent window, so the page takes them over whenever its tab is activated.
 */
#include "Game/Window/Screens/VideoOptionsTabContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/MultiSampleTypeList.h"
#include "Engine/DirectX/RefreshRateList.h"
#include "Engine/DirectX/ResolutionList.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Window/Screens/OptionsScreenSharedDef.h"

namespace Kvar
{
    using I = Settings::Index;

    VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::ConfirmVideoChangesDialogWindow(
        VideoOptionsTabContentWindow& page)
        : FixedTitleDialogWindow(u"ConfirmVideoChangesDialogWindow", BothButtons), m_Page(page)
    {
        // The label is placed by OnParentAreaChanged from labelRefArea instead of taking the area
        // in its definition.
        label.usesDefinitionArea = false;
        AddChild(&label);
    }

    VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::~ConfirmVideoChangesDialogWindow()
    {
        RemoveChild(&label);
    }

    void VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        archive.ReadObject(u"label", label);
        // Copied after the label has been read, since only then does internals hold the defined
        // area. This copy stays in reference coordinates, so each later mapping starts from the
        // same values.
        labelRefArea = label.internals.area;
    }

    void VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::OnParentAreaChanged()
    {
        FixedTitleDialogWindow::OnParentAreaChanged();
        label.SetArea(MapRefArea(labelRefArea));
    }

    bool VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::OnAccept()
    {
        m_Page.KeepChanges();
        return true;
    }

    bool VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::OnCancel()
    {
        m_Page.RevertChanges();
        return true;
    }

    void VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::OnDialogOpened()
    {
        // Restarts the countdown each time the dialog opens.
        openTime = g_TimeSystem.GetRealTime();
    }

    void VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::Paint(const Point& cursorPosition)
    {
        FixedTitleDialogWindow::Paint(cursorPosition);
        // The countdown has no timer of its own; it is checked once per paint.
        CheckTimeOut();
    }

    void VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::CheckTimeOut()
    {
        // The IsOpen test keeps a closed dialog from reverting the mode again on a later paint.
        // The comparison is strict, so the change still stands at exactly CONFIRM_SECONDS.
        if (IsOpen() && g_TimeSystem.GetRealTime() - openTime > CONFIRM_SECONDS)
        {
            // Running out of time has the same effect on the mode as cancelling, which helps a
            // player whose screen shows nothing in the new mode.
            m_Page.RevertChanges();
            Close();
        }
    }

    VideoOptionsTabContentWindow::VideoOptionsTabContentWindow(OptionsScreenSharedDef& shared,
                                                               DeviceOptionLists deviceLists)
        : OptionsTabContentWindow(u"VideoOptionsTabContentWindow", shared), lists(deviceLists),
          isWindowedCheckBox(u"isWindowedCheckBox", &shared.screenCheckBoxDef, I::VideoIsWindowed),
          gammaScrollBar(u"gammaScrollBar", &shared.screenScrollBarDef, I::Gamma),
          useSystemCursorCheckBox(u"useSystemCursorCheckBox", &shared.screenCheckBoxDef, I::UseSystemCursor)
    {
        AddControl(resetButton, u"resetButton", &resetButton);
        AddControl(applyChangesButton, u"applyChangesButton", &applyChangesButton);
        // Makes the button ask IsWindowEnabled below, so it can be pressed only while there is
        // something to apply.
        applyChangesButton.enabledCallback = this;
        // The list areas have not been read at this point; PlaceLists runs again on each area
        // change and tab activation and then uses the values read.
        TakeLists();
        AddControl(resolutionListLabel, u"resolutionListLabel", &resolutionListLabel);
        AddControl(refreshRateListLabel, u"refreshRateListLabel", &refreshRateListLabel);
        AddControl(multiSampleTypeListLabel, u"multiSampleTypeListLabel", &multiSampleTypeListLabel);
        AddControl(isWindowedCheckBox, u"isWindowedCheckBox", &isWindowedCheckBox);
        AddControl(gammaScrollBar, u"gammaScrollBar", &gammaScrollBar);
        AddControl(useSystemCursorCheckBox, u"useSystemCursorCheckBox", &useSystemCursorCheckBox);
        // Told of every setting at once: the lists select what the settings hold.
        g_Settings.AddCallback(this);
    }

    VideoOptionsTabContentWindow::~VideoOptionsTabContentWindow()
    {
        // Without this the settings would go on calling a destroyed page.
        g_Settings.RemoveCallback(this);
        for (Window* list : {static_cast<Window*>(&lists.resolutions), static_cast<Window*>(&lists.refreshRates),
                             static_cast<Window*>(&lists.multiSampleTypes)})
        {
            // Another window may have taken a list since, and that one must be left with its
            // present parent.
            if (list->parent == &anchorWindow)
            {
                anchorWindow.RemoveChild(list);
            }
        }
    }

    // The three areas are relative to anchorWindow; PlaceLists turns them into screen positions.
    void VideoOptionsTabContentWindow::ReadOwnKeys(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"resolutionListArea", resolutionListArea);
        io.IntRect(u"refreshRateListArea", refreshRateListArea);
        io.IntRect(u"multiSampleTypeListArea", multiSampleTypeListArea);
    }

    void VideoOptionsTabContentWindow::TakeLists()
    {
        // The casts give the braced list a single element type; three different pointer types
        // would not compile in this loop.
        for (Window* list : {static_cast<Window*>(&lists.resolutions), static_cast<Window*>(&lists.refreshRates),
                             static_cast<Window*>(&lists.multiSampleTypes)})
        {
            // Already ours, so repeated activation neither detaches the list nor adds it twice.
            if (list->parent == &anchorWindow)
            {
                continue;
            }
            if (list->parent != nullptr)
            {
                // The old parent must let go first, or two windows would hold the list as a child.
                list->parent->RemoveChild(list);
            }
            anchorWindow.AddChild(list);
        }
        PlaceLists();
    }

    void VideoOptionsTabContentWindow::PlaceLists()
    {
        // The rectangle is taken by value so that the offset never reaches the stored area. With
        // the anchor at x = 100, an area starting at x = 20 lands at 120 on every call instead of
        // drifting further right. A list now held by another parent is not moved.
        const auto place = [&](Window& list, Rectangle relative) {
            if (list.parent == &anchorWindow)
            {
                relative.Offset(anchorWindow.area.GetTopLeft());
                list.SetArea(relative);
            }
        };
        place(lists.resolutions, resolutionListArea);
        place(lists.refreshRates, refreshRateListArea);
        place(lists.multiSampleTypes, multiSampleTypeListArea);
    }

    void VideoOptionsTabContentWindow::OnSettingChanged(int index)
    {
        // Only the settings behind a list need work here. Width and height share one list, so a
        // change of either refreshes it.
        switch (index)
        {
            case I::VideoRefreshRate: lists.refreshRates.Refresh(); break;
            case I::VideoFullScreenWidth:
            case I::VideoFullScreenHeight: lists.resolutions.Refresh(); break;
            case I::VideoMultiSampleType: lists.multiSampleTypes.Refresh(); break;
            default: break;
        }
    }

    void VideoOptionsTabContentWindow::OnAreaChanged()
    {
        OptionsTabContentWindow::OnAreaChanged();
        PlaceLists();
    }

    // Takes the lists back if another window has used them since this page was last shown.
    void VideoOptionsTabContentWindow::OnTabActivated() { TakeLists(); }

    // Compares each choice with wherever its present value lives. The windowed flag and the cursor
    // are already in the settings, so they are held against the device; resolution and refresh
    // rate are held against the settings, and the multisample type against the device's current
    // settings. The cursor test uses == because the two flags are opposites: a device cursor in
    // use while the setting asks for the system cursor gives true == true, which is a change.
    // Without a device there is nothing to compare, so the answer is false.
    bool VideoOptionsTabContentWindow::HasChanges() const
    {
        const D3D9* layer = g_Core.GetD3D9();
        if (layer == nullptr)
        {
            return false;
        }
        // The resolution is compared with the full-screen size also in
        // windowed mode: it is the full-screen size the page chooses.
        return layer->IsWindowed() != g_Settings.GetBool(I::VideoIsWindowed) ||
               lists.resolutions.GetSelectedResolution() != g_Settings.GetInt(I::VideoFullScreenWidth) ||
               lists.resolutions.GetSelectedResolutionHeight() != g_Settings.GetInt(I::VideoFullScreenHeight) ||
               lists.refreshRates.GetSelectedRefreshRate() != g_Settings.GetInt(I::VideoRefreshRate) ||
               lists.multiSampleTypes.GetSelectedMultiSampleType() != layer->GetCurrentSettings().multiSampleType ||
               layer->UsesDeviceCursor() == g_Settings.GetBool(I::UseSystemCursor);
    }

    bool VideoOptionsTabContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &applyChangesButton)
        {
            // A list without a selection has no value to hand to the device, so all three are
            // checked before HasChanges.
            return lists.resolutions.HasSelection() && lists.refreshRates.HasSelection() &&
                   lists.multiSampleTypes.HasSelection() && HasChanges();
        }
        return true;
    }

    void VideoOptionsTabContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &resetButton)
        {
            g_Settings.SetDefaults(Settings::Group::Video);
        }
        else if (screenButton == &applyChangesButton)
        {
            Apply();
        }
    }

    // Runs the trial of a new mode: remember the old window state, fill in the settings, switch
    // the device, then ask for confirmation. The three list values are not written to the settings
    // here, which is what makes reverting possible.
    void VideoOptionsTabContentWindow::Apply()
    {
        D3D9* layer = g_Core.GetD3D9();
        // Repeats the button's enabling conditions, so a call that reaches this point in any other
        // state does nothing.
        if (layer == nullptr || !lists.resolutions.HasSelection() || !lists.refreshRates.HasSelection() ||
            !lists.multiSampleTypes.HasSelection() || !HasChanges())
        {
            return;
        }
        // Must be read before the switch below, after which the device reports the new state.
        confirmDialog.wasWindowed = layer->IsWindowed();
        if (confirmDialog.wasWindowed)
        {
            // The window's present size becomes the windowed size of the new mode.
            g_Core.UpdateClientSize();
        }
        D3D9::PreferredSettings settings;
        // Fills the whole structure first, so fields this page does not offer keep their
        // configured values; the lines below replace only the page's own choices.
        g_Core.GetDeviceSettings(settings);
        settings.windowed = g_Settings.GetBool(I::VideoIsWindowed);
        settings.fullScreenWidth = lists.resolutions.GetSelectedResolution();
        settings.fullScreenHeight = lists.resolutions.GetSelectedResolutionHeight();
        settings.refreshRate = lists.refreshRates.GetSelectedRefreshRate();
        settings.multiSampleType = lists.multiSampleTypes.GetSelectedMultiSampleType();
        settings.useSystemCursor = g_Settings.GetBool(I::UseSystemCursor);
        // GetPreferredSettings returns a reference, so this assignment changes the device's own
        // copy.
        layer->GetPreferredSettings() = settings;
        layer->SetSettingsChangePending();
        // Switches now, so the dialog opened next is already shown in the mode being judged.
        layer->ApplyPendingSettings();
        confirmDialog.Open();
    }

    void VideoOptionsTabContentWindow::KeepChanges()
    {
        // Read before writing: each write refreshes its list from the settings.
        const int width = lists.resolutions.GetSelectedResolution();
        const int height = lists.resolutions.GetSelectedResolutionHeight();
        const int refreshRate = lists.refreshRates.GetSelectedRefreshRate();
        const int multiSampleType = lists.multiSampleTypes.GetSelectedMultiSampleType();
        // This write alone already refreshes the resolution list. Going from 1280x720 to
        // 1920x1080, the settings briefly hold 1920x720, so a height read from the list after this
        // line could be wrong.
        g_Settings.SetInt(I::VideoFullScreenWidth, width);
        g_Settings.SetInt(I::VideoFullScreenHeight, height);
        g_Settings.SetInt(I::VideoRefreshRate, refreshRate);
        g_Settings.SetInt(I::VideoMultiSampleType, multiSampleType);
        g_Settings.Save();
    }

    void VideoOptionsTabContentWindow::RevertChanges()
    {
        // The check box has already changed this setting, so it is the one part of the mode that
        // must be put back by hand.
        if (g_Settings.GetBool(I::VideoIsWindowed) != confirmDialog.wasWindowed)
        {
            // Going through the control's own click handler flips the setting. The test above
            // guarantees that one flip lands on wasWindowed: a setting of false with wasWindowed
            // true becomes true. This has to come before GetDeviceSettings, which builds the mode
            // from the settings.
            isWindowedCheckBox.OnCheckBoxClicked(&isWindowedCheckBox);
        }
        D3D9* layer = g_Core.GetD3D9();
        if (layer != nullptr)
        {
            // The settings still hold the previous mode; the device takes it
            // at the start of its next frame.
            g_Core.GetDeviceSettings(layer->GetPreferredSettings());
            layer->SetSettingsChangePending();
        }
    }
}
