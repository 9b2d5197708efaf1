#pragma once
// One lobby player's status, latency, chat channel, game and game counts,
// from the record its owner holds (OrvixPlayerInfoWindowCallback). What
// shows follows the player's state: offline only the status; online the
// latency and counts; the channel while in the chat lobby or a game lobby;
// the game while in a game lobby or a started game. Its definition is a
// sub-object of its owner's; the window takes its "area" in its parent.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"
#include "Game/Network/OrvixRecords.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class OrvixPlayerInfoWindowCallback
    {
    public:
        virtual const OrvixPlayerInfo& GetPlayerInfo() = 0;

    protected:
        ~OrvixPlayerInfoWindowCallback() = default;
    };

    class OrvixPlayerInfoWindow : public Window, public WindowDef, public ScreenLabelCallback
    {
    public:
        explicit OrvixPlayerInfoWindow(OrvixPlayerInfoWindowCallback* infoCallback);
        ~OrvixPlayerInfoWindow() override;

        void Read(Archive& archive) override;
        void OnParentAreaChanged() override;
        // Updates what shows before the labels paint.
        void Paint(const Point& cursorPosition) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        Color GetLabelTextColor(ScreenLabel* label) override;

        OrvixPlayerInfoWindowCallback* callback;
        Rectangle definitionArea;
        FixedTextScreenLabel statusLabel{u"statusLabel"};
        ScreenLabel status{u"status", this};
        FixedTextScreenLabel latencyLabel{u"latencyLabel"};
        ScreenLabel latency{u"latency", this};
        FixedTextScreenLabel channelNameLabel{u"channelNameLabel"};
        ScreenLabel channelName{u"channelName", this};
        FixedTextScreenLabel gameNameLabel{u"gameNameLabel"};
        ScreenLabel gameName{u"gameName", this};
        FixedTextScreenLabel gameCountsLabel{u"gameCountsLabel"};
        ScreenLabel gameCounts{u"gameCounts", this};
        FixedString<32> latencyText;
        Color latencyColor;
        FixedString<256> gameCountsText;
        FixedString<256> statusStringIds[OrvixPlayerState::EnumSize];
        FixedString<256> gameCountsTextFormat;

    private:
        void UpdateTexts();
        void SetShown(Window& window, bool shown);
    };
}
