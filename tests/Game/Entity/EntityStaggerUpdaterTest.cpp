/*
 * Checks which entities an EntityStaggerUpdater visits on which tick, where its two cursors stand
 * afterwards and what it reports. The fast pass spreads one round of the list over a period of
 * ticks; the slow pass takes a limited number on ticks its interval divides. UpdaterRig sets the
 * global game tick and runs one update, a recording callback notes the IDs visited, and the test
 * compares them with a sequence worked out by hand or by a simple model. Loading has its own
 * order: read the file, add the entities again, call PostLoad, then update.
 */
#include "Game/Entity/EntityStaggerUpdater.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityStaggerUpdateCallback.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        class Marker final : public Entity
        {
        public:
            explicit Marker(int number)
                : Entity(nullptr)
            {
                SetEntityID(number);
            }
        };

        class Recorder final : public EntityStaggerUpdateCallback
        {
        public:
            void Update(Entity* entity) override { visits.push_back(entity->GetEntityID()); }
            // Leaves the list empty, so the next check sees just what happened since this one. A
            // bare call drops visits a test does not care about.
            std::vector<int> TakeVisits() { return std::exchange(visits, {}); }

            std::vector<int> visits;
        };

        // A list of markers 0 .. count - 1 in an updater, taken out again at
        // the end; the game tick is put back too.
        struct UpdaterRig
        {
            explicit UpdaterRig(int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    markers.push_back(std::make_unique<Marker>(i));
                    updater.AddEntity(markers.back().get());
                }
            }
            // Empties the updater before its own destructor runs, which reports a list that still
            // holds entities (see MisuseIsReported). Markers a test made outside the vector are
            // not covered; the test has to remove those itself.
            ~UpdaterRig()
            {
                for (const auto& marker : markers)
                {
                    updater.RemoveEntity(marker.get());
                }
                SetTick(0);
            }

            // Ticks need not follow one another: a jump from 5 to 8 is still a single update, and
            // the fast pass adds one tick's share, not three.
            void Tick(int tick, bool updateAll = false)
            {
                SetTick(tick);
                updater.Update(updateAll);
            }

            // Setting the game time is announced; that is not what is tested.
            static void SetTick(int tick)
            {
                // A second capture takes the announcement, so the capture of the running test
                // stays empty and its ExpectNone still holds.
                ReportCapture announcement;
                g_TimeSystem.SetGameTime(tick, tick * 0.01);
                announcement.TakeAll();
            }

            // Declared before the updater and so destroyed after it: the updater goes first, while
            // its entities still exist.
            std::vector<std::unique_ptr<Marker>> markers;
            EntityStaggerUpdater updater;
            Recorder fast;
            Recorder slow;
        };

        // A binary updater file with the given values.
        std::string SavedBinary(int slowIndex, int fastIndex, float fastCount)
        {
            // Header, then slow index, fast index and carried count, four raw bytes each in the
            // machine's byte order. Nothing in the binary form names a value, so the order has to
            // match the one in which the updater reads.
            std::string bytes("BIN\n", 4);
            auto append = [&](const void* p) { bytes.append(static_cast<const char*>(p), 4); };
            append(&slowIndex);
            append(&fastIndex);
            append(&fastCount);
            return bytes;
        }
    }

    // 100 entities over a period of 250 make 0.4 visits a tick. The count runs 0.4, 0.8, 1.2:
    // nothing on the first two ticks, entity 0 on the third, and 0.2 stays for later.
    TEST(EntityStaggerUpdater, TheFastPassCarriesItsFractionFromTickToTick)
    {
        ReportCapture capture;
        UpdaterRig setup(100);
        setup.updater.SetFastPeriod(250);
        setup.updater.SetFastCallback(&setup.fast);
        setup.Tick(1);
        setup.Tick(2);
        EXPECT_TRUE(setup.fast.TakeVisits().empty());
        setup.Tick(3);
        EXPECT_EQ(std::vector<int>{0}, setup.fast.TakeVisits());
        EXPECT_NEAR(0.2f, setup.updater.GetFastUpdateEntityCount(), 1e-5f);
        capture.ExpectNone();
    }

    // updateAll visits each entity once from the cursor; the slow pass only
    // on a tick its interval divides. The carried count goes negative and the
    // next ticks' rounding absorbs it.
    TEST(EntityStaggerUpdater, UpdateAllVisitsEveryEntityOnceFromTheCursor)
    {
        // Five entities over ten ticks make 0.5 a tick, so ticks 2 and 4 visit one entity each and
        // leave the fast cursor on 2. Tick 4 is the first that 4 divides; the slow pass takes its
        // maximum of two and also stops on 2.
        ReportCapture capture;
        UpdaterRig setup(5);
        setup.updater.SetFastPeriod(10);
        setup.updater.SetFastCallback(&setup.fast);
        setup.updater.SetSlowInterval(4);
        setup.updater.SetSlowMaxCount(2);
        setup.updater.SetSlowCallback(&setup.slow);
        for (int tick = 1; tick <= 4; ++tick)
        {
            setup.Tick(tick);
        }
        EXPECT_EQ((std::vector<int>{0, 1}), setup.fast.TakeVisits());
        EXPECT_EQ((std::vector<int>{0, 1}), setup.slow.TakeVisits());

        // The count rises from 0 by the tick's 0.5 and then pays for five visits, hence -4.5. A
        // full round brings the cursor back to 2.
        setup.Tick(5, true);
        EXPECT_EQ((std::vector<int>{2, 3, 4, 0, 1}), setup.fast.TakeVisits());
        EXPECT_TRUE(setup.slow.TakeVisits().empty()) << "5 is not a multiple of 4";
        EXPECT_NEAR(-4.5f, setup.updater.GetFastUpdateEntityCount(), 1e-5f);
        // updateAll lifts the slow maximum of 2 as well, so the slow pass goes round the whole
        // list. The fast pass pays for five more visits: -4.5 + 0.5 - 5 = -9.
        setup.Tick(8, true);
        EXPECT_EQ((std::vector<int>{2, 3, 4, 0, 1}), setup.slow.TakeVisits());
        setup.fast.TakeVisits();
        // -9 + 0.5 = -8.5 is rounded toward zero to -8. A negative count visits nothing but is
        // subtracted all the same, which leaves -0.5. Otherwise the next visit would be 19 ticks
        // away instead of three.
        setup.Tick(9);
        EXPECT_NEAR(-0.5f, setup.updater.GetFastUpdateEntityCount(), 1e-5f);
        // Ticks 10, 11 and 12 bring the count to 0, 0.5 and 1, so the next visit falls on tick 12
        // and takes up at entity 2, where both full rounds ended.
        setup.Tick(10);
        setup.Tick(11);
        EXPECT_TRUE(setup.fast.TakeVisits().empty());
        setup.Tick(12);
        EXPECT_EQ(std::vector<int>{2}, setup.fast.TakeVisits());
        capture.ExpectNone();
    }

    TEST(EntityStaggerUpdater, ASlowIntervalOfOneAndAMaximumOfOneCyclesThroughTheList)
    {
        ReportCapture capture;
        UpdaterRig setup(3);
        setup.updater.SetSlowInterval(1);
        setup.updater.SetSlowMaxCount(1);
        setup.updater.SetSlowCallback(&setup.slow);
        for (int tick = 1; tick <= 7; ++tick)
        {
            setup.Tick(tick);
        }
        EXPECT_EQ((std::vector<int>{0, 1, 2, 0, 1, 2, 0}), setup.slow.TakeVisits());
        capture.ExpectNone();
    }

    // Walks the index rule by hand. A removal leaves a cursor's index as it is, unless that index
    // now lies past the end, which turns it to 0. An empty list is marked by -1, and the first add
    // sets both cursors to 0.
    TEST(EntityStaggerUpdater, CursorsFollowAddsAndRemoves)
    {
        ReportCapture capture;
        UpdaterRig setup(0);
        EXPECT_EQ(-1, setup.updater.GetFastCursorIndex());
        Marker added(7);
        setup.updater.AddEntity(&added);
        EXPECT_EQ(0, setup.updater.GetFastCursorIndex());
        EXPECT_EQ(0, setup.updater.GetSlowCursorIndex());
        setup.updater.RemoveEntity(&added);
        EXPECT_EQ(-1, setup.updater.GetFastCursorIndex());
        for (int i = 0; i < 6; ++i)
        {
            setup.markers.push_back(std::make_unique<Marker>(i));
            setup.updater.AddEntity(setup.markers.back().get());
        }
        setup.updater.SetSlowInterval(1);
        setup.updater.SetSlowMaxCount(3);
        setup.updater.SetSlowCallback(&setup.slow);
        setup.updater.SetFastPeriod(1);
        setup.updater.SetFastCallback(&setup.fast);
        setup.Tick(1); // fast cursor on 0 again, slow cursor on 3
        setup.fast.TakeVisits();
        setup.slow.TakeVisits();

        // The slow cursor stands on the removed entity and moves to the next.
        setup.updater.RemoveEntity(setup.markers[3].get());
        EXPECT_EQ(3, setup.updater.GetSlowCursorIndex());
        EXPECT_EQ(0, setup.updater.GetFastCursorIndex()) << "a cursor before the removed one stays";
        setup.updater.SetFastCallback(nullptr);
        // The list is 0 1 2 4 5 with the slow cursor at index 3: three visits take 4 and 5, wrap
        // to 0 and stop at index 1.
        setup.Tick(2);
        EXPECT_EQ((std::vector<int>{4, 5, 0}), setup.slow.TakeVisits());

        // On the last entity it moves to the first; behind the removed one it
        // keeps its index and so moves one further.
        setup.updater.SetSlowMaxCount(1);
        setup.Tick(3);
        setup.Tick(4);
        setup.Tick(5);
        EXPECT_EQ((std::vector<int>{1, 2, 4}), setup.slow.TakeVisits());
        setup.updater.RemoveEntity(setup.markers[5].get());
        EXPECT_EQ(0, setup.updater.GetSlowCursorIndex());
        setup.updater.RemoveEntity(setup.markers[0].get());
        EXPECT_EQ(0, setup.updater.GetSlowCursorIndex());
        setup.Tick(6);
        EXPECT_EQ(std::vector<int>{1}, setup.slow.TakeVisits()) << "entity 1 is first now";
        // The cursor stood at index 1 on entity 2. Taking out entity 1 before it leaves 2 4 with
        // the index still 1, which is entity 4: entity 2 loses its turn in this round.
        setup.updater.RemoveEntity(setup.markers[1].get());
        EXPECT_EQ(1, setup.updater.GetSlowCursorIndex());
        setup.Tick(7);
        EXPECT_EQ(std::vector<int>{4}, setup.slow.TakeVisits()) << "entity 2 is passed over";

        setup.updater.RemoveEntity(&added);
        EXPECT_EQ(2, setup.updater.GetEntityCount()) << "an entity not listed changes nothing";
        capture.ExpectNone();
    }

    // The cursors skip the lookup of their own entity while a leaving one
    // is known to stand before them. Random scripts of adds, removes (often
    // of the oldest, one after another) and ticks against the plain rule
    // kept by index: a removal keeps both cursors' indices, the end wraps to
    // the first; the fast pass visits a quarter of the list a tick (its
    // fraction carried, dropped when the list empties), the slow pass three.
    TEST(EntityStaggerUpdater, CursorsFollowRandomScriptsAsThePlainIndexRuleDoes)
    {
        ReportCapture capture;
        constexpr int MARKERS = 40;
        for (uint32_t seed = 1; seed <= 6; ++seed)
        {
            SCOPED_TRACE(seed);
            UpdaterRig setup(0);
            for (int i = 0; i < MARKERS; ++i)
            {
                setup.markers.push_back(std::make_unique<Marker>(i));
            }
            setup.updater.SetFastPeriod(4);
            setup.updater.SetFastCallback(&setup.fast);
            setup.updater.SetSlowInterval(1);
            setup.updater.SetSlowMaxCount(3);
            setup.updater.SetSlowCallback(&setup.slow);
            std::vector<int> listed;
            int slow = -1;
            int fast = -1;
            float fastCount = 0.0f;
            // Returns the IDs a pass should visit and moves the model's cursor along. With an
            // empty list the count has to be 0, so that the loop with its division by the list's
            // size is not entered.
            const auto visit = [&listed](int& cursor, int count) {
                std::vector<int> visits;
                for (int i = 0; i < count; ++i)
                {
                    visits.push_back(listed[size_t(cursor)]);
                    cursor = (cursor + 1) % int(listed.size());
                }
                return visits;
            };
            std::mt19937 draws(seed);
            const auto pick = [&draws](int count) { return int(std::uniform_int_distribution<int>(0, count - 1)(draws)); };
            for (int step = 0; step < 600; ++step)
            {
                const int action = pick(10);
                if (action < 3)
                {
                    const int number = pick(MARKERS);
                    const bool isListed = std::find(listed.begin(), listed.end(), number) != listed.end();
                    setup.updater.AddEntity(setup.markers[size_t(number)].get());
                    if (!isListed)
                    {
                        if (listed.empty())
                        {
                            slow = 0;
                            fast = 0;
                        }
                        listed.push_back(number);
                    }
                }
                else if (action < 7)
                {
                    // The oldest half the time; sometimes one not listed.
                    const int number = action < 5 && !listed.empty() ? listed.front() : pick(MARKERS);
                    setup.updater.RemoveEntity(setup.markers[size_t(number)].get());
                    const auto found = std::find(listed.begin(), listed.end(), number);
                    if (found != listed.end())
                    {
                        listed.erase(found);
                        // Compared with the size after the erase. A list of 4 with the cursor at 3
                        // shrinks to 3, so 3 is past the end and becomes 0; a cursor at 2 stays,
                        // whether the removed entity stood before, on or behind it.
                        for (int* cursor : {&slow, &fast})
                        {
                            *cursor = listed.empty() ? -1 : *cursor == int(listed.size()) ? 0 : *cursor;
                        }
                        // An emptied list drops the carried fraction.
                        fastCount = listed.empty() ? 0.0f : fastCount;
                    }
                }
                else
                {
                    setup.Tick(step);
                    const int size = int(listed.size());
                    // With 6 listed and 0.75 carried the count is 0.75 + 1.5 = 2.25: two visits,
                    // 0.25 left. Quarters have an exact binary form, so the model's sum and the
                    // updater's cannot drift apart by rounding.
                    fastCount += float(size) / 4.0f;
                    const float count = std::trunc(fastCount);
                    // Clamped before the conversion, because turning a float beyond the range of
                    // int into an int is undefined. The next line still takes off the whole
                    // rounded count, not the number of visits, so just a fraction is left.
                    const int fastVisits = count <= 0.0f ? 0 : count >= float(size) ? size : int(count);
                    fastCount -= count;
                    EXPECT_EQ(visit(fast, fastVisits), setup.fast.TakeVisits()) << "step " << step;
                    EXPECT_EQ(visit(slow, std::min(size, 3)), setup.slow.TakeVisits()) << "step " << step;
                }
                // Asserts rather than expects: once model and updater differ, the remaining steps
                // would fail too and bury the first cause.
                ASSERT_EQ(slow, setup.updater.GetSlowCursorIndex()) << "step " << step;
                ASSERT_EQ(fast, setup.updater.GetFastCursorIndex()) << "step " << step;
                std::vector<int> inUpdater;
                for (const Entity* entity : setup.updater.GetEntities())
                {
                    inUpdater.push_back(entity->GetEntityID());
                }
                ASSERT_EQ(listed, inUpdater) << "step " << step;
            }
        }
        capture.ExpectNone();
    }

    // An empty updater's cursors hold -1, so that is what the file gets. PostLoad must accept it
    // for an empty list, and the first entity added afterwards must set the cursors to 0 as in a
    // new updater.
    TEST(EntityStaggerUpdater, AnEmptyUpdaterSavesMinusOneAndLoadsWithoutAReport)
    {
        ReportCapture capture;
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            UpdaterRig setup(0);
            const std::string bytes = WriteArchiveFile(setup.updater, u"updater", form, false);
            if (form == ArchiveForm::Text)
            {
                EXPECT_NE(std::string::npos, bytes.find("slowIndex -1\r\n")) << bytes;
                EXPECT_NE(std::string::npos, bytes.find("fastIndex -1\r\n")) << bytes;
            }
            UpdaterRig loaded(0);
            ReadArchiveFile(bytes, loaded.updater, u"updater", false);
            loaded.updater.PostLoad();
            EXPECT_EQ(-1, loaded.updater.GetFastCursorIndex());
            Marker added(3);
            loaded.updater.AddEntity(&added);
            EXPECT_EQ(0, loaded.updater.GetSlowCursorIndex());
            // A local marker is not in the rig's vector and is destroyed before the rig, so it has
            // to leave the list here.
            loaded.updater.RemoveEntity(&added);
        }
        capture.ExpectNone();
    }

    // Cursors at 3 (slow) and 7 (fast) with 0.5 carried, written, read into
    // an updater that gets the same entities again, written again.
    TEST(EntityStaggerUpdater, SaveLoadSaveGivesTheSameBytesInBothForms)
    {
        ReportCapture capture;
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            UpdaterRig setup(10);
            setup.updater.SetFastPeriod(4);
            setup.updater.SetFastCallback(&setup.fast);
            setup.updater.SetSlowInterval(2);
            setup.updater.SetSlowMaxCount(3);
            setup.updater.SetSlowCallback(&setup.slow);
            // Ten entities over four ticks make 2.5 a tick: the fast pass visits 2, 3 and 2, which
            // is 7 with 0.5 left. The slow pass runs on tick 2 alone and visits three.
            setup.Tick(1);
            setup.Tick(2);
            setup.Tick(3);
            ASSERT_EQ(3, setup.updater.GetSlowCursorIndex());
            ASSERT_EQ(7, setup.updater.GetFastCursorIndex());
            ASSERT_EQ(0.5f, setup.updater.GetFastUpdateEntityCount());
            const std::string first = WriteArchiveFile(setup.updater, u"updater", form, true);

            UpdaterRig loaded(0);
            // The indices read wait until PostLoad sets the cursors from them, so the entities
            // must be back in the list in between. With PostLoad first, index 7 would be out of
            // range for an empty list.
            ReadArchiveFile(first, loaded.updater, u"updater", true);
            for (const auto& marker : setup.markers)
            {
                loaded.markers.push_back(std::make_unique<Marker>(marker->GetEntityID()));
                loaded.updater.AddEntity(loaded.markers.back().get());
            }
            loaded.updater.PostLoad();
            EXPECT_EQ(first, WriteArchiveFile(loaded.updater, u"updater", form, true));

            // Both continue the same sequence.
            for (UpdaterRig* s : {&setup, &loaded})
            {
                // Period and callbacks are not part of the file, so the loaded updater needs them
                // set again. Both then have 0.5 + 2.5 = 3 visits to make and take entities 7, 8
                // and 9. The loaded updater gets no slow callback, and the slow pass is not
                // compared.
                s->updater.SetFastPeriod(4);
                s->updater.SetFastCallback(&s->fast);
                s->fast.TakeVisits();
                s->Tick(4);
            }
            EXPECT_EQ(setup.fast.TakeVisits(), loaded.fast.TakeVisits());
        }
        capture.ExpectNone();
    }

    // Four entities over 100 ticks add 0.04 a tick, so two ticks earn no visit of their own and
    // whatever is visited comes from the saved count. 1e30 is cut to one round of four, and as the
    // whole count is then taken off, the second tick finds nothing left.
    TEST(EntityStaggerUpdater, AHostileCarriedCountNeitherHangsNorVisitsTwice)
    {
        ReportCapture capture;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const struct
        {
            float saved;
            int visits;
            std::vector<std::u16string> reports;
        } cases[] = {
            {1e30f, 4, {}},
            {-1e30f, 0, {}},
            {nan, 0, {u"std::isfinite(m_FastUpdateEntityCount)"}},
            {std::numeric_limits<float>::infinity(), 0, {u"std::isfinite(m_FastUpdateEntityCount)"}},
        };
        for (const auto& c : cases)
        {
            UpdaterRig setup(4);
            setup.updater.SetFastPeriod(100);
            setup.updater.SetFastCallback(&setup.fast);
            const std::string bytes = SavedBinary(0, 0, c.saved);
            ReadArchiveFile(bytes, setup.updater, u"updater", true);
            for (const std::u16string& report : c.reports)
            {
                // Taken between the read and PostLoad: it is the read that checks the count and
                // reports one that is not finite.
                capture.Expect({report});
            }
            setup.updater.PostLoad();
            setup.Tick(1);
            setup.Tick(2);
            EXPECT_EQ(size_t(c.visits), setup.fast.TakeVisits().size()) << c.saved;
            capture.ExpectNone();
        }
    }

    // Neither the period nor the interval is set, and their starting values are below one. Taken
    // as one, they give a fast pass over both entities and a slow pass cut to one visit by the
    // maximum. The silence on tick 4 shows that the report comes once, not on every update.
    TEST(EntityStaggerUpdater, APeriodOrIntervalBelowOneIsReportedAndTakenAsOne)
    {
        ReportCapture capture;
        UpdaterRig setup(2);
        setup.updater.SetFastCallback(&setup.fast);
        setup.updater.SetSlowCallback(&setup.slow);
        setup.updater.SetSlowMaxCount(1);
        setup.Tick(3);
        capture.Expect({u"m_FastPeriod >= 1", u"m_SlowInterval >= 1"});
        EXPECT_EQ((std::vector<int>{0, 1}), setup.fast.TakeVisits());
        EXPECT_EQ(std::vector<int>{0}, setup.slow.TakeVisits());
        setup.Tick(4);
        capture.ExpectNone();
    }

    TEST(EntityStaggerUpdater, MisuseIsReported)
    {
        ReportCapture capture;
        {
            UpdaterRig setup(3);
            const std::string bytes = SavedBinary(5, 1, 0.0f);
            ReadArchiveFile(bytes, setup.updater, u"updater", true);
            // Both read indices still wait for PostLoad, and an update in that state is reported
            // for each of them. PostLoad then refuses slow index 5, which a list of three does not
            // have, and puts that cursor on 0; fast index 1 is restored.
            setup.updater.Update(false);
            capture.Expect({u"slowReadIndex == -1", u"fastReadIndex == -1"});
            setup.updater.PostLoad();
            capture.Expect({u"slowReadIndex < entities.Size()"});
            EXPECT_EQ(0, setup.updater.GetSlowCursorIndex());
            EXPECT_EQ(1, setup.updater.GetFastCursorIndex());
        }
        // Made outside the block so that it outlives the updater, which is destroyed while still
        // listing it. A bare updater is used because the rig's destructor would empty the list
        // first.
        Marker left(0);
        {
            EntityStaggerUpdater updater;
            updater.AddEntity(&left);
        }
        capture.Expect({u"entities.Size() == 0"});
    }
}

namespace Kvar::Test
{
    namespace
    {
        // Records the loading-ahead calls beside the visits, checking that
        // each names an entity still listed; its visits may change the list.
        class LoadAheadRecorder final : public EntityStaggerUpdateCallback
        {
        public:
            void Update(Entity* entity) override
            {
                events.push_back({'u', entity->GetEntityID()});
                if (onVisit)
                {
                    onVisit(*entity);
                }
            }
            void PrefetchParts(const Entity& entity) const override { Note('p', entity); }
            void PrefetchLinked(const Entity& entity) const override { Note('l', entity); }

            // Runs inside the const prefetch callbacks, which is why the events are mutable. A
            // call for an entity that has left fails the test and is not noted.
            void Note(char kind, const Entity& entity) const
            {
                const bool listed = updater->GetIndexedEntities().Contains(entity);
                EXPECT_TRUE(listed) << kind << " of an entity that left, id " << entity.GetEntityID();
                if (listed)
                {
                    events.push_back({kind, entity.GetEntityID()});
                }
            }
            std::vector<int> Visits() const
            {
                std::vector<int> visits;
                for (const auto& [kind, id] : events)
                {
                    if (kind == 'u')
                    {
                        visits.push_back(id);
                    }
                }
                return visits;
            }

            // Has to be set before the first pass that uses this recorder: Note follows the
            // pointer without a check.
            const EntityStaggerUpdater* updater = nullptr;
            std::function<void(Entity&)> onVisit;
            mutable std::vector<std::pair<char, int>> events;
        };
    }

    // A pass loads each entity's parts two visits ahead and what they point
    // to one visit ahead, only for entities the pass visits, whether or not
    // it wraps; the first visits of a pass come too soon to load ahead.
    TEST(EntityStaggerUpdater, APassLoadsAheadOnlyWhatItVisits)
    {
        ReportCapture capture;
        UpdaterRig setup(7);
        LoadAheadRecorder recorder;
        recorder.updater = &setup.updater;
        setup.updater.SetFastPeriod(2);
        setup.updater.SetFastCallback(&recorder);
        setup.Tick(1); // 3 visits: 0 1 2
        setup.Tick(2); // 4 visits: 3 4 5 6
        setup.Tick(3); // 3 visits: 0 1 2
        // Before the visit at position i come the parts of i + 2 and the links of i + 1. So the
        // first entity of a pass gets neither and the second no parts. Nothing is loaded beyond
        // the last visit: tick 1 stops at 2 and does not touch 3, though 3 is next.
        const std::vector<std::pair<char, int>> expected = {
            {'p', 2}, {'l', 1}, {'u', 0}, {'l', 2}, {'u', 1}, {'u', 2},
            {'p', 5}, {'l', 4}, {'u', 3}, {'p', 6}, {'l', 5}, {'u', 4}, {'l', 6}, {'u', 5}, {'u', 6},
            {'p', 2}, {'l', 1}, {'u', 0}, {'l', 2}, {'u', 1}, {'u', 2},
        };
        EXPECT_EQ(expected, recorder.events);
        capture.ExpectNone();
    }

    // A visit that removes entities the walk has loaded ahead (and frees
    // them) or adds one: the walk loads nothing of a departed entity, and it
    // visits what the plain rule visits.
    TEST(EntityStaggerUpdater, AVisitThatChangesTheListRestartsTheLoadingAhead)
    {
        ReportCapture capture;
        UpdaterRig setup(12);
        LoadAheadRecorder recorder;
        recorder.updater = &setup.updater;
        Marker added(100);
        // When entity 2 is visited, the parts of 3 and 4 and what 3 points to have been loaded,
        // and the parts of 5 would come next. Removing 3 and 5 thus hits one entity already loaded
        // and one about to be.
        recorder.onVisit = [&](Entity& entity) {
            if (entity.GetEntityID() == 2)
            {
                for (int gone : {3, 5})
                {
                    setup.updater.RemoveEntity(setup.markers[size_t(gone)].get());
                    // Freed right after leaving the list, so a pointer the walk had kept would
                    // lead to memory that is gone. The empty slot stays, which keeps the other
                    // markers at the index of their number.
                    setup.markers[size_t(gone)].reset();
                }
                // Goes to the end of the list. Two out and one in leave 11 entities for the 12
                // visits set at the start, so entity 0 comes up a second time at the end.
                setup.updater.AddEntity(&added);
            }
        };
        setup.updater.SetFastPeriod(1);
        setup.updater.SetFastCallback(&recorder);
        setup.Tick(1);
        // The cursor on 2 stands before the removed entities and keeps its
        // own; the pass's count was set before the list changed.
        EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 100, 0}), recorder.Visits());
        setup.updater.RemoveEntity(&added);
        capture.ExpectNone();
    }
}
