#pragma once
// The video page: resolution, refresh rate and multisample type (the
// program's three device lists, shown on whichever video page is active),
// windowed or full screen, gamma and the system cursor. The mode is not
// changed control by control: apply (enabled while every list has one
// selected line and something differs from the running device) switches the
// device at once and opens a confirmation; keeping writes the new mode into
// the settings and saves, cancelling or 15 seconds of real time without an
// answer brings the previous mode back. The reset restores the video group
// of the settings without saving and without touching the device.
//
// The time-out also runs from the holder's frame update (UpdateFrame), so
// an unanswered mode is reverted even while nothing is painted.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/Screens/OptionControls.h"
#include "Game/Window/Screens/OptionsTabContentWindow.h"

namespace Kvar
{
    class MultiSampleTypeList;
    class RefreshRateList;
    class ResolutionList;

    // The program's device lists, which the video pages show and never own.
    struct DeviceOptionLists
    {
        ResolutionList& resolutions;
        RefreshRateList& refreshRates;
        MultiSampleTypeList& multiSampleTypes;
    };

    class VideoOptionsTabContentWindow : public OptionsTabContentWindow, public SettingsCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"VideoOptionsTabContent";
        static constexpr float CONFIRM_SECONDS = 15.0f;

        class ConfirmVideoChangesDialogWindow : public FixedTitleDialogWindow
        {
        public:
            static constexpr const char16_t* DEF_NAME = u"ConfirmVideoChangesDialog";

            explicit ConfirmVideoChangesDialogWindow(VideoOptionsTabContentWindow& page);
            ~ConfirmVideoChangesDialogWindow() override;

            void Read(Archive& archive) override;
            void OnParentAreaChanged() override;
            bool GetIsAcceptButtonEnabled() override { return true; }
            bool OnAccept() override;
            bool OnCancel() override;
            void OnDialogOpened() override;
            void Paint(const Point& cursorPosition) override;
            // Reverts and closes once the dialog has been open longer than
            // the confirmation time.
            void CheckTimeOut();

            FixedTextScreenLabel label{u"label"};
            Rectangle labelRefArea;
            float openTime = 0.0f;
            bool wasWindowed = true;

        private:
            VideoOptionsTabContentWindow& m_Page;
        };

        VideoOptionsTabContentWindow(OptionsScreenSharedDef& sharedDef, DeviceOptionLists lists);
        ~VideoOptionsTabContentWindow() override;

        void OnSettingChanged(int index) override;
        void OnAreaChanged() override;
        void OnTabActivated() override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void UpdateFrame() { confirmDialog.CheckTimeOut(); }

        // Something differs between the page's choices and the running device.
        bool HasChanges() const;
        void Apply();
        void KeepChanges();
        void RevertChanges();

        DeviceOptionLists lists;
        Rectangle resolutionListArea;
        Rectangle refreshRateListArea;
        Rectangle multiSampleTypeListArea;
        FixedIconAndTextScreenButton resetButton{u"resetButton", this};
        FixedIconAndTextScreenButton applyChangesButton{u"applyChangesButton", this};
        FixedTextScreenLabel resolutionListLabel{u"resolutionListLabel"};
        FixedTextScreenLabel refreshRateListLabel{u"refreshRateListLabel"};
        FixedTextScreenLabel multiSampleTypeListLabel{u"multiSampleTypeListLabel"};
        BoolSettingCheckBox isWindowedCheckBox;
        PercentageSettingScrollBar gammaScrollBar;
        BoolSettingCheckBox useSystemCursorCheckBox;
        // The holder adds it to its own window, over the pages.
        ConfirmVideoChangesDialogWindow confirmDialog{*this};

    protected:
        void ReadOwnKeys(Archive& archive) override;

    private:
        // The lists join this page's anchor window (they leave another
        // video page's).
        void TakeLists();
        void PlaceLists();
    };
}
