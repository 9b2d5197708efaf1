/*
 * Ranks the players of a game against each other, category by category, and stores the result in
 * each player. UpdateRankings gathers the players in the game, counts their research points,
 * measures and numbers the measured categories, then derives the group values from those numbers
 * and numbers the groups as well. The order is needed, as each step reads what an earlier one
 * stored. Between passes the fraction, colour, check sum and archive functions work from the
 * stored values alone.
 */
#include "Game/Player/PlayerRanking.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/EntityList.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Research/ResearchField.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int NORMAL_PLAYER_COUNT = PlayerSetup::SLOT_COUNT;
        constexpr int FIRST_MEASURED = PlayerRankingType::CapitalShip;
        // The groups stand first in the enum, so the index of the first measured category is also
        // the number of groups.
        constexpr int GROUP_COUNT = FIRST_MEASURED;
        // What a star base adds to the tactical module category.
        constexpr float STAR_BASE_TACTICAL_SLOTS = 30.0f;
        // What an artifact subject is worth, reachable and held.
        constexpr int ARTIFACT_RESEARCH_POINTS = 10;

        // The working set of one pass: the ranked players in player-index
        // order and each normal player's research points.
        struct PlayerRankings
        {
            struct PlayerRankingValueCache
            {
                int reachable = 0;
                int held = 0;
            };

            IPlayer* players[NORMAL_PLAYER_COUNT] = {};
            int count = 0;
            // Indexed by player index, while players is packed: with slots 0 and 3 in the game,
            // players[1] has its points in research[3].
            PlayerRankingValueCache research[NORMAL_PLAYER_COUNT];
        };

        // Adds up the levels a player's research subjects offer and the levels it holds. A lost
        // player stays at zero, which GetMeasuredValue turns into a research value of 0. A subject
        // of 3 levels at level 2 plus an artifact not yet held gives reachable 3 + 10 = 13 and
        // held 2, a value of about 0.15.
        void BuildResearchPoints(PlayerRankings& rankings)
        {
            for (int i = 0; i < rankings.count; ++i)
            {
                const IPlayer& player = *rankings.players[i];
                const int index = player.GetPlayerIndex();
                if (player.GetVictoryStatus() == IPlayer::VICTORY_LOST || index < 0 || index >= NORMAL_PLAYER_COUNT)
                {
                    continue;
                }
                PlayerRankings::PlayerRankingValueCache& cache = rankings.research[index];
                for (const Entity* entity : player.GetResearchSubjects())
                {
                    const IResearchSubject* subject = entity->GetIResearchSubjectPtr();
                    if (subject == nullptr)
                    {
                        continue;
                    }
                    const IResearchSubjectDefinition* def = subject->GetResearchSubjectDef();
                    const int level = subject->GetCurrentLevel();
                    if (def != nullptr && def->researchField == ResearchField::Artifact)
                    {
                        // An artifact counts in full from its first level on, however many levels
                        // its definition has.
                        cache.reachable += ARTIFACT_RESEARCH_POINTS;
                        cache.held += level > 0 ? ARTIFACT_RESEARCH_POINTS : 0;
                    }
                    else
                    {
                        cache.reachable += def != nullptr ? int(def->maxNumResearchLevels) : 0;
                        cache.held += level;
                    }
                }
            }
        }

        // Returns the raw figure a category is ranked by; higher is better. Units differ between
        // categories, which does no harm because values are compared within one category and the
        // groups combine rank numbers instead. A group category has no case here and ends in the
        // reporting default.
        float GetMeasuredValue(const PlayerRankings& rankings, const IPlayer& player, int category)
        {
            switch (category)
            {
            case PlayerRankingType::CapitalShip:
            {
                float levels = 0.0f;
                for (const Entity* ship : player.GetOwnedCapitalShips())
                {
                    if (const ICapitalShip* capitalShip = ship->GetICapitalShipPtr())
                    {
                        levels += float(capitalShip->GetExperienceLevel());
                    }
                }
                return levels;
            }
            case PlayerRankingType::Fleet:
            {
                const PlayerShipSlots slots = player.GetShipSlots();
                return slots.usedSupplySlotsByFrigates + slots.usedSupplySlotsByCapitalShips;
            }
            case PlayerRankingType::TacticalModule:
            {
                // Adds up the slots the modules take, not the modules, so a larger one weighs
                // more. Two tactical modules of 5 slots and one star base give 2 * 5 + 30 = 40.
                float slots = 0.0f;
                for (const Entity* module : player.GetOwnedPlanetModules())
                {
                    const IPlanetModule* planetModule = module->GetIPlanetModulePtr();
                    const IPlanetModuleDefinition* def =
                        planetModule != nullptr ? planetModule->GetPlanetModuleDefinition() : nullptr;
                    if (def != nullptr && def->planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical)
                    {
                        slots += def->planetUpgradeSlotCount;
                    }
                }
                return slots + STAR_BASE_TACTICAL_SLOTS * float(player.GetOwnedStarBases().Size());
            }
            case PlayerRankingType::Culture:
                return player.GetMiscStat(PlayerStats::MISC_OVERALL_CULTURE_PERCENTAGE);
            case PlayerRankingType::PlanetsOwned:
                return float(player.GetOwnedPlanets().Size());
            case PlayerRankingType::Research:
            {
                const int index = player.GetPlayerIndex();
                // Nothing reachable, as for a lost player, would make the division below 0 / 0.
                if (index < 0 || index >= NORMAL_PLAYER_COUNT || rankings.research[index].reachable == 0)
                {
                    return 0.0f;
                }
                return float(rankings.research[index].held) / float(rankings.research[index].reachable);
            }
            // Income as the player keeps it, after what he loses of it; metal
            // and crystal are extraction and refining together.
            case PlayerRankingType::CreditIncome:
                return player.GetIncomeRate(Resource::Credits, true);
            case PlayerRankingType::MetalIncome:
                return player.GetIncomeRate(Resource::Metal, true);
            case PlayerRankingType::CrystalIncome:
                return player.GetIncomeRate(Resource::Crystal, true);
            case PlayerRankingType::Relationship:
                return player.GetRelationshipValue();
            case PlayerRankingType::DiplomaticPoints:
                return player.GetDiplomaticPoints();
            case PlayerRankingType::EnvoyBonuses:
            {
                EntityList envoys;
                player.GetOwnedFrigatesWithRole(envoys, FrigateRoleType::Envoy);
                return float(envoys.Size());
            }
            default:
                Verify(false);
                return 0.0f;
            }
        }

        // Highest value first; equal values share a number and keep list order.
        void NumberCategory(const PlayerRankings& rankings, int category)
        {
            // Positions are sorted instead of players, so the list keeps its player-index order
            // for the next category.
            int order[NORMAL_PLAYER_COUNT];
            for (int i = 0; i < rankings.count; ++i)
            {
                order[i] = i;
            }
            auto valueOf = [&](int i) { return rankings.players[i]->GetRankingInfo(category).value; };
            std::stable_sort(order, order + rankings.count, [&](int a, int b) { return valueOf(a) > valueOf(b); });
            unsigned int number = 1;
            for (int i = 0; i < rankings.count; ++i)
            {
                // The number rises only where the value drops, so none is skipped after a tie:
                // values 9, 7, 7, 3 get the numbers 1, 2, 2, 3.
                if (i > 0 && valueOf(order[i]) < valueOf(order[i - 1]))
                {
                    ++number;
                }
                rankings.players[order[i]]->GetRankingInfo(category).number = number;
            }
            // By now number is the last one given, 3 for the values 9, 7, 7, 3. Each ranked player
            // stores it, so GetRankFraction can scale a rank without looking at the other players.
            for (int i = 0; i < rankings.count; ++i)
            {
                rankings.players[i]->GetRankingInfo(category).lowestNumber = number;
            }
        }
    }

    // One field list serves both directions, so reading meets the fields in the order in which
    // they were written.
    template <class IO>
    void PlayerRanking::PlayerRankingInfo::Transfer(IO& io)
    {
        io.Float(u"value", value);
        io.UnsignedInt(u"number", number);
        io.UnsignedInt(u"lowestNumber", lowestNumber);
    }

    void PlayerRanking::PlayerRankingInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerRanking::PlayerRankingInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void PlayerRanking::Read(Archive& archive)
    {
        // Each entry has the same label, so its position alone says which category it belongs to;
        // reordering the enum would change what an older archive means.
        for (PlayerRankingInfo& info : m_Infos)
        {
            archive.ReadObject(u"rankingInfo", info);
        }
    }

    void PlayerRanking::Write(Archive& archive)
    {
        for (PlayerRankingInfo& info : m_Infos)
        {
            archive.WriteObject(u"rankingInfo", info);
        }
    }

    void PlayerRanking::UpdateRankings(Galaxy& galaxy)
    {
        PlayerRankings rankings;
        const PlayerSetup* setup = galaxy.GetGame().GetPlayerSetup();
        // A slot and its player share one index. Without a setup no slot passes the test below,
        // and no player is ranked.
        for (int index = 0; index < NORMAL_PLAYER_COUNT; ++index)
        {
            Entity* entity = galaxy.GetPlayer(index);
            IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            if (player != nullptr && setup != nullptr && setup->GetSlot(index).IsInGame())
            {
                rankings.players[rankings.count++] = player;
            }
        }
        // Has to come before the measuring loop, whose research category divides these totals.
        BuildResearchPoints(rankings);
        for (int category = FIRST_MEASURED; category < PlayerRankingType::EnumSize; ++category)
        {
            for (int i = 0; i < rankings.count; ++i)
            {
                rankings.players[i]->GetRankingInfo(category).value =
                    GetMeasuredValue(rankings, *rankings.players[i], category);
            }
            // Numbered after the inner loop has measured all players, since a rank needs the whole
            // field.
            NumberCategory(rankings, category);
        }
        for (int i = 0; i < rankings.count; ++i)
        {
            IPlayer& player = *rankings.players[i];
            for (int group = 0; group < GROUP_COUNT; ++group)
            {
                float value = 0.0f;
                for (const PlayerRankingType::Enum subType : PlayerRankingType::GetSubTypes(group))
                {
                    // A group scores the number of players minus the rank in each of its parts:
                    // among 4 players, ranks 1, 2 and 2 give 3 + 2 + 2 = 7. This lets parts with
                    // different units weigh the same.
                    value += float(rankings.count) - float(player.GetRankingInfo(subType).number);
                }
                player.GetRankingInfo(group).value = value;
            }
        }
        // A loop of its own, because a group can be numbered only once each player has its value
        // for it.
        for (int group = 0; group < GROUP_COUNT; ++group)
        {
            NumberCategory(rankings, group);
        }
    }

    // Spreads the numbers evenly from 1 down to 0: with a lowestNumber of 3, the numbers 1, 2 and
    // 3 give 1, 0.5 and 0.
    float PlayerRanking::GetRankFraction(int category) const
    {
        const PlayerRankingInfo& info = m_Infos[category];
        // Catches the single shared rank, where the division below would be by zero, and a player
        // never ranked, whose zeros would wrap around in the unsigned subtractions.
        if (info.lowestNumber < 2)
        {
            return 1.0f;
        }
        return 1.0f - float(info.number - 1) / float(info.lowestNumber - 1);
    }

    Color PlayerRanking::GetRankColor(int category, float alpha) const
    {
        // A player never ranked has a lowestNumber of 0, not 1, and so gets the gradient's colour
        // for fraction 1.
        if (m_Infos[category].lowestNumber == 1)
        {
            return g_HUDColor.GetSubValue(alpha);
        }
        return g_HUDColor.GetHullColor(GetRankFraction(category), alpha);
    }

    uint32_t PlayerRanking::GetCheckSum() const
    {
        // Unsigned, so an overflow wraps around in a defined way and gives the same sum
        // everywhere.
        uint32_t sum = 0;
        for (const PlayerRankingInfo& info : m_Infos)
        {
            sum += CalculateCheckSum(info.value) + info.number + info.lowestNumber;
        }
        return sum;
    }
}
