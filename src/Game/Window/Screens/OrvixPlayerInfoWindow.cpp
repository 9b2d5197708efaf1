/*
 * Presents a player's record through labels, asking the callback for the record each time instead
 * of keeping a copy. Each paint first shows or hides the label pairs by state and formats latency
 * and counts into buffers. The value labels then fetch text and color through GetLabelText and
 * GetLabelTextColor, which hand out those buffers or the record's own strings.
 */
#include "Game/Window/Screens/OrvixPlayerInfoWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Network/LatencyDisplay.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    // Owners pass their own "this" from a member initializer, while they are still being
    // constructed. The pointer may therefore only be stored here, not called.
    OrvixPlayerInfoWindow::OrvixPlayerInfoWindow(OrvixPlayerInfoWindowCallback* infoCallback)
        : Window(u"OrvixPlayerInfoWindow"), callback(infoCallback)
    {
        for (Window* child : {static_cast<Window*>(&statusLabel), static_cast<Window*>(&status),
                              static_cast<Window*>(&latencyLabel), static_cast<Window*>(&latency),
                              static_cast<Window*>(&channelNameLabel), static_cast<Window*>(&channelName),
                              static_cast<Window*>(&gameNameLabel), static_cast<Window*>(&gameName),
                              static_cast<Window*>(&gameCountsLabel), static_cast<Window*>(&gameCounts)})
        {
            AddChild(child);
        }
    }

    OrvixPlayerInfoWindow::~OrvixPlayerInfoWindow()
    {
        // The list must match the constructor's: the labels are members and die right after this
        // body, while the base window lives on a little longer.
        for (Window* child : {static_cast<Window*>(&statusLabel), static_cast<Window*>(&status),
                              static_cast<Window*>(&latencyLabel), static_cast<Window*>(&latency),
                              static_cast<Window*>(&channelNameLabel), static_cast<Window*>(&channelName),
                              static_cast<Window*>(&gameNameLabel), static_cast<Window*>(&gameName),
                              static_cast<Window*>(&gameCountsLabel), static_cast<Window*>(&gameCounts)})
        {
            RemoveChild(child);
        }
    }

    void OrvixPlayerInfoWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.Object(u"statusLabel", statusLabel);
        io.Object(u"status", status);
        io.Object(u"latencyLabel", latencyLabel);
        io.Object(u"latency", latency);
        io.Object(u"gameCountsLabel", gameCountsLabel);
        io.Object(u"gameCounts", gameCounts);
        io.Object(u"channelNameLabel", channelNameLabel);
        io.Object(u"channelName", channelName);
        io.Object(u"gameNameLabel", gameNameLabel);
        io.Object(u"gameName", gameName);
        FixedString<64> key;
        for (int i = 0; i < OrvixPlayerState::EnumSize; ++i)
        {
            // Each state has its own key, built from its name, and its text id is stored at the
            // state's enum value, the index GetLabelText uses.
            String::Format(key, u"statusStringId-%s", OrvixPlayerState::NAMES[i]);
            io.String(key.Get(), statusStringIds[i]);
        }
        io.String(u"gameCountsTextFormat", gameCountsTextFormat);
        // Applies the area just read when the window already has a parent; without one, nothing is
        // placed yet.
        OnParentAreaChanged();
    }

    void OrvixPlayerInfoWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // The offset goes to a copy, so definitionArea stays relative to the parent. With a
            // top left of (10, 20) and a parent corner at (100, 50), the window lands at (110,
            // 70), however often this runs.
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    void OrvixPlayerInfoWindow::SetShown(Window& window, bool shown)
    {
        // UpdateTexts calls this for eight labels at every paint, so OnOpenChanged must be held
        // back unless the visibility really changes.
        if (window.isVisible != shown)
        {
            window.isVisible = shown;
            window.OnOpenChanged();
        }
    }

    void OrvixPlayerInfoWindow::UpdateTexts()
    {
        if (callback == nullptr)
        {
            return;
        }
        const OrvixPlayerInfo& info = callback->GetPlayerInfo();
        const OrvixPlayerState::Enum state = info.GetState();
        const bool isOnline = state != OrvixPlayerState::NotLoggedIn;
        const bool showsChannel = state == OrvixPlayerState::InChatLobby || state == OrvixPlayerState::InGameLobby;
        // InGameLobby is in both tests, so channel and game show together there; InChatLobby shows
        // just the channel and InStartedGame just the game. The status pair is not switched here.
        const bool showsGame = state == OrvixPlayerState::InGameLobby || state == OrvixPlayerState::InStartedGame;
        SetShown(latencyLabel, isOnline);
        SetShown(latency, isOnline);
        SetShown(gameCountsLabel, isOnline);
        SetShown(gameCounts, isOnline);
        SetShown(channelNameLabel, showsChannel);
        SetShown(channelName, showsChannel);
        SetShown(gameNameLabel, showsGame);
        SetShown(gameName, showsGame);
        // Text and color come from one call and are kept in members, because GetLabelText returns
        // a pointer that must outlive its call.
        const LatencyDisplay display = GetLatencyDisplay(info.latency, alpha);
        latencyText = display.text;
        latencyColor = display.color;
        // The table's text is a format of three integers, checked as it is used.
        String::Format(gameCountsText, g_StringSystem.GetString(gameCountsTextFormat.Get()), info.gameCounts[0],
                       info.gameCounts[1], info.gameCounts[2]);
    }

    void OrvixPlayerInfoWindow::Paint(const Point&) { UpdateTexts(); }

    // Labels are told apart by address. The value labels were built with this window as their
    // callback, and each needs a branch here.
    const char16_t* OrvixPlayerInfoWindow::GetLabelText(ScreenLabel* label)
    {
        if (callback == nullptr)
        {
            return nullptr;
        }
        const OrvixPlayerInfo& info = callback->GetPlayerInfo();
        if (label == &status)
        {
            // The state indexes statusStringIds directly, so it must stay below
            // OrvixPlayerState::EnumSize.
            const int state = int(info.GetState());
            return g_StringSystem.GetString(statusStringIds[state].Get());
        }
        if (label == &latency)
        {
            return latencyText.Get();
        }
        if (label == &channelName)
        {
            return info.channelName.Get();
        }
        if (label == &gameName)
        {
            return info.gameName.Get();
        }
        if (label == &gameCounts)
        {
            return gameCountsText.Get();
        }
        // Reached when a label uses this callback but has no branch above.
        VerifyText(false, u"false");
        return nullptr;
    }

    Color OrvixPlayerInfoWindow::GetLabelTextColor(ScreenLabel* label)
    {
        // The null test comes before the record is read, so without a callback the status label
        // gets the highlight color.
        if (label == &status && callback != nullptr && !callback->GetPlayerInfo().isLoggedIn)
        {
            return g_HUDColor.GetNegative(alpha);
        }
        if (label == &latency)
        {
            return latencyColor;
        }
        return g_HUDColor.GetHighlight(alpha);
    }
}
