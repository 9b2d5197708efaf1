// The player system of a galaxy: players made through the galaxy and found
// by index, the active player from the setup, the saved player system and
// the shut-down.

#include "Game/Player/PlayerSystem.h"

#include "Engine/DataStructures/Pool.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Types/Player.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/LocalPlayerSetupTransport.h"
#include "Game/Player/PlayerSetupSlotStatus.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/LoopbackSetupNetwork.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::PlayerSystemTests
{
    namespace
    {
        using Kvar::Test::RecordDefinitions;
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestWorld;
        using Status = PlayerSetupSlotStatus;

        // The generator's way: ten normal players in index order, then the
        // others, then OnPlayersCreated.
        void CreatePlayers(TestWorld& world, int npcCount)
        {
            // Normal players must be created before any npc and in ascending index, because
            // OnPlayersCreated fills the list of all players in creation order and reports every
            // player whose index differs from its position.
            for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
            {
                world.playerSystem.CreateNormalPlayer(i, u"Race_A");
            }
            for (int i = 0; i < npcCount; ++i)
            {
                // An npc player is made by the world directly, so it has no index until one is set
                // here. With ten normal players the first npc gets 10, the second 11, which
                // continues the positions in the list of all players.
                Entity* npc = world.Create(u"Race_A");
                npc->GetIPlayerPtr()->SetIndex(PlayerSystem::NORMAL_PLAYER_COUNT + i);
                world.playerSystem.AddNpcPlayer(*npc);
            }
            // Must come last and once per world: it builds the list behind GetAnyPlayer, and a
            // second call on a filled list is reported.
            world.playerSystem.OnPlayersCreated();
        }

        // A player whose research, pacts and flags the test sets and whose
        // periodic steps are recorded, one line per step, in a log the
        // players share.
        class ScriptedPlayer final : public Entity, public IPlayer
        {
        public:
            explicit ScriptedPlayer(PlayerDef& def)
                : Entity(&def)
                , IPlayer(this, &def.playerDef)
            {
            }
            KVAR_ENTITY_ACCESSORS(IPlayer)

            float GetResearchFloatModifier(ResearchFloatModifierType::Enum type) const override
            {
                // Modifiers that a test leaves alone read as 0, since the array is
                // value-initialised.
                return research[size_t(type)];
            }
            void AddResourceAmount(Resource::Enum resource, float amount, ResourceChangeContext::Enum context) override
            {
                // Keeps the amount and its context in call order, so a test can compare a purchase
                // and its refund as two entries. The resource type is dropped and therefore not
                // checked by any test.
                gains.push_back({amount, context});
                static_cast<void>(resource);
            }
            bool HasAllianceFlagInContext(int other, AllianceType::Enum type, UISimulationContext::Enum) const override
            {
                // Answers for this player's side only: the pair is the other player's index and
                // the pact type. A mutual pact needs a matching entry in both players, and the
                // context argument makes no difference.
                return pacts.count({other, type}) != 0;
            }
            bool IsPirateRaider() const override { return isPirateRaider; }
            bool IsRebel() const override { return isRebel; }

            // The periodic steps do no work here; each one leaves a line in the log, so a test
            // sees which steps ran, for whom and in what order. Elapsed times are ignored.
            void UpdateResearch(float) override { Step("research"); }
            void ApplyConstantExperienceGain(float) override { Step("experience"); }
            void UpdateRebellion() override { Step("rebellion"); }
            void UpdateShipSlots() override { Step("shipSlots"); }
            void UpdateIncomeWindow(float) override { Step("incomeWindow"); }
            void ApplyCrystalIncome(float) override { Step("crystal"); }
            void UpdateGracePeriods() override { Step("grace"); }
            void UpdateQuests() override { Step("quests"); }

            // Static, so that all scripted players write into one sequence and the order between
            // players can be checked. It points at the log of the current ScriptedGame and is null
            // outside its lifetime.
            static inline std::vector<std::string>* log = nullptr;
            std::array<float, ResearchFloatModifierType::EnumSize> research{};
            std::vector<std::pair<float, ResourceChangeContext::Enum>> gains;
            std::set<std::pair<int, AllianceType::Enum>> pacts;
            bool isPirateRaider = false;
            bool isRebel = false;

        private:
            // Adds a line of player index and step name, such as "0 research". Without an attached
            // log the step is dropped, which covers calls made while a game is being built or torn
            // down.
            void Step(const char* what)
            {
                if (log != nullptr)
                {
                    log->push_back(std::to_string(GetPlayerIndex()) + " " + what);
                }
            }
        };

        // Scripted players of one race, made through the player system.
        struct ScriptedGame
        {
            // The order matters: the race must be registered and loaded before players are created
            // from it, and the setup is in place before the players exist. The log is attached
            // last, so steps run during creation are not recorded.
            explicit ScriptedGame(const PlayerSetup& setup, int npcCount = 0)
            {
                // Ties the player entity type to ScriptedPlayer, so creating "Race_A" through the
                // player system yields scripted players. The cast in Player(int) relies on this.
                records.Register<ScriptedPlayer, PlayerDef>(EntityType::Player);
                records.Add<PlayerDef>(EntityType::Player, u"Race_A");
                records.Load();
                world = std::make_unique<TestWorld>();
                world->playerSystem.SetPlayerSetup(setup);
                CreatePlayers(*world, npcCount);
                ScriptedPlayer::log = &log;
            }
            // The body runs before the members are destroyed, so the static pointer is cleared
            // while the log still exists, and players destroyed with the world cannot write to a
            // dead vector.
            ~ScriptedGame() { ScriptedPlayer::log = nullptr; }

            // The index must belong to an existing player: GetAnyPlayer returns null for others,
            // and the result is dereferenced unchecked.
            ScriptedPlayer& Player(int index)
            {
                return static_cast<ScriptedPlayer&>(*world->playerSystem.GetAnyPlayer(index));
            }

            // Declared before the world and so destroyed after it, which keeps the definitions
            // alive for as long as entities refer to them.
            RecordDefinitions records;
            std::unique_ptr<TestWorld> world;
            std::vector<std::string> log;
        };

        // One race of the game's player class, loaded; the definitions
        // outlive the world the test builds after them.
        struct Races
        {
            Races()
            {
                // Registers the game's own player class under the same race name that
                // CreatePlayers asks for, so tests using Races run against real players and not
                // scripted ones.
                records.Register<Kvar::Player, PlayerDef>(EntityType::Player);
                records.Add<PlayerDef>(EntityType::Player, u"Race_A");
                records.Load();
            }

            RecordDefinitions records;
        };

        // Builds the report expected when the active player changes, for example
        // "SetActivePlayerIndex:-1" with a newline for -1. The number is written as one character,
        // so only -9 to 9 come out right.
        std::u16string Line(int activeIndex)
        {
            return u"SetActivePlayerIndex:" + std::u16string(activeIndex < 0 ? u"-" : u"") +
                   std::u16string(1, char16_t(u'0' + (activeIndex < 0 ? -activeIndex : activeIndex))) + u"\n";
        }

    }

    // Walks the lookups of a filled player system: ten normal players and one npc, of which only
    // the slots set to Human or AI count as in the game.
    TEST(PlayerSystem, PlayersAreMadeThroughTheGalaxyAndFoundByIndex)
    {
        ReportCapture capture;
        Races races;
        TestWorld world;
        PlayerSetup setup;
        setup.GetSlot(0).status = Status::Human;
        setup.GetSlot(1).status = Status::AI;
        setup.GetSlot(2).status = Status::Closed;
        world.playerSystem.SetPlayerSetup(setup);
        // The report comes from SetPlayerSetup itself, before any player exists: the active player
        // is kept as an index, and GetActivePlayer can return an entity only after creation.
        capture.Expect({Line(0)});
        CreatePlayers(world, 1);
        PlayerSystem& system = world.playerSystem;

        // Runs to 10 inclusive to take in the npc. For i = 10 the modulo gives 0, so the npc is
        // compared with normal player 0 and must differ; asking for normal player 10 would add a
        // report.
        for (int i = 0; i <= PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            SCOPED_TRACE(i);
            Entity* player = system.GetAnyPlayer(i);
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->GetIPlayerPtr()->GetPlayerIndex(), i);
            EXPECT_EQ(player == system.GetNormalPlayer(i % PlayerSystem::NORMAL_PLAYER_COUNT),
                      i < PlayerSystem::NORMAL_PLAYER_COUNT);
        }
        EXPECT_EQ(system.GetActivePlayer(), system.GetNormalPlayer(0));
        // All ten normal players exist as entities, but only the Human and the AI slot count; the
        // Closed slot and those left at their default do not.
        EXPECT_EQ(system.GetPlayerCount(), 2);
        EXPECT_TRUE(system.IsNormalPlayerSlotInGame(1));
        EXPECT_FALSE(system.IsNormalPlayerSlotInGame(2));
        EXPECT_FALSE(system.IsNormalPlayerSlotInGame(PlayerSystem::NORMAL_PLAYER_COUNT));
        EXPECT_EQ(system.GetNumNormalPlayersInGame(), 2);
        // A lost player drops out of the in-game count, here from 2 to 1, although its slot still
        // says AI.
        system.GetNormalPlayer(1)->GetIPlayerPtr()->SetLost(1);
        EXPECT_EQ(system.GetNumNormalPlayersInGame(), 1);
        EXPECT_EQ(system.GetPiratePlayer(), nullptr);
        EXPECT_EQ(system.GetRebelPlayer(), nullptr);
        EXPECT_EQ(world.GetPlayer(10), system.GetAnyPlayer(10));
        // Emptied first, because the check below needs the system's line at the very start of the
        // text.
        world.SyncLog().text.clear();
        system.WriteCheckSumDump(world.SyncLog());
        // The system's line, then each player's economy line.
        const std::string dump = world.SyncLog().text;
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // prefix test.
        EXPECT_EQ(dump.rfind("PlayerSystem:0\nPlayerEconomy", 0), 0u) << dump;
        size_t economyLines = 0;
        // The leading newline in the pattern counts only lines that begin with the name. Searching
        // on from at + 1 steps past the last match, so the loop ends.
        for (size_t at = dump.find("\nPlayerEconomy"); at != std::string::npos; at = dump.find("\nPlayerEconomy", at + 1))
        {
            ++economyLines;
        }
        EXPECT_EQ(economyLines, size_t(system.GetAllPlayersCount()));

        // The list holds 11 players, so 10 is its last valid index. Each bad lookup returns null
        // and leaves one report: 11 fails the upper bound, -1 the lower, and 10 the fixed range of
        // the normal players.
        EXPECT_EQ(system.GetAnyPlayer(11), nullptr);
        EXPECT_EQ(system.GetAnyPlayer(-1), nullptr);
        EXPECT_EQ(system.GetNormalPlayer(10), nullptr);
        capture.Expect({u"i < size", u"i >= 0", u"i >= 0 && i < MAX_SIZE"});

        // A second player for an index is reported and takes the place.
        Entity* again = system.CreateNormalPlayer(3, u"Race_A");
        capture.Expect({u"normalPlayers.At(playerIndex) == NULL"});
        EXPECT_EQ(system.GetNormalPlayer(3), again);
    }

    // Every local Human slot in turn becomes the active player: the last one
    // wins. In a networked game only this machine's slots are local.
    TEST(PlayerSystem, TheLaterOfTwoLocalHumanSlotsIsActive)
    {
        ReportCapture capture;
        {
            TestWorld world;
            PlayerSetup setup;
            setup.GetSlot(2).status = Status::Human;
            setup.GetSlot(5).status = Status::Human;
            setup.GetSlot(7).status = Status::AI;
            world.playerSystem.SetPlayerSetup(setup);
            // Slots are taken in ascending order, so 2 is activated and then replaced by 5. The AI
            // slot 7 comes later still but is not a candidate.
            capture.Expect({Line(2), Line(5)});
            EXPECT_EQ(world.playerSystem.GetActivePlayerIndex(), 5);
            // The world is told of the intermediate change to 2 as well as the final one to 5.
            EXPECT_EQ(world.activePlayerChanges, 2);
            EXPECT_EQ(world.playerSystem.GetSavedPlayerSetup().GetSlot(7).status, Status::AI);
        }
        {
            // Declared before the world and the setup, so the network outlives the setup that uses
            // its endpoint.
            Kvar::Test::LoopbackSetupNetwork network(1);
            TestWorld world;
            PlayerSetup setup;
            // Endpoint 1 makes machine 1 the local one. Slot 3 carries its network ID and slot 4
            // that of machine 0, so 3 stays active even though 4 is the later Human slot.
            setup.SetTransport(network.Endpoint(1));
            setup.GetSlot(3).status = Status::Human;
            setup.GetSlot(3).networkPlayerID = network.NetworkID(1);
            setup.GetSlot(4).status = Status::Human;
            setup.GetSlot(4).networkPlayerID = network.NetworkID(0);
            world.playerSystem.SetPlayerSetup(setup);
            capture.Expect({Line(3)});
            EXPECT_EQ(world.playerSystem.GetActivePlayerIndex(), 3);
        }
    }

    // Element i of all players must be the player of index i; out of order,
    // each misplaced player is reported and the array is filled all the same.
    TEST(PlayerSystem, PlayersCreatedOutOfOrderAreReported)
    {
        ReportCapture capture;
        Races races;
        TestWorld world;
        Entity* second = world.playerSystem.CreateNormalPlayer(1, u"Race_A");
        Entity* first = world.playerSystem.CreateNormalPlayer(0, u"Race_A");
        world.playerSystem.OnPlayersCreated();
        // The list follows creation order: position 0 holds the player of index 1 and position 1
        // the player of index 0, so both are reported.
        capture.Expect({u"player->GetIPlayerPtr()->GetIndex() == playerIndex",
                        u"player->GetIPlayerPtr()->GetIndex() == playerIndex"});
        EXPECT_EQ(world.playerSystem.GetAnyPlayer(0), second);
        EXPECT_EQ(world.playerSystem.GetAnyPlayer(1), first);

        // On the second call the filled list is reported first, then the same two misplaced
        // players again.
        world.playerSystem.OnPlayersCreated();
        capture.Expect({u"allPlayers.Size() == 0", u"player->GetIPlayerPtr()->GetIndex() == playerIndex",
                        u"player->GetIPlayerPtr()->GetIndex() == playerIndex"});
    }

    // The saved pointers come back as the same entities of the loaded world.
    TEST(PlayerSystem, SaveLoadSaveKeepsEveryPlayerPointer)
    {
        ReportCapture capture;
        Races races;
        TestWorld world;
        CreatePlayers(world, 2);
        Kvar::Test::ExpectSaveLoadSave(world);

        const std::string saved = Kvar::Test::WriteArchiveFile(world, u"world", ArchiveForm::Binary, true);
        TestWorld loaded;
        Kvar::Test::ReadArchiveFile(saved, loaded, u"world", true);
        // Pointers of two worlds cannot be compared directly. The original's entity ID is looked
        // up in the loaded world, and the reloaded pointer must be that very object, not merely an
        // equal one.
        const auto sameEntity = [&](const Entity* original, const Entity* reloaded) {
            return original != nullptr && reloaded != nullptr && reloaded == loaded.Find(original->GetEntityID());
        };
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            EXPECT_TRUE(sameEntity(world.playerSystem.GetNormalPlayer(i), loaded.playerSystem.GetNormalPlayer(i))) << i;
        }
        // Ten normal players and two npcs. An assertion, because the loop below indexes up to 11.
        ASSERT_EQ(loaded.playerSystem.GetAllPlayersCount(), 12);
        for (int i = 0; i < 12; ++i)
        {
            EXPECT_TRUE(sameEntity(world.playerSystem.GetAnyPlayer(i), loaded.playerSystem.GetAnyPlayer(i))) << i;
        }
        capture.ExpectNone();
    }

    // AllianceOfferStatus NoAlliance (3).
    TEST(PlayerSystem, WithoutAnActivePlayerNoPactIsShown)
    {
        ReportCapture capture;
        Races races;
        TestWorld world;
        CreatePlayers(world, 0);
        EXPECT_EQ(world.playerSystem.GetActivePlayer(), nullptr);
        // No setup was given, so there is no active player to hold a pact with and the answer is
        // NoAlliance.
        EXPECT_EQ(world.playerSystem.GetAllianceStateWithActivePlayer(2, AllianceType::PeaceTreaty), 3);
        world.playerSystem.SetActivePlayerIndex(0);
        capture.Expect({Line(0)});
        EXPECT_EQ(world.playerSystem.GetAllianceStateWithActivePlayer(2, AllianceType::PeaceTreaty), 3);
        // Only indices 0 to 9 exist here, so 12 names no player and also gives NoAlliance, even
        // with an active player.
        EXPECT_EQ(world.playerSystem.GetAllianceStateWithActivePlayer(12, AllianceType::PeaceTreaty), 3);
    }

    // Shut-down lets the players go: the galaxy releases them, the system
    // points at none and keeps no list node, and nothing is reported when the
    // world and the program end. The galaxy has let the players' entities go
    // first, through the release hook.
    TEST(PlayerSystem, AfterShutDownNothingIsLeftToReport)
    {
        ReportCapture capture;
        Races races;
        TestWorld world;
        PlayerSetup setup;
        setup.GetSlot(4).status = Status::Human;
        world.playerSystem.SetPlayerSetup(setup);
        CreatePlayers(world, 1);
        capture.Expect({Line(4)});
        Kvar::Test::TestEntity& planet = world.Create(Kvar::Test::TestKind::Planet);
        planet.SetPlayerIndex(4, 0);
        const IPlayer& owner = *world.playerSystem.GetNormalPlayer(4)->GetIPlayerPtr();
        EXPECT_EQ(Kvar::Test::IDs(owner.GetOwnedPlanets()), std::vector<int>{planet.GetEntityID()});
        // The ID is copied out now because the owner reference is of no use once Shutdown has
        // released the player; the ID can still be looked up afterwards.
        const int ownerID = owner.GetEntity()->GetEntityID();
        // Releasing takes two steps, and the owner's planet list is checked only once
        // ProcessReleases has run.
        world.ReleaseEntity(planet);
        world.ProcessReleases();
        EXPECT_TRUE(owner.GetOwnedPlanets().IsEmpty());

        world.playerSystem.Shutdown(false);
        // Shutdown resets the active index to -1, which is reported like any other change.
        capture.Expect({Line(-1)});
        EXPECT_EQ(world.playerSystem.GetActivePlayer(), nullptr);
        EXPECT_EQ(world.playerSystem.GetNormalPlayer(4), nullptr);
        EXPECT_EQ(world.playerSystem.GetAllPlayersCount(), 0);
        EXPECT_EQ(world.Find(ownerID), nullptr);
        ASSERT_NE(world.GetPlayerEntities(), nullptr);
        EXPECT_TRUE(world.GetPlayerEntities()->IsEmpty());
        // A system holds no list node until it has an npc player.
        Pool& nodes = EntityList::Factory::GetPool();
        // The pool counts fixed and dynamic elements separately, so both are added to notice a
        // node taken from either.
        const auto nodesInUse = [&] { return nodes.GetFixedElementCount() + nodes.GetDynamicElementCount(); };
        const uint32_t before = nodesInUse();
        PlayerSystem fresh(nullptr);
        EXPECT_EQ(nodesInUse(), before);
        // Equal archives show that the shut-down system saves nothing of its former players or
        // active index: its text matches that of a system that has had none.
        EXPECT_EQ(Kvar::Test::WriteArchiveFile(world.playerSystem, u"players", ArchiveForm::Text, true),
                  Kvar::Test::WriteArchiveFile(fresh, u"players", ArchiveForm::Text, true));
        capture.ExpectNone();
    }

    // A player's share of another's purchase: (1 - IncomePercLost) x
    // DerivativeCreditsFromPurchasesPercent x credits, for every other player
    // taking part; a refund takes it back.
    TEST(PlayerSystem, PurchaseDerivativesGoToTheOtherPlayersInTheGame)
    {
        ReportCapture capture;
        PlayerSetup setup;
        setup.GetSlot(0).status = Status::AI;
        setup.GetSlot(1).status = Status::AI;
        setup.GetSlot(2).status = Status::AI;
        ScriptedGame game(setup);
        // Player 3 gets the same rate although its slot is not in the game, so its empty gains
        // must come from the slot and not from a zero rate.
        for (int i : {0, 1, 2, 3})
        {
            game.Player(i).research[ResearchFloatModifierType::DerivativeCreditsFromPurchasesPercent] = 0.1f;
        }
        game.Player(1).research[ResearchFloatModifierType::IncomePercLost] = 0.5f;
        // Player 0 gets (1 - 0) x 0.1 x 1000 = 100 and player 1 gets (1 - 0.5) x 0.1 x 1000 = 50.
        // The refund runs through the same formula with the sign turned.
        game.world->playerSystem.DistributePurchaseDerivatives(1000.0f, 2);
        game.world->playerSystem.DistributePurchaseDerivatives(-1000.0f, 2);

        using Gains = std::vector<std::pair<float, ResourceChangeContext::Enum>>;
        const auto context = ResourceChangeContext::GainedFromCreditTransferDerivatives;
        EXPECT_EQ(game.Player(0).gains, (Gains{{100.0f, context}, {-100.0f, context}}));
        EXPECT_EQ(game.Player(1).gains, (Gains{{50.0f, context}, {-50.0f, context}}));
        EXPECT_TRUE(game.Player(2).gains.empty()) << "the purchaser";
        EXPECT_TRUE(game.Player(3).gains.empty()) << "a slot that is not in the game";
        capture.ExpectNone();
    }

    // Each player stores only its own side of a pact, so the state shown is put together from two
    // one-way flags: the active player's towards the other, and the other's towards it.
    TEST(PlayerSystem, AllianceStateIsReadFromBothSidesOfThePact)
    {
        ReportCapture capture;
        PlayerSetup setup;
        setup.GetSlot(0).status = Status::Human;
        ScriptedGame game(setup);
        capture.Expect({Line(0)});
        const AllianceType::Enum pact = AllianceType::ResearchPact;
        // Besides the offers to 1 and 2, two entries must not count: a pact of the active player
        // with itself, and a Trade pact with 5 when the ResearchPact is asked for.
        game.Player(0).pacts = {{1, pact}, {2, pact}, {0, pact}, {5, AllianceType::Trade}};
        game.Player(1).pacts = {{0, pact}};
        game.Player(3).pacts = {{0, pact}};
        game.Player(5).pacts = {{0, pact}};

        // Player 5 has offered the research pact, while the active player's entry for it is of
        // another type, so it reads as offered to the active player only. Player 0 is the active
        // player itself and gives NoAlliance despite its entry.
        const struct
        {
            int player;
            int state;
        } cases[] = {
            {1, AllianceOfferStatus::MutualAlliance},
            {2, AllianceOfferStatus::AllianceOfferedByActiveOnly},
            {3, AllianceOfferStatus::AllianceOfferedToActiveOnly},
            {5, AllianceOfferStatus::AllianceOfferedToActiveOnly},
            {4, AllianceOfferStatus::NoAlliance},
            {0, AllianceOfferStatus::NoAlliance},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(game.world->playerSystem.GetAllianceStateWithActivePlayer(c.player, pact), c.state) << c.player;
        }
        capture.ExpectNone();
    }

    // Research steps only the normal players taking part that have not
    // lost; every player of the list, lost or not, takes its own steps.
    TEST(PlayerSystem, PeriodicStepsSkipLostPlayersOnlyInResearch)
    {
        ReportCapture capture;
        PlayerSetup setup;
        setup.GetSlot(0).status = Status::AI;
        setup.GetSlot(1).status = Status::AI;
        ScriptedGame game(setup, 1);
        game.Player(1).SetLost(1);
        game.world->playerSystem.UpdateResearch(1.0f);
        // Player 1 has lost, 2 to 9 are not in the game and 10 is an npc, which leaves player 0
        // with its three steps in this order.
        EXPECT_EQ(game.log, (std::vector<std::string>{"0 research", "0 experience", "0 rebellion"}));

        game.log.clear();
        game.world->playerSystem.UpdatePlayers(1.0f);
        std::vector<std::string> expected;
        // Covers indices 0 to 10, including the lost player, the unused slots and the npc: 11
        // players with 5 steps make 55 lines. One player finishes all its steps before the next
        // begins.
        for (int i = 0; i <= PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            for (const char* step : {"shipSlots", "incomeWindow", "crystal", "grace", "quests"})
            {
                expected.push_back(std::to_string(i) + " " + step);
            }
        }
        EXPECT_EQ(game.log, expected);
        capture.ExpectNone();
    }

    // The npcs get indices 10, 11 and 12. The pirate lookup is null at first and succeeds once
    // flags are set, so an early miss is not remembered.
    TEST(PlayerSystem, ThePirateAndTheRebelAreTheFirstPlayersFlaggedSo)
    {
        ReportCapture capture;
        ScriptedGame game(PlayerSetup{}, 3);
        PlayerSystem& system = game.world->playerSystem;
        EXPECT_EQ(system.GetPiratePlayer(), nullptr);
        game.Player(11).isPirateRaider = true;
        game.Player(12).isPirateRaider = true;
        game.Player(12).isRebel = true;
        // Players 11 and 12 are both flagged as pirates, and the lower index wins. The rebel is
        // looked up by its own flag, so 12 is found there although it is a pirate too.
        EXPECT_EQ(system.GetPiratePlayer(), system.GetAnyPlayer(11));
        EXPECT_EQ(system.GetRebelPlayer(), system.GetAnyPlayer(12));
        capture.ExpectNone();
    }
}
