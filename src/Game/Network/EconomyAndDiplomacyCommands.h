#pragma once
// The factory rows of the construction, economy and diplomacy commands
// (ConstructionCommands.h, EconomyCommands.h, DiplomacyCommands.h): once
// installed, a received message of their ids makes their classes.
//
// The commands are thin: each resolves its IDs and player indices through
// CommandLookups (NULL, unreported, for what does not exist), applies
// CommandAuthority (its acting-player field is the sender, the unit it levels
// or upgrades is the sender's), refuses what no sender could write (a
// resource outside 0 to 2, an alliance type, code or message type outside its
// enumeration, an amount that is not finite, a negative gift or bounty, a
// positive resource change, a module count above
// GetBuildCountLargePerButtonPress), then calls the unit's or player's own
// check and change. Their PreExecute always adds one entry per pending list
// it touches (0 when the request would fail) and UndoPreExecute removes one
// under the same condition, so the lists stay balanced; prices go to the
// sender's pending resources in the order metal, credits, crystal. Notices
// and chat lines show only on the machines concerned (the local player is the
// tradee, the requestee, a friend of the pinger, an addressee of the line, or
// a playback with GalaxyGame::IsPlaybackAllVisible).

namespace Kvar
{
    void InstallEconomyAndDiplomacyCommands();
}
