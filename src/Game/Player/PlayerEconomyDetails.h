#pragma once
// The economy details file: at the end of a game, when asked and the
// setting "SavePlayerEconomyDetails" is on, every resource change of the
// players in the game, summed for "All Players" and then per player, with
// each reason on the side it counts for (gained, then lost). Written to the
// statistics user folder as "PlayerEconomy-MMDDHHMM.stats" (local time); the
// players' names appear in the text only, never in the path.

namespace Kvar
{
    class File;
    class PlayerSystem;
    class ResourceChangeTotals;

    class PlayerEconomyDetails
    {
    public:
        // Nothing when no normal player is in the game or the file cannot
        // be opened (reported by the file layer).
        static void Save(const PlayerSystem& players);
        static void WriteSummary(File& file, const char16_t* name, const ResourceChangeTotals& totals);
    };
}
