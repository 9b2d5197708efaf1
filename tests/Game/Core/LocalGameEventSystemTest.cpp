#include "Game/Core/LocalGameEventSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveForm.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IGameEvent.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/HUD/GameEventFocusTarget.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/GameEventDataFixture.h"
#include "Support/MissionGame.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::MissionGame;

        // The interface as the events see it: what is selected, where the
        // camera is, and what the events asked of it.
        class RecordingFocusTarget final : public GameEventFocusTarget
        {
        public:
            bool HasSelection() const override { return !selected.empty(); }
            bool IsSelected(const Entity& entity) const override { return selected.count(&entity) != 0; }
            void AddToSelection(Entity& entity) override { selected.insert(&entity); }
            void RemoveFromSelection(Entity& entity) override { selected.erase(&entity); }
            // Clearing is logged while single additions and removals are not, so a test can tell a
            // replaced selection from an edited one even when the resulting set is the same.
            void ClearSelectionForEvent() override
            {
                selected.clear();
                calls.push_back("clear");
            }
            Entity* GetCameraFocusEntity() const override { return cameraFocus; }
            // Compares addresses, so the default null inView means that no body is in view.
            bool IsCameraInOrbitBodyView(const Entity& orbitBody) const override { return &orbitBody == inView; }
            void CentreOnSelection() override { calls.push_back("centre"); }
            bool IsModifierKeyHeld() const override { return modifier; }
            bool IsTargetedActionPending() const override { return targetPending; }
            // Taking the target also ends the pending state, so the next step through the events
            // behaves as an ordinary selection again.
            void SetPendingActionTarget(Entity& target) override
            {
                pendingTarget = &target;
                targetPending = false;
            }
            // Flattens the action into one string, such as "open OpenPlayerWindow 2", so that
            // tests can compare type and player index together.
            void ExecuteFocusAction(const GameEventFocusAction& action) override
            {
                calls.push_back(std::string("open ") + Narrow(GameEventFocusActionType::ToName(action.type)) + " " +
                                std::to_string(action.playerIndex));
            }

            // Cuts each UTF-16 unit down to one char, which is right only for ASCII text such as
            // enumerator names. A null pointer gives an empty string.
            static std::string Narrow(const char16_t* text)
            {
                std::string narrow;
                for (; text != nullptr && *text != 0; ++text)
                {
                    narrow += char(*text);
                }
                return narrow;
            }

            // Holds addresses without owning the entities. Being a set, it says nothing about the
            // order in which they were selected.
            std::set<const Entity*> selected;
            Entity* cameraFocus = nullptr;
            const Entity* inView = nullptr;
            bool modifier = false;
            bool targetPending = false;
            Entity* pendingTarget = nullptr;
            std::vector<std::string> calls;
        };

        // Three real players (0 is the local one), a star with two planets,
        // and the event data of the fixture file.
        class LocalGameEvents : public ::testing::Test
        {
        protected:
            // The order matters: reading the definitions produces reports, which are drained at
            // once so that a test sees only its own. The clock is set before Reset, so each test
            // starts at 10 seconds with the world and focus target already attached.
            LocalGameEvents()
            {
                m.World().localPlayerIndex = 0;
                m.World().playerSystem.SetActivePlayerIndex(0);
                star = &m.Star();
                planetA = &m.Planet(0, 0.0f, star);
                // Owner -1 means no player holds this planet, while planetA belongs to player 0.
                // The 50000 offset keeps the two apart.
                planetB = &m.Planet(-1, 50000.0f, star);
                Kvar::Test::ReadGameEventDataFixture(events);
                // The fixture's listed categories have no brushes here.
                m.capture.TakeAll();
                events.SetGalaxy(&m.World());
                events.SetFocusTarget(&focus);
                SetTime(10.0);
                events.Reset();
            }
            ~LocalGameEvents() override { m.capture.TakeAll(); }

            // Takes seconds first, the reverse of the helper's order. The tick stays at 1000
            // unless a test depends on it, as the expiry test does.
            static void SetTime(double seconds, int tick = 1000) { Kvar::Test::SetGameTimeQuietly(tick, seconds); }

            // Returns the live list, not a copy, so a held reference shows later posts. Index 0 is
            // the oldest event.
            const FixedVector<GameEvent, 10>& Listed(GameEventCategory::Enum category) const
            {
                return events.GetCategory(category).gameEvents.events;
            }
            std::vector<GameEventType::Enum> Types(GameEventCategory::Enum category) const
            {
                std::vector<GameEventType::Enum> types;
                for (const GameEvent& event : Listed(category))
                {
                    types.push_back(event.type);
                }
                return types;
            }
            // Posts with an empty context string and no focus action. Tests that need either one
            // build the GameEvent themselves.
            void Post(GameEventType::Enum type, Entity* entity = nullptr) { events.AddGameEvent(GameEvent(type, u"", entity)); }

            // Declared first so that the world exists before the event system that points to it,
            // and is destroyed after it.
            MissionGame m{MissionGame::AttackClass::Real, MissionGame::AddCapitalShipRecords};
            LocalGameEventSystem events;
            RecordingFocusTarget focus;
            Entity* star = nullptr;
            Entity* planetA = nullptr;
            Entity* planetB = nullptr;
        };

        TEST_F(LocalGameEvents, DataFileFillsDefinitionsDurationsAndCullLists)
        {
            EXPECT_EQ(8.0f, events.resetSelectedGameEventTime);
            EXPECT_EQ(6.0f, events.showNewGameEventTime);
            EXPECT_EQ(2.0f, events.fadeGameEventTime);
            EXPECT_EQ(30.0f, events.removeExpiredGameEventTime);
            const GameEventDef& attack = events.GetDef(GameEventType::PlayerPlanetUnderAttack);
            EXPECT_EQ(GameEventCategory::Threat, attack.categoryId);
            EXPECT_EQ(5.0f, attack.entityThrottleTime);
            // This link makes a planet attack also hold back unit attack events at the same
            // planet. The throttle test below depends on it.
            EXPECT_EQ(GameEventType::PlayerUnitUnderAttack, attack.thottleSharedGameEventId);
            EXPECT_EQ(GameEventCategory::Invalid, events.GetDef(GameEventType::MarketBoom).categoryId);
            EXPECT_EQ(2, events.GetCullListCount());
        }

        TEST_F(LocalGameEvents, ListedCategoriesWithoutBrushAreReportedButDefaultIsNot)
        {
            // A second system is needed because the reports from filling the fixture's own one
            // were already drained in the constructor.
            LocalGameEventSystem fresh;
            Kvar::Test::ReadGameEventDataFixture(fresh);
            const std::vector<std::u16string> reports = m.capture.TakeTexts();
            // Nine types of the fixture are listed outside Default; the
            // Default and unlisted ones need no button. The last cull list
            // has no "maxCount", which the archive reports as missing.
            ASSERT_EQ(10u, reports.size());
            EXPECT_EQ(u"GameEventDef:AllianceCeaseFireFormed found with a valid categoryId but no valid hudButtonBrush.\n",
                      reports[0]);
            // Index 9 is the tenth report, so the missing limit is reported after the nine brush
            // reports.
            EXPECT_NE(std::u16string::npos, reports[9].find(u"maxCount")) << Kvar::Test::Narrow(reports[9]);
        }

        // The event leaves two traces to compare: the planet's stamp moves to the current time,
        // 10, while the next instance id stays 0, because ids are used up only by events that
        // enter a list.
        TEST_F(LocalGameEvents, TypeWithoutCategoryIsHeardAndThrottledButNeverListed)
        {
            Entity& ship = m.Ship(u"FrigateScout", 0, planetA);
            Post(GameEventType::MarketBoom, &ship);
            for (int category = 0; category < GameEventCategory::EnumSize; ++category)
            {
                EXPECT_TRUE(Listed(GameEventCategory::Enum(category)).IsEmpty());
            }
            EXPECT_EQ(0u, events.GetNextInstanceId());
            // The ship was the event's entity, yet the stamp is found on planetA, the body it
            // orbits.
            EXPECT_EQ(10.0f, planetA->GetIGameEventPtr()->GetLastGameEventTime(GameEventType::MarketBoom));
        }

        TEST_F(LocalGameEvents, NothingIsPostedWithoutLocalPlayerOrRunningSimulation)
        {
            m.World().isSimulationRunning = false;
            Post(GameEventType::QuestAdded);
            // The simulation is switched back on before the player is removed, so that each
            // condition is tested alone.
            m.World().isSimulationRunning = true;
            m.World().localPlayerIndex = -1;
            Post(GameEventType::QuestAdded);
            EXPECT_TRUE(Listed(GameEventCategory::Default).IsEmpty());
        }

        // Covers three display rules: show unless the camera is on the entity's planet, show only
        // if the entity is selected, and show unless its orbit body is in view. An event without
        // an entity matches a camera without a focus, so that case counts as focused and is not
        // listed.
        TEST_F(LocalGameEvents, ShowFiltersByFocusSelectionAndView)
        {
            Entity& ship = m.Ship(u"FrigateScout", 0, planetA);
            Entity& capital = m.Ship(u"CapitalA", 0, planetB);
            struct Case
            {
                const char* name;
                GameEventType::Enum type;
                Entity* entity;
                std::function<void()> arrange;
                bool listed;
            };
            const Case cases[] = {
                {"not focused: camera elsewhere", GameEventType::PlayerFrigateCreated, &ship,
                 [&] { focus.cameraFocus = planetB; }, true},
                {"not focused: camera on the ship's planet", GameEventType::PlayerFrigateCreated, &ship,
                 [&] { focus.cameraFocus = planetA; }, false},
                {"not focused: no camera focus and no entity", GameEventType::PlayerFrigateCreated, nullptr,
                 [&] { focus.cameraFocus = nullptr; }, false},
                {"selected: not selected", GameEventType::PlayerCapitalShipCreated, &capital, [] {}, false},
                {"selected: selected", GameEventType::PlayerCapitalShipCreated, &capital,
                 [&] { focus.selected.insert(&capital); }, true},
                {"not in view: in view", GameEventType::HostileFleetArrived, &ship, [&] { focus.inView = planetA; },
                 false},
                {"not in view: elsewhere", GameEventType::HostileFleetArrived, &ship, [&] { focus.inView = planetB; },
                 true},
            };
            for (const Case& test : cases)
            {
                events.Reset();
                // Reset empties the lists, but the stamps belong to the planets. The clock stands
                // still during the loop, so a stamp left by an earlier case could throttle the
                // next one and look like a filter result.
                planetA->GetIGameEventPtr()->SetLastGameEventTime(test.type, IGameEvent::NEVER);
                planetB->GetIGameEventPtr()->SetLastGameEventTime(test.type, IGameEvent::NEVER);
                // Assigning over the object keeps its address, so the pointer held by the event
                // system stays valid. It must come before arrange, which sets the fields for this
                // case.
                focus = RecordingFocusTarget();
                test.arrange();
                Post(test.type, test.entity);
                // The types belong to different categories, so the list to inspect is looked up
                // from the definition.
                const GameEventCategory::Enum category = events.GetDef(test.type).categoryId;
                EXPECT_EQ(test.listed ? 1 : 0, Listed(category).Size()) << test.name;
            }
        }

        // At 10 s shipA's event is listed. At 13 s shipA2 is held back although it is another
        // ship, because it shares planetA, while shipB at planetB passes, which makes two.
        TEST_F(LocalGameEvents, ThrottleIsPerOrbitBodyAndSharedWithPartnerType)
        {
            Entity& shipA = m.Ship(u"FrigateScout", 0, planetA);
            Entity& shipA2 = m.Ship(u"FrigateLight", 0, planetA);
            Entity& shipB = m.Ship(u"FrigateScout", 0, planetB);
            Post(GameEventType::PlayerUnitUnderAttack, &shipA);
            SetTime(13.0);
            Post(GameEventType::PlayerUnitUnderAttack, &shipA2);
            Post(GameEventType::PlayerUnitUnderAttack, &shipB);
            EXPECT_EQ(2, Listed(GameEventCategory::Threat).Size());
            // Showing the planet's attack stamps the unit throttle too.
            SetTime(20.0);
            Post(GameEventType::PlayerPlanetUnderAttack, planetA);
            SetTime(22.0);
            // Only 2 s have passed since the planet attack at 20 s, so this is held back although
            // the last listed unit attack at planetA was 12 s ago. At 25.5 s the gap is 5.5 s and
            // the event passes.
            Post(GameEventType::PlayerUnitUnderAttack, &shipA);
            EXPECT_EQ(3, Listed(GameEventCategory::Threat).Size());
            SetTime(25.5);
            Post(GameEventType::PlayerUnitUnderAttack, &shipA);
            EXPECT_EQ(4, Listed(GameEventCategory::Threat).Size());
        }

        // Eleven posts receive ids 0 to 10. The list holds ten, so id 0 goes and ids 1 to 10
        // remain, while the counter moves on to 11.
        TEST_F(LocalGameEvents, EleventhEventDropsOldestBeforeCulling)
        {
            for (int i = 0; i < 11; ++i)
            {
                events.AddGameEvent(GameEvent(GameEventType::AchievementCompleted, u"", nullptr));
            }
            const FixedVector<GameEvent, 10>& listed = Listed(GameEventCategory::Default);
            ASSERT_EQ(10, listed.Size());
            EXPECT_EQ(1u, listed[0].instanceId);
            EXPECT_EQ(10u, listed[9].instanceId);
            EXPECT_EQ(11u, events.GetNextInstanceId());
        }

        // The three QuestAdded events fill all three places, so both QuestCompleted events go,
        // even the one posted last. Place in the cull list outranks age.
        TEST_F(LocalGameEvents, CullListKeepsEarlierTypesFirst)
        {
            // Oldest first: B, A, A, A, B over the list "A then B, at most 3".
            for (GameEventType::Enum type : {GameEventType::QuestCompleted, GameEventType::QuestAdded,
                                             GameEventType::QuestAdded, GameEventType::QuestAdded,
                                             GameEventType::QuestCompleted})
            {
                Post(type);
            }
            EXPECT_EQ(std::vector<GameEventType::Enum>(3, GameEventType::QuestAdded), Types(GameEventCategory::Default));
        }

        // Seven stays below the list's capacity of ten, so any loss here could come only from
        // culling.
        TEST_F(LocalGameEvents, CullListWithoutLimitKeepsAll)
        {
            for (int i = 0; i < 7; ++i)
            {
                Post(GameEventType::ResearchComplete);
            }
            EXPECT_EQ(7, Listed(GameEventCategory::Production).Size());
        }

        // The second ModuleComplete for the ship removes the first and joins at the end. The
        // ResearchComplete between them has another type and no entity, so it stays and becomes
        // the oldest.
        TEST_F(LocalGameEvents, RemoveSimilarDropsEarlierEventOfSameEntity)
        {
            Entity& ship = m.Ship(u"FrigateScout", 0, planetA);
            Post(GameEventType::ModuleComplete, &ship);
            Post(GameEventType::ResearchComplete);
            Post(GameEventType::ModuleComplete, &ship);
            EXPECT_EQ((std::vector<GameEventType::Enum>{GameEventType::ResearchComplete, GameEventType::ModuleComplete}),
                      Types(GameEventCategory::Production));
        }

        // Both first events carry time 10, and the one in Default wins over the one in Production.
        // The third, posted at 11 s with id 2, then wins on time alone, whatever its category.
        TEST_F(LocalGameEvents, NewestEventAcrossCategoriesPrefersLowerCategoryOnTies)
        {
            EXPECT_EQ(nullptr, events.GetNewestEvent());
            Post(GameEventType::ResearchComplete);
            Post(GameEventType::QuestAdded);
            ASSERT_NE(nullptr, events.GetNewestEvent());
            EXPECT_EQ(GameEventType::QuestAdded, events.GetNewestEvent()->type);
            SetTime(11.0);
            Post(GameEventType::ResearchComplete);
            EXPECT_EQ(2u, events.GetNewestEvent()->instanceId);
        }

        // Posted at 10 s, the event ends at 16 s and starts to fade at 14 s. At 15 s one of the
        // two fading seconds is left, giving 1 / 2 = 0.5. The end is inclusive: at 16 s it is
        // still returned, with alpha 0.
        TEST_F(LocalGameEvents, DisplayedEventFadesInItsLastSeconds)
        {
            Post(GameEventType::QuestAdded);
            float alpha = -1.0f;
            struct Step
            {
                double time;
                bool shown;
                float alpha;
            };
            // Shown 6 s, fading over the last 2.
            for (const Step& step : {Step{10.0, true, 1.0f}, Step{14.0, true, 1.0f}, Step{15.0, true, 0.5f},
                                     Step{16.0, true, 0.0f}, Step{16.5, false, 0.0f}})
            {
                SetTime(step.time);
                // Set to an impossible value before each call, which shows that alpha is left
                // untouched when no event is returned.
                alpha = -1.0f;
                const GameEvent* shown = events.GetDisplayEvent(GameEventCategory::Default, alpha);
                EXPECT_EQ(step.shown, shown != nullptr) << step.time;
                EXPECT_FLOAT_EQ(step.shown ? step.alpha : -1.0f, alpha) << step.time;
            }
        }

        // Passing false walks towards older events and true towards newer ones. With nothing
        // selected, the walk starts at the newest or the oldest event respectively, and past
        // either end it wraps, as from 0 to 2 and back.
        TEST_F(LocalGameEvents, SteppingWrapsAndStartsAtTheEnds)
        {
            for (int i = 0; i < 3; ++i)
            {
                Post(GameEventType::QuestAdded);
            }
            EXPECT_EQ(2u, events.SelectNextEventInCategory(GameEventCategory::Default, false)->instanceId);
            EXPECT_EQ(1u, events.SelectNextEventInCategory(GameEventCategory::Default, false)->instanceId);
            EXPECT_EQ(0u, events.SelectNextEventInCategory(GameEventCategory::Default, false)->instanceId);
            EXPECT_EQ(2u, events.SelectNextEventInCategory(GameEventCategory::Default, false)->instanceId);
            EXPECT_EQ(0u, events.SelectNextEventInCategory(GameEventCategory::Default, true)->instanceId);
            events.Reset();
            Post(GameEventType::QuestAdded);
            Post(GameEventType::QuestAdded);
            // Reset clears the selection but does not restart the ids, so the two new events are 3
            // and 4, and stepping forward begins at the older one, 3.
            EXPECT_EQ(3u, events.SelectNextEventInCategory(GameEventCategory::Default, true)->instanceId);
            EXPECT_EQ(3u, events.GetSelectedInstanceId());
            EXPECT_EQ(nullptr, events.SelectNextEventInCategory(GameEventCategory::Ping, true));
        }

        TEST_F(LocalGameEvents, SteppingSelectsTheEntityOrCompletesAPendingAction)
        {
            Entity& ship = m.Ship(u"FrigateScout", 0, planetA);
            // Placed at the other planet because two attacks at planetA at the same moment would
            // be throttled to one event.
            Entity& other = m.Ship(u"FrigateScout", 0, planetB);
            Post(GameEventType::PlayerUnitUnderAttack, &ship);
            Post(GameEventType::PlayerUnitUnderAttack, &other);
            // A pending attack takes the newest event's entity and selects nothing.
            focus.targetPending = true;
            // The null result also means the step did not move the selection: the next call still
            // starts at the newest event and returns the same entity.
            EXPECT_EQ(nullptr, events.SelectNextEventInCategory(GameEventCategory::Threat, false));
            EXPECT_EQ(&other, focus.pendingTarget);
            EXPECT_TRUE(focus.selected.empty());
            // Without the modifier the selection is replaced.
            focus.selected.insert(planetB);
            EXPECT_EQ(&other, events.SelectNextEventInCategory(GameEventCategory::Threat, false)->focusEntity);
            EXPECT_EQ((std::set<const Entity*>{&other}), focus.selected);
            EXPECT_EQ(&other, events.GetLastFocusedEntity());
            // With it, the last focused entity leaves and the next joins.
            focus.modifier = true;
            EXPECT_EQ(&ship, events.SelectNextEventInCategory(GameEventCategory::Threat, false)->focusEntity);
            EXPECT_EQ((std::set<const Entity*>{&ship}), focus.selected);
            // One entry for two selecting steps: the step with the modifier held edits the
            // selection in place and never clears it.
            EXPECT_EQ(std::vector<std::string>{"clear"}, focus.calls);
            ASSERT_FALSE(m.World().tutorialEvents.empty());
            // A reverse search limited to position 0 is a prefix test, so only the start of the
            // last tutorial entry is compared.
            EXPECT_EQ(0u, m.World().tutorialEvents.back().rfind("23 ", 0)) << m.World().tutorialEvents.back();
        }

        // An existing selection takes priority: the camera centres on it and the newest event's
        // screen stays closed. Only with the selection emptied does the jump turn to the events.
        TEST_F(LocalGameEvents, EventJumpFocusesSelectionOrTheSelectedEvent)
        {
            Post(GameEventType::QuestAdded);
            events.AddGameEvent(GameEvent(GameEventType::QuestCompleted, u"",
                                          GameEventFocusAction(GameEventFocusActionType::OpenPlayerWindow, 2)));
            focus.selected.insert(planetA);
            events.FocusOnSelectedEvent();
            EXPECT_EQ(std::vector<std::string>{"centre"}, focus.calls);
            focus.selected.clear();
            focus.calls.clear();
            // No selected event: the newest, with its screen.
            events.FocusOnSelectedEvent();
            EXPECT_EQ(std::vector<std::string>{"open OpenPlayerWindow 2"}, focus.calls);
        }

        // The event moves on to planetA, the released ship's parent, so it still has somewhere to
        // point. The last focused entity is set to null instead, and the step before the release
        // is what gives it a value to lose.
        TEST_F(LocalGameEvents, ReleasedFocusEntityIsReplacedByItsParent)
        {
            Entity& ship = m.Ship(u"FrigateScout", 0, planetA);
            Post(GameEventType::PlayerUnitUnderAttack, &ship);
            events.SelectNextEventInCategory(GameEventCategory::Threat, false);
            events.OnEntityReleased(ship);
            EXPECT_EQ(planetA, Listed(GameEventCategory::Threat)[0].focusEntity);
            EXPECT_EQ(nullptr, events.GetLastFocusedEntity());
        }

        // At 45 s the event is 35 s old, past the 30 s limit, in both halves; only the tick
        // differs. Tick 4500 is 45 times 100 and lets the removal run, while 4501 does not.
        // Removal also drops the selected id, which would otherwise name an event no longer
        // listed.
        TEST_F(LocalGameEvents, UpdateExpiresOnlyOnWholeSeconds)
        {
            Post(GameEventType::QuestAdded);
            events.SelectNextEventInCategory(GameEventCategory::Default, false);
            SetTime(45.0, 4501);
            events.Update();
            EXPECT_EQ(1, Listed(GameEventCategory::Default).Size());
            EXPECT_EQ(0u, events.GetSelectedInstanceId());
            SetTime(45.0, 4500);
            events.Update();
            EXPECT_TRUE(Listed(GameEventCategory::Default).IsEmpty());
            EXPECT_EQ(GameEvent::NO_INSTANCE_ID, events.GetSelectedInstanceId());
        }

        // Classifies the ships of player 0 at a planet by number, kind and owner of the planet.
        // One scout beside another frigate is already Small, not ScoutingParty, and at a planet
        // player 0 owns both mixed groups become Defense.
        TEST_F(LocalGameEvents, FleetKinds)
        {
            struct Case
            {
                const char* name;
                std::vector<const char16_t*> ships;
                int owner;
                PlayerFleetType::Enum expected;
            };
            const Case cases[] = {
                {"one scout", {u"FrigateScout"}, -1, PlayerFleetType::Scout},
                {"one other frigate", {u"FrigateLight"}, -1, PlayerFleetType::Ship},
                {"two scouts", {u"FrigateScout", u"FrigateScout"}, -1, PlayerFleetType::ScoutingParty},
                {"two frigates", {u"FrigateScout", u"FrigateLight"}, -1, PlayerFleetType::Small},
                {"two frigates at home", {u"FrigateScout", u"FrigateLight"}, 0, PlayerFleetType::Defense},
                {"a capital ship", {u"CapitalA"}, -1, PlayerFleetType::CapitalShip},
                {"a capital ship and a frigate", {u"CapitalA", u"FrigateScout"}, -1, PlayerFleetType::Large},
                {"the same at home", {u"CapitalA", u"FrigateScout"}, 0, PlayerFleetType::Defense},
            };
            float x = 100000.0f;
            for (const Case& test : cases)
            {
                // Each case has a planet of its own, placed 50000 further on, so ships from
                // earlier cases are not counted.
                Entity& planet = m.Planet(test.owner, x, star);
                x += 50000.0f;
                for (const char16_t* ship : test.ships)
                {
                    m.Ship(ship, 0, &planet);
                }
                EXPECT_EQ(test.expected, events.GetPlayerFleetType(&planet, 0)) << test.name;
            }
        }

        // Saves, loads and saves again in each form, and requires the second output to equal the
        // first. One event has a ship and the other only a context string and a screen, so both a
        // real and an absent entity pass through the archive.
        TEST_F(LocalGameEvents, SavedFormRoundTripsWithEntitiesAndSnapshotsAreEmpty)
        {
            Entity& ship = m.Ship(u"FrigateScout", 0, planetA);
            Post(GameEventType::PlayerUnitUnderAttack, &ship);
            events.AddGameEvent(GameEvent(GameEventType::QuestCompleted, u"RaceA",
                                          GameEventFocusAction(GameEventFocusActionType::OpenPlayerWindow, 1)));
            for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                const std::string first = Kvar::Test::WriteArchiveFile(events, u"gameEventSystem", form, true);
                LocalGameEventSystem loaded;
                g_EntityArchive.CreateUIDMap();
                // An event without an entity is saved with id -1, so null is registered under that
                // id for the lookup to find.
                g_EntityArchive.RegisterEntity(nullptr, -1);
                g_EntityArchive.RegisterEntity(&ship, ship.GetEntityID());
                Kvar::Test::ReadArchiveFile(first, loaded, u"gameEventSystem", true);
                // Entity ids become pointers in this step, so it must run after the read, before
                // the map is destroyed and before focusEntity is checked.
                g_EntityArchive.ResolveFixups();
                g_EntityArchive.DestroyUIDMap();
                EXPECT_EQ(&ship, loaded.GetCategory(GameEventCategory::Threat).gameEvents.events[0].focusEntity);
                EXPECT_EQ(2u, loaded.GetNextInstanceId());
                EXPECT_EQ(first, Kvar::Test::WriteArchiveFile(loaded, u"gameEventSystem", form, true));
            }
            // With this flag off, a system holding two events must write the same text as an empty
            // one. The flag is global, so it is turned on again before the comparison text is
            // written and before other tests run.
            g_IsWritingLocalState = false;
            const std::string snapshot = Kvar::Test::WriteTextBody(events, u"gameEventSystem");
            g_IsWritingLocalState = true;
            LocalGameEventSystem empty;
            EXPECT_EQ(Kvar::Test::WriteTextBody(empty, u"gameEventSystem"), snapshot);
        }

        // The text is well formed and its count of 12 matches the events that follow, so the only
        // thing wrong is that a category holds ten. Two events are too many, yet exactly one
        // report is expected.
        TEST_F(LocalGameEvents, SavedCategoryAboveTenIsRefusedWithOneReport)
        {
            std::string body = "nextInstanceId 12\r\nDefault\r\n\tgameEvents\r\n\t\teventCount 12\r\n";
            for (int i = 0; i < 12; ++i)
            {
                body += "\t\tevent\r\n\t\t\tid \"QuestAdded\"\r\n\t\t\tgameTime 1.000000\r\n\t\t\tcontextString \"\"\r\n"
                        "\t\t\tfocusEntity -1\r\n\t\t\tfocusAction\r\n\t\t\t\ttype \"Invalid\"\r\n"
                        "\t\t\t\tplayerIndex -1\r\n\t\t\t\tresearchField \"Invalid\"\r\n\t\t\tinstanceId " +
                        std::to_string(i) + "\r\n";
            }
            // The other categories follow with empty lists, so that no missing section adds a
            // report of its own.
            for (const char* category : {"Ping", "Production", "Alliance", "Threat"})
            {
                body += std::string(category) + "\r\n\tgameEvents\r\n\t\teventCount 0\r\n";
            }
            LocalGameEventSystem loaded;
            g_EntityArchive.CreateUIDMap();
            g_EntityArchive.RegisterEntity(nullptr, -1);
            EXPECT_FALSE(Kvar::Test::ReadTextBody(loaded, body));
            // The fixups are resolved and the map destroyed even though the read failed, so that
            // no global archive state carries over into the next test.
            g_EntityArchive.ResolveFixups();
            g_EntityArchive.DestroyUIDMap();
            m.capture.ExpectWhat({u"More items than the list holds.\n"});
        }
    }
}
