#pragma once
// The settings a test uses, set up from the test's user folder when nobody
// set them up yet, with the values of the kept settings given back (and the
// settings shut down again when this set them up) when the scope ends.

#include <initializer_list>
#include <vector>

namespace Kvar::Test
{
    class ScopedSettings
    {
    public:
        // kept: settings indices of int, float or bool settings.
        explicit ScopedSettings(std::initializer_list<int> kept);
        ~ScopedSettings();
        ScopedSettings(const ScopedSettings&) = delete;
        ScopedSettings& operator=(const ScopedSettings&) = delete;

    private:
        struct Kept
        {
            int index;
            int intValue;
            float floatValue;
            bool boolValue;
        };

        bool m_WasSetUp;
        std::vector<Kept> m_Kept;
    };
}
