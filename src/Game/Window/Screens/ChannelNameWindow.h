#pragma once
// The lobby chat's current channel: a label ("labelStringId") and the lobby
// client's channel name in HUD "highlight", each in its area and font.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class OrvixScreenServices;

    class ChannelNameWindow final : public Window, public Archivable
    {
    public:
        explicit ChannelNameWindow(OrvixScreenServices& services);
        ~ChannelNameWindow() override = default;

        void Read(Archive& archive) override;
        // Reports "false"; nothing is written.
        void Write(Archive& archive) override;

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        Rectangle definitionArea;
        Rectangle labelArea;
        Rectangle valueArea;
        int labelFontId = 0;
        int valueFontId = 0;
        FixedString<256> labelStringId;

    private:
        OrvixScreenServices& m_Services;
    };
}
