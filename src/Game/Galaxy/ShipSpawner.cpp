/*
 * Turns a spawn record into ships for one player in two phases. First comes the choice: a drawn
 * budget passes by value from the required entries to the random picks, each step returning what
 * is left, while both add to one list of types and counts. Then that list is made into ships,
 * which are tagged, gathered into a group and placed at the location. The draws share one
 * deterministic stream, so adding, dropping or reordering a draw shifts the results drawn after
 * it.
 */
#include "Game/Galaxy/ShipSpawner.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/SpawnShips.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

#include <cmath>
#include <limits>

namespace Kvar
{
    namespace
    {
        // The player's base hyperspace speed, before research.
        float SpawnBaseHyperspaceSpeed(const IPlayer& player)
        {
            // GetPlayerDef wins over GetDefinition. With neither, the speed is 0 and the group's
            // offset from the location becomes zero.
            const IPlayerDef* race = player.GetPlayerDef() != nullptr ? player.GetPlayerDef() : player.GetDefinition();
            return race != nullptr ? race->hyperspaceData.baseHyperspaceSpeed : 0.0f;
        }

        // The cost taken from the budget; false, and nothing taken, when it
        // does not fit or when the budget is too large for the cost to
        // lessen it (the picks would never run it out).
        bool TakeSpawnCost(float& budget, float cost)
        {
            const float left = budget - cost;
            // The negated test also refuses a NaN. The equality catches float rounding: 1e9 - 1 is
            // 1e9 again in a float, and an infinite budget never shrinks. A cost equal to the
            // budget is accepted and leaves 0.
            if (!(left >= 0.0f) || left == budget)
            {
                return false;
            }
            budget = left;
            return true;
        }

        // A whole count from a float, 0 below 1 or for no number, capped at
        // the largest int.
        int SpawnWholeCount(double value)
        {
            if (!(value >= 1.0))
            {
                return 0;
            }
            // The cap is tested before the cast, since converting a double outside int's range is
            // undefined.
            return value >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(value);
        }
    }

    void ShipSpawner::Spawn(const SpawnShips& ships, EntityList* outShips, Entity* location, int playerIndex,
                            float minFleetPoints, float maxFleetPoints, float fleetPointsScale, float arrivalDelayTime,
                            int hyperspaceSpawnType)
    {
        Galaxy* galaxy = location == nullptr                  ? nullptr
                         : location->GetGalaxy() != nullptr ? location->GetGalaxy()
                                                            : Galaxy::GetRunningGalaxy();
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        // The index is checked against both ends before the lookup, so a bad one ends in the early
        // return below, before any draw.
        Entity* playerEntity = players != nullptr && playerIndex >= 0 && playerIndex < players->GetAllPlayersCount()
                                   ? players->GetAnyPlayer(playerIndex)
                                   : nullptr;
        IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        if (player == nullptr)
        {
            return;
        }
        float lo = minFleetPoints;
        float hi = maxFleetPoints;
        if (playerIndex < PlayerSystem::NORMAL_PLAYER_COUNT)
        {
            const PlayerEconomyShipSlots& slots = player->GetShipSlotRecord();
            const float free = slots.maxSupplySlots - slots.GetUsedSupplySlots(UISimulationContext::Simulation);
            // Both limits are capped, so lo cannot pass hi through the cap: 20 to 40 with 30 free
            // becomes 20 to 30, and with 10 free both become 10, which fixes the draw.
            lo = std::fmin(lo, free);
            hi = std::fmin(hi, free);
        }
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        SpawnList spawnList;
        ChooseShips(ships, stream, lo, hi, fleetPointsScale, spawnList);

        EntityList localShips;
        EntityList& made = outShips != nullptr ? *outShips : localShips;
        // The caller's list may already hold ships. Its size now marks where this spawn's begin:
        // with 3 in it, indices 0 to 2 are left out of the group below.
        const int firstNew = made.Size();
        for (int i = 0; i < spawnList.Size(); ++i)
        {
            for (int n = 0; n < spawnList[i].count; ++n)
            {
                Entity* ship = IShipBuilder::CreateShipEntity(*galaxy, spawnList[i].type, playerIndex);
                if (ship == nullptr)
                {
                    // The cost was taken during the choice, so a ship that could not be made is
                    // not replaced by another pick.
                    continue;
                }
                made.PushBack(ship);
                IHyperspace* hyperspace = ship->GetIHyperspacePtr();
                // A ship without the hyperspace part is reported but stays in the list and is
                // still placed, only untagged.
                if (VerifyText(hyperspace != nullptr, u"ship->GetIHyperspacePtr() != 0"))
                {
                    hyperspace->SetSpawnType(HyperspaceSpawnType::Enum(hyperspaceSpawnType));
                }
            }
        }
        // The group placed is this spawn's ships alone.
        EntityList group;
        int index = 0;
        for (Entity* ship : made)
        {
            if (index++ >= firstNew)
            {
                group.PushBack(ship);
            }
        }
        // With no new ship the direction is not drawn either, so the stream stands where the
        // choice left it.
        if (!group.IsEmpty())
        {
            Vector3 direction;
            direction.RandomDirection(stream);
            // Speed times time gives the distance: a speed of 2000 and a delay of 3 put the group
            // 6000 away along the direction.
            const Vector3 offset = direction * (SpawnBaseHyperspaceSpeed(*player) * arrivalDelayTime);
            if (GalaxySystems* systems = galaxy->GetSystems())
            {
                systems->orbit.PlaceShipsAtOrbitBody(group, *location, offset);
            }
        }
        player->UpdateShipSlots();
    }

    void ShipSpawner::ChooseShips(const SpawnShips& ships, RandomStream& stream, float lo, float hi, float scale,
                                  SpawnList& spawnList)
    {
        // The scale multiplies the drawn value, after the limits: a draw of 15 with a scale of 2
        // gives a budget of 30.
        float budget = stream.RandomFloat(lo, hi) * scale;
        budget = AddRequiredShips(ships, stream, budget, spawnList);
        Thresholds thresholds;
        BuildThresholds(ships, thresholds);
        AddRandomShips(thresholds, stream, budget, spawnList);
    }

    float ShipSpawner::AddRequiredShips(const SpawnShips& ships, RandomStream& stream, float budget,
                                        SpawnList& spawnList)
    {
        for (int i = 0; i < ships.requiredShips.Size(); ++i)
        {
            const SpawnShipsRequiredEntity& entry = ships.requiredShips[i];
            // The check only reports. With the limits swapped, the fmin below still settles on
            // maxCount: for 5 to 3 the span is -1, the draw truncates to 5, and the count is 3.
            VerifyText(entry.maxCount >= entry.minCount, u"maxV >= minV");
            // In doubles: a count range of the whole unsigned span must not wrap.
            const double span = double(entry.maxCount) - double(entry.minCount) + 1.0;
            // For 2 to 4 the span is 3, and a draw of 0.5 gives 2 + trunc(1.5) = 3. A draw of
            // exactly 1 would give 5, which the next line brings back to 4.
            const double drawn = double(entry.minCount) + std::trunc(double(stream.NextUnit()) * span);
            const double count = std::fmin(drawn, double(entry.maxCount));
            for (double n = 0.0; n < count; n += 1.0)
            {
                if (!TakeSpawnCost(budget, GetFleetPoints(entry.type)))
                {
                    // Only this entry ends here. The budget is untouched by the refused cost, so a
                    // later, cheaper entry can still fit, and it draws its count in either case.
                    break;
                }
                AddToSpawnList(spawnList, entry.type);
            }
        }
        return budget;
    }

    void ShipSpawner::BuildThresholds(const SpawnShips& ships, Thresholds& thresholds)
    {
        double total = 0.0;
        for (int i = 0; i < ships.randomShips.Size(); ++i)
        {
            total += double(ships.randomShips[i].weight);
        }
        // Weights summing to 0 choose nothing.
        if (total <= 0.0)
        {
            return;
        }
        double sum = 0.0;
        for (int i = 0; i < ships.randomShips.Size(); ++i)
        {
            sum += double(ships.randomShips[i].weight);
            // Weights 1 and 3 give thresholds 0.25 and 1. A weight of 0 repeats the threshold
            // before it, so Pick stops at the earlier entry. Thresholds holds 5, which must not
            // fall below SpawnShips::MAX_ENTRIES.
            thresholds.Add(Threshold{ships.randomShips[i].type, float(sum / total)});
        }
        // The sum repeats the additions of total in the same order, so the last quotient is
        // exactly 1. Pick relies on this to find an entry for every u up to 1.
        VerifyText(thresholds[thresholds.Size() - 1].threshold == 1.0f,
                   u"thresholds.At(thresholds.Size() - 1).threshold == 1.f");
    }

    float ShipSpawner::AddRandomShips(const Thresholds& thresholds, RandomStream& stream, float budget,
                                      SpawnList& spawnList)
    {
        // Bounds the loop when ships cost less than 1 point. A budget of 7.6 allows 7 attempts; at
        // a cost of 2 three picks leave 1.6, and the fourth attempt draws but does not fit.
        const int attempts = SpawnWholeCount(double(budget));
        for (int attempt = 0; attempt < attempts; ++attempt)
        {
            // Drawn before the thresholds are looked at, so even an empty set uses up one draw
            // when the budget is at least 1.
            const Threshold* chosen = Pick(thresholds, stream.RandomFloat(0.0f, 1.0f));
            if (chosen == nullptr)
            {
                break;
            }
            if (!TakeSpawnCost(budget, GetFleetPoints(chosen->type)))
            {
                break;
            }
            AddToSpawnList(spawnList, chosen->type);
        }
        return budget;
    }

    const ShipSpawner::Threshold* ShipSpawner::Pick(const Thresholds& thresholds, float u)
    {
        for (int i = 0; i < thresholds.Size(); ++i)
        {
            // The thresholds never fall along the list, so the first match is the right one: with
            // 0.25 and 1, a u of 0.25 takes the first entry and 0.26 the second.
            if (thresholds[i].threshold >= u)
            {
                return &thresholds[i];
            }
        }
        return nullptr;
    }

    void ShipSpawner::AddToSpawnList(SpawnList& spawnList, const EntityDefName& type)
    {
        for (int i = 0; i < spawnList.Size(); ++i)
        {
            if (spawnList[i].type == type)
            {
                ++spawnList[i].count;
                return;
            }
        }
        // One record has at most five required and five random types, so a choice starting from an
        // empty list needs 10 entries at most, well within the 50.
        if (VerifyText(!spawnList.IsFull(), u"m_CurrentSize < MAX_SIZE"))
        {
            spawnList.Add(SpawnEntry{type, 1});
        }
    }

    float ShipSpawner::GetFleetPoints(const EntityDefName& type)
    {
        Entity* reference = g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRefForPlayer(type, -1) : nullptr;
        if (reference == nullptr)
        {
            return 1.0f;
        }
        const IFrigate* frigate = reference->GetIFrigatePtr();
        if (!VerifyText(frigate != nullptr, u"false"))
        {
            return 1.0f;
        }
        const IFrigateDefinition* def = frigate->GetFrigateDef();
        // A missing definition counts as 0, which the check below reports and turns into 1. That
        // check is written so that a NaN fails it too.
        const float fleetPointsUsed = def != nullptr ? def->slotCount : 0.0f;
        // Every pick must take from the budget, or a budget would never run out.
        if (!VerifyText(fleetPointsUsed > 0.0f, u"fleetPointsUsed > 0.f"))
        {
            return 1.0f;
        }
        return fleetPointsUsed;
    }
}
