#pragma once
// The graphics device layer of the main window. This build has no graphics
// device: the layer keeps its bookkeeping (the mode and the settings it was
// asked to apply) and renders nothing.

namespace Kvar
{
    class D3D9
    {
    public:
        // What the owner asks of the device, built from the video settings.
        struct PreferredSettings
        {
            bool windowed = true;
            int adapterOrdinal = 0;
            int deviceChoices[3] = {0, 0, 0};
            int fullScreenWidth = 0;
            int fullScreenHeight = 0;
            int refreshRate = 0;
            int windowedWidth = 0;
            int windowedHeight = 0;
            int multiSampleType = 0;
            int further = 0;
            bool useSystemCursor = false;
        };

        static constexpr int MODE_WINDOWED = 1;
        static constexpr int MODE_FULL_SCREEN = 2;

        int GetMode() const { return m_Mode; }
        bool IsWindowed() const { return m_Mode == MODE_WINDOWED; }

        PreferredSettings& GetPreferredSettings() { return m_PreferredSettings; }
        void SetSettingsChangePending() { m_IsSettingsChangePending = true; }
        bool IsSettingsChangePending() const { return m_IsSettingsChangePending; }

        // Without a device, applying only takes the new mode.
        void ApplyPendingSettings()
        {
            if (!m_IsSettingsChangePending)
            {
                return;
            }
            m_IsSettingsChangePending = false;
            m_Mode = m_PreferredSettings.windowed ? MODE_WINDOWED : MODE_FULL_SCREEN;
        }

    private:
        int m_Mode = MODE_WINDOWED;
        PreferredSettings m_PreferredSettings;
        bool m_IsSettingsChangePending = false;
    };
}
