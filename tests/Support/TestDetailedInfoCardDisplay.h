#pragma once
// Stands in for the HUD's detail card window: records the source entry of
// every card shown. Installs itself while it lives.

#include "Game/Window/DetailedInfoCardDisplay.h"
#include "Game/Window/WindowInfoCard.h"

#include <vector>

namespace Kvar::Test
{
    class TestDetailedInfoCardDisplay final : public DetailedInfoCardDisplay
    {
    public:
        TestDetailedInfoCardDisplay() : m_pPrevious(Install(this)) {}
        ~TestDetailedInfoCardDisplay() { Install(m_pPrevious); }
        TestDetailedInfoCardDisplay(const TestDetailedInfoCardDisplay&) = delete;
        TestDetailedInfoCardDisplay& operator=(const TestDetailedInfoCardDisplay&) = delete;

        void Show(const WindowInfoCard& source) override { shown.push_back(source); }

        std::vector<WindowInfoCard> shown;

    private:
        DetailedInfoCardDisplay* m_pPrevious;
    };
}
