// The developer overlays over a running program's frame on a recording
// device: the pass runs after the window tree unless the frame asks for none,
// in its fixed order, and its blocks say what the game's state is. The
// entity drawings' colours, texts and choices are held on test entities.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/DebugMemorySystem.h"
#include "Engine/DirectX/DeviceSettings.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Game/Debug/EntityDebugDrawings.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Interaction/Selection.h"
#include "Game/Network/SyncErrorInfo.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameProgram.h"
#include "Support/DebugTextCapture.h"
#include "Support/HUDDriver.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/RecordingGraphicsDevice.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestAudioBackend.h"
#include "Support/TestDefinitions.h"
#include "Support/TestEntity.h"
#include "Support/TestHostWindow.h"
#include "Support/TestSleepAndKeepAwake.h"
#include "Support/TestTextMeasurer.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Switch = GameDebugMenu::Switch;
        using Blocks = std::vector<Kvar::Test::DebugTextCapture::Block>;

        // Gives an empty string for a block without lines, so a comparison fails with a readable
        // message instead of calling front() on an empty vector.
        std::u16string FirstLine(const Kvar::Test::DebugTextCapture::Block& block)
        {
            return block.lines.empty() ? std::u16string() : block.lines.front().text;
        }

        // The program started with a device, every switch off at the start
        // and the end of each test.
        class GameDebugOverlaysTest : public ::testing::Test
        {
        protected:
            // The two guards in the initialiser list point the user data root and the working
            // directory into the temporary folder. They do so before m_Program is built, because
            // members are initialised in the order they are declared.
            GameDebugOverlaysTest()
                : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str())
                , m_WorkingFolder(m_Folder.Native())
            {
                // The factory must know an adapter before StartUp runs, since the program is
                // handed this factory for its device.
                m_Factory.Setup().adapters = {Kvar::Test::StandardAdapter()};
                Kvar::Test::ReportCapture capture;
                m_Program.StartUp();
                D3D9& layer = m_Program.GetDeviceLayer();
                PreferredDeviceSettings& preferred = layer.GetPreferredSettings();
                preferred.windowed = true;
                preferred.windowedWidth = 800;
                preferred.windowedHeight = 600;
                layer.SetSettingsChangePending();
                // One frame runs after the change is marked, so each test begins with the pending
                // 800 x 600 windowed settings already dealt with.
                m_Program.RunFrame();
                capture.TakeAll();
                // The switches live in the global g_Game and outlast a fixture, so the start state
                // is set here and not assumed.
                SwitchAllOff();
            }

            // Undoes what would outlive the fixture: the switches in g_Game and the values in
            // g_Settings. The reports of the shutdown are taken and dropped, as those of the start
            // are in the constructor, so they reach no test's own capture.
            ~GameDebugOverlaysTest() override
            {
                SwitchAllOff();
                Kvar::Test::ReportCapture capture;
                m_Program.ShutDown();
                capture.TakeAll();
                g_Settings.SetDefaults(0);
            }

            // Goes through the switches by index from 0 to EnumSize - 1, so a switch added to the
            // enumeration before EnumSize is cleared without a change here.
            static void SwitchAllOff()
            {
                for (int which = 0; which < Switch::EnumSize; ++which)
                {
                    g_Game.debugMenu.GetSwitch(which).m_Value = false;
                }
            }
            static void On(int which) { g_Game.debugMenu.GetSwitch(which).m_Value = true; }

            // The order of these members matters. They are built from top to bottom and destroyed
            // in reverse, so the program goes first, while its factory, the environment and the
            // folder still exist. m_Program takes m_Factory in its initialiser and has to stay
            // below it.
            Kvar::Test::TempFolder m_Folder;
            Kvar::Test::ScopedEnvironmentVariable m_UserData;
            Kvar::Test::ScopedWorkingDirectory m_WorkingFolder;
            Kvar::Test::TestHostWindow m_Window;
            Kvar::Test::TestSleepAndKeepAwake m_Waits;
            Kvar::Test::TestAudioBackend m_Audio;
            Kvar::Test::RecordingDeviceFactory m_Factory;
            GameProgram m_Program{m_Factory};
        };
    }

    // The pass runs from the game's render step in its order; a frame that
    // asks for no overlays draws none, and with every toggle off nothing shows.
    TEST_F(GameDebugOverlaysTest, TheFramesOverlayPassDrawsItsStepsInOrderUnlessTheFrameAsksForNone)
    {
        // Stops at once if the start-up made no device, because the checks for empty text below
        // would say little about the overlays then.
        ASSERT_NE(nullptr, m_Factory.GetDevice());
        Kvar::Test::ReportCapture capture;
        Kvar::Test::DebugTextCapture text;
        g_Game.Render(0.0f);
        EXPECT_TRUE(text.Blocks().empty());

        On(Switch::ShowFPS);
        On(Switch::ShowTimes);
        On(Switch::ShowMemory);
        On(Switch::ShowCommands);
        // The second argument asks for a frame without overlays. Four switches are on by now, so
        // empty text here is the work of that argument and not of the switches.
        g_Game.Render(0.0f, true);
        EXPECT_TRUE(text.Blocks().empty());

        // The capture is still empty at this point, so all the blocks read below come from this
        // one frame. Four switches give five blocks because the memory switch draws two, blocks 2
        // and 3.
        g_Game.Render(0.0f);
        const Blocks& blocks = text.Blocks();
        ASSERT_EQ(5u, blocks.size());
        // 4 the frame rate, 5 the times, 8 the memory texts, 14 the commands.
        EXPECT_EQ(0u, FirstLine(blocks[0]).rfind(u"FPS: ", 0));
        EXPECT_EQ(Point(5, 30), blocks[1].position);
        EXPECT_TRUE(blocks[1].isSplit);
        EXPECT_EQ(u':', blocks[1].columnSeparator);
        ASSERT_EQ(6u, blocks[1].lines.size());
        // rfind with position 0 can only match at the very start, so a result of 0 means "begins
        // with". The time that follows the label changes from run to run and is left unchecked.
        EXPECT_EQ(0u, blocks[1].lines[0].text.rfind(u"RealTime        : ", 0));
        EXPECT_EQ(u"", blocks[1].lines[1].text);
        EXPECT_EQ(u"TicksQueued     : 0", blocks[1].lines[4].text);
        // This text and the statistics line below it hold for a build that defines neither of the
        // two macros they name.
        EXPECT_EQ(u"No Memory Info Available! (ENGINE_DEFINE__COMPILE_IN_DEBUG_MEMORY_FUNCTIONS not #defined)",
                  FirstLine(blocks[2]));
        EXPECT_EQ(Color::GetNamedColor(112), blocks[2].lines[0].color);
        EXPECT_EQ(Color(0.0f, 0.0f, 0.0f, 1.0f), blocks[2].lines[0].backgroundColor);
        EXPECT_EQ(u"ENGINE_DEFINE__COMPILE_IN_DEBUG_STATS not #defined.", FirstLine(blocks[3]));
        EXPECT_EQ(DebugTextRender::Placement::TopRight, blocks[3].placement);
        // The commands: two byte counts, the header, one row per command.
        ASSERT_EQ(3u + CommandID::COUNT, blocks[4].lines.size());
        // The test sends and receives no commands, so both byte counts stay at zero while every
        // command still gets its row.
        EXPECT_EQ(u"OutBytes: 0", blocks[4].lines[0].text);
        EXPECT_EQ(u"InBytes : 0", blocks[4].lines[1].text);
        EXPECT_EQ(DebugTextRender::Placement::TopRight, blocks[4].placement);
        // The content set has no sounds: a button under the cursor misses its hover sound.
        for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
        {
            EXPECT_EQ(0u, report.text.rfind(u"Sound not found: ", 0)) << Kvar::Test::Narrow(report.text);
        }
    }

    // The brush blocks the window painter fills are drawn and emptied each
    // frame while their switch is on, and left alone while it is off.
    TEST_F(GameDebugOverlaysTest, TheBrushBlocksAreDrawnAndEmptiedEachFrame)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::DebugTextCapture text;
        GameDebugStringLists& lists = g_Game.debugStringLists;
        // Puts a line into the list by hand, in place of the window painter, so the test needs no
        // painted window.
        DebugTextRender::PrintWithColors(lists.m_BrushesRendered, u"Brush(Panel) Area[0,0,1,1] Tex[0,0,1,1]");
        // With the switch off the pass neither draws the list nor clears it: the line is still
        // there afterwards, and the next call draws that same line.
        g_Game.debugOverlays.Render(lists);
        EXPECT_TRUE(text.Blocks().empty());
        EXPECT_EQ(1, lists.m_BrushesRendered.Size());

        On(Switch::ShowBrushesRendered);
        g_Game.debugOverlays.Render(lists);
        ASSERT_EQ(1u, text.Blocks().size());
        EXPECT_EQ(Point(0, 100), text.Blocks()[0].position);
        EXPECT_EQ(DebugTextRender::Placement::TopRight, text.Blocks()[0].placement);
        EXPECT_EQ(u"Brush(Panel) Area[0,0,1,1] Tex[0,0,1,1]", FirstLine(text.Blocks()[0]));
        // The list is emptied by the pass that drew it. Without that, each frame would show its
        // own lines below those of all the frames before.
        EXPECT_EQ(0, lists.m_BrushesRendered.Size());
        capture.ExpectNone();
    }

    // Before the simulation starts the network block ends in the red notice,
    // with no player table.
    TEST_F(GameDebugOverlaysTest, TheNetworkBlockWithoutASimulationEndsInTheRedNotice)
    {
        Kvar::Test::ReportCapture capture;
        DebugTextRender::StringList lines;
        // Asks for the lines directly and not through a rendered frame, so neither a switch nor a
        // text capture is needed.
        g_Game.debugOverlays.GetNetworkStateLines(lines);
        ASSERT_LT(0, lines.Size());
        EXPECT_EQ(0u, std::u16string(lines[0].text.Get()).rfind(u"OrvixClient  - ", 0));
        const DebugTextRender::StringInfo& last = lines[lines.Size() - 1];
        EXPECT_EQ(u"Simulation not started...", std::u16string(last.text.Get()));
        EXPECT_EQ(Color::GetNamedColor(112), last.color);
        // The player table is recognised by the word "TickDelta", so no line may contain it,
        // wherever it stands in the block.
        for (const DebugTextRender::StringInfo& line : lines)
        {
            EXPECT_EQ(std::u16string::npos, std::u16string(line.text.Get()).find(u"TickDelta"));
        }
        capture.ExpectNone();
    }

    // The desynchronisation notice shows every frame while the record is
    // set, with every toggle off.
    TEST_F(GameDebugOverlaysTest, TheSyncErrorNoticeShowsEveryFrameWhileTheRecordIsSet)
    {
        Kvar::Test::ReportCapture capture;
        // The three numbers come back in the notice checked below: 3 and 4 as the two sides, 300
        // as the tick.
        g_Game.checkSumSystem.SaveSyncError(g_Game.galaxy, SyncErrorInfo(true, 3, 4, 300));
        // Drops whatever saving the record reported, so the ExpectNone at the end speaks for the
        // drawing alone.
        capture.TakeAll();
        Kvar::Test::DebugTextCapture text;
        // Two passes over one record must give two blocks. A notice that was used up by its first
        // drawing would give one.
        for (int frame = 0; frame < 2; ++frame)
        {
            g_Game.debugOverlays.Render(g_Game.debugStringLists);
        }
        ASSERT_EQ(2u, text.Blocks().size());
        for (const Kvar::Test::DebugTextCapture::Block& block : text.Blocks())
        {
            EXPECT_EQ(u"Sync Error detected between :3 and :4 at tick:300", FirstLine(block));
            EXPECT_EQ(Color::GetNamedColor(112), block.lines[0].color);
        }
        // Clears the record, so the third pass adds nothing and the count stays at 2. It also
        // keeps the notice out of later tests, because the system belongs to the global g_Game.
        g_Game.checkSumSystem.Reset();
        g_Game.debugOverlays.Render(g_Game.debugStringLists);
        EXPECT_EQ(2u, text.Blocks().size());
        capture.ExpectNone();
    }

    // "Show Music" sets the music block against the right edge by its
    // widest line; "Show Sounds" counts what plays.
    TEST_F(GameDebugOverlaysTest, TheMusicBlockSitsAgainstTheRightEdgeAndTheSoundsBlockCountsWhatPlays)
    {
        Kvar::Test::ReportCapture capture;
        // Makes each character 10 pixels wide, so the expected position of the music block can be
        // worked out from character counts.
        Kvar::Test::TestTextMeasurer measurer(10, 16);
        Kvar::Test::DebugTextCapture text;
        On(Switch::ShowMusic);
        On(Switch::ShowSounds);
        g_Game.debugOverlays.RenderStatusOverlays();
        ASSERT_EQ(2u, text.Blocks().size());
        // The sounds come first although the music switch was turned on first: the order belongs
        // to the pass, not to the switches.
        const Kvar::Test::DebugTextCapture::Block& sounds = text.Blocks()[0];
        EXPECT_EQ(Point(5, 5), sounds.position);
        EXPECT_EQ(u"ChannelsPlaying: 0", sounds.lines[1].text);
        EXPECT_EQ(u"Sounds: 0", sounds.lines[6].text);
        ASSERT_EQ(9u, sounds.lines.size());
        const Kvar::Test::DebugTextCapture::Block& music = text.Blocks()[1];
        // The measurer counts no trailing space.
        size_t widest = 0;
        for (const Kvar::Test::DebugTextCapture::Line& line : music.lines)
        {
            // find_last_not_of gives an index, so one is added to get a length: "abc  " yields 2
            // and counts as 3 characters. A line that is empty or all spaces yields npos and
            // counts as 0.
            const size_t last = line.text.find_last_not_of(u' ');
            widest = std::max(widest, last == std::u16string::npos ? 0 : last + 1);
        }
        // The left edge is the client width less the widest line less a margin of 5. With a client
        // 800 wide and a widest line of 20 characters that is 800 - 200 - 5 = 595.
        EXPECT_EQ(Point(g_Core.GetClientWidth() - 10 * int(widest) - 5, 10), music.position);
        capture.ExpectNone();
    }

    // The overlays only look: 100 ticks of a galaxy with its ships selected
    // leave the same full checksum and deterministic stream with every
    // switch on as with none.
    TEST_F(GameDebugOverlaysTest, EveryOverlayOnLeavesTheGalaxyAndTheStreamAsNone)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::DebugTextCapture text;
        // Builds the same small galaxy from scratch, runs it with the overlays on or off, and
        // returns the checksum with the next two numbers of the deterministic stream. The two
        // calls may differ in nothing but isOn, or the comparison below loses its meaning.
        const auto run = [](bool isOn) {
            // Both runs start from the same seed, since the stream is global and the first run
            // would otherwise leave it further along for the second.
            g_Core.GetDeterministicRandomStream().Seed(5);
            Kvar::Test::TestWorld world(2);
            Kvar::Test::TestEntity& star = world.Create(Kvar::Test::TestKind::Star);
            Kvar::Test::TestEntity& planet = world.Create(Kvar::Test::TestKind::Planet);
            planet.SetParent(&star);
            std::vector<Kvar::Test::TestEntity*> ships;
            for (int i = 0; i < 3; ++i)
            {
                Kvar::Test::TestEntity& ship = world.Create(Kvar::Test::TestKind::Frigate |
                                                            Kvar::Test::TestKind::ShipPhysics |
                                                            Kvar::Test::TestKind::Orders);
                // The owner indices come out as 0, 1 and 0, so the overlays meet ships of two
                // different players.
                ship.SetPlayerIndex(i % 2, 0);
                ship.SetParent(&planet);
                ship.hasUserInterface = true;
                ship.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(50.0f * float(i), 0.0f, 0.0f));
                ship.SetArriveGoal(GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 500.0f)));
                g_Selection.AddEntity(&ship);
                ships.push_back(&ship);
            }
            // Sets every switch to the value under test first; the loop after it then takes back
            // those that would change the game itself.
            for (int which = 0; which < Switch::EnumSize; ++which)
            {
                g_Game.debugMenu.GetSwitch(which).m_Value = isOn;
            }
            // Switches that act rather than show stay off.
            for (const int acting : {Switch::ShowProfiler, Switch::DamageDisabled, Switch::HyperspaceDisabled,
                                     Switch::InstantBuildTimes, Switch::InstantAbilityCooldowns,
                                     Switch::NoSlotRestrictions, Switch::InfiniteAntiMatter,
                                     Switch::MaxPlanetPopulation, Switch::WeaponsDisabled, Switch::AIDisabled,
                                     Switch::AutoCastDisabled, Switch::AutoAttackDisabled,
                                     Switch::AIAlwaysAcceptAlliances, Switch::AllEntitiesVisible,
                                     Switch::SkipToNextTrack, Switch::PlayActivePlayerAnnouncement,
                                     Switch::StopAllSounds, Switch::ForceShowSimulationValues})
            {
                // Changes nothing in the run with the overlays off. In the other run it leaves on
                // only the switches that show something. A new switch that alters the simulation
                // has to join this list, or the two checksums may differ for a reason other than
                // drawing.
                g_Game.debugMenu.GetSwitch(acting).m_Value = false;
            }
            // The overlays are drawn after every tick, not once at the end, so a change they made
            // to the galaxy would carry into the ticks that follow and have a chance to reach the
            // checksum.
            for (int tick = 0; tick < 100; ++tick)
            {
                world.Tick();
                g_Game.debugOverlays.Render(g_Game.debugStringLists);
            }
            SwitchAllOff();
            // Read before the two draws below, so the test's own use of the stream comes after
            // everything it measures.
            const uint32_t checkSum = world.GetCheckSum();
            RandomStream& stream = g_Core.GetDeterministicRandomStream();
            // A single extra draw made by an overlay would shift the sequence and change these
            // values. Two numbers from a wide range make a chance match unlikely. The braces fix
            // the order of the two calls from left to right.
            const std::vector<int> next = {stream.RandomInt(0, 1000000), stream.RandomInt(0, 1000000)};
            for (Kvar::Test::TestEntity* ship : ships)
            {
                // g_Selection is global and outlives the world of this run, so it has to let go of
                // the ships before the lambda returns.
                g_Selection.OnEntityReleased(ship);
            }
            return std::make_pair(checkSum, next);
        };
        const auto without = run(false);
        const auto with = run(true);
        EXPECT_EQ(without.first, with.first);
        EXPECT_EQ(without.second, with.second);
        // Shows that the overlays really drew something. Without this check, two equal runs could
        // simply mean that nothing was rendered.
        EXPECT_FALSE(text.Blocks().empty());
        // The window overlay's brush is not in an empty data folder; the
        // glow's targets are listed once for the hundred frames of "Show
        // Bloom Composition Steps", unless an earlier test already saw it on.
        int brushMisses = 0;
        // Every report must fall into one of three groups: the missing brush, the head of a target
        // list, or a line within such a list. Anything else fails with its text.
        int targetLists = 0;
        for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
        {
            if (report.text == u"Failed to find brush: DebugOverlay\n")
            {
                ++brushMisses;
            }
            else if (report.text.rfind(u"Total MB: ", 0) == 0)
            {
                ++targetLists;
            }
            else
            {
                EXPECT_TRUE(report.text.find(u" MB - m_") != std::u16string::npos ||
                            report.text == u"----------------------------------\n")
                    << Kvar::Test::ToUtf8(report.text);
            }
        }
        // One report for a hundred frames: a brush that is not found must not be reported again on
        // each frame.
        EXPECT_EQ(1, brushMisses);
        EXPECT_LE(targetLists, 1);
    }

    // The client update strip starts 10 pixels right of and 20 above the
    // bottom bar's top-left corner, one pixel further right per entry, each
    // in the colour of its count.
    TEST(GameDebugOverlaysStripTest, TheClientUpdateStripSitsAboveTheBottomBar)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::HUDDriver driver(1024, 768);
        const BottomWindow* bar = g_HUD.GetBottomWindow();
        ASSERT_NE(nullptr, bar);
        ASSERT_LT(0, bar->area.top) << "the bar stands clear of the screen's top";
        Kvar::Test::RecordingDeviceSetup setup;
        // Describes the effect file to the recording device, with one technique and one texture
        // parameter. The setup is passed to the scope below, so it has to be complete by then.
        setup.effects[u"Prim2D.fx"] =
            Kvar::Test::RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_TextureDiffuse0"});
        Kvar::Test::RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim2D}, setup);
        // This is a reference to the live history in g_Game, while the next line takes a copy. The
        // copy is put back at the end, so the entries made here do not stay for later tests.
        auto& history = g_Game.multiPlayerUpdate.m_TicksRunHistory;
        const auto saved = history;
        history.Reset(1000);
        history.PushBack(1);
        history.PushBack(3);
        capture.TakeAll();
        device.Device().ClearLog();
        g_Game.debugOverlays.RenderClientUpdateStatusOverlay();
        // Two history entries make two quads of four vertices each: 0 to 3 and 4 to 7.
        Prim2DVertex vertices[8];
        // The recorded buffer may be longer than eight vertices but not shorter, or the copy below
        // would read past its end.
        ASSERT_LE(sizeof(vertices), device.Device().VertexBytes().size());
        std::memcpy(vertices, device.Device().VertexBytes().data(), sizeof(vertices));
        // Takes the smallest x and the smallest y among the four vertices from the given index, so
        // the test does not depend on the order in which a quad lists its corners.
        const auto corner = [&](int first) {
            float x = vertices[first].x;
            float y = vertices[first].y;
            for (int i = first; i < first + 4; ++i)
            {
                x = std::min(x, vertices[i].x);
                y = std::min(y, vertices[i].y);
            }
            return std::make_pair(x, y);
        };
        // The tolerance of 0.5 leaves room for a shift of half a pixel against the window's
        // whole-number coordinates.
        EXPECT_NEAR(float(bar->area.left + 10), corner(0).first, 0.5f);
        EXPECT_NEAR(float(bar->area.top - 20), corner(0).second, 0.5f);
        // Compares the two quads with each other, where a shift common to both cancels out, so the
        // tolerance can be much tighter than above.
        EXPECT_NEAR(corner(0).first + 1.0f, corner(4).first, 0.01f);
        EXPECT_EQ(Color::GetNamedColor(112).GetPacked(), vertices[0].diffuse);
        EXPECT_EQ(Color::GetNamedColor(50).GetPacked(), vertices[4].diffuse);
        history = saved;
        capture.ExpectNone();
    }

    // No entity is created here. The counts are written straight into four loaded definitions, and
    // the lines made from them are checked: 5 comes first, the two with 3 follow in manifest
    // order, and the one with 0 is left out, which makes three lines from four definitions.
    TEST(GameDebugOverlaysCountsTest, CreateCountsListTheCreatedDefinitionsMostFirstAndTiesInManifestOrder)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestDefinitions definitions;
        // The index into this array is shared with wideNames and counts, so the three must keep
        // the same order.
        const char* names[] = {"Frigate_A", "Frigate_B", "Frigate_C", "Frigate_D"};
        const char16_t* wideNames[] = {u"Frigate_A", u"Frigate_B", u"Frigate_C", u"Frigate_D"};
        for (const char* name : names)
        {
            definitions.Add(name, "entityType \"Frigate\"\r\nmass 1\r\nradius 1\r\n");
        }
        // The tests' own frigate record: the game's wants more keys than
        // these files hold, and a file that does not read whole loads nothing.
        definitions.UseTestEntity(EntityType::Frigate);
        definitions.Load();
        capture.TakeAll();
        EntitySystem& system = definitions.GetSystem();
        // Created 3, never, 5 and 3 times.
        const int counts[] = {3, 0, 5, 3};
        std::vector<std::u16string> expected(3);
        // Finds each definition by its name and not by its position, because the test takes no
        // manifest order for granted.
        for (int i = 0; i < system.GetManifestCount(); ++i)
        {
            EntityDef* def = system.GetManifest(i).def;
            ASSERT_NE(nullptr, def);
            const std::u16string name = def->name.GetText();
            for (int n = 0; n < 4; ++n)
            {
                if (name == wideNames[n])
                {
                    def->instanceCount = counts[n];
                }
            }
        }
        DebugTextRender::StringList lines;
        GameDebugOverlays::GetEntityCreateCountLines(lines, system);
        ASSERT_EQ(3, lines.Size());
        // Cuts the line at its first space, so "Frigate_C   5" gives "Frigate_C". It relies on the
        // names having no spaces in them.
        const auto nameOf = [&lines](int line) {
            const std::u16string text = lines[line].text.Get();
            return text.substr(0, text.find(u' '));
        };
        // Takes what follows the last space, so "Frigate_C   5" gives "5" however wide the padding
        // between name and count is.
        const auto countOf = [&lines](int line) {
            const std::u16string text = lines[line].text.Get();
            return text.substr(text.find_last_of(u' ') + 1);
        };
        EXPECT_EQ(u"Frigate_C", nameOf(0));
        EXPECT_EQ(u"5", countOf(0));
        EXPECT_EQ(u"3", countOf(1));
        EXPECT_EQ(u"3", countOf(2));
        // The tie keeps the manifest's order.
        int manifestA = -1;
        int manifestD = -1;
        for (int i = 0; i < system.GetManifestCount(); ++i)
        {
            const std::u16string name = system.GetManifest(i).def->name.GetText();
            manifestA = name == u"Frigate_A" ? i : manifestA;
            manifestD = name == u"Frigate_D" ? i : manifestD;
        }
        EXPECT_EQ(manifestA < manifestD ? u"Frigate_A" : u"Frigate_D", nameOf(1));
        for (int i = 0; i < system.GetManifestCount(); ++i)
        {
            // The counts stood for entities that never existed, so they return to zero before the
            // definitions are torn down.
            system.GetManifest(i).def->instanceCount = 0;
        }
        capture.ExpectNone();
    }

    // Fills a settings object by hand for each row and checks the text made from it. The block
    // always has nine lines: an unknown device type leaves its name blank and adds one report, but
    // drops no line.
    TEST(EntityDebugDrawingsTest, TheDeviceSetupLinesNameTheDeviceTypeAndReportAnUnknownOne)
    {
        struct Row
        {
            int type;
            const char16_t* line;
            int reports;
        };
        const Row rows[] = {{0, u"DevType: HAL", 0}, {1, u"DevType: REF", 0}, {2, u"DevType: SW", 0},
                            {3, u"DevType: ", 1}};
        for (const Row& row : rows)
        {
            // Each row has a capture of its own, so the number of reports counted at the end
            // belongs to that row alone.
            Kvar::Test::ReportCapture capture;
            DeviceSettings settings;
            settings.deviceType = row.type;
            settings.backBufferWidth = 800;
            settings.backBufferHeight = 600;
            DebugTextRender::StringList lines;
            EntityDebugDrawings::GetDeviceSetupLines(lines, settings);
            ASSERT_EQ(9, lines.Size()) << row.type;
            // The ordinal is not set by the test, so the 0 is the value a new DeviceSettings
            // starts with.
            EXPECT_EQ(u"Adapter Ordinal: 0", std::u16string(lines[0].text.Get()));
            EXPECT_EQ(u"Resolution: 800 x 600", std::u16string(lines[5].text.Get()));
            EXPECT_EQ(row.line, std::u16string(lines[6].text.Get())) << row.type;
            EXPECT_EQ(u"VertexProcessing: ", std::u16string(lines[7].text.Get()));
            EXPECT_EQ(size_t(row.reports), capture.TakeTexts().size()) << row.type;
        }
    }

    // A factory without a builder of its own shows the builder of the orbit
    // body above it; an entity with neither shows nothing.
    TEST(EntityDebugDrawingsTest, AFactoryShowsTheBuilderOfItsOrbitBody)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::DebugTextCapture text;
        Kvar::Test::TestWorld world;
        // The drawings read their switches from the menu they are given. This one belongs to the
        // test, so the menu in g_Game needs no resetting afterwards.
        GameDebugMenu menu(g_Game);
        menu.GetSwitch(GameDebugMenu::Switch::ShowIShipBuilderInfo).m_Value = true;
        const EntityDebugDrawings drawings(menu);
        Kvar::Test::TestEntity& planet = world.Create(Kvar::Test::TestKind::Planet);
        Kvar::Test::TestEntity& module = world.Create(Kvar::Test::TestKind::PlanetModule);
        module.SetParent(&planet);
        Kvar::Test::TestEntity& ship = world.Create(Kvar::Test::TestKind::Frigate);
        ship.SetParent(&planet);
        ASSERT_EQ(nullptr, module.GetIShipBuilderPtr());

        // The ship has the same parent as the module, and that parent has a builder, yet nothing
        // is drawn. The step up to the orbit body is taken for the factory and not for just any
        // child.
        drawings.RenderShipBuilderInfo(ship);
        EXPECT_TRUE(text.Blocks().empty());
        drawings.RenderShipBuilderInfo(module);
        ASSERT_EQ(1u, text.Blocks().size());
        std::vector<std::u16string> expected;
        // Asks the planet itself for its text, so the block drawn for the module can be matched
        // against the planet's builder by its number of lines.
        planet.IShipBuilder::PrintRequestDebugText(expected);
        ASSERT_EQ(expected.size(), text.Blocks()[0].lines.size());
        EXPECT_EQ(u"numRequests:0", text.Blocks()[0].lines[0].text);
        EXPECT_EQ(Point(5, 5), text.Blocks()[0].position);
        capture.ExpectNone();
    }

    // Two entities without an owner get IDs that lie 138 apart, 5 and 143. Since 143 modulo 138 is
    // 5, both must take named colour 5, which also holds the table's size at 138.
    TEST(EntityDebugDrawingsTest, AnUnownedSpheresColourIsItsIDModuloTheNamedColours)
    {
        Kvar::Test::TestWorld world;
        Kvar::Test::TestEntity& a = world.Create(0u);
        a.SetEntityID(5);
        Kvar::Test::TestEntity& b = world.Create(0u);
        b.SetEntityID(5 + 138);
        EXPECT_EQ(Color::GetNamedColor(5), EntityDebugDrawings::GetSphereColor(a));
        EXPECT_EQ(EntityDebugDrawings::GetSphereColor(a), EntityDebugDrawings::GetSphereColor(b));
    }

    TEST(EntityDebugDrawingsTest, TheSelectionDistanceNeedsTwoSelectedAndMeasuresTheFirstTwo)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::DebugTextCapture text;
        Kvar::Test::TestWorld world;
        GameDebugMenu menu(g_Game);
        menu.GetSwitch(GameDebugMenu::Switch::ShowDistances).m_Value = true;
        const EntityDebugDrawings drawings(menu);
        Selection selection;
        std::vector<Kvar::Test::TestEntity*> ships;
        for (int i = 0; i < 3; ++i)
        {
            Kvar::Test::TestEntity& ship = world.Create(0u);
            ship.hasUserInterface = true;
            ship.radius = 5.0f;
            // The ships stand at x = 0, 100 and 200, each with a radius of 5.
            ship.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(100.0f * float(i), 0.0f, 0.0f));
            ships.push_back(&ship);
        }
        selection.AddEntity(ships[0]);
        drawings.RenderSelectionDistance(selection);
        EXPECT_TRUE(text.Blocks().empty());

        // Three are selected now, but only one block may appear, so the third entity adds no
        // further distance.
        selection.AddEntity(ships[1]);
        selection.AddEntity(ships[2]);
        drawings.RenderSelectionDistance(selection);
        ASSERT_EQ(1u, text.Blocks().size());
        // The names are read in the selection's own order, because that order decides which entity
        // stands on which side of the arrow.
        auto it = selection.GetSelectedEntities().begin();
        FixedString<256> first;
        FixedString<256> second;
        (*it)->GetDebugName(first);
        (*++it)->GetDebugName(second);
        const std::u16string line = FirstLine(text.Blocks()[0]);
        // The distance is measured between the spheres and not between their centres: neighbours
        // are 100 apart, less a radius of 5 on each side, which leaves 90.
        EXPECT_EQ(std::u16string(first.Get()) + u" -> " + second.Get() + u" = 90", line);
        EXPECT_EQ(Color::GetNamedColor(112), text.Blocks()[0].lines[0].color);
        for (Kvar::Test::TestEntity* ship : ships)
        {
            selection.OnEntityReleased(ship);
        }
        capture.ExpectNone();
    }
}
