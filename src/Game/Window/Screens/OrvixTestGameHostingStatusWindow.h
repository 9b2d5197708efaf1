#pragma once
// While the lobby client's host test runs, the testing text in its area (in
// the interface's "negative"); nothing otherwise. Its definition is a
// sub-object of the page's: "area" (relative to the page), "fontId",
// "isTestingStringId".

#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class SetupPanelServices;

    class OrvixTestGameHostingStatusWindow : public Window, public WindowDef
    {
    public:
        explicit OrvixTestGameHostingStatusWindow(const SetupPanelServices& services);

        void Read(Archive& archive) override;
        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        Rectangle definitionArea;
        int fontId = -1;
        FixedString<256> isTestingStringId;

    private:
        const SetupPanelServices& m_Services;
    };
}
