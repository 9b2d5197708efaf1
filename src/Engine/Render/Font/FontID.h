#pragma once
// The fonts of the interface, one per id. The text form of an id is the
// name of its definition file ("ListItem" -> "ListItem.font").

#include "Engine/Archive/EnumText.h"

#define KVAR_FONT_ID(X, XN)                                                                                       \
    X(Debugger) X(ListItem) X(ListItemSmall) X(ChatListItem) X(WindowTitle) X(WindowSubTitle) X(WindowSubTitle2) \
    X(ButtonLabel) X(HudIconNumberOverlay) X(InfoCardCapitalShipLevel) X(InfoCardKing) X(InfoCardStandard)       \
    X(PlanetNameMainView) X(PlanetNameEmpireWindow) X(ResearchTreeName) X(NetworkConnectionStatus)               \
    X(NotificationPlayer) X(NotificationUser) X(Label) X(AssetAndResourceAmount) X(TextEntry) X(ChatTextEntry)    \
    X(ScuttleInfo) X(StatisticsNumber) X(Tutorial) X(EntityGroupHeader) X(PlaybackWindowTime) X(PlayerName)       \
    X(EntityName) X(RaceName) X(SlotStatus) X(PlayerTeam) X(TabbedScreenTitle) X(GameOverTitle)

namespace Kvar
{
    KVAR_NAMED_ENUM(FontID, KVAR_FONT_ID)
    static_assert(FontID::EnumSize == 34);
}
