// The run-time parts of entities that belong to the entity model: the empire
// window's records and their saved flag, the game event throttle times, the
// voice lines of a unit, the user interface's selection state, and the
// per-camera render caches.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Sound/SoundTestFixture.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IGameEvent.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Interfaces/RenderVisibility.h"
#include "Game/Entity/LocalState.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"
#include "Support/TestGalaxyView.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Entity's constructor takes a definition, so the test entities need one. It has no state
        // of its own, so reading and writing it move nothing through the archive.
        class PartsDef final : public EntityDef
        {
        public:
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };

        // A planet's parts of this model, saved as a planet saves them, and
        // a damage part that may be dead.
        class PartsEntity final : public Entity,
                                  public IEmpireWindow,
                                  public IGameEvent,
                                  public IUserInterface,
                                  public IDamage,
                                  public Archivable
        {
        public:
            // The same static definition goes to Entity for every instance, while IEmpireWindow is
            // given the object itself. Both happen before any member of this class is set up.
            explicit PartsEntity(bool isFighter = false)
                : Entity(&s_Def)
                , IEmpireWindow(this)
                , m_IsFighter(isFighter)
            {
            }

            KVAR_ENTITY_ACCESSORS(IEmpireWindow)
            KVAR_ENTITY_ACCESSORS(IGameEvent)
            KVAR_ENTITY_ACCESSORS(IUserInterface)
            KVAR_ENTITY_ACCESSORS(IDamage)

            bool IsDead() const override { return isDead; }
            // Fixed answers that fill in the interfaces; the tests below do not check them.
            float GetMinZoomDistance() const override { return 1.0f; }
            Brush* GetPicture() const override { return nullptr; }
            // Fighters stay selectable while they die.
            bool IsSelectable(const Entity* entity) const override
            {
                // A fighter returns true before the base check runs, so isDead plays no part for
                // it. IsSelectableByBox is not overridden, so box selection follows the base rule
                // for fighters too.
                return m_IsFighter || IUserInterface::IsSelectable(entity);
            }

            // The order must mirror Write: window records, event times, then the trailing number.
            // Swapping two steps on one side only would make each part read the other's items.
            void Read(Archive& archive) override
            {
                IEmpireWindow::Load(archive);
                IGameEvent::Load(archive);
                archive.ReadInt(u"after", after);
            }
            void Write(Archive& archive) override
            {
                IEmpireWindow::Save(archive);
                IGameEvent::Save(archive);
                archive.WriteInt(u"after", after);
            }

            bool isDead = false;
            // Written last, behind both parts, as a marker. If a part reads too many or too few
            // items, this value no longer comes back as it was saved.
            int after = 0;

        private:
            // Static, so it does not depend on the construction of any one entity. A plain member
            // would not yet be constructed when the Entity base receives its address.
            static inline PartsDef s_Def;
            bool m_IsFighter;
        };

        // Local state off while it lives.
        struct LocalStateOff
        {
            LocalStateOff() { g_IsWritingLocalState = false; }
            // Sets the flag to true instead of putting back an earlier value, so the guard expects
            // local state to be on when it is created. Of two nested guards, the inner one would
            // switch it on again early.
            ~LocalStateOff() { g_IsWritingLocalState = true; }
        };

        // Counts matches that may overlap, because each search starts one character after the last
        // hit: "aa" is found twice in "aaa".
        size_t CountOf(const std::string& text, const std::string& part)
        {
            size_t count = 0;
            for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            {
                ++count;
            }
            return count;
        }
    }

    TEST(EmpireWindowTest, NewRecordsAreExpandedAndResetOncePerRebuild)
    {
        Kvar::Test::ReportCapture capture;
        PartsEntity entity;
        // Held by reference, so the changes below act on the entity's own record and Reset works
        // on the same one.
        EmpireWindowInfo& info = entity.GetInfo(0);
        EXPECT_TRUE(info.areChildrenVisible);
        // No rebuild has touched the record yet. As -1 differs from the 3 passed below, the first
        // Reset does its work.
        EXPECT_EQ(info.generation, -1);
        EXPECT_FALSE(entity.IsPinned());

        // Every field is moved off its reset value first, so the checks after Reset can tell a
        // cleared field from one that was left alone.
        info.areChildrenVisible = false;
        info.children.PushBack(&entity);
        info.layoutValues[2][3] = 7;
        info.layoutIndices[1] = 4;
        info.Reset(3);
        EXPECT_EQ(info.generation, 3);
        EXPECT_EQ(info.children.Size(), 0);
        EXPECT_EQ(info.layoutValues[2][3], 0);
        EXPECT_EQ(info.layoutIndices[1], -1);
        EXPECT_FALSE(info.areChildrenVisible) << "the entity's own";

        // The same rebuild again keeps what the window laid out since.
        info.children.PushBack(&entity);
        // The record already carries generation 3, so this call returns with the child still
        // listed. Clearing again would lose entries when one rebuild reaches the same record
        // twice.
        info.Reset(3);
        EXPECT_EQ(info.children.Size(), 1);
        info.children.Clear();

        EXPECT_EQ(entity.GetEmpireWindowCategory(), -1);
        // Asking for the default category gives -1 and also raises a report. It is taken here, so
        // that the check at the end covers just the calls that follow.
        capture.Expect({u"false"});
        EXPECT_EQ(entity.GetInfoIndexForChildren(), 0);
        EXPECT_FALSE(entity.IsListed());
        EXPECT_FALSE(entity.CanGroupWith(&entity));
        EXPECT_EQ(entity.GetIcon(), nullptr) << "no HUD part, no icon";
        capture.ExpectNone();
    }

    TEST(EmpireWindowTest, SavedStateRoundTripsInBothForms)
    {
        Kvar::Test::ReportCapture capture;
        PartsEntity entity;
        // New records start expanded, so a collapsed one proves that the flag came from the file
        // and not from the constructor.
        entity.GetInfo(0).areChildrenVisible = false;
        entity.SetLastGameEventTime(0, 12.5f);
        // Types run from 0 to 168, so these two are the ends of the list. Type 1 stays unset, to
        // show that NEVER survives saving as well.
        entity.SetLastGameEventTime(168, 99.0f);
        entity.after = 42;
        Kvar::Test::ExpectArchiveRoundTrip(entity, u"planet", true);

        PartsEntity loaded;
        Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(entity, u"planet", ArchiveForm::Binary, true), loaded, u"planet",
                              true);
        EXPECT_FALSE(loaded.GetInfo(0).areChildrenVisible);
        EXPECT_EQ(loaded.GetLastGameEventTime(0), 12.5f);
        EXPECT_EQ(loaded.GetLastGameEventTime(168), 99.0f);
        EXPECT_EQ(loaded.GetLastGameEventTime(1), IGameEvent::NEVER);
        EXPECT_EQ(loaded.after, 42);
        capture.ExpectNone();
    }

    TEST(EmpireWindowTest, WithoutLocalStateAPlanetSavesZeroTimesAndNoExpandedFlag)
    {
        Kvar::Test::ReportCapture capture;
        PartsEntity entity;
        entity.SetLastGameEventTime(5, 12.5f);
        // Written while local state is still on. It shows that the flag normally appears once,
        // which gives the zero count below its meaning.
        const std::string withLocal = Kvar::Test::WriteArchiveFile(entity, u"planet", ArchiveForm::Text, true);
        EXPECT_EQ(CountOf(withLocal, "areChildrenVisible"), 1u);

        // Takes effect from this line to the end of the test, so the first file must be written
        // before it.
        LocalStateOff off;
        const std::string text = Kvar::Test::WriteArchiveFile(entity, u"planet", ArchiveForm::Text, true);
        EXPECT_EQ(CountOf(text, "areChildrenVisible"), 0u);
        EXPECT_EQ(CountOf(text, "lastGameEventTimeCount 169"), 1u);
        // The space at the end of the searched text keeps the lastGameEventTimeCount line out of
        // the count.
        EXPECT_EQ(CountOf(text, "lastGameEventTime "), 169u);
        // With the total of 169 above, this means that every time line starts with 0, including
        // type 5, which holds 12.5 in memory.
        EXPECT_EQ(CountOf(text, "lastGameEventTime 0"), 169u) << text.substr(0, 400);
        capture.ExpectNone();
    }

    TEST(EmpireWindowTest, AGameEventCountOtherThanTheTypesIsReportedAndReadInStep)
    {
        PartsEntity saved;
        for (int type = 0; type < 169; ++type)
        {
            // Each type gets its own number as its time, so a list that is read one place off
            // shows up in the values.
            saved.SetLastGameEventTime(type, float(type));
        }
        saved.after = 7;
        const std::string written = Kvar::Test::WriteArchiveFile(saved, u"planet", ArchiveForm::Text, true);
        const std::string countLine = "lastGameEventTimeCount 169";
        const size_t countAt = written.find(countLine);
        // Adding 2 steps over the line break, so this is where the first time line begins. lineEnd
        // is found the same way, and timeLine therefore includes its own break and can be inserted
        // as a whole line.
        const size_t firstTime = written.find("\r\n", countAt) + 2;
        const size_t lineEnd = written.find("\r\n", firstTime) + 2;
        const std::string timeLine = written.substr(firstTime, lineEnd - firstTime);
        ASSERT_NE(countAt, std::string::npos);

        // One time more than the types: read and dropped.
        std::string longer = written;
        // The copy of time 0 goes in front, making the list 0, 0, 1 and so on up to 168. Type 1
        // then reads 0, type 168 reads 167, and the 170th item is left over. The insertion lies
        // behind countAt, so that offset still holds for the replacement.
        longer.insert(firstTime, timeLine);
        longer.replace(countAt, countLine.size(), "lastGameEventTimeCount 170");
        // Two times only: the rest keep theirs.
        const size_t thirdTime = written.rfind("\n", written.find("lastGameEventTime 2", firstTime)) + 1;
        // Both cuts fall at the start of a line, so the shorter file keeps times 0 and 1 and goes
        // straight on with the marker's line.
        const size_t afterLine = written.rfind("\n", written.find("after", thirdTime)) + 1;
        std::string shorter = written.substr(0, thirdTime) + written.substr(afterLine);
        shorter.replace(countAt, countLine.size(), "lastGameEventTimeCount 2");

        const struct
        {
            const std::string* file;
            const char16_t* count;
            float second;
            float last;
        } cases[] = {{&longer, u"170", 0.0f, 167.0f}, {&shorter, u"2", 1.0f, IGameEvent::NEVER}};
        for (const auto& c : cases)
        {
            // Created anew for each case, so the reports of one file are not counted against the
            // next.
            Kvar::Test::ReportCapture capture;
            PartsEntity loaded;
            EXPECT_TRUE(Kvar::Test::ReadObjectDroppingItems(*c.file, loaded, u"planet", true)) << "the read failed";
            capture.ExpectWhat(
                {u"lastGameEventTimeCount: the list always holds 169 items, not " + std::u16string(c.count) + u".\n"});
            // The marker follows the list, so 7 shows that the reader stopped at the right item
            // whether the count was too high or too low.
            EXPECT_EQ(loaded.after, 7);
            EXPECT_EQ(loaded.GetLastGameEventTime(1), c.second);
            EXPECT_EQ(loaded.GetLastGameEventTime(168), c.last);
        }
    }

    TEST(GameEventTest, TimesOutsideTheTypesAreReportedAndNeverStored)
    {
        Kvar::Test::ReportCapture capture;
        PartsEntity entity;
        entity.SetLastGameEventTime(169, 5.0f);
        entity.SetLastGameEventTime(-1, 5.0f);
        // One report per call, in call order: 169 breaks the upper bound and -1 the lower.
        capture.Expect({u"i < MAX_SIZE", u"i >= 0"});
        // The last valid slot is untouched, so 169 was not clamped down to 168.
        EXPECT_EQ(entity.GetLastGameEventTime(168), IGameEvent::NEVER);
    }

    TEST(UserInterfaceTest, HighlightFadesOverThreeSecondsOfRealTime)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        PartsEntity entity;
        // Selection times are in seconds and the fake clock is set in milliseconds, so 10.0 here
        // matches 10000 in the first case.
        entity.selectedTime = 10.0f;
        entity.selectionChangeTime = 10.0f;
        entity.isSelected = true;
        // At 11500 ms, 1.5 of the 3 seconds have passed, which leaves 0.5. At 13000 ms the fade is
        // complete, and 20000 ms checks that the value stays at 0 and does not turn negative.
        const struct
        {
            uint32_t milliseconds;
            float intensity;
        } cases[] = {{10000, 1.0f}, {11500, 0.5f}, {13000, 0.0f}, {20000, 0.0f}};
        for (const auto& c : cases)
        {
            clock.SetRealTime(c.milliseconds);
            EXPECT_NEAR(entity.GetHighlightIntensity(), c.intensity, 1e-5f) << c.milliseconds;
        }
        capture.ExpectNone();
    }

    TEST(UserInterfaceTest, ADeadShipIsNotSelectableADeadFighterIs)
    {
        PartsEntity ship;
        PartsEntity fighter(true);
        // Checked while alive, so that the refusals below can be put down to isDead alone.
        EXPECT_TRUE(ship.IsSelectable(&ship));
        ship.isDead = true;
        fighter.isDead = true;
        EXPECT_FALSE(ship.IsSelectable(&ship));
        EXPECT_FALSE(ship.IsSelectableByBox(&ship));
        EXPECT_TRUE(fighter.IsSelectable(&fighter));
        EXPECT_FALSE(fighter.IsSelectableByBox(&fighter));
    }

    TEST(RenderVisibilityTest, StaleValuesAreReportedAndGiven)
    {
        Kvar::Test::ReportCapture capture;
        RenderVisibility visibility;
        visibility.m_CameraID = CameraID::Main;
        visibility.m_RenderBasis.m_Position = GalaxyPosition(0, 0, 0, Vector3(1.0f, 2.0f, 3.0f));
        visibility.m_ScreenPoint = Point{4, 5};
        // Four different numbers, so a mix-up of the edges would show: right must come back as 3
        // and bottom as 4.
        visibility.m_ScreenRectangle = Rectangle{1, 2, 3, 4};
        visibility.m_IsOnScreen = true;
        // The basis and the screen values carry separate frame stamps. Each getter compares its
        // own with the camera's frame, 6 at first.
        visibility.m_RenderBasisFrame = 6;
        visibility.m_ScreenSpaceFrame = 6;

        {
            Kvar::Test::TestCamera camera;
            camera.frame = 6;
            EXPECT_EQ(visibility.GetRenderBasis().m_Position, visibility.m_RenderBasis.m_Position);
            EXPECT_EQ(visibility.GetScreenPosition().x, 4);
            EXPECT_EQ(visibility.GetScreenRect().right, 3);
            capture.ExpectNone();

            // The frame still matches, but an inactive camera is enough to make the screen values
            // stale. The getter reports this and still returns the stored point.
            camera.isActive = false;
            EXPECT_EQ(visibility.GetScreenPosition().y, 5);
            capture.Expect({u"IsScreenSpaceInfoValid()"});

            camera.isActive = true;
            // Now the camera is active and the frame differs, 7 against the stored 6, so both
            // kinds of value are reported, each by its own check.
            camera.frame = 7;
            EXPECT_EQ(visibility.GetRenderBasis().m_Position, visibility.m_RenderBasis.m_Position);
            EXPECT_EQ(visibility.GetScreenRect().bottom, 4);
            capture.Expect({u"IsRenderBasisValid()", u"IsScreenSpaceInfoValid()"});
        }
        // No camera at all: nothing is this frame's.
        EXPECT_EQ(visibility.GetScreenPosition().x, 4);
        capture.Expect({u"IsScreenSpaceInfoValid()"});
    }

    namespace
    {
        using UnitSoundTest = Kvar::Test::SoundTest;

        // Gives the name of the last entry in the playing list, which the test takes as the newest
        // sound. The null checks let a sound that failed to play show up as a wrong name and not
        // as a crash.
        std::u16string LastPlayedName()
        {
            const int count = g_SoundSystem.GetPlayingCount();
            Sound* sound = count > 0 ? g_SoundSystem.GetPlayingSound(count - 1) : nullptr;
            return sound != nullptr && sound->GetSoundData() != nullptr ? sound->GetSoundData()->name.Get() : u"";
        }
    }

    TEST_F(UnitSoundTest, OneSoundRepeatsTwoNeverRepeatForOneTypeAndTheGameStreamIsUntouched)
    {
        UpdateUntilAudible();
        IUnitSoundDefinition def;
        // The three cases of the test: one sound for ONSELECTED, two for ONCREATION, and none for
        // ONSTARTPHASEJUMP.
        def.GetSounds(UnitSoundType::ONSELECTED).Add(SoundID(u"LASER"));
        def.GetSounds(UnitSoundType::ONCREATION).Add(SoundID(u"LASER"));
        def.GetSounds(UnitSoundType::ONCREATION).Add(SoundID(u"SPARK"));
        IUnitSound unit(&def);
        // A copy, not a reference. The stream belongs to the global core, so it is put back at the
        // end to leave other tests unaffected.
        const RandomStream saved = g_Core.GetDeterministicRandomStream();
        g_Core.GetDeterministicRandomStream().Seed(1234);
        // Snapshot of the freshly seeded state, compared with the live stream once all the picks
        // are done.
        const RandomStream gameStream = g_Core.GetDeterministicRandomStream();

        const int playsBefore = audio.CountCalls("PlaySample");
        unit.PickSoundIndex(UnitSoundType::ONSELECTED);
        EXPECT_EQ(LastPlayedName(), u"LASER");
        EXPECT_EQ(audio.CountCalls("PlaySample"), playsBefore + 1) << "played without position, at once";
        for (int i = 0; i < 2; ++i)
        {
            unit.PickSoundIndex(UnitSoundType::ONSELECTED);
            EXPECT_EQ(unit.GetLastSoundIndex(), 0) << "one sound comes again";
        }
        // Starts at 0 from the ONSELECTED picks, so even the first ONCREATION pick has to differ
        // from 0. With two sounds, no repeats means that the indices alternate 1, 0, 1 and so on.
        int previous = unit.GetLastSoundIndex();
        for (int i = 0; i < 20; ++i)
        {
            unit.PickSoundIndex(UnitSoundType::ONCREATION);
            EXPECT_NE(unit.GetLastSoundIndex(), previous) << i;
            previous = unit.GetLastSoundIndex();
        }
        // No sound of the type: nothing plays and the last is kept.
        const int playing = g_SoundSystem.GetPlayingCount();
        const int lastIndex = unit.GetLastSoundIndex();
        unit.PickSoundIndex(UnitSoundType::ONSTARTPHASEJUMP);
        EXPECT_EQ(g_SoundSystem.GetPlayingCount(), playing);
        EXPECT_EQ(unit.GetLastSoundIndex(), lastIndex);
        EXPECT_EQ(unit.GetLastSoundType(), int(UnitSoundType::ONCREATION));

        RandomStream before = gameStream;
        // Also a copy, so the draws below do not advance the core's own stream. Had a pick drawn
        // from it, the two sequences would be out of step.
        RandomStream after = g_Core.GetDeterministicRandomStream();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(before.NextUnit(), after.NextUnit()) << "the game's stream drew";
        }
        g_Core.GetDeterministicRandomStream() = saved;
        capture.ExpectNone();
    }
}
