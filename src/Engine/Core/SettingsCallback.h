#pragma once

namespace Kvar
{
    // A listener of the settings table: told the index of every setting that
    // changes (and, when it registers, of every setting once).
    class SettingsCallback
    {
    public:
        virtual void OnSettingChanged(int index) = 0;

    protected:
        ~SettingsCallback() = default;
    };
}
