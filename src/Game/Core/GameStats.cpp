/*
 * Keeps the history of each player's statistics during a game. Sample fills one row of floats per
 * player from resource totals, entity counts and miscellaneous entries, folds it into the lowest
 * and highest values seen, and pushes the rows into a ring that is made on first use.
 * GetSampledStat and GetMostRecentStat read the ring, and GetStatGroup says which statistics
 * belong together. The history leaves in three forms: a short one inside a save, a full one in the
 * stats file, and a text file with the newest row of each player. The enum's order carries much of
 * the filling, so the static asserts here guard it.
 */
#include "Game/Core/GameStats.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/LocalTime.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/Platform/PathText.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Support/EntityCountType.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerStats.h"
#include "Game/Player/PlayerSystem.h"

#include <algorithm>
#include <initializer_list>

// Joins the prefix and the enum name into one literal: MetalIncomeRate gives
// "IDS_GameStat_MetalIncomeRate". The comma at the end separates the table's entries.
#define KVAR_GAME_STAT_TEXT_ID(identifier) u"IDS_GameStat_" #identifier,

namespace Kvar
{
    // Looks the id up by enum value, since the table comes from the same list as the enum. An
    // index out of range, and FrigateEnvoyBuilt, are reported and give nullptr, which the caller
    // has to expect.
    const char16_t* GameStatType::GetTextId(int e)
    {
        static constexpr const char16_t* TEXT_IDS[] = {KVAR_GAME_STAT_TYPE(KVAR_GAME_STAT_TEXT_ID, )};
        static_assert(sizeof(TEXT_IDS) / sizeof(TEXT_IDS[0]) == EnumSize);
        if (!Verify(e >= 0 && e < EnumSize) || !Verify(e != FrigateEnvoyBuilt))
        {
            return nullptr;
        }
        return TEXT_IDS[e];
    }

    namespace
    {
        using S = GameStatType;
        using C = ResourceChangeContext;

        // A resource statistic and the change contexts it sums, in order.
        struct ResourceRow
        {
            S::Enum stat;
            Resource::Enum resource;
            // The listed contexts live as long as the row that was initialized with them. The
            // tables below have static storage, so theirs stay valid for the whole program.
            std::initializer_list<C::Enum> contexts;
        };

        // The metal and crystal statistics lie in one layout, crystal 15
        // after metal.
        constexpr int CRYSTAL_AFTER_METAL = S::CrystalIncomeRate - S::MetalIncomeRate;
        // Compares the distance at the last pair with that at the first, so a statistic added to
        // one resource alone stops the build. The order between the two ends has to be kept equal
        // by hand.
        static_assert(S::CrystalLostToOther == S::MetalLostToOther + CRYSTAL_AFTER_METAL);

        const ResourceRow CREDIT_ROWS[] = {
            {S::CreditsGainedFromPlanetIncome, Resource::Credits, {C::GainedFromPlanetIncome}},
            {S::CreditsGainedFromTradeShips, Resource::Credits, {C::GainedFromCargoShip}},
            {S::CreditsGainedFromPlayerTransfer, Resource::Credits, {C::GainedFromPlayerTransfer}},
            {S::CreditsGainedFromStockMarket, Resource::Credits, {C::GainedFromStockMarketPurchase}},
            {S::CreditsGainedFromStockMarketBucket, Resource::Credits, {C::GainedFromStockMarketBucketPurchase}},
            {S::CreditsGainedFromOther,
             Resource::Credits,
             {C::GainedFromCargoShipKilling, C::GainedFromBountyRewarded, C::GainedFromBuff,
              C::GainedFromCreditTransferDerivatives, C::GainedFromRefund, C::GainedFromSalvage,
              C::GainedFromStealing}},
            {S::CreditsLostToPlanetIncome, Resource::Credits, {C::LostToPlanetIncome}},
            {S::CreditsLostToPlayerTransfer, Resource::Credits, {C::LostToPlayerTransfer}},
            {S::CreditsLostToBountyIncrease, Resource::Credits, {C::LostToBountyIncrease}},
            {S::CreditsLostToStockMarket, Resource::Credits, {C::LostToStockMarketPurchase}},
            {S::CreditsLostToShipPurchase, Resource::Credits, {C::LostToShipPurchase}},
            {S::CreditsLostToModulePurchase, Resource::Credits, {C::LostToModulePurchase}},
            {S::CreditsLostToPlanetUpgradePurchase, Resource::Credits, {C::LostToPlanetUpgradePurchase}},
            {S::CreditsLostToResearchSubjectPurchase, Resource::Credits, {C::LostToResearchSubjectPurchase}},
            {S::CreditsLostToCapitalShipLevelPurchase, Resource::Credits, {C::LostToCapitalShipLevelPurchase}},
            {S::CreditsLostToStarBaseUpgradePurchase, Resource::Credits, {C::LostToStarBaseUpgradePurchase}},
            {S::CreditsLostToOther, Resource::Credits, {C::LostToStealing}},
        };

        // Filled for metal, then moved to crystal.
        const ResourceRow METAL_ROWS[] = {
            {S::MetalGainedFromResourceAsteroid, Resource::Metal, {C::GainedFromResourceAsteroid}},
            {S::MetalGainedFromRefineryShips, Resource::Metal, {C::GainedFromCargoShip}},
            {S::MetalGainedFromPlayerTransfer, Resource::Metal, {C::GainedFromPlayerTransfer}},
            {S::MetalGainedFromStockMarket, Resource::Metal, {C::GainedFromStockMarketPurchase}},
            {S::MetalGainedFromOther,
             Resource::Metal,
             {C::GainedFromBountyRewarded, C::GainedFromBuff, C::GainedFromCreditTransferDerivatives,
              C::GainedFromRefund, C::GainedFromSalvage, C::GainedFromStealing}},
            {S::MetalLostToPlayerTransfer, Resource::Metal, {C::LostToPlayerTransfer}},
            {S::MetalLostToStockMarket, Resource::Metal, {C::LostToStockMarketPurchase}},
            {S::MetalLostToStockMarketBucket, Resource::Metal, {C::LostToStockMarketBucket}},
            {S::MetalLostToShipPurchase, Resource::Metal, {C::LostToShipPurchase}},
            {S::MetalLostToModulePurchase, Resource::Metal, {C::LostToModulePurchase}},
            {S::MetalLostToPlanetUpgradePurchase, Resource::Metal, {C::LostToPlanetUpgradePurchase}},
            {S::MetalLostToResearchSubjectPurchase, Resource::Metal, {C::LostToResearchSubjectPurchase}},
            {S::MetalLostToStarBaseUpgradePurchase, Resource::Metal, {C::LostToStarBaseUpgradePurchase}},
            {S::MetalLostToOther, Resource::Metal, {C::LostToStealing}},
        };

        // All<Kind>Built, Lost and Killed follow each other per kind.
        struct KindRow
        {
            // In KIND_ROWS this is the first of three neighbouring statistics; in BUILT_ROWS it
            // stands alone.
            S::Enum built;
            EntityCountType::Enum type;
        };
        constexpr KindRow KIND_ROWS[] = {
            {S::AllSquadsBuilt, EntityCountType::AllSquads},
            {S::AllFightersBuilt, EntityCountType::AllFighters},
            {S::AllFrigatesBuilt, EntityCountType::AllFrigates},
            {S::AllCapitalShipsBuilt, EntityCountType::AllCapitalShips},
            {S::AllStarbasesBuilt, EntityCountType::AllStarbases},
            {S::AllModulesBuilt, EntityCountType::AllModules},
            {S::AllMinesBuilt, EntityCountType::AllMines},
        };

// One name picks both sides: SquadCombat becomes SquadCombatBuilt paired with
// EntityCountType::SquadCombat. The comma is part of the macro, so the rows follow each other
// without one.
#define KVAR_BUILT_ROW(name) {S::name##Built, EntityCountType::name},
        // The envoy is counted by type but never filled.
        constexpr KindRow BUILT_ROWS[] = {
            KVAR_BUILT_ROW(SquadCombat) KVAR_BUILT_ROW(SquadBomber) KVAR_BUILT_ROW(SquadMineLayer)
            KVAR_BUILT_ROW(FrigateColony) KVAR_BUILT_ROW(FrigateAntiFighter) KVAR_BUILT_ROW(FrigateAntiModule)
            KVAR_BUILT_ROW(FrigateCarrier) KVAR_BUILT_ROW(FrigateHeavy) KVAR_BUILT_ROW(FrigateLight)
            KVAR_BUILT_ROW(FrigateLongRange) KVAR_BUILT_ROW(FrigateTradeShip) KVAR_BUILT_ROW(FrigateRefineryShip)
            KVAR_BUILT_ROW(FrigateScout) KVAR_BUILT_ROW(FrigateSiege) KVAR_BUILT_ROW(FrigateUtility0)
            KVAR_BUILT_ROW(FrigateUtility1) KVAR_BUILT_ROW(FrigateMineLayer) KVAR_BUILT_ROW(CapitalShipBattleship)
            KVAR_BUILT_ROW(CapitalShipCarrier) KVAR_BUILT_ROW(CapitalShipUtility0) KVAR_BUILT_ROW(CapitalShipUtility1)
            KVAR_BUILT_ROW(CapitalShipUtility2) KVAR_BUILT_ROW(ModuleCannon) KVAR_BUILT_ROW(ModuleCapitalShipFactory)
            KVAR_BUILT_ROW(ModuleFrigateFactory) KVAR_BUILT_ROW(ModuleCombatLab) KVAR_BUILT_ROW(ModuleNonCombatLab)
            KVAR_BUILT_ROW(ModuleCultureCenter) KVAR_BUILT_ROW(ModuleCrystalExtractor)
            KVAR_BUILT_ROW(ModuleMetalExtractor) KVAR_BUILT_ROW(ModuleHangarDefense)
            KVAR_BUILT_ROW(ModulePointDefense) KVAR_BUILT_ROW(ModuleRepair) KVAR_BUILT_ROW(ModuleJumpBlocker)
            KVAR_BUILT_ROW(ModuleTradePort) KVAR_BUILT_ROW(ModuleRefinery) KVAR_BUILT_ROW(ModuleUtility)};
#undef KVAR_BUILT_ROW
        // From first to last, both included, there is one statistic more than the difference of
        // the two. That one is the envoy, which has no row. A new Built statistic in this span
        // without a row breaks the build.
        static_assert(sizeof(BUILT_ROWS) / sizeof(BUILT_ROWS[0]) == S::ModuleUtilityBuilt - S::SquadCombatBuilt);

        // The statistic each miscellaneous entry feeds; -1 for entries 8
        // and 31, which feed none.
        constexpr int MISC_ENTRY_COUNT = PlayerMiscStats::ENTRY_COUNT;
        // These two hold the ends of the runs that MiscEntryStat reaches by adding: entry 30 must
        // land on NonCombatResearchUpgradesDone and entry 44 on UserActions.
        static_assert(S::PlanetsExplored + 20 == S::NonCombatResearchUpgradesDone);
        static_assert(S::ArtifactResearchUpgradesDone + 12 == S::UserActions);
        // Maps an entry in three pieces: a table for 0 to 9, then two runs in enum order. Entry 9
        // gives PlanetsDestroyed, 10 gives PlanetsExplored, 30 gives PlanetsExplored + 20, 31
        // gives -1 and 32 gives ArtifactResearchUpgradesDone. The entry must not be negative, as
        // the table is read without a check.
        constexpr int MiscEntryStat(int entry)
        {
            constexpr int FIRST[] = {S::CreditIncomeRate, S::CreditsAvailable,   S::MetalIncomeRate,
                                     S::MetalAvailable,   S::CrystalIncomeRate,  S::CrystalAvailable,
                                     S::PlanetsAcquiredWithColonization,        S::PlanetsOwned,
                                     -1,                  S::PlanetsDestroyed};
            if (entry < 10)
            {
                return FIRST[entry];
            }
            if (entry <= 30)
            {
                return S::PlanetsExplored + (entry - 10);
            }
            return entry == 31 ? -1 : S::ArtifactResearchUpgradesDone + (entry - 32);
        }

        // The resource comes as an argument and not from the row, so that one metal row can be
        // summed for crystal too.
        float SumContexts(const ResourceChangeTotals& totals, const ResourceRow& row, int resource)
        {
            float sum = 0.0f;
            for (const C::Enum context : row.contexts)
            {
                sum += totals.GetAmount(context, resource);
            }
            return sum;
        }

        // Adds both ends and everything between them in enum order, so moving an enum entry into
        // or out of such a span changes the group.
        void AddRange(GameStats::StatGroup& group, int first, int last)
        {
            for (int stat = first; stat <= last; ++stat)
            {
                group.Add(static_cast<S::Enum>(stat));
            }
        }

        void AddList(GameStats::StatGroup& group, std::initializer_list<S::Enum> stats)
        {
            for (const S::Enum stat : stats)
            {
                group.Add(stat);
            }
        }

        // Group 1's metal order; group 2 is the same in crystal.
        constexpr S::Enum METAL_GROUP[] = {
            S::MetalIncomeRate,
            S::MetalAvailable,
            S::MetalGainedFromResourceAsteroid,
            S::MetalGainedFromRefineryShips,
            S::MetalGainedFromStockMarket,
            S::MetalGainedFromOther,
            S::MetalLostToStockMarket,
            S::MetalLostToStockMarketBucket,
            S::MetalLostToShipPurchase,
            S::MetalLostToModulePurchase,
            S::MetalLostToPlanetUpgradePurchase,
            S::MetalLostToResearchSubjectPurchase,
            S::MetalLostToStarBaseUpgradePurchase,
            S::MetalLostToOther,
            S::MetalGainedFromPlayerTransfer,
            S::MetalLostToPlayerTransfer,
        };

        // The player statistics file names no player in its keys: a remote
        // player's name is a value, so no quote or TAB in it can break the file.
        class PlayerStatsEntry final : public Archivable
        {
        public:
            // Keeps references only, so the name and the values must outlive the entry. It is
            // meant to be built right before the one WriteObject call that uses it.
            PlayerStatsEntry(const FixedString<256>& name, GameStats::StatValues& values)
                : m_Name(name), m_Values(values)
            {
            }
            // The entry exists for writing alone; an attempt to read one is reported and changes
            // nothing.
            void Read(Archive&) override { Verify(false); }
            void Write(Archive& archive) override
            {
                archive.WriteString(u"name", m_Name.Get());
                m_Values.Write(archive);
            }

        private:
            const FixedString<256>& m_Name;
            GameStats::StatValues& m_Values;
        };

        // Makes the key of a player slot: index 3 gives "P3". It is returned by value, so a
        // pointer from Get() on the result is good only until the end of the calling statement.
        FixedString<8> PlayerLabel(int playerIndex)
        {
            FixedString<8> label;
            String::Format(label, u"P%d", playerIndex);
            return label;
        }
    }

    // Zero is the value of a slot that is not in the game, and also the point the extremes start
    // from.
    GameStats::StatValues::StatValues()
    {
        std::fill(values.begin(), values.end(), 0.0f);
    }

    // One body serves both directions, so reading and writing cannot differ in keys or order. The
    // keys are the enum names, which means that renaming a statistic also renames its key in saves
    // and stats files.
    template <class IO>
    void GameStats::StatValues::Transfer(IO& io)
    {
        for (int stat = 0; stat < STAT_COUNT; ++stat)
        {
            io.Float(GameStatType::NAMES[stat], values[stat]);
        }
    }

    void GameStats::StatValues::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GameStats::StatValues::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Goes through all slots, in the game or not, so the keys P0 and up are the same for every
    // game.
    template <class IO>
    void GameStats::StatValuesForPlayers::Transfer(IO& io)
    {
        for (int player = 0; player < PLAYER_COUNT; ++player)
        {
            // The label is a temporary that lives until this statement ends, which covers the
            // whole transfer of the player's object.
            io.Object(PlayerLabel(player).Get(), players[player]);
        }
    }

    void GameStats::StatValuesForPlayers::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GameStats::StatValuesForPlayers::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // The highest culture percentage starts at 100 and, as folding only raises it, stays at 100 or
    // more whatever is sampled.
    GameStats::GameStats()
    {
        m_MaxSampledStats.values[GameStatType::OverallCulturePercentage] = 100.0f;
    }

    GameStats::~GameStats() = default;

    // Makes the ring at the first call and gives it its capacity before handing it out. Code that
    // may run before the first sample goes through here; code that uses the pointer directly has
    // to test the sample count first.
    GameStats::SampleRing& GameStats::Samples()
    {
        if (m_pSampledStats == nullptr)
        {
            m_pSampledStats = std::make_unique<SampleRing>();
            m_pSampledStats->Reset(MAX_SAMPLES);
        }
        return *m_pSampledStats;
    }

    void GameStats::Reset()
    {
        m_FirstSampleTime = 0.0f;
        m_MinSampledStats = StatValues();
        m_MaxSampledStats = StatValues();
        // Has to follow the assignment above, which sets all highest values back to 0.
        m_MaxSampledStats.values[GameStatType::OverallCulturePercentage] = 100.0f;
        Samples().Reset(MAX_SAMPLES);
    }

    void GameStats::Sample(Galaxy& galaxy)
    {
        // Tick 0 passes this test too, so a game sampled from its first tick has a sample of its
        // start.
        if (g_TimeSystem.GetGameTimeTick() % SAMPLE_INTERVAL_TICKS != 0)
        {
            return;
        }
        // Runs once for the whole galaxy and before the first player is filled, so that this
        // sample gets what it refreshes and not what the last one left.
        PlayerStats::UpdateCulturePercentages(galaxy);
        StatValuesForPlayers sample;
        const PlayerSystem* players = galaxy.GetPlayerSystem();
        // Without a player system the loop does not run, but the sample of zeros is still pushed,
        // so the samples stay one interval apart.
        for (int index = 0; index < PLAYER_COUNT && players != nullptr; ++index)
        {
            // A slot skipped here keeps its zeros in the sample and takes no part in the extremes.
            if (!players->IsNormalPlayerSlotInGame(index))
            {
                continue;
            }
            Entity* entity = players->GetNormalPlayer(index);
            IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            if (player == nullptr)
            {
                continue;
            }
            FillPlayerValues(*player, sample.players[index]);
            // Folding happens as the sample is taken, not from the ring, so the extremes still
            // cover samples that the ring has since dropped.
            FoldIntoExtremes(sample.players[index]);
        }
        // The start time moves on by one interval for each push that answers true. It thus stays
        // the time of index 0 when the ring lets its oldest sample go.
        if (Samples().Push(sample))
        {
            m_FirstSampleTime += SAMPLE_INTERVAL_SECONDS;
        }
    }

    // Fills the row in three steps: resource sums by context, entity counts by type, then the
    // miscellaneous entries. The player is not const because its own figures are brought up to
    // date on the way.
    void GameStats::FillPlayerValues(PlayerStats& player, StatValues& out)
    {
        FixedArray<float, STAT_COUNT>& values = out.values;
        const ResourceChangeTotals& totals = player.GetResourceChangeTotals();
        for (const ResourceRow& row : CREDIT_ROWS)
        {
            values[row.stat] = SumContexts(totals, row, Resource::Credits);
        }
        for (const ResourceRow& row : METAL_ROWS)
        {
            values[row.stat] = SumContexts(totals, row, Resource::Metal);
            // The same row serves crystal: MetalLostToShipPurchase plus 15 is
            // CrystalLostToShipPurchase. This holds only for statistics inside the two parallel
            // blocks, which is why the "Available" pair is not in METAL_ROWS.
            values[row.stat + CRYSTAL_AFTER_METAL] = SumContexts(totals, row, Resource::Crystal);
        }

        const PlayerEntityCounts& counts = player.GetPlayerEntityCounts();
        for (const KindRow& row : KIND_ROWS)
        {
            values[row.built] = float(counts.Get(PlayerEntityCounts::CURRENT, row.type));
            // Relies on Lost and Killed standing directly behind Built in the enum: for
            // AllFrigatesBuilt, + 1 is AllFrigatesLost and + 2 is AllFrigatesKilled.
            values[row.built + 1] = float(counts.Get(PlayerEntityCounts::LOST, row.type));
            values[row.built + 2] = float(counts.Get(PlayerEntityCounts::KILLED, row.type));
        }
        for (const KindRow& row : BUILT_ROWS)
        {
            values[row.built] = float(counts.Get(PlayerEntityCounts::CURRENT, row.type));
        }

        // These updates must come before the loop below, which only copies what the entries hold
        // at that moment.
        player.UpdatePlanetsOwnedStat();
        player.UpdatePopulationStat();
        player.UpdateHighestCapitalShipLevelStat();
        player.UpdateShipSlotStats();
        player.UpdateIncomeStats();
        player.UpdateResourceStats();
        player.UpdateBountyStat();
        for (int entry = 0; entry < MISC_ENTRY_COUNT; ++entry)
        {
            // Entries 8 and 31 give -1 and are passed over; used as an index, -1 would write in
            // front of the array.
            if (const int stat = MiscEntryStat(entry); stat >= 0)
            {
                values[stat] = player.GetMiscStat(entry);
            }
        }
    }

    // Keeps one lowest and one highest value per statistic, shared by all players. Both start at
    // 0, so the lowest is never above 0: samples of 500 and 800 give 0 and 800, and a later -3
    // gives -3 and 800.
    void GameStats::FoldIntoExtremes(const StatValues& values)
    {
        for (int stat = 0; stat < STAT_COUNT; ++stat)
        {
            m_MinSampledStats.values[stat] = std::min(m_MinSampledStats.values[stat], values.values[stat]);
            m_MaxSampledStats.values[stat] = std::max(m_MaxSampledStats.values[stat], values.values[stat]);
        }
    }

    float GameStats::GetSampledStat(GameStatType::Enum stat, int playerIndex, int sampleIndex) const
    {
        // No index passes the first test while the count is 0, so the ring pointer below is used
        // only when there are samples. A failed test is reported and answered with 0, which a
        // caller cannot tell from a sampled 0.
        if (!VerifyText(sampleIndex >= 0 && sampleIndex < GetSampleCount(), u"sampleIndex < sampledStats.Size()") ||
            !Verify(playerIndex >= 0 && playerIndex < PLAYER_COUNT) || !Verify(stat >= 0 && stat < STAT_COUNT))
        {
            return 0.0f;
        }
        return (*m_pSampledStats)[sampleIndex].players[playerIndex].values[stat];
    }

    float GameStats::GetMostRecentStat(GameStatType::Enum stat, int playerIndex) const
    {
        // Tested here so that an empty history is reported as such, and not as a request for index
        // -1.
        if (!VerifyText(GetSampleCount() > 0, u"sampledStats.Size() > 0"))
        {
            return 0.0f;
        }
        return GetSampledStat(stat, playerIndex, GetSampleCount() - 1);
    }

    // Builds the list of statistics of one group, 0 to 8, in the order they are listed. The list
    // is made anew at each call and returned by value.
    GameStats::StatGroup GameStats::GetStatGroup(int group)
    {
        StatGroup stats;
        switch (group)
        {
        case 0:
            AddList(stats, {S::CreditIncomeRate, S::CreditsAvailable, S::CreditsGainedFromPlanetIncome,
                            S::CreditsGainedFromTradeShips, S::CreditsGainedFromStockMarket,
                            S::CreditsGainedFromStockMarketBucket, S::CreditsGainedFromOther,
                            S::CreditsLostToPlanetIncome, S::CreditsLostToBountyIncrease, S::CreditsLostToStockMarket,
                            S::CreditsLostToShipPurchase, S::CreditsLostToModulePurchase,
                            S::CreditsLostToPlanetUpgradePurchase, S::CreditsLostToResearchSubjectPurchase,
                            S::CreditsLostToCapitalShipLevelPurchase, S::CreditsLostToStarBaseUpgradePurchase,
                            S::CreditsLostToOther, S::CreditsGainedFromPlayerTransfer, S::CreditsLostToPlayerTransfer});
            break;
        case 1:
        case 2:
            for (const S::Enum stat : METAL_GROUP)
            {
                // The "Available" entries lie apart from the rest, one apart per resource.
                const int offset = stat == S::MetalAvailable ? S::CrystalAvailable - S::MetalAvailable
                                                             : CRYSTAL_AFTER_METAL;
                // Group 1 takes the metal entry as it stands. Group 2 shifts it: MetalIncomeRate
                // moves by 15 to CrystalIncomeRate, while MetalAvailable moves by its own
                // distance, since 15 would land on some other statistic.
                stats.Add(static_cast<S::Enum>(group == 1 ? stat : stat + offset));
            }
            break;
        case 3:
            AddList(stats, {S::MaxShipSlots, S::UsedShipSlots, S::AllFrigatesBuilt});
            // Takes the frigate statistics by their place in the enum, so a new one put between
            // these two appears in the group without a change here.
            AddRange(stats, S::FrigateColonyBuilt, S::FrigateMineLayerBuilt);
            AddList(stats, {S::AllSquadsBuilt, S::SquadCombatBuilt, S::SquadBomberBuilt, S::SquadMineLayerBuilt,
                            S::AllFightersBuilt});
            break;
        case 4:
            AddList(stats, {S::MaxCapitalShipSlots, S::HighestCapitalShipLevel, S::CapitalShipExperience,
                            S::CapitalShipLevelsPurchased, S::AllCapitalShipsBuilt});
            AddRange(stats, S::CapitalShipBattleshipBuilt, S::CapitalShipUtility2Built);
            break;
        case 5:
            AddList(stats, {S::AllModulesBuilt, S::AllStarbasesBuilt, S::AllMinesBuilt, S::ModuleMetalExtractorBuilt,
                            S::ModuleCrystalExtractorBuilt, S::ModuleFrigateFactoryBuilt,
                            S::ModuleCapitalShipFactoryBuilt, S::ModuleCombatLabBuilt, S::ModuleNonCombatLabBuilt,
                            S::ModuleTradePortBuilt, S::ModuleRefineryBuilt, S::ModuleCultureCenterBuilt,
                            S::ModuleHangarDefenseBuilt, S::ModulePointDefenseBuilt, S::ModuleRepairBuilt,
                            S::ModuleJumpBlockerBuilt, S::ModuleUtilityBuilt, S::ModuleCannonBuilt});
            break;
        case 6:
            AddList(stats, {S::PlanetsOwned, S::PlanetsAcquiredWithColonization, S::PlanetsDestroyed,
                            S::PlanetsExplored, S::PlanetPopulation});
            AddRange(stats, S::PopulationPlanetUpgradesDone, S::InfrastructurePlanetUpgradesDone);
            break;
        case 7:
            AddList(stats, {S::AllStarbasesKilled, S::AllSquadsKilled, S::AllFightersKilled, S::AllFrigatesKilled,
                            S::AllCapitalShipsKilled, S::AllModulesKilled, S::AllMinesKilled, S::PiratesKilled,
                            S::ShieldDamageDone, S::HullDamageDone, S::PlanetBombingDamageDone, S::ShieldDamageTaken,
                            S::HullDamageTaken, S::PlanetBombingDamageTaken});
            break;
        case 8:
            AddList(stats, {S::OverallCulturePercentage, S::CombatResearchUpgradesDone,
                            S::DefenseResearchUpgradesDone, S::NonCombatResearchUpgradesDone,
                            S::ArtifactResearchUpgradesDone, S::FleetResearchUpgradesDone, S::StarbaseUpgradesDone,
                            S::BountyOnHead, S::ChosenAsPirateAttackTarget, S::QuestsReceived, S::QuestsCompleted,
                            S::QuestsFailed, S::UserActions});
            break;
        default:
            // An unknown group is reported and the caller gets an empty list.
            Verify(false);
            break;
        }
        return stats;
    }

    // A save stores the span of the samples held, not the time of the
    // oldest, and the newest sample alone: reading differs from writing.
    void GameStats::WriteToSave(Archive& archive)
    {
        // With 12 samples held this is 12 intervals. ReadFromSave takes the number as its first
        // sample time, so the history of the loaded game starts after the span that the save
        // covered.
        float heldSeconds = float(GetSampleCount()) * SAMPLE_INTERVAL_SECONDS;
        archive.WriteFloat(u"firstSampleTime", heldSeconds);
        StatValuesForPlayers none;
        // With no samples a row of zeros is written, so the object is there in every save. The
        // count is tested first because the ring may not exist yet.
        archive.WriteObject(u"mostRecentStats", GetSampleCount() > 0 ? m_pSampledStats->Back() : none);
    }

    // Starts from an empty history and folds the saved sample into the extremes without pushing
    // it, so the sample getters have nothing to return until the next Sample. Rows of zeros from
    // unused slots change nothing, as the extremes already include 0.
    void GameStats::ReadFromSave(Archive& archive)
    {
        Reset();
        archive.ReadFloat(u"firstSampleTime", m_FirstSampleTime);
        StatValuesForPlayers mostRecent;
        archive.ReadObject(u"mostRecentStats", mostRecent);
        for (const StatValues& values : mostRecent.players)
        {
            FoldIntoExtremes(values);
        }
    }

    namespace
    {
        // The ring as the object "sampledStats".
        template <class Ring>
        class StatsRing final : public Archivable
        {
        public:
            // Wraps the ring for the length of one transfer and passes both calls straight on. It
            // holds a reference, so the ring must stay where it is meanwhile.
            explicit StatsRing(Ring& ring) : m_Ring(ring) {}
            void Read(Archive& archive) override { m_Ring.Read(archive); }
            void Write(Archive& archive) override { m_Ring.Write(archive); }

        private:
            Ring& m_Ring;
        };
    }

    // Writes the whole history: start time, extremes and all samples held. Unlike the values
    // above, reading has its own body, so keys and order must be kept the same in ReadStatsFile by
    // hand.
    void GameStats::WriteStatsFile(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Float(u"firstSampleTime", m_FirstSampleTime);
        io.Object(u"minSampledStats", m_MinSampledStats);
        io.Object(u"maxSampledStats", m_MaxSampledStats);
        // Goes through Samples() so that a game without a sample still has a ring to write.
        StatsRing<SampleRing> ring(Samples());
        io.Object(u"sampledStats", ring);
    }

    // Reads into the live members, with no Reset before it, so the history in memory is
    // overwritten by what the archive holds.
    void GameStats::ReadStatsFile(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Float(u"firstSampleTime", m_FirstSampleTime);
        io.Object(u"minSampledStats", m_MinSampledStats);
        io.Object(u"maxSampledStats", m_MaxSampledStats);
        StatsRing<SampleRing> ring(Samples());
        io.Object(u"sampledStats", ring);
    }

    // Writes a text file with one object per player in the game, holding the name and the newest
    // sample. It does so only when the setting asks for it, and gives up without a result if the
    // path or the file cannot be made.
    void GameStats::WritePlayerStatsFile(const PlayerSystem& players)
    {
        if (!g_Settings.GetBool(Settings::Index::SavePlayerStats))
        {
            return;
        }
        // A copy of the folder's path, so the file name is appended to this string alone.
        FixedString<260> path = g_Core.GetDirectoryPath(Directories::Index::Stats);
        FixedString<260> fileName;
        DateTime now;
        Platform::GetLocalTime(now);
        FileSystem::MakeTimeStampedFileName(now, fileName, u"PlayerStats", u".stats", true);
        if (!Platform::AppendPath(path, fileName.Get()))
        {
            return;
        }
        ReportText shown;
        Platform::ShowPath(path.Get(), shown);
        KVAR_DEBUG_PRINT(u"Saving stats to: %s\n", shown);
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        // A missing archive system is treated like a file that could not be opened: both end in
        // nullptr and the return below.
        FileArchive* archive = archives != nullptr ? archives->OpenForWrite(path.Get(), ArchiveForm::Text, false) : nullptr;
        if (archive == nullptr)
        {
            return;
        }
        // The count is tested with each step because Back() needs a sample. With none, the file is
        // still made and closed, but holds no player.
        for (int index = 0; index < PLAYER_COUNT && GetSampleCount() > 0; ++index)
        {
            const Entity* entity = players.GetNormalPlayer(index);
            const IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            if (player == nullptr || !players.IsNormalPlayerSlotInGame(index))
            {
                continue;
            }
            // The values are those of the last sample, so whatever the player did after it is not
            // in the file.
            PlayerStatsEntry entry(player->GetName(), m_pSampledStats->Back().players[index]);
            archive->WriteObject(PlayerLabel(index).Get(), entry);
        }
        // Each path that opened the file comes through here, as players are skipped with continue
        // and not with a return.
        archives->CloseArchive(archive);
    }
}
