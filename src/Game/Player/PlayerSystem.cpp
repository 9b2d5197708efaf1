/*
 * Answers who the players of a galaxy are and carries the galaxy's ticks, hooks, bounties and
 * saves to them. Two routes lead to a player: lookups by index in the arrays of normal and of all
 * players, and ForEachPlayer, which walks the galaxy's own list and so needs neither array. The
 * setup comes first, then the players in index order, then OnPlayersCreated; before that, or a
 * load, GetAnyPlayer has nothing to return. The bounty methods build on each other: the sum on a
 * target, the capped reward for a kill, and the payout that draws the bounties down. Read takes
 * the fields in the order Write puts them.
 */
#include "Game/Player/PlayerSystem.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/EntityIDField.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerEconomyDetails.h"
#include "Game/Research/ResearchFloatModifierType.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"

namespace Kvar
{
    namespace
    {
        // Passes a null entity through as a null player, so callers need one test for both an
        // empty slot and an entity that is no player.
        IPlayer* IPlayerOf(Entity* entity) { return entity != nullptr ? entity->GetIPlayerPtr() : nullptr; }

        bool IsNormalPlayerIndex(int playerIndex)
        {
            // One unsigned comparison covers both ends of the range: -1 turns into 4294967295,
            // which is not below the count.
            return static_cast<unsigned>(playerIndex) < static_cast<unsigned>(PlayerSystem::NORMAL_PLAYER_COUNT);
        }
    }

    PlayerSystem::PlayerSystem(Galaxy* galaxy)
        : m_pGalaxy(galaxy)
    {
        // Null is what the rest of the class reads as a slot without a player, so the elements
        // must hold it before the first lookup.
        for (Entity*& player : m_NormalPlayers)
        {
            player = nullptr;
        }
    }

    PlayerSystem::~PlayerSystem() = default;

    PlayerSystem* PlayerSystem::GetGamePlayerSystem()
    {
        Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        // Null whenever no galaxy is running, so callers have to test the result.
        return galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
    }

    // Walks the galaxy's list rather than m_AllPlayers, so it also works before OnPlayersCreated
    // has filled that array. Entities without an IPlayer are skipped, and without a galaxy or a
    // list nothing is visited. The visitor cannot end the walk early; a search has to remember
    // that it already has its result.
    template <class Visit>
    void PlayerSystem::ForEachPlayer(Visit&& visit) const
    {
        const EntityList* players = GetPlayerEntities();
        if (players == nullptr)
        {
            return;
        }
        for (Entity* entity : *players)
        {
            if (IPlayer* player = IPlayerOf(entity))
            {
                visit(*player);
            }
        }
    }

    void PlayerSystem::SetPlayerSetup(const PlayerSetup& setup)
    {
        m_CurrentSetup = setup;
        m_SavedSetup = setup;
        const PlayerSetupTransport& transport = setup.GetTransport();
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            const PlayerSetupSlot& slot = m_CurrentSetup.GetSlot(i);
            // Outside a network game every Human slot counts as local. With Human slots 0 and 3
            // the active index becomes 0 and then 3.
            const bool isThisMachine =
                !transport.IsNetworked() || slot.networkPlayerID == transport.GetLocalNetworkPlayerID();
            if (slot.status == PlayerSetupSlotStatus::Human && isThisMachine)
            {
                // If no slot qualifies this is never reached, and the active index keeps the value
                // it had before the call.
                SetActivePlayerIndex(i);
            }
        }
    }

    void PlayerSystem::SetSlotName(int playerIndex, const char16_t* name)
    {
        // VerifyText hands back the condition it tested, so one call both reports a bad index and
        // keeps it away from the slots.
        if (VerifyText(IsNormalPlayerIndex(playerIndex), u"playerIndex >= 0 && playerIndex < 10"))
        {
            m_CurrentSetup.GetSlot(playerIndex).name = name;
            m_SavedSetup.GetSlot(playerIndex).name = name;
        }
    }

    PlayerSetupSlot* PlayerSystem::GetCurrentSlot(int playerIndex)
    {
        if (!VerifyText(IsNormalPlayerIndex(playerIndex), u"playerIndex >= 0 && playerIndex < 10"))
        {
            return nullptr;
        }
        return &m_CurrentSetup.GetSlot(playerIndex);
    }

    // Makes the entity first and gives it its index afterwards. OnPlayersCreated later compares
    // that index with the player's position in the galaxy's list, so the calls have to come in the
    // order 0, 1, 2 and so on, ahead of any other player.
    Entity* PlayerSystem::CreateNormalPlayer(int playerIndex, const char16_t* raceDefName)
    {
        if (!VerifyText(IsNormalPlayerIndex(playerIndex), u"playerIndex >= 0 && playerIndex < 10"))
        {
            return nullptr;
        }
        // The result is ignored on purpose of the flow below: an occupied slot is reported, then
        // overwritten. Only the pointer is replaced; the earlier entity is not released here.
        VerifyText(m_NormalPlayers[playerIndex] == nullptr, u"normalPlayers.At(playerIndex) == NULL");
        Entity* entity = m_pGalaxy != nullptr ? m_pGalaxy->CreateEntity(EntityDefName(raceDefName)) : nullptr;
        // Stored even when it is null, so a failed creation leaves the slot empty instead of
        // keeping an older player.
        m_NormalPlayers[playerIndex] = entity;
        if (IPlayer* player = IPlayerOf(entity))
        {
            player->SetIndex(playerIndex);
        }
        return entity;
    }

    // Only files the pointer; no index is given here. Within this class the npc list serves saving
    // and loading, while the walks over players use the galaxy's list.
    void PlayerSystem::AddNpcPlayer(Entity& player)
    {
        if (m_pNpcPlayers == nullptr)
        {
            m_pNpcPlayers = std::make_unique<EntityList>();
        }
        m_pNpcPlayers->PushBack(&player);
    }

    void PlayerSystem::OnPlayersCreated()
    {
        if (m_pGalaxy != nullptr)
        {
            // Has to come before the list is read: the array is sized from the list's count at
            // that moment, and a player joining later would have no element.
            m_pGalaxy->FlushCreatedEntities();
        }
        // The array must still be empty, as after construction or Shutdown. A filled one is
        // reported, then resized and overwritten.
        VerifyText(m_AllPlayers.Size() == 0, u"allPlayers.Size() == 0");
        const EntityList* players = GetPlayerEntities();
        m_AllPlayers.SetSize(players != nullptr ? players->Size() : 0);
        int playerIndex = 0;
        if (players != nullptr)
        {
            for (Entity* entity : *players)
            {
                const IPlayer* player = IPlayerOf(entity);
                // The third entity of the list must answer index 2, for example. A mismatch is
                // only reported; the entity is stored by its position all the same, and
                // GetAnyPlayer would then return a player whose own index differs.
                VerifyText(player != nullptr && player->GetPlayerIndex() == playerIndex,
                           u"player->GetIPlayerPtr()->GetIndex() == playerIndex");
                m_AllPlayers[playerIndex++] = entity;
            }
        }
    }

    void PlayerSystem::OnGalaxyBuilt()
    {
        ForEachPlayer([](IPlayer& player) {
            player.UpdateHighestPrices();
            player.UpdateHighestSlotCosts();
        });
    }

    void PlayerSystem::Shutdown(bool saveEconomyDetails)
    {
        // Runs before anything is let go, since the details are taken from this system while its
        // players are still in place.
        if (saveEconomyDetails && g_Settings.GetBool(Settings::Index::SavePlayerEconomyDetails))
        {
            PlayerEconomyDetails::Save(*this);
        }
        // A pass of its own over all players, finished before the first player entity is queued
        // for release below.
        ForEachPlayer([](IPlayer& player) {
            player.PlayerAI::ReleaseReferences();
            // A player's research subjects are entities of the galaxy that
            // no type's release reaches: they go with their player, or a
            // galaxy's shut-down would leave them in its lists for the next game.
            player.ReleaseResearchSubjects();
        });
        // -1 lies outside the normal range, so GetActivePlayer returns null from here on. The HUD
        // notices are told as for any other change.
        SetActivePlayerIndex(-1);
        for (Entity*& player : m_NormalPlayers)
        {
            player = nullptr;
        }
        if (const EntityList* players = GetPlayerEntities())
        {
            for (Entity* entity : *players)
            {
                // A non-null list implies a galaxy, so m_pGalaxy needs no test here. Players
                // already on their way out are passed over, so they are not queued a second time.
                if (!m_pGalaxy->IsEntityBeingReleased(*entity))
                {
                    m_pGalaxy->ReleaseEntity(*entity);
                }
            }
            m_pGalaxy->ProcessReleases();
        }
        // Emptied only after the releases have run; up to this point GetAnyPlayer still answers
        // with the old pointers.
        m_AllPlayers.SetSize(0);
        // The list goes with its nodes, so nothing of the players is left in
        // the node pool when the program ends.
        m_pNpcPlayers.reset();
    }

    Entity* PlayerSystem::GetNormalPlayer(int playerIndex) const
    {
        if (!VerifyText(IsNormalPlayerIndex(playerIndex), u"i >= 0 && i < MAX_SIZE"))
        {
            return nullptr;
        }
        return m_NormalPlayers[playerIndex];
    }

    Entity* PlayerSystem::GetAnyPlayer(int playerIndex) const
    {
        // Two checks, so the report says which bound was broken. A negative index stops at the
        // first and is reported once.
        const bool aboveZero = VerifyText(playerIndex >= 0, u"i >= 0");
        if (!aboveZero || !VerifyText(playerIndex < m_AllPlayers.Size(), u"i < size"))
        {
            return nullptr;
        }
        return m_AllPlayers[playerIndex];
    }

    Entity* PlayerSystem::GetActivePlayer() const
    {
        // No report for an index out of range, because having no active player is an ordinary
        // state. Only the normal array is consulted, so an active index of an npc player also
        // gives null.
        return IsNormalPlayerIndex(m_ActivePlayerIndex) ? m_NormalPlayers[m_ActivePlayerIndex] : nullptr;
    }

    void PlayerSystem::SetActivePlayerIndex(int playerIndex)
    {
        KVAR_DEBUG_PRINT(u"SetActivePlayerIndex:%d\n", playerIndex);
        // Set before the notices are told, so whoever asks for the active index during that call
        // gets the new one. The index is not checked here; GetActivePlayer does that when it
        // reads.
        m_ActivePlayerIndex = playerIndex;
        if (m_pGalaxy != nullptr)
        {
            m_pGalaxy->GetHudNotices().OnActivePlayerChanged();
        }
    }

    bool PlayerSystem::IsNormalPlayerSlotInGame(int playerIndex) const
    {
        // The range test must stay on the left: it keeps an outside index from reaching GetSlot.
        return IsNormalPlayerIndex(playerIndex) && m_CurrentSetup.GetSlot(playerIndex).IsInGame();
    }

    int PlayerSystem::GetPlayerCount() const
    {
        int count = 0;
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            // Counts slots of the setup, not entities, so it needs no created players and goes on
            // counting those that have lost.
            count += m_CurrentSetup.GetSlot(i).IsInGame() ? 1 : 0;
        }
        return count;
    }

    int PlayerSystem::GetNumNormalPlayersInGame() const
    {
        int count = 0;
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            const IPlayer* player = IPlayerOf(m_NormalPlayers[i]);
            // Stricter than GetPlayerCount: with four slots in the game and one of those players
            // defeated, that method gives 4 and this one 3.
            if (player != nullptr && m_CurrentSetup.GetSlot(i).IsInGame() &&
                player->GetVictoryStatus() != IPlayer::VICTORY_LOST)
            {
                ++count;
            }
        }
        return count;
    }

    const EntityList* PlayerSystem::GetPlayerEntities() const
    {
        return m_pGalaxy != nullptr ? m_pGalaxy->GetPlayerEntities() : nullptr;
    }

    Entity* PlayerSystem::GetPiratePlayer() const
    {
        Entity* found = nullptr;
        ForEachPlayer([&](IPlayer& player) {
            // The walk cannot stop early, so this test keeps the first match in list order and
            // ignores later ones.
            if (found == nullptr && player.IsPirateRaider())
            {
                found = player.GetEntity();
            }
        });
        return found;
    }

    Entity* PlayerSystem::GetRebelPlayer() const
    {
        Entity* found = nullptr;
        ForEachPlayer([&](IPlayer& player) {
            // As in GetPiratePlayer, the first match in list order is kept.
            if (found == nullptr && player.IsRebel())
            {
                found = player.GetEntity();
            }
        });
        return found;
    }

    // The quiet counterpart of GetNormalPlayer: an index out of range gives null without a report.
    // That lets the bounty and alliance code pass -1 or an npc player's index straight in.
    IPlayer* PlayerSystem::GetNormalIPlayer(int playerIndex) const
    {
        return IsNormalPlayerIndex(playerIndex) ? IPlayerOf(m_NormalPlayers[playerIndex]) : nullptr;
    }

    void PlayerSystem::UpdateResearch(float timeStep)
    {
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            IPlayer* player = GetNormalIPlayer(i);
            // The null test comes first because the victory status is read through the pointer. A
            // player that has lost gains no more research or experience here, though UpdatePlayers
            // still steps it.
            if (player == nullptr || !IsNormalPlayerSlotInGame(i) || player->GetVictoryStatus() == IPlayer::VICTORY_LOST)
            {
                continue;
            }
            player->UpdateResearch(timeStep);
            player->ApplyConstantExperienceGain(timeStep);
            player->UpdateRebellion();
        }
    }

    void PlayerSystem::UpdatePlayers(float timeStep)
    {
        // Every player of the list, normal or not, lost or not.
        ForEachPlayer([&](IPlayer& player) {
            player.UpdateShipSlots();
            player.UpdateBountyNotice();
            player.UpdatePopulation();
            player.UpdateIncomeWindow(timeStep);
            player.ClearUpdateTotals();
            player.UpdatePlanetTax();
            player.UpdateTradeIncome();
            player.UpdateStarBaseTax();
            player.UpdateExtraction();
            player.UpdateRefineryIncome();
            player.ApplyCreditIncome(timeStep);
            player.ApplyMetalIncome(timeStep);
            player.ApplyCrystalIncome(timeStep);
            player.UpdateGracePeriods();
            player.UpdateQuests();
        });
    }

    void PlayerSystem::DistributePurchaseDerivatives(float credits, int purchaserIndex)
    {
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            IPlayer* player = GetNormalIPlayer(i);
            // The purchaser gets no share of its own purchase. Defeated players are not left out,
            // since only the slot is asked.
            if (i == purchaserIndex || player == nullptr || !IsNormalPlayerSlotInGame(i))
            {
                continue;
            }
            const float share =
                player->GetResearchFloatModifier(ResearchFloatModifierType::DerivativeCreditsFromPurchasesPercent);
            if (share > 0.0f)
            {
                // Both modifiers are fractions. For a purchase of 1000 with a share of 0.05 and an
                // income loss of 0.1, the player receives 0.9 * (0.05 * 1000) = 45 credits; a
                // refund of -1000 takes the same 45 back.
                const float kept =
                    1.0f - player->GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost);
                player->AddResourceAmount(Resource::Credits, kept * (share * credits),
                                          ResourceChangeContext::GainedFromCreditTransferDerivatives);
            }
        }
    }

    float PlayerSystem::GetBountyOnPlayer(int targetIndex, UISimulationContext::Enum context) const
    {
        // Returns quietly, so callers may ask about any owner, an npc player included.
        if (!IsNormalPlayerIndex(targetIndex))
        {
            return 0.0f;
        }
        float sum = 0.0f;
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            if (const IPlayer* player = GetNormalIPlayer(i))
            {
                sum += player->GetBountyOnPlayer(targetIndex, context);
            }
        }
        return sum;
    }

    float PlayerSystem::GetTotalBounty() const
    {
        float sum = 0.0f;
        for (int target = 0; target < NORMAL_PLAYER_COUNT; ++target)
        {
            // Reads the simulation's figures rather than those meant for the interface.
            sum += GetBountyOnPlayer(target, UISimulationContext::Simulation);
        }
        return sum;
    }

    // The reward is the smaller of two amounts: what the other players have put on the victim's
    // owner, and the unit's worth times the killer's multiplier. With bounties of 300 and 400, a
    // worth of 500 and a multiplier of 1.2, the sum is 700, the cap 600 and the reward 600. With a
    // worth of 1000 the cap is 1200 and the reward 700.
    float PlayerSystem::GetBountyForKill(int killerIndex, const Entity& killed) const
    {
        const IPlayerOwned* owned = killed.GetIPlayerOwnedPtr();
        const int ownerIndex = owned != nullptr ? owned->GetPlayerIndex() : -1;
        // Turns away entities without an owner, which carry -1 here, and those of npc players.
        if (!IsNormalPlayerIndex(ownerIndex))
        {
            return 0.0f;
        }
        if (const IFighter* fighter = killed.GetIFighterPtr(); fighter != nullptr && fighter->IsIllusion())
        {
            return 0.0f;
        }
        float sum = 0.0f;
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            const IPlayer* player = GetNormalIPlayer(i);
            // What the killer itself has put on the victim's owner does not count towards the
            // reward.
            if (i != killerIndex && player != nullptr)
            {
                sum += player->GetBountyOnPlayer(ownerIndex, UISimulationContext::Simulation);
            }
        }
        // Stays at 1 for a killer outside the normal players, whose research is not looked up.
        float multiplier = 1.0f;
        if (const IPlayer* killer = GetNormalIPlayer(killerIndex))
        {
            multiplier = GameplayConstants::ModifierAsMultiplier(
                killer->GetResearchFloatModifier(ResearchFloatModifierType::BountyCollectedAdjustment));
        }
        const IPlayer* owner = GetNormalIPlayer(ownerIndex);
        // The multiplier raises the cap and not the sum, so research cannot make a kill pay more
        // than the other players have offered. Without an owning player the cap is 0, and so is
        // the reward.
        const float cap = owner != nullptr ? owner->GetBountyForDestroying(killed, ownerIndex) * multiplier : 0.0f;
        return sum < cap ? sum : cap;
    }

    void PlayerSystem::OnEntityKilled(int killerIndex, Entity& killed)
    {
        // -1 stands for no killer; leaving here also keeps GetAnyPlayer below from reporting it.
        if (killerIndex == -1)
        {
            return;
        }
        const float bounty = GetBountyForKill(killerIndex, killed);
        // Written as a negation so that a value that is not a number leaves here too.
        if (!(bounty > 0.0f))
        {
            return;
        }
        // Looked up among all players, so an npc killer is paid as well.
        if (IPlayer* killer = IPlayerOf(GetAnyPlayer(killerIndex)))
        {
            killer->AddResourceAmount(Resource::Credits, bounty, ResourceChangeContext::GainedFromBountyRewarded);
        }
        const IPlayerOwned* owned = killed.GetIPlayerOwnedPtr();
        const int ownerIndex = owned != nullptr ? owned->GetPlayerIndex() : -1;
        FixedString<256> name;
        if (const EntityDef* def = killed.GetDef())
        {
            name = def->name.GetText();
        }
        KVAR_DEBUG_PRINT(u"Player:%d has received a bounty of %.2f for killing %s(Player:%d)\n", killerIndex,
                         double(bounty), name.Get(), ownerIndex);
        // A reward above 0 already implies a normal owner, because GetBountyForKill returns 0 for
        // others. The test keeps this part correct on its own.
        if (!IsNormalPlayerIndex(ownerIndex))
        {
            return;
        }
        // Draws the reward from the bounties in index order. For a reward of 500, with player 0
        // holding 300 and player 2 holding 400, player 0 drops to 0 and player 2 to 200; then
        // nothing remains and the loop ends.
        float remaining = bounty;
        for (int i = 0; i < NORMAL_PLAYER_COUNT && remaining > 0.0f; ++i)
        {
            IPlayer* player = GetNormalIPlayer(i);
            if (player == nullptr)
            {
                continue;
            }
            const float held = player->GetBountyOnPlayer(ownerIndex, UISimulationContext::Simulation);
            const float taken = remaining < held ? remaining : held;
            if (taken > 0.0f)
            {
                player->ReduceBountyOnPlayer(ownerIndex, taken);
                remaining -= taken;
            }
        }
        // Summed afresh after the deductions, so the message appears only when this payout has
        // used up the last of the bounty on the owner.
        if (GetBountyOnPlayer(ownerIndex, UISimulationContext::Simulation) <= 0.0f)
        {
            const IPlayer* owner = GetNormalIPlayer(ownerIndex);
            GameEventSystem* events = m_pGalaxy != nullptr ? m_pGalaxy->GetGameEventSystem() : nullptr;
            // A non-null event system implies a galaxy, so the pointer can be used on the right.
            // With a local player index of -1 no event is added.
            if (events != nullptr && m_pGalaxy->GetGame().GetLocalPlayerIndex() != -1)
            {
                FixedString<512> text;
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_BOUNTYALLDEPLETED"),
                               owner != nullptr ? owner->GetName().Get() : u"");
                events->AddGameEvent(GameEvent(GameEventType::BountyAllDepleted, text.Get(), nullptr));
            }
        }
    }

    void PlayerSystem::OnPirateRaidLaunched()
    {
        if (m_pGalaxy == nullptr || !m_pGalaxy->AreTeamsLocked())
        {
            return;
        }
        // Clears only the increase still waiting; bounty already placed stays as it is.
        ForEachPlayer([](IPlayer& player) { player.GetBounty().pendingIncrease = 0.0f; });
    }

    bool PlayerSystem::IsPactShown(const IPlayer& from, int toIndex, AllianceType::Enum pactType) const
    {
        // The own side and players outside the normal ones never hold one.
        if (from.GetPlayerIndex() == toIndex || !IsNormalPlayerIndex(toIndex))
        {
            return false;
        }
        return from.HasAllianceFlagInContext(toIndex, pactType, UISimulationContext::UserInterface);
    }

    // A pact is kept as one flag on each side, so both directions are asked. Flags on both sides
    // make it mutual, and one flag is an offer from the side that holds it. The active player's
    // own index, or one outside the normal range, fails in both directions and gives NoAlliance.
    int PlayerSystem::GetAllianceStateWithActivePlayer(int playerIndex, AllianceType::Enum pactType) const
    {
        const IPlayer* active = IPlayerOf(GetActivePlayer());
        if (active == nullptr)
        {
            return AllianceOfferStatus::NoAlliance;
        }
        const IPlayer* other = GetNormalIPlayer(playerIndex);
        const bool fromActive = IsPactShown(*active, playerIndex, pactType);
        // The null test guards the dereference when the slot has no player; a flag held by the
        // active player alone still counts as an offer.
        const bool toActive = other != nullptr && IsPactShown(*other, m_ActivePlayerIndex, pactType);
        if (fromActive && toActive)
        {
            return AllianceOfferStatus::MutualAlliance;
        }
        if (fromActive)
        {
            return AllianceOfferStatus::AllianceOfferedByActiveOnly;
        }
        return toActive ? AllianceOfferStatus::AllianceOfferedToActiveOnly : AllianceOfferStatus::NoAlliance;
    }

    void PlayerSystem::OnPlanetBombed(int bomberIndex, Entity& planet)
    {
        // Every player's AI part is told, the bomber's included; telling the cases apart is left
        // to that part.
        ForEachPlayer([&](IPlayer& player) { player.PlayerAI::OnPlanetBombed(bomberIndex, planet); });
    }

    void PlayerSystem::OnEntityDestroyedByPlayer(int killerIndex, Entity& entity)
    {
        ForEachPlayer([&](IPlayer& player) { player.PlayerAI::OnEntityDestroyedByPlayer(killerIndex, entity); });
    }

    void PlayerSystem::OnPlanetEvent(int playerIndex, int ownerIndex)
    {
        ForEachPlayer([&](IPlayer& player) { player.PlayerAI::OnPlanetEvent(playerIndex, ownerIndex); });
    }

    void PlayerSystem::ForgetMissionTarget(Entity& entity)
    {
        ForEachPlayer([&](IPlayer& player) { player.PlayerAI::ForgetMissionTarget(entity); });
    }

    void PlayerSystem::OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex)
    {
        // Only the player that owned the entity and the one that owns it now
        // file it anew; every other player would only find that it is not
        // theirs, at a galaxy lookup each, for every ship a carrier builds.
        // A kind no owner lists (every fighter a carrier builds) refiles
        // nothing.
        if (!PlayerEntities::IsListedByOwner(entity))
        {
            return;
        }
        // The owner at the time of the call, which is the new one; the earlier owner is known only
        // by its index.
        const Entity* owner = PlayerEntities::OwningPlayer(entity);
        const EntityList* players = GetPlayerEntities();
        if (players == nullptr)
        {
            return;
        }
        for (Entity* playerEntity : *players)
        {
            IPlayer* player = IPlayerOf(playerEntity);
            // For a change from player 2 to player 5 both are called, in list order, so the new
            // owner may file the entity before the old one handles it. An entity without an
            // earlier owner passes -1 and reaches the new owner alone. If both are the same
            // player, it is called once.
            if (player != nullptr &&
                (playerEntity == owner || (previousOwnerIndex != -1 && player->GetPlayerIndex() == previousOwnerIndex)))
            {
                player->PlayerEntities::OnEntityOwnerChanged(entity, previousOwnerIndex);
            }
        }
    }

    void PlayerSystem::OnEntityReleased(Entity& entity, int reason)
    {
        // Only the players whose lists may hold the entity take it off them:
        // the owner, and any player for the kinds every player may list.
        const Entity* owner = PlayerEntities::OwningPlayer(entity);
        // Worked out once ahead of the walk, since owner and kind are the same for every player
        // visited.
        const bool listedByAnyPlayer = PlayerEntities::IsListedByAnyPlayer(entity);
        ForEachPlayer([&](IPlayer& player) {
            // Told for any reason, to every player. The part is named in the call because PlayerAI
            // and PlayerShipResurrection both have an OnEntityReleased.
            player.PlayerAI::OnEntityReleased(entity);
            if (reason == 1 && player.PlayerEntities::MayHold(owner, listedByAnyPlayer))
            {
                player.PlayerEntities::OnEntityRemoved(entity);
            }
            else if (reason == 0)
            {
                player.PlayerShipResurrection::OnEntityReleased(entity);
            }
        });
    }

    void PlayerSystem::WriteCheckSumDump(CheckSumSystem& dump) const
    {
        dump.WriteSyncLog(u"PlayerSystem:0\n");
        ForEachPlayer([&](IPlayer& player) {
            // Economy before AI, player by player in list order; two dumps line up only if both
            // lists have the same order.
            player.PlayerEconomy::WriteCheckSumDump(dump);
            player.PlayerAI::WriteCheckSumDump(dump);
        });
    }

    // Saves the player pointers only; neither setup nor the active index is written here. Labels,
    // order and counts must stay in step with Read, so a change to one needs the same change in
    // the other.
    void PlayerSystem::Write(Archive& archive)
    {
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            FixedString<32> label;
            String::Format(label, u"NormalPlayer%d", i);
            ArchivableEntityPtr(label.Get(), &std::as_const(m_NormalPlayers[i])).Write(archive);
        }
        if (m_pNpcPlayers != nullptr)
        {
            ArchivableEntityPtrList(u"npcPlayers", &std::as_const(*m_pNpcPlayers)).Write(archive);
        }
        else
        {
            // An empty list, as the list itself writes it.
            ArchiveCountedField::WriteCount(archive, u"npcPlayers", 0);
        }
        // The count goes ahead of the elements because Read sizes its array from it.
        ArchiveCountedField::WriteCount(archive, u"allPlayersCount", m_AllPlayers.Size());
        for (int i = 0; i < m_AllPlayers.Size(); ++i)
        {
            FixedString<32> label;
            String::Format(label, u"Player%d", i);
            ArchivableEntityPtr(label.Get(), &std::as_const(m_AllPlayers[i])).Write(archive);
        }
    }

    void PlayerSystem::Read(Archive& archive)
    {
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            FixedString<32> label;
            String::Format(label, u"NormalPlayer%d", i);
            ArchivableEntityPtr(label.Get(), &m_NormalPlayers[i]).Read(archive);
        }
        if (m_pNpcPlayers == nullptr)
        {
            m_pNpcPlayers = std::make_unique<EntityList>();
        }
        // Emptied first, so loading over existing players does not add to the old entries.
        m_pNpcPlayers->Clear();
        ArchivableEntityPtrList(u"npcPlayers", m_pNpcPlayers.get()).Read(archive);
        // A count the rest of the save cannot hold fails the read instead
        // of sizing the array.
        const int count = EntityIDField::ReadCount(archive, u"allPlayersCount");
        // The full size is set before the loop, so the element addresses handed to the archive
        // fields do not move while it runs.
        m_AllPlayers.SetSize(count);
        for (int i = 0; i < count; ++i)
        {
            // Gives the element a known value before its field is read, so no leftover pointer can
            // remain in it.
            m_AllPlayers[i] = nullptr;
            FixedString<32> label;
            String::Format(label, u"Player%d", i);
            ArchivableEntityPtr(label.Get(), &m_AllPlayers[i]).Read(archive);
        }
    }
}
