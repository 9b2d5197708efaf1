/*
 * Fills a galaxy from a scenario that is read from a file or made by the randomizer: players
 * first, then each star with its planets and lanes, then the lanes between stars. Players go first
 * because a planet's owner is looked up among them. The scenario, the setup and the list of stars
 * made so far are held only while Generate runs, and the steps share them. The draws made here
 * come from the core's deterministic stream, so the same seed and input give the same galaxy only
 * while the order and number of draws stay as they are. Adding, dropping or moving one changes the
 * draws after it.
 */
#include "Game/Galaxy/GalaxyGenerator.h"

#include "Game/Galaxy/GalaxyEntityWalk.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxyScenarioNameSource.h"
#include "Game/Galaxy/GalaxyScenarioText.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/GalaxyViewData.h"

namespace Kvar
{
    namespace
    {
        // Null stands both for an index without an entity and for an entity without a player
        // interface, so callers need a single test.
        IPlayer* GeneratorPlayerAt(const Galaxy& galaxy, int playerIndex)
        {
            Entity* entity = galaxy.GetPlayer(playerIndex);
            return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        }

        // The ten-sided draw the mappings take their random indices from,
        // folded onto the range.
        int GeneratorDrawBelow(RandomStream& stream, int count)
        {
            // The count must be above zero, so callers test for an empty list first. The fold is
            // uneven: with a count of 3 the draws 0 to 9 give place 0 four times and places 1 and
            // 2 three times each. Changing this to a draw over the count would alter the mappings
            // a seed leads to.
            return stream.RandomIndex(10) % count;
        }
    }

    GalaxyGenerator::GalaxyGenerator(Galaxy& galaxy)
        : m_Galaxy(galaxy), m_Stream(g_Core.GetDeterministicRandomStream())
    {
    }

    // Each return of Generate past its entry check drops the scenario, so one still held here
    // means a run that did not finish.
    GalaxyGenerator::~GalaxyGenerator() { VerifyText(m_pScenario == nullptr, u"scenario == NULL"); }

    // A false return comes before this method creates any player, star or planet, though draws may
    // already have been taken from the stream. The setup is kept by address during the run, so it
    // has to outlive the call.
    bool GalaxyGenerator::Generate(const GalaxySetup& setup)
    {
        // A scenario already held belongs to a run in progress. This exit therefore leaves it
        // alone, unlike the later ones, which drop the scenario they loaded themselves.
        if (!VerifyText(m_pScenario == nullptr, u"scenario == NULL"))
        {
            return false;
        }
        PlayerSystem* players = m_Galaxy.GetPlayerSystem();
        // The scenario is loaded only when there is a player system. A failed load can leave a
        // scenario behind in m_pScenario, which is why this branch resets it.
        if (!VerifyText(players != nullptr, u"playerSystem != NULL") || !LoadScenario(setup))
        {
            m_pScenario.reset();
            return false;
        }
        m_pSetup = &setup;
        const GalaxyScenarioDef& def = *m_pScenario->def;
        // The militia choice is handed the stream ahead of the randomizer and every other step
        // below. Both groups of added players have to be in place before the randomizer and
        // CreatePlayers read the scenario.
        const GalaxyScenarioPlayerVector militia = def.GetRandomMilitiaPlayers(m_Stream);
        m_pScenario->AddAutoAddPlayers(def.autoAddPlayers);
        m_pScenario->AddAutoAddPlayers(militia);
        if (m_pScenario->useRandomGenerator)
        {
            // Runs before the first entity is made, so a failure here can still turn the whole
            // galaxy down without anything to take back.
            GalaxyScenarioRandomizer randomizer(m_Stream, m_pScenario->randomizerParams);
            if (!randomizer.Generate(*m_pScenario, players->GetPlayerCount()))
            {
                ReportError(u"GalaxyGenerator: the random galaxy cannot be made; no galaxy is built.\n");
                m_pScenario.reset();
                m_pSetup = nullptr;
                return false;
            }
        }
        // The order of these steps matters. CreateStars looks up planet owners among the players,
        // the lanes between stars are found through m_Stars, and the vertical offsets use the
        // extents radius that CreateStars stored on each star.
        CreatePlayers();
        CreateStars();
        CreateInterStarConnections();
        OffsetVertically();
        AddRandomPlanetItems(m_pScenario->planetArtifactDensity, m_pScenario->planetBonusDensity);
        // OffsetVertically has made its moves by now. SetPosition writes only the stored places,
        // so the render samples and the spatial bounds are brought up to date here once instead of
        // after each move.
        ResetRenderBases(m_Galaxy);
        m_Galaxy.UpdateSpatialBounds();
        // Entities still waiting in the created list enter their type lists here, so that the walk
        // in RefreshBoundingSpheres reaches them. The releases follow, so that the walk does not
        // meet what is about to go.
        m_Galaxy.FlushCreatedEntities();
        m_Galaxy.ProcessReleases();
        RefreshBoundingSpheres();
        // Every player's reference entities exist now.
        players->OnGalaxyBuilt();
        // The list holds plain pointers to entities the galaxy owns, so it is emptied with the
        // rest of the run's state and nothing stale is left for the next run.
        m_Stars.Clear();
        m_pScenario.reset();
        m_pSetup = nullptr;
        return true;
    }

    // Both kinds of scenario need the definition, so it is asked for first. On failure the
    // half-filled scenario stays in m_pScenario, and Generate drops it.
    bool GalaxyGenerator::LoadScenario(const GalaxySetup& setup)
    {
        const GalaxyScenarioDef* def = m_Galaxy.GetGame().GetScenarioDef();
        if (def == nullptr)
        {
            ReportError(u"GalaxyGenerator: no scenario definitions are loaded; no galaxy is built.\n");
            return false;
        }
        m_pScenario = std::make_unique<GalaxyScenario>(def);
        // Only the generator's settings are taken over and no file is read. The stars and planets
        // themselves are the randomizer's work, later in Generate.
        if (setup.useRandomScenario)
        {
            m_pScenario->CopyRandomGeneratorSettings(setup.randomScenario);
            return true;
        }
        VerifyText(setup.scenarioFileLocation != GalaxyScenarioFileLocation::Invalid,
                   u"galaxySetup.scenarioFileLocation != GalaxyScenarioFileLocation::Invalid");
        // The tests run left to right: an invalid location does not get as far as the file system,
        // and the version is looked at only after a load that succeeded.
        if (setup.scenarioFileLocation == GalaxyScenarioFileLocation::Invalid ||
            !GalaxyScenarioFileSystem::LoadScenario(setup.scenarioFileName.Get(), setup.scenarioFileLocation,
                                                    *m_pScenario) ||
            !m_pScenario->hasValidVersion)
        {
            ReportError(u"GalaxyGenerator: the scenario '%s' cannot be loaded; no galaxy is built.\n",
                        setup.scenarioFileName.Get());
            return false;
        }
        return true;
    }

    // Matches setup slots to scenario players in two passes: first team to team by nearest size,
    // then whoever is left to any free player. Take three slots on one setup team and scenario
    // teams of two and one. The differences are 1 and 2, so the team of two is chosen, two slots
    // draw from it, and the third slot gets the remaining player in the second pass. The result
    // points into scenario.players, so that list must not change while the mapping is in use.
    GalaxyGenerator::PlayerMapping GalaxyGenerator::CreatePlayerMappings(const GalaxyScenario& scenario,
                                                                        const PlayerSetup& setup, RandomStream& stream)
    {
        using IndexList = DynamicVector<int, 1>;
        KVAR_DEBUG_PRINT(u"Creating player mappings ... (rand seed:%d)\n", stream.GetSeed());
        GalaxyScenario::NormalPlayers scenarioPlayers;
        scenario.GetNormalPlayers(scenarioPlayers);
        FixedArray<IndexList, SLOT_COUNT> scenarioTeams;
        IndexList validScenarioPlayers;
        IndexList scenarioTeamOrder;
        for (int i = 0; i < scenarioPlayers.count; ++i)
        {
            // Every normal player starts out free, including one whose team number is out of
            // range. Such a player belongs to no team list and can be reached only in the second
            // pass.
            validScenarioPlayers.Add(i);
            const int team = scenarioPlayers.players[i].teamIndex;
            if (team < 0 || team >= SLOT_COUNT)
            {
                continue;
            }
            KVAR_DEBUG_PRINT(u"scenario player %d -> scenario team %d\n", i, team);
            // The team is noted when its first player arrives, so the order holds each team with
            // players once. Players on teams 2, 0, 2 give the order 2, 0.
            if (scenarioTeams[team].IsEmpty())
            {
                scenarioTeamOrder.Add(team);
            }
            scenarioTeams[team].Add(i);
        }
        FixedArray<IndexList, SLOT_COUNT> setupTeams;
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot& slot = setup.GetSlot(i);
            if (!slot.IsInGame())
            {
                continue;
            }
            const int team = slot.teamIndex;
            // A slot with a team number outside the range joins no setup team. It is passed over
            // in the first pass and can still get a free player in the second.
            if (!VerifyText(team >= 0 && team < SLOT_COUNT,
                            u"playerSetupTeamIndex >= 0 && playerSetupTeamIndex < playerSetupTeams.Size()"))
            {
                continue;
            }
            KVAR_DEBUG_PRINT(u"setup player %d -> setup team %d\n", i, team);
            setupTeams[team].Add(i);
        }
        FixedArray<int, SLOT_COUNT> setupToScenarioTeam;
        for (int t = 0; t < SLOT_COUNT; ++t)
        {
            setupToScenarioTeam[t] = -1;
            const int remaining = scenarioTeamOrder.Size();
            // Tested before the draw, so a setup team without players takes nothing from the
            // stream. Lower team numbers choose first, and teams that come after the last scenario
            // team is gone keep -1.
            if (setupTeams[t].IsEmpty() || remaining == 0)
            {
                continue;
            }
            // The draw decides only where the search starts, and so which of several equally good
            // teams wins. For a setup team of 2 and remaining sizes 1, 2, 2, a start at 2 picks
            // place 2, while a start at 0 or 1 picks place 1.
            const int r = GeneratorDrawBelow(stream, remaining);
            int best = -1;
            int bestDiff = 0;
            for (int k = 0; k < remaining; ++k)
            {
                const int candidate = (r + k) % remaining;
                int diff = scenarioTeams[scenarioTeamOrder[candidate]].Size() - setupTeams[t].Size();
                diff = diff < 0 ? -diff : diff;
                // The comparison is strict, so the first of equal candidates stays chosen. With
                // "less or equal" the last one would win and seeds would lead to other teams.
                if (best == -1 || diff < bestDiff)
                {
                    best = candidate;
                    bestDiff = diff;
                }
            }
            setupToScenarioTeam[t] = scenarioTeamOrder[best];
            KVAR_DEBUG_PRINT(u"setup team %d -> scenario team %d (diff: %d)\n", t, setupToScenarioTeam[t], bestDiff);
            // A scenario team taken once leaves the list, so that no two setup teams share it.
            scenarioTeamOrder.Erase(scenarioTeamOrder.Begin() + best);
        }
        FixedArray<int, SLOT_COUNT> assigned;
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            assigned[i] = -1;
            const PlayerSetupSlot& slot = setup.GetSlot(i);
            const int setupTeam = slot.teamIndex;
            if (!slot.IsInGame() || setupTeam < 0 || setupTeam >= SLOT_COUNT || setupToScenarioTeam[setupTeam] == -1)
            {
                continue;
            }
            // A reference on purpose: each player drawn is erased from the team itself, so a later
            // slot of the same setup team cannot draw the same one.
            IndexList& members = scenarioTeams[setupToScenarioTeam[setupTeam]];
            // The scenario team was smaller than the setup team. The slot keeps -1 and waits for
            // the second pass.
            if (members.IsEmpty())
            {
                continue;
            }
            int* member = members.Begin() + GeneratorDrawBelow(stream, members.Size());
            assigned[i] = *member;
            // Both uses of the drawn value have to come before the erase, after which the pointer
            // no longer stands for this member. Leaving the player in the free list would let the
            // second pass hand it out again.
            validScenarioPlayers.Remove(*member);
            members.Erase(member);
            KVAR_DEBUG_PRINT(u"pass 0: setup player %d -> scenario player %d\n", i, assigned[i]);
        }
        // The second pass ignores teams and draws from whatever the first one left. It starts
        // after the first has seen all slots, so a leftover slot cannot take a player whose team
        // mates are still to be placed.
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            if (!setup.GetSlot(i).IsInGame() || assigned[i] != -1)
            {
                continue;
            }
            // A slot left over gets none; CreatePlayers reports it once.
            if (validScenarioPlayers.IsEmpty())
            {
                continue;
            }
            int* valid = validScenarioPlayers.Begin() + GeneratorDrawBelow(stream, validScenarioPlayers.Size());
            assigned[i] = *valid;
            validScenarioPlayers.Erase(valid);
            KVAR_DEBUG_PRINT(u"pass 1: setup player %d -> scenario player %d\n", i, assigned[i]);
        }
        // The scenario's own players, found by their place among its normal players.
        PlayerMapping result;
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            result[i] = nullptr;
            int seen = 0;
            for (const GalaxyScenarioPlayer& player : scenario.players)
            {
                // The count moves on only for normal players, since the assigned numbers are
                // places among those. With the records normal, other, normal and the number 1, the
                // first record counts as 0, the second is skipped and the third matches.
                if (player.isNormalPlayer && assigned[i] != -1 && seen++ == assigned[i])
                {
                    result[i] = &player;
                    break;
                }
            }
        }
        return result;
    }

    // Makes one player per slot, then the scenario's other players, and sets them all up together.
    // The vector of pointers and the mapping refer to records of the scenario, which must stay
    // unchanged until the loop over the slots is done.
    void GalaxyGenerator::CreatePlayers()
    {
        PlayerSystem& playerSystem = *m_Galaxy.GetPlayerSystem();
        VerifyText(playerSystem.GetAllPlayersCount() == 0, u"playerSystem->GetAllPlayers().Size() == 0");
        const PlayerSetup& setup = playerSystem.GetPlayerSetup();
        PlayerMapping mapping;
        if (m_pScenario->randomizeStartingPositions)
        {
            mapping = CreatePlayerMappings(*m_pScenario, setup, m_Stream);
        }
        else
        {
            // The k-th Human or AI slot takes the scenario's k-th normal player.
            DynamicVector<const GalaxyScenarioPlayer*, 1> normalPlayers;
            for (const GalaxyScenarioPlayer& player : m_pScenario->players)
            {
                if (player.isNormalPlayer && normalPlayers.Size() < GalaxyScenario::MAX_NORMAL_PLAYERS)
                {
                    normalPlayers.Add(&player);
                }
            }
            int k = 0;
            for (int i = 0; i < SLOT_COUNT; ++i)
            {
                // Only slots in the game use up a scenario player. If slots 0 and 2 are in the
                // game, they take normal players 0 and 1, and slot 1 gets null. The place is read
                // before it moves on in the next statement.
                mapping[i] = setup.GetSlot(i).IsInGame() && k < normalPlayers.Size() ? normalPlayers[k] : nullptr;
                k += setup.GetSlot(i).IsInGame() ? 1 : 0;
            }
        }
        bool isShortReported = false;
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot& slot = setup.GetSlot(i);
            const GalaxyScenarioPlayer* scenarioPlayer = mapping[i];
            if (slot.IsInGame() && scenarioPlayer == nullptr && !isShortReported)
            {
                // What the slot would have read lies beyond the scenario's players.
                ReportError(u"GalaxyGenerator: the scenario has fewer players than the setup; player %d and any "
                            u"later one left over start without a scenario player.\n",
                            i);
                isShortReported = true;
            }
            // The scenario's race, when it names one, in place of the slot's.
            EntityDefName race = slot.actualRace;
            if (scenarioPlayer != nullptr)
            {
                EntityDefName overrideRace;
                // Both tests are needed before the slot's race is replaced: the lookup has to
                // succeed and the name it gives has to be valid.
                if (m_pScenario->GetPlayerTypeEntityDefName(scenarioPlayer->overrideRaceName.Get(), &overrideRace) &&
                    overrideRace.IsValid())
                {
                    race = overrideRace;
                }
            }
            // Runs for every slot, in the game or not, so that a player's index equals its slot
            // number. The rest of this code uses the one for the other, as AlignSetupTeams does
            // when it passes slot numbers as player indices.
            Entity* entity = playerSystem.CreateNormalPlayer(i, race.GetText());
            IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            if (player == nullptr)
            {
                continue;
            }
            VerifyText(player->GetPlayerIndex() == i, u"normalPlayer->GetIPlayerPtr()->GetIndex() == i");
            player->SetIdentity(slot.name.Get(), scenarioPlayer != nullptr ? scenarioPlayer->nameInfo.designName.Get() : u"",
                                slot.themeIndex, slot.pictureIndex);
            if (!m_pScenario->isFirstCapitalShipIsFlagship)
            {
                player->SetHasBuiltFirstCapitalShip();
            }
            // A slot without a scenario player is still a player, but gets no starting amounts
            // here.
            if (scenarioPlayer != nullptr)
            {
                player->AddResourceAmount(Resource::Credits, float(scenarioPlayer->startingCredits),
                                          ResourceChangeContext::GainedFromGameSetup);
                player->AddResourceAmount(Resource::Metal, float(scenarioPlayer->startingMetal),
                                          ResourceChangeContext::GainedFromGameSetup);
                player->AddResourceAmount(Resource::Crystal, float(scenarioPlayer->startingCrystal),
                                          ResourceChangeContext::GainedFromGameSetup);
            }
        }
        // These steps depend on each other. The other players must exist before
        // SetUpCreatedPlayers tells each player how many there are, and AssignComputerPlayerNames
        // can pick out the computer players only once that step has switched their AI control on.
        CreateNonNormalPlayers();
        playerSystem.OnPlayersCreated();
        SetUpCreatedPlayers();
        AlignSetupTeams();
        AssignComputerPlayerNames();
    }

    // Creates the scenario's players that hold no setup slot. An entry whose race is unknown is
    // reported and left out, and the remaining ones are still made.
    void GalaxyGenerator::CreateNonNormalPlayers()
    {
        PlayerSystem& playerSystem = *m_Galaxy.GetPlayerSystem();
        int npcCount = 0;
        for (const GalaxyScenarioPlayer& scenarioPlayer : m_pScenario->GetNonNormalPlayers())
        {
            EntityDefName race;
            const bool isKnown = m_pScenario->GetPlayerTypeEntityDefName(scenarioPlayer.overrideRaceName.Get(), &race);
            // The definition itself is looked up only when there is an entity system. Without one,
            // a valid name is enough to go on.
            if (!isKnown || !race.IsValid() || (g_EntitySystem != nullptr && g_EntitySystem->GetDef(race) == nullptr))
            {
                ReportError(u"Failed to create NPC player! RaceName not found.\n\nDesign Name: %s\nRace Name: %s\n",
                            scenarioPlayer.nameInfo.designName.Get(), scenarioPlayer.overrideRaceName.Get());
                continue;
            }
            Entity* entity = m_Galaxy.CreateEntity(race);
            IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            if (player == nullptr)
            {
                continue;
            }
            playerSystem.AddNpcPlayer(*entity);
            // The indices follow on from the normal players, and the count moves only for a player
            // that was really made, so they have no gaps. Of three entries with an unknown second
            // one, the first and third get offsets 0 and 1.
            player->SetIndex(PlayerSystem::NORMAL_PLAYER_COUNT + npcCount++);
            const char16_t* name = GalaxyScenarioText::Show(scenarioPlayer.nameInfo.inGameName.Get());
            player->SetIdentityWithTheme(name, scenarioPlayer.nameInfo.designName.Get(), scenarioPlayer.themeGroup.Get(),
                                         scenarioPlayer.themeIndex, scenarioPlayer.pictureGroup.Get(),
                                         scenarioPlayer.pictureIndex);
            player->SetPirateRaider(scenarioPlayer.isRaidingPlayer);
            player->SetRebel(scenarioPlayer.isInsurgentPlayer);
        }
    }

    // Works in two sweeps over the players, normal and other alike. The first finishes setting up
    // every player before the second lets any of them act towards another.
    void GalaxyGenerator::SetUpCreatedPlayers()
    {
        const EntityList* entities = m_Galaxy.GetPlayerEntities();
        if (entities == nullptr)
        {
            return;
        }
        const PlayerSetup& setup = m_Galaxy.GetPlayerSystem()->GetPlayerSetup();
        for (Entity* entity : *entities)
        {
            IPlayer& player = *entity->GetIPlayerPtr();
            player.SetPlayerCount(entities->Size());
            player.CreateResearchSubjects();
            player.SetupRandomNames();
            player.OnGalaxyCreated();
            const int index = player.GetPlayerIndex();
            // Players past the normal range get unit control only, computer slots get player and
            // unit control, and human slots get neither. The index is tested against both ends of
            // the range before it is used to read a slot.
            if (index >= PlayerSystem::NORMAL_PLAYER_COUNT)
            {
                player.SetUnitAIControlActive(true);
            }
            else if (index >= 0 && setup.GetSlot(index).status == PlayerSetupSlotStatus::AI)
            {
                player.SetPlayerAIControlActive(true);
                player.SetUnitAIControlActive(true);
            }
        }
        // Each player's own aggressiveness, drawn once, towards every other player.
        for (Entity* entity : *entities)
        {
            IPlayer& player = *entity->GetIPlayerPtr();
            float minimum = 0.0f;
            float maximum = 0.0f;
            float step = 0.0f;
            player.GetAggressivenessRange(minimum, maximum, step);
            // One draw per player, whoever controls it, in list order. The same value goes to
            // every other player, so what one feels for another need not be returned: with draws
            // of 0.2 and 0.6, each side holds its own.
            const float aggressiveness = m_Stream.RandomFloatStepped(minimum, maximum, step);
            for (Entity* other : *entities)
            {
                if (other != entity)
                {
                    player.ApplyDiplomaticAction(other->GetIPlayerPtr()->GetPlayerIndex(),
                                                 PlayerAI::DIPLOMATIC_ACTION_AGGRESSIVENESS, aggressiveness);
                }
            }
        }
    }

    // Makes allies of the slots that share a team number. Taking j above i visits each pair once,
    // so every step that concerns both players has to be carried out for both sides within that
    // visit.
    void GalaxyGenerator::AlignSetupTeams()
    {
        const PlayerSetup& setup = m_Galaxy.GetPlayerSystem()->GetPlayerSetup();
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            for (int j = i + 1; j < SLOT_COUNT; ++j)
            {
                if (setup.GetSlot(i).teamIndex != setup.GetSlot(j).teamIndex)
                {
                    continue;
                }
                IPlayer* a = GeneratorPlayerAt(m_Galaxy, i);
                IPlayer* b = GeneratorPlayerAt(m_Galaxy, j);
                // The index j must have an entry among the player infos of the first player and
                // must not be that player itself, because the calls below use it as the other side
                // of the relationship.
                if (a == nullptr || b == nullptr || j >= a->GetPlayerInfoCount() || j == a->GetPlayerIndex())
                {
                    continue;
                }
                a->LiftRelationshipToMaximum(j);
                if (m_Galaxy.GetGame().IsSimulationRunning())
                {
                    a->UpdatePactsWithPlayer(j);
                }
                b->ApplyDiplomaticAction(i, PlayerAI::DIPLOMATIC_ACTION_TEAM, 0.0f);
                for (AllianceType::Enum type : {AllianceType::Trade, AllianceType::ExternalVision,
                                                AllianceType::InternalVision, AllianceType::CeaseFire,
                                                AllianceType::PeaceTreaty})
                {
                    a->ChangeAlliance(j, type, true);
                    b->ChangeAlliance(i, type, true);
                }
            }
        }
        // Every relationship between normal players is worked out again.
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            // A sweep of its own after the alliances are complete, and over all pairs, team mates
            // or not. Refreshed inside the first loop, a relationship would be worked out while
            // later pairs were still without their alliances.
            for (int j = i + 1; j < SLOT_COUNT; ++j)
            {
                IPlayer* a = GeneratorPlayerAt(m_Galaxy, i);
                IPlayer* b = GeneratorPlayerAt(m_Galaxy, j);
                if (a != nullptr && b != nullptr)
                {
                    a->ApplyDiplomaticAction(j, PlayerAI::DIPLOMATIC_ACTION_REFRESH, 0.0f);
                    b->ApplyDiplomaticAction(i, PlayerAI::DIPLOMATIC_ACTION_REFRESH, 0.0f);
                }
            }
        }
    }

    // Deals each slot a different number from a shuffle and folds it onto the name list of the
    // player's race. Computer players of one race get different names as long as the list is at
    // least as long as the number of slots. With only two names, the numbers 0 and 2 both lead to
    // name 0.
    void GalaxyGenerator::AssignComputerPlayerNames()
    {
        DynamicVector<int, 1> remaining;
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            remaining.Add(i);
        }
        FixedArray<int, SLOT_COUNT> shuffled;
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            // The shuffle takes one draw per slot, however many computer players there are, so the
            // stream moves on by the same number of draws here in every game. The list still holds
            // at least one entry at each draw.
            int* picked = remaining.Begin() + m_Stream.RandomIndex(remaining.Size());
            shuffled[i] = *picked;
            remaining.Erase(picked);
        }
        PlayerSystem& playerSystem = *m_Galaxy.GetPlayerSystem();
        for (int j = 0; j < SLOT_COUNT; ++j)
        {
            IPlayer* player = GeneratorPlayerAt(m_Galaxy, j);
            const IPlayerDef* race = player == nullptr                    ? nullptr
                                     : player->GetDefinition() != nullptr ? player->GetDefinition()
                                                                          : player->GetPlayerDef();
            // A missing player has left the race null, so the first test also guards the player
            // access in the second. The last one prevents a remainder by zero below.
            if (race == nullptr || !player->IsPlayerAIControlActive() || race->aiNameData.names.IsEmpty())
            {
                continue;
            }
            const int nameIndex = shuffled[j] % race->aiNameData.names.Size();
            const char16_t* name = g_StringSystem.GetString(race->aiNameData.names[nameIndex].Get());
            // The name goes to the player and to its setup slot, so that both show the same one.
            player->SetName(name);
            playerSystem.SetSlotName(j, name);
        }
    }

    // The limit counts as a hit, so a chance of 1 passes whatever is drawn. It still takes its
    // draw, while a chance of zero leaves the stream where it was.
    bool GalaxyGenerator::RollChance(float probability)
    {
        // Nothing is drawn for a chance that is not positive.
        return probability > 0.0f && m_Stream.RandomFloat(0.0f, 1.0f) <= probability;
    }

    // Builds one star at a time, complete with planets, lanes and radius, before the next begins.
    // A star whose chance fails or whose entity cannot be made is passed over together with
    // everything its record holds.
    void GalaxyGenerator::CreateStars()
    {
        const GalaxyGame& game = m_Galaxy.GetGame();
        // One name source serves all stars, so its counters are shared across the galaxy instead
        // of starting anew with each star.
        GalaxyScenarioNameSource names(game.GetStarNames(), game.GetPlanetNames(), m_Stream);
        for (const GalaxyScenarioStar& record : m_pScenario->stars)
        {
            if (!RollChance(record.spawnProbability))
            {
                continue;
            }
            EntityDefName name;
            m_pScenario->GetStarTypeEntityDefName(record.type.Get(), m_Stream, name);
            Entity* star = CreateStarEntity(name);
            if (star == nullptr)
            {
                continue;
            }
            // The star is placed while it has no planets yet. SetPosition carries children along,
            // so placing it after them would push the planets off the places their records give.
            SetPosition(*star, m_pScenario->GetGalaxyPosition(record.pos));
            if (IName* starName = star->GetINamePtr())
            {
                starName->SetName(record.nameInfo.GetInGameName(names.starNames, names.starNameCounter));
                starName->OnNameChanged();
            }
            EntityList planets;
            CreatePlanets(record, *star, names, planets);
            CreateStarConnections(record, *star, planets);
            AddStarPlanetItems(record, planets);
            UpdatePlanetsOfStar();
            // Needs the planets in their final places around the star. OffsetVertically reads the
            // result later as the range for the star's shift.
            ComputeStarRadius(*star);
            // Added last, because CreateStarConnections links the new star to everything in this
            // list. Added any earlier, the star would get a lane to itself.
            m_Stars.PushBack(star);
        }
    }

    namespace
    {
        // A star or planet of the definition, its mesh bound, its abilities
        // made and its orbit body's starting orientation its own; NULL for
        // the empty name. A planet binds its mesh only when asked: asked
        // here as a load asks it, a planet has its size from the start, and
        // a game that was loaded does not go on with larger planets than
        // one that never was.
        Entity* GeneratorMakeOrbitBody(Galaxy& galaxy, const EntityDefName& name)
        {
            Entity* body = name.IsValid() ? galaxy.CreateEntity(name) : nullptr;
            if (body == nullptr)
            {
                return nullptr;
            }
            if (IMesh* mesh = body->GetIMeshPtr())
            {
                mesh->ResetMesh();
            }
            if (IAbilityContainer* abilities = body->GetIAbilityContainerPtr())
            {
                abilities->CreateAbilities(true);
            }
            // The starting orientation is copied from the spatial part, so a body lacking either
            // interface is left without one.
            if (IOrbitBody* orbitBody = body->GetIOrbitBodyPtr(); orbitBody != nullptr && body->GetISpatialPtr() != nullptr)
            {
                orbitBody->SetInitialRot(body->GetISpatialPtr()->GetOrientation());
            }
            return body;
        }
    }

    Entity* GalaxyGenerator::CreateStarEntity(const EntityDefName& name)
    {
        Entity* star = GeneratorMakeOrbitBody(m_Galaxy, name);
        if (star == nullptr)
        {
            return nullptr;
        }
        if (IStar* settings = star->GetIStarPtr())
        {
            settings->ChooseSkybox(true);
        }
        // Moves the star out of the created list into its type list, so that later walks over the
        // galaxy's stars find it.
        m_Galaxy.FlushCreatedEntities();
        return star;
    }

    Entity* GalaxyGenerator::CreatePlanetEntity(const EntityDefName& name, Entity& star)
    {
        Entity* planet = GeneratorMakeOrbitBody(m_Galaxy, name);
        if (planet == nullptr)
        {
            return nullptr;
        }
        if (IPlanet* settings = planet->GetIPlanetPtr())
        {
            settings->InitNewPlanet();
        }
        m_Galaxy.GetViewData().BuildPlanetLayers(*planet);
        if (IChild* child = planet->GetIChildPtr())
        {
            // OffsetVertically finds a planet's star through this link, and ComputeStarRadius
            // finds the planets as the star's children. A planet left without it would be missed
            // by both.
            child->SetParent(&star);
        }
        // The flush has to happen before the star is finished, since UpdatePlanetsOfStar walks the
        // galaxy's planet list right after the star's planets are made.
        m_Galaxy.FlushCreatedEntities();
        return planet;
    }

    // Gives one entry in planets for each record, in record order, with null where no planet was
    // made. The type is drawn only after the chance has passed.
    void GalaxyGenerator::CreatePlanets(const GalaxyScenarioStar& record, Entity& star,
                                        GalaxyScenarioNameSource& names, EntityList& planets)
    {
        for (const GalaxyScenarioPlanet& planetRecord : record.planets)
        {
            Entity* planet = nullptr;
            if (RollChance(planetRecord.spawnProbability))
            {
                EntityDefName name;
                m_pScenario->GetPlanetTypeEntityDefName(planetRecord.type.Get(), m_Stream, name);
                planet = CreatePlanetEntity(name, star);
            }
            // Null is added as well, because the connections name planets by their place in the
            // record. If the second of three planets is not made, index 2 must still find the
            // third.
            planets.PushBack(planet);
            if (planet == nullptr)
            {
                continue;
            }
            SetPosition(*planet, m_pScenario->GetGalaxyPosition(planetRecord.pos));
            if (IPlanet* settings = planet->GetIPlanetPtr())
            {
                settings->SetDesignName(planetRecord.nameInfo.designName.Get());
            }
            if (IName* planetName = planet->GetINamePtr())
            {
                planetName->SetName(planetRecord.nameInfo.GetInGameName(names.planetNames, names.planetNameCounter));
                planetName->OnNameChanged();
            }
            SetUpPlanetOwner(planetRecord, *planet);
        }
    }

    void GalaxyGenerator::Colonize(Entity& planet, int playerIndex)
    {
        if (IPlanet* settings = planet.GetIPlanetPtr())
        {
            settings->StartColonizing(playerIndex, 0.0f, true, true);
        }
    }

    // Gives a planet its owner, its starting upgrades and, for a home planet, its full population.
    // Returning early leaves the planet without an owner from this step.
    void GalaxyGenerator::SetUpPlanetOwner(const GalaxyScenarioPlanet& record, Entity& planet)
    {
        IPlanet& settings = *planet.GetIPlanetPtr();
        if (!settings.IsEverColonizable())
        {
            return;
        }
        const int ownerIndex = ResolveOwner(record.owner.Get(), planet);
        const IPlayer* owner = ownerIndex != -1 ? GeneratorPlayerAt(m_Galaxy, ownerIndex) : nullptr;
        // The owner must exist as a player and be in the game, and the record's text must also be
        // the design name of a scenario player. An index of -1 is not looked up at all.
        if (owner == nullptr || FindScenarioPlayer(record.owner.Get()) == nullptr || !owner->IsInGame())
        {
            return;
        }
        Colonize(planet, ownerIndex);
        const bool quick = IsQuickStart();
        PlanetUpgrade& upgrade = *settings.GetPlanetUpgrade();
        const struct
        {
            PlanetUpgradePathType::Enum path;
            int level;
        } levels[] = {
            {PlanetUpgradePathType::Population,
             quick ? record.quickStartUpgradeLevelForPopulation : record.normalStartUpgradeLevelForPopulation},
            {PlanetUpgradePathType::CivilianModules, quick ? record.quickStartUpgradeLevelForCivilianModules
                                                           : record.normalStartUpgradeLevelForCivilianModules},
            {PlanetUpgradePathType::TacticalModules, quick ? record.quickStartUpgradeLevelForTacticalModules
                                                           : record.normalStartUpgradeLevelForTacticalModules},
            {PlanetUpgradePathType::ArtifactLevel,
             quick ? record.quickStartUpgradeLevelForArtifacts : record.normalStartUpgradeLevelForArtifacts},
            {PlanetUpgradePathType::Infrastructure, quick ? record.quickStartUpgradeLevelForInfrastructure
                                                          : record.normalStartUpgradeLevelForInfrastructure},
        };
        // These are the planet's own levels from its record. AdvanceStages is given a number of
        // steps to go, not a stage to reach, which matters for the home levels below.
        for (const auto& level : levels)
        {
            upgrade.GetPath(level.path).AdvanceStages(level.level);
        }
        if (!record.isHomePlanet)
        {
            return;
        }
        const FixedArray<int, PlanetUpgradePathType::EnumSize>& homeLevels =
            quick ? m_pScenario->quickStartHomePlanetUpgradeLevel : m_pScenario->normalStartHomePlanetUpgradeLevel;
        for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
        {
            PlanetUpgradePath& upgradePath = upgrade.GetPath(PlanetUpgradePathType::Enum(path));
            // The home level is a stage to reach, so what the planet's own record has already
            // advanced is taken off. With a home level of 3 and stage 1 reached above, it advances
            // by 2; advancing by the full 3 would overshoot.
            upgradePath.AdvanceStages(homeLevels[path] - upgradePath.GetCurrentStage());
        }
        // Comes after the upgrades so that the maximum is read as they leave it. A population of
        // 10 with a maximum of 100 has 90 added, which fills the planet.
        settings.resources.AddPopulation(settings.GetMaxPopulation() - settings.GetPopulation(),
                                         settings.GetMaxPopulation());
    }

    // Walks every planet the galaxy has so far, not just those of the newest star, and so runs
    // again over earlier ones each time a star is added. The health and allegiance steps aim at a
    // target value, so repeating them does not pile up.
    void GalaxyGenerator::UpdatePlanetsOfStar()
    {
        const EntityList* planets = m_Galaxy.GetPlanetEntities();
        if (planets == nullptr)
        {
            return;
        }
        for (Entity* entity : *planets)
        {
            IPlanet& planet = *entity->GetIPlanetPtr();
            // Must come first: the base allegiance below is worked out from this distance.
            planet.UpdateHomePlanetDistance();
            // The adjusting calls take a difference, so the present value is subtracted from the
            // wanted one. A planet at 800 of 1000 health is given 200.
            planet.AdjustHealth(planet.GetMaxHealth() - planet.GetHealth());
            planet.AdjustAllegiance(planet.GetBaseAllegianceAtDistance(planet.GetHomePlanetDistance()) -
                                    planet.GetAllegiance());
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(entity);
            if (owner != -1)
            {
                planet.artifacts.DiscoverArtifact(owner, false);
            }
            // The bonuses count from the artifact-level path's stage by themselves.
        }
    }

    // Makes the lanes inside one star's system and then joins the star to the earlier ones. The
    // planet list must have an entry per record, nulls included, as CreatePlanets fills it.
    void GalaxyGenerator::CreateStarConnections(const GalaxyScenarioStar& record, Entity& star,
                                                const EntityList& planets)
    {
        for (const GalaxyScenarioConnection& connection : record.connections)
        {
            // Rolled before the ends are looked up, so a connection with a missing planet takes
            // the same draw as one that can be made.
            if (!RollChance(connection.spawnProbability))
            {
                continue;
            }
            Entity* a = nullptr;
            Entity* b = nullptr;
            int index = 0;
            for (Entity* planet : planets)
            {
                // The loop counts through the list and keeps the entry at each wanted place. An
                // index beyond the end or a planet that was not made leaves the end null, and the
                // connection is then dropped.
                a = index == connection.planetIndexA ? planet : a;
                b = index == connection.planetIndexB ? planet : b;
                ++index;
            }
            // The index -1 stands for the star itself, which is not in the planet list.
            a = connection.planetIndexA == -1 ? &star : a;
            b = connection.planetIndexB == -1 ? &star : b;
            if (a != nullptr && b != nullptr)
            {
                CreatePlanetConnection(*a, *b, connection.type);
            }
        }
        // Every star is joined to all stars before it, so each pair gets one lane: the third star
        // adds two, which makes three lanes among three stars.
        for (Entity* earlier : m_Stars)
        {
            CreatePlanetConnection(star, *earlier, PlanetConnectionType::PhaseLane);
        }
    }

    // The lane knows its two ends and each end knows the lane, so both directions have to be set
    // together. Both ends must be real entities, which callers check before they call.
    void GalaxyGenerator::CreatePlanetConnection(Entity& a, Entity& b, PlanetConnectionType::Enum type)
    {
        Entity* connection = m_Galaxy.CreateEntity(EntityDefName(u"PlanetConnection"));
        IPlanetConnection* lane = connection != nullptr ? connection->GetIPlanetConnectionPtr() : nullptr;
        if (lane == nullptr)
        {
            return;
        }
        lane->Setup(&a, type, &b);
        for (Entity* end : {&a, &b})
        {
            if (IOrbitBody* body = end->GetIOrbitBodyPtr())
            {
                body->AddConnection(connection);
                // A phase lane is entered in two lists of the body, the general one and the one
                // for phase lanes. Other types are found only in the general one.
                if (type == PlanetConnectionType::PhaseLane)
                {
                    body->GetPhaseLaneConnections().PushBack(connection);
                }
            }
        }
    }

    void GalaxyGenerator::CreateInterStarConnections()
    {
        auto findEnd = [this](int starIndex, int planetIndex) -> Entity* {
            // Counts along the stars made so far and stays null when the index is past the end. A
            // planet index of -1 asks for the star itself, and any other one for the child at that
            // place.
            Entity* star = nullptr;
            int index = 0;
            for (Entity* candidate : m_Stars)
            {
                star = index++ == starIndex ? candidate : star;
            }
            if (star == nullptr || planetIndex == -1)
            {
                return star;
            }
            const IParent* parent = star->GetIParentPtr();
            if (parent == nullptr)
            {
                return nullptr;
            }
            index = 0;
            for (Entity* child : parent->GetChildren())
            {
                if (index++ == planetIndex)
                {
                    return child;
                }
            }
            return nullptr;
        };
        for (const GalaxyScenarioInterStarConnection& connection : m_pScenario->interStarConnections)
        {
            Entity* a = findEnd(connection.starIndexA, connection.planetIndexA);
            Entity* b = findEnd(connection.starIndexB, connection.planetIndexB);
            // An end that could not be found drops the connection without a report.
            if (a != nullptr && b != nullptr)
            {
                CreatePlanetConnection(*a, *b, connection.type);
            }
        }
    }

    // Moves an entity to a place and takes all its descendants along by the same distance, so
    // their layout around it is kept. For a star moved from x 100 to 250 the offset is 150, and a
    // planet at 130 ends up at 280.
    void GalaxyGenerator::SetPosition(Entity& entity, const GalaxyPosition& position)
    {
        const ISpatial* spatial = entity.GetISpatialPtr();
        if (spatial == nullptr)
        {
            return;
        }
        // Worked out once before anything moves. The entity itself is among those moved, so asking
        // again inside the loop would give a zero offset for the ones after it.
        const Vector3 offset = spatial->GetPosition().GetVectorToPrecise(position);
        EntityList moved;
        moved.PushBack(&entity);
        if (const IParent* parent = entity.GetIParentPtr())
        {
            parent->GetAllDescendants(moved, true);
        }
        for (Entity* each : moved)
        {
            if (ISpatialModification* modification = each->GetISpatialModificationPtr())
            {
                GalaxyPosition& place = modification->GetModifiableBasis().m_Position;
                place += offset;
                // The offset is added to the stored position directly, so the position has to be
                // brought back to its normal form afterwards.
                place.Normalize();
            }
        }
    }

    // The radius reaches to the outer edge of the furthest move area, not just to the furthest
    // centre. Planets at 300 and 320 with move areas of 50 and 10 reach 350 and 330, so the star
    // gets 350. A star without children gets 0.
    void GalaxyGenerator::ComputeStarRadius(Entity& star)
    {
        float radius = 0.0f;
        const IParent* parent = star.GetIParentPtr();
        const ISpatial* spatial = star.GetISpatialPtr();
        if (parent != nullptr && spatial != nullptr)
        {
            for (Entity* child : parent->GetChildren())
            {
                const ISpatial* childSpatial = child->GetISpatialPtr();
                const IOrbitBody* body = child->GetIOrbitBodyPtr();
                if (childSpatial == nullptr)
                {
                    continue;
                }
                const float reach = spatial->GetPosition().GetVectorTo(childSpatial->GetPosition()).GetLength() +
                                    (body != nullptr && body->GetDefinition() != nullptr
                                         ? body->GetDefinition()->moveAreaRadius
                                         : 0.0f);
                radius = reach > radius ? reach : radius;
            }
        }
        if (IStar* settings = star.GetIStarPtr())
        {
            settings->SetPlanetExtentsRadius(radius);
        }
    }

    // Lifts or lowers stars first and planets second. A star's move carries its planets along, and
    // each planet is then shifted again relative to where its star has put it. An entity that is
    // passed over takes no draw.
    void GalaxyGenerator::OffsetVertically()
    {
        if (const EntityList* stars = m_Galaxy.GetStarEntities())
        {
            for (Entity* star : *stars)
            {
                const IStar* settings = star->GetIStarPtr();
                const ISpatial* spatial = star->GetISpatialPtr();
                if (settings == nullptr || spatial == nullptr)
                {
                    continue;
                }
                const float radius = settings->GetPlanetExtentsRadius();
                // The star's shift ranges over its planet extents radius in both directions: with
                // a radius of 350 it lies between -350 and 350 along the star's own axis.
                const float h = m_Stream.RandomFloat(-radius, radius);
                SetPosition(*star, spatial->GetPosition() + spatial->GetOrientation().GetRow(1) * h);
            }
        }
        if (const EntityList* planets = m_Galaxy.GetPlanetEntities())
        {
            for (Entity* planet : *planets)
            {
                const IChild* child = planet->GetIChildPtr();
                Entity* star = child != nullptr ? child->GetStar() : nullptr;
                const ISpatial* starSpatial = star != nullptr ? star->GetISpatialPtr() : nullptr;
                const ISpatial* spatial = planet->GetISpatialPtr();
                if (starSpatial == nullptr || spatial == nullptr)
                {
                    continue;
                }
                // A planet's range is the radius of the star's spatial part, not the extents
                // radius used for the star itself. The direction is the star's axis too, so
                // planets of a tilted star shift along its tilt.
                const float radius = starSpatial->GetRadius();
                const float h = m_Stream.RandomFloat(-radius, radius);
                SetPosition(*planet, spatial->GetPosition() + starSpatial->GetOrientation().GetRow(1) * h);
            }
        }
    }

    void GalaxyGenerator::ResetRenderBases(const Galaxy& galaxy)
    {
        ForEachListedEntity(galaxy, [](Entity& entity) {
            // Entities without a spatial part have no basis to sample from and are left out.
            if (IRender* render = entity.GetIRenderPtr(); render != nullptr && entity.GetISpatialPtr() != nullptr)
            {
                render->ResetBasisSamples();
            }
        });
    }

    void GalaxyGenerator::RefreshBoundingSpheres()
    {
        // A sphere is otherwise refreshed only by the collision passes, and a
        // planet's sync checksum holds it: a galaxy read from a save starts
        // with every sphere refreshed, so a new one must too, or a game saved
        // before its first pass would not load into the state it was saved in.
        ForEachListedEntity(m_Galaxy, [](Entity& entity) {
            if (ISpatial* spatial = entity.GetISpatialPtr())
            {
                spatial->RefreshBoundingSphere();
            }
        });
    }

    // Turns a record's owner text into a player index, or -1 for no owner. The two keywords are
    // compared before any names, so a scenario player with such a name cannot be reached by it.
    int GalaxyGenerator::ResolveOwner(const char16_t* owner, Entity& planet)
    {
        if (owner == nullptr || *owner == 0)
        {
            return -1;
        }
        if (String::IsEqual(owner, u"PlanetOwner"))
        {
            return IPlayerOwned::GetEntityPlayerOwnerIndex(&planet);
        }
        if (String::IsEqual(owner, u"RandomMilitia"))
        {
            int found = -1;
            if (const IParent* parent = planet.GetIParentPtr())
            {
                for (Entity* child : parent->GetChildren())
                {
                    const int childOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(child);
                    // Every child is looked at and the last one owned by a militia player decides,
                    // which keeps the children of one planet with the same militia and takes no
                    // draw.
                    found = childOwner != -1 && IsMilitiaPlayer(childOwner) ? childOwner : found;
                }
            }
            if (found != -1)
            {
                return found;
            }
            DynamicVector<int, 1> militia;
            for (Entity* entity : *m_Galaxy.GetPlayerEntities())
            {
                const int index = entity->GetIPlayerPtr()->GetPlayerIndex();
                if (IsMilitiaPlayer(index))
                {
                    militia.Add(index);
                }
            }
            // The stream is used only when no child has settled the question and there is a
            // militia player to choose, so the number of draws depends on both.
            return militia.IsEmpty() ? -1 : militia[m_Stream.RandomIndex(militia.Size())];
        }
        if (const EntityList* players = m_Galaxy.GetPlayerEntities())
        {
            for (Entity* entity : *players)
            {
                const IPlayer* player = entity->GetIPlayerPtr();
                // The scenario name is the design name given in CreatePlayers and
                // CreateNonNormalPlayers. A slot without a scenario player has an empty one, which
                // cannot match because an empty owner was turned away at the top.
                if (player != nullptr && String::IsEqual(player->GetScenarioName().Get(), owner))
                {
                    return player->GetPlayerIndex();
                }
            }
        }
        return -1;
    }

    // A militia player is one outside the normal range that is neither a pirate raider nor a
    // rebel. The marks are set in CreateNonNormalPlayers, so the answer is right only after that
    // has run.
    bool GalaxyGenerator::IsMilitiaPlayer(int playerIndex) const
    {
        const IPlayer* player = GeneratorPlayerAt(m_Galaxy, playerIndex);
        return player != nullptr && playerIndex >= PlayerSystem::NORMAL_PLAYER_COUNT && !player->IsPirateRaider() &&
               !player->IsRebel();
    }

    // Searches the records of the scenario, normal players and others alike, and the first with
    // this design name wins. Outside a run there is no scenario and so no match.
    const GalaxyScenarioPlayer* GalaxyGenerator::FindScenarioPlayer(const char16_t* designName) const
    {
        if (m_pScenario == nullptr)
        {
            return nullptr;
        }
        for (const GalaxyScenarioPlayer& player : m_pScenario->players)
        {
            if (String::IsEqual(player.nameInfo.designName.Get(), designName))
            {
                return &player;
            }
        }
        return nullptr;
    }

    // The setup is held only during Generate, so outside a run the answer is false.
    bool GalaxyGenerator::IsQuickStart() const { return m_pSetup != nullptr && m_pSetup->gameOptions.useQuickStart; }
}
