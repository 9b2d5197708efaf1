/*
 * Drives a table of watched files through registration, checking passes and dispatches. Names are
 * registered between BeginAdding and EndAdding; a pass reads one file in turn plus those that
 * changed recently and queues what differs, and a dispatch hands each queued change first to the
 * caller's callback, then to the one registered with the file. Most tests call RunPass themselves
 * over made-up times, which makes the reads predictable; the last two start the real worker on a
 * temporary folder and have to wait for it.
 */
#include "Engine/Debug/WatchedFiles.h"

#include "Engine/Debug/CheckWatchedFilesCallback.h"
#include "Engine/Debug/WatchedFileChangedCallback.h"
#include "Engine/Debug/WatchedFileInfo.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Last-write times from a table; every read is logged, so a test sees
        // which files a pass checked. A name not in the table is a missing file.
        class WatchedFilesTestTimes final : public WatchedFiles::TimeSource
        {
        public:
            FileTime GetLastWriteTime(const char16_t* fileName) const override
            {
                // A null name is logged as an empty one, since a string cannot be built from null.
                const std::u16string name = fileName != nullptr ? fileName : u"";
                reads.push_back(name);
                const auto found = times.find(name);
                return found != times.end() ? FileTime::FromValue(found->second) : FileTime();
            }

            std::vector<std::u16string> TakeReads() { return std::exchange(reads, {}); }

            std::map<std::u16string, uint64_t> times;
            mutable std::vector<std::u16string> reads;
        };

        using WatchedFilesTestLog = std::vector<std::u16string>;

        // The table owns one of these per file, while the log is only referred to and must outlive
        // the calls. In the fixture WatchedFilesTestCheck writes to the same log, which makes the
        // order of the two callbacks visible.
        class WatchedFilesTestReload final : public WatchedFileChangedCallback
        {
        public:
            explicit WatchedFilesTestReload(WatchedFilesTestLog& log) : m_Log(log) {}
            void OnFileChanged(const WatchedFileInfo& info) override
            {
                m_Log.push_back(u"reload " + std::u16string(info.GetFileName()));
            }

        private:
            WatchedFilesTestLog& m_Log;
        };

        class WatchedFilesTestCheck final : public CheckWatchedFilesCallback
        {
        public:
            explicit WatchedFilesTestCheck(WatchedFilesTestLog& log) : m_Log(log) {}
            void OnWatchedFileChanged(const WatchedFileInfo& info) override
            {
                m_Log.push_back(u"check " + std::u16string(info.GetFileName()));
            }

        private:
            WatchedFilesTestLog& m_Log;
        };

        // A latched table without a thread, over table times.
        class WatchedFilesTest : public ::testing::Test
        {
        protected:
            WatchedFilesTest()
            {
                // The time source is set before any registration, because registering a file
                // already notes the time that later reads are compared with.
                files.SetTimeSource(&times);
                files.Enable();
            }

            ~WatchedFilesTest() override { files.StopThread(); }

            void Register(std::initializer_list<std::u16string> names)
            {
                // Replaces the whole list, and the names get their indexes in the order given,
                // from 0. Reads made by the registration itself are thrown away at the end, which
                // leaves the log to the passes.
                files.BeginAdding();
                files.Clear();
                for (const std::u16string& name : names)
                {
                    files.AddWatchedFile(name.c_str(), std::make_unique<WatchedFilesTestReload>(log));
                }
                files.EndAdding();
                times.TakeReads();
            }

            void Dispatch()
            {
                WatchedFilesTestCheck check(log);
                files.CheckWatchedFiles(check);
            }

            WatchedFilesTestLog TakeLog() { return std::exchange(log, {}); }

            WatchedFilesTestTimes times;
            WatchedFilesTestLog log;
            // The last member and so the first destroyed: the table refers to times, and its
            // callbacks refer to log.
            WatchedFiles files;
        };
    }

    TEST_F(WatchedFilesTest, PassesCheckOneFileInTurnAndTheCounterGoesOnAcrossARegistration)
    {
        times.times = {{u"a", 1}, {u"b", 1}, {u"c", 1}};
        Register({u"a", u"b", u"c"});
        for (int i = 0; i < 6; ++i)
        {
            files.RunPass();
        }
        EXPECT_EQ((std::vector<std::u16string>{u"a", u"b", u"c", u"a", u"b", u"c"}), times.TakeReads());

        files.RunPass();
        // Registering leaves the counter at 7 while the list goes from 3 names to 5, so the next
        // pass reads index 7 % 5 = 2. The seventh pass's own read of "a" is dropped inside
        // Register.
        EXPECT_EQ(7, files.GetNextWatchedFileIndex());
        Register({u"0", u"1", u"2", u"3", u"4"});
        files.RunPass();
        files.RunPass();
        EXPECT_EQ((std::vector<std::u16string>{u"2", u"3"}), times.TakeReads()) << "7 and 8 modulo 5";
        Dispatch();
        EXPECT_TRUE(TakeLog().empty()) << "registering is no change, nor is a missing file found missing";
    }

    TEST_F(WatchedFilesTest, AChangedFileIsCheckedOnEveryPassUntilTheNextRegistration)
    {
        times.times = {{u"a", 1}, {u"b", 1}, {u"c", 1}};
        Register({u"a", u"b", u"c"});
        files.RunPass();
        files.RunPass();
        // Changed after two passes, so the third, at index 2, finds it at once. From then on c is
        // read first, before the file whose turn it is: c and a (3 % 3 = 0), then c and b (4 % 3 =
        // 1).
        times.times[u"c"] = 2;
        files.RunPass();
        times.TakeReads();
        files.RunPass();
        files.RunPass();
        EXPECT_EQ((std::vector<std::u16string>{u"c", u"a", u"c", u"b"}), times.TakeReads());

        // A registration forgets which files changed recently, so c is read once below, for its
        // turn, and not twice.
        Register({u"a", u"b", u"c"});
        files.RunPass();
        EXPECT_EQ((std::vector<std::u16string>{u"c"}), times.TakeReads()) << "index 5 modulo 3, and nothing else";
    }

    // Every change of the time counts, whichever way it moves, and a missing
    // file reads as time 0: once when it goes, once when it comes back.
    TEST_F(WatchedFilesTest, EveryChangeIsDispatchedInTheNextFrameInTheOrderFound)
    {
        times.times = {{u"a", 10}, {u"b", 10}};
        Register({u"a", u"b"});

        // The first pass finds the step from 10 to 11, and the second finds 11 to 12 when it looks
        // at the recently changed files. Each find is queued on its own, so one dispatch handles
        // file a twice.
        times.times[u"a"] = 11;
        files.RunPass(); // a
        times.times[u"a"] = 12;
        files.RunPass(); // a again, then b
        Dispatch();
        EXPECT_EQ((WatchedFilesTestLog{u"check a", u"reload a", u"check a", u"reload a"}), TakeLog());
        Dispatch();
        EXPECT_TRUE(TakeLog().empty()) << "the queue is emptied by a dispatch";

        // 5 is less than the 12 noted last: a time counts when it differs, not when it is newer.
        // The pass reads a twice, as recently changed and for its turn (2 % 2 = 0), but the first
        // read stores 5, so the second finds nothing new.
        times.times[u"a"] = 5;
        files.RunPass();
        Dispatch();
        EXPECT_EQ((WatchedFilesTestLog{u"check a", u"reload a"}), TakeLog()) << "an older copy restored";

        times.times.erase(u"b");
        files.RunPass(); // a, then b (index 3)
        files.RunPass(); // a, b (now recently changed), then a
        Dispatch();
        EXPECT_EQ((WatchedFilesTestLog{u"check b", u"reload b"}), TakeLog()) << "gone: once";
        EXPECT_EQ(0u, files.GetWatchedFile(1).GetLastWriteTime().GetValue());

        // Having gone, b counts as recently changed, so this pass reads it for that reason and
        // again for its turn (5 % 2 = 1). The time stored by the first read keeps it to one entry.
        times.times[u"b"] = 10;
        files.RunPass();
        Dispatch();
        EXPECT_EQ((WatchedFilesTestLog{u"check b", u"reload b"}), TakeLog()) << "back: once more";
    }

    TEST_F(WatchedFilesTest, TheRoundRobinIndexStaysInTheListWhateverTheCounter)
    {
        times.times = {{u"a", 1}, {u"b", 1}, {u"c", 1}};
        Register({u"a", u"b", u"c"});
        struct Case
        {
            int32_t counter;
            std::vector<std::u16string> reads;
        };
        // As unsigned: 2147483647 % 3 = 1, 2147483648 % 3 = 2, 4294967295 % 3 = 0, 0 % 3 = 0.
        const Case cases[] = {{INT_MAX, {u"b", u"c"}}, {-1, {u"a", u"a"}}};
        for (const Case& c : cases)
        {
            // In signed arithmetic -1 % 3 is -1, an index before the list, and counting past
            // INT_MAX is undefined. Setting the counter directly reaches both edges without
            // running that many passes.
            files.SetNextWatchedFileIndex(c.counter);
            files.RunPass();
            files.RunPass();
            EXPECT_EQ(c.reads, times.TakeReads()) << c.counter;
        }
    }

    TEST_F(WatchedFilesTest, AnEmptyListMovesNoCounterAndAnEmptyNameOrAnAddOutsideABracketIsReportedAndKept)
    {
        // With no files there is nothing to take the counter modulo, so the pass has to end before
        // it picks an index.
        files.RunPass();
        EXPECT_EQ(0, files.GetNextWatchedFileIndex());

        Kvar::Test::ReportCapture capture;
        files.AddWatchedFile(u"outside", std::make_unique<WatchedFilesTestReload>(log));
        capture.Expect({u"isAddingWatchedFiles"});
        files.BeginAdding();
        files.AddWatchedFile(u"", std::make_unique<WatchedFilesTestReload>(log));
        files.AddWatchedFile(u"outside", std::make_unique<WatchedFilesTestReload>(log));
        files.EndAdding();
        capture.Expect({u"String::GetLength(fileName) > 0"});
        // A report does not refuse the add: the three entries are "outside" from before the
        // bracket, the empty name, and "outside" again.
        EXPECT_EQ(3, files.GetWatchedFileCount()) << "a path registered twice is watched twice";
    }

    // A check callback that clears the table (a registration run from inside
    // a dispatch) ends the dispatch before it reads an info that is gone.
    TEST_F(WatchedFilesTest, ADispatchStopsWhenTheTableWasClearedDuringIt)
    {
        class ClearingCheck final : public CheckWatchedFilesCallback
        {
        public:
            explicit ClearingCheck(WatchedFiles& files) : m_Files(files) {}
            void OnWatchedFileChanged(const WatchedFileInfo&) override
            {
                ++count;
                m_Files.BeginAdding();
                m_Files.Clear();
                m_Files.EndAdding();
            }

            int count = 0;

        private:
            WatchedFiles& m_Files;
        };
        times.times = {{u"a", 1}, {u"b", 1}};
        Register({u"a", u"b"});
        times.times = {{u"a", 2}, {u"b", 2}};
        files.RunPass();
        // Two passes queue both files: the first finds a, the second reads a again without a
        // change and then finds b.
        files.RunPass();
        ClearingCheck check(files);
        files.CheckWatchedFiles(check);
        // The dispatch stops right after the check callback for a: neither the reload of a nor the
        // check of b follows, so the count stays at 1.
        EXPECT_EQ(1, check.count);
        EXPECT_TRUE(TakeLog().empty()) << "no reload of a file that is no longer watched";
        EXPECT_EQ(0, files.GetWatchedFileCount());
        EXPECT_EQ(0, files.GetChangedFileCount());
    }

    // With the table not latched (the setting off at start-up) nothing is
    // touched: no file added, no clear, no dispatch, no dump file.
    TEST(WatchedFilesOffTest, EveryOperationReturnsAtOnce)
    {
        Kvar::Test::TempFolder folder;
        WatchedFilesTestTimes times;
        WatchedFilesTestLog log;
        // Enable is not called on this table, in contrast to the fixture's. The time source is
        // there to show, by its empty log, that not even a time is read.
        WatchedFiles files;
        files.SetTimeSource(&times);
        files.BeginAdding();
        files.AddWatchedFile(u"a", std::make_unique<WatchedFilesTestReload>(log));
        files.EndAdding();
        files.Clear();
        files.RunPass();
        WatchedFilesTestCheck check(log);
        files.CheckWatchedFiles(check);
        EXPECT_EQ(0, files.GetWatchedFileCount());
        EXPECT_TRUE(times.reads.empty());
        EXPECT_FALSE(files.Dump(folder.Path("Dump-WatchedFiles.txt").c_str()));
        EXPECT_FALSE(folder.Exists("Dump-WatchedFiles.txt"));
        files.StopThread();
    }

    TEST_F(WatchedFilesTest, TheDumpListsEveryPathAsUtf8TextAndFailsWhenTheFileWillNotOpen)
    {
        Kvar::Test::TempFolder folder;
        Register({u"C:\\Data\\One.entity", u"Two.mesh", u"Thr\u00e9e.window"});
        ASSERT_TRUE(files.Dump(folder.Path("Dump-WatchedFiles.txt").c_str()));
        // The UTF-8 byte order mark comes first, then the count line, two empty lines and one path
        // a line, all ending in CR LF. U+00E9 becomes the bytes C3 A9; the literal is split behind
        // them, because "\xA9e" would be read as one longer hex escape.
        EXPECT_EQ("\xEF\xBB\xBF"
                  "3 Files...\r\n"
                  "\r\n"
                  "\r\n"
                  "C:\\Data\\One.entity\r\n"
                  "Two.mesh\r\n"
                  "Thr\xC3\xA9"
                  "e.window\r\n",
                  folder.ReadBytes("Dump-WatchedFiles.txt"));

        Register({});
        ASSERT_TRUE(files.Dump(folder.Path("Empty.txt").c_str()));
        EXPECT_EQ("\xEF\xBB\xBF"
                  "0 Files...\r\n\r\n\r\n",
                  folder.ReadBytes("Empty.txt"));

        Kvar::Test::ReportCapture capture;
        EXPECT_FALSE(files.Dump(folder.Path("Missing/Folder/Dump.txt").c_str()));
        EXPECT_EQ(1u, capture.TakeAll().size()) << "the file layer's own report";
    }

    // Dispatches until something was reloaded (the real worker finds
    // changes when the system tells it or its polling comes round).
    WatchedFilesTestLog DispatchUntilReloaded(WatchedFiles& files)
    {
        // Holds "check" entries alone, since the files' own callbacks write to the log they were
        // registered with. The loop therefore ends on the first dispatch that calls the check
        // callback.
        WatchedFilesTestLog log;
        WatchedFilesTestCheck check(log);
        // A worker that does not find the change ends the wait with an empty log after 60 seconds
        // instead of hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (log.empty() && std::chrono::steady_clock::now() < deadline)
        {
            files.CheckWatchedFiles(check);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return log;
    }

    // The tests with the real worker: it sees a file's new time on the real
    // file system, the next dispatch reloads, and the stop joins it.
    TEST(WatchedFilesThreadTest, TheWorkerFindsAChangeAndTheStopJoinsIt)
    {
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("Watched.data", "one");
        // The times are set by hand and far apart, so that the change does not hang on how finely
        // the file system stamps its files.
        folder.SetWriteTime("Watched.data", 1000000);
        WatchedFilesTestLog log;
        WatchedFiles files;
        files.StartThread();
        ASSERT_TRUE(files.IsEnabled());
        files.BeginAdding();
        files.AddWatchedFile(folder.Path("Watched.data").c_str(), std::make_unique<WatchedFilesTestReload>(log));
        files.EndAdding();
        // The folder exists: the worker waits for the system's word, polling nothing.
        EXPECT_TRUE(files.IsWaitingForChanges());

        folder.SetWriteTime("Watched.data", 2000000);
        WatchedFilesTestCheck check(log);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (log.empty() && std::chrono::steady_clock::now() < deadline)
        {
            files.CheckWatchedFiles(check);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const std::u16string path = folder.Path("Watched.data");
        EXPECT_EQ((WatchedFilesTestLog{u"check " + path, u"reload " + path}), log);

        files.StopThread();
        EXPECT_FALSE(files.IsEnabled());
        EXPECT_EQ(0, files.GetWatchedFileCount());
    }

    // A folder the system cannot watch, because it is not there yet or was
    // deleted, sends the worker back to polling: a file made there later is
    // still found, and the next registration waits for the system again.
    TEST(WatchedFilesThreadTest, AFolderThatIsNotThereOrGoesIsPolledAndTheNextRegistrationWaitsAgain)
    {
        Kvar::Test::TempFolder folder;
        WatchedFiles files;
        files.StartThread();
        WatchedFilesTestLog reloads;
        auto registerFile = [&](const std::string& relative)
        {
            files.Clear();
            files.BeginAdding();
            files.AddWatchedFile(folder.Path(relative).c_str(), std::make_unique<WatchedFilesTestReload>(reloads));
            files.EndAdding();
        };

        // Whole at once (written beside it, then renamed into place), so that
        // the polling worker cannot see it half written: that would be a
        // second change.
        auto placeFile = [&](const std::string& relative, const std::string& bytes)
        {
            folder.WriteBytes("Staged.data", bytes);
            // The target folder must exist before the rename. Making it early shows the worker at
            // most an empty folder, in which the file still reads as missing.
            std::filesystem::create_directories(std::filesystem::path(folder.Native(relative)).parent_path());
            std::filesystem::rename(folder.Native("Staged.data"), folder.Native(relative));
        };

        registerFile("Later/Watched.data");
        EXPECT_FALSE(files.IsWaitingForChanges());
        placeFile("Later/Watched.data", "made");
        const std::u16string later = folder.Path("Later/Watched.data");
        EXPECT_EQ((WatchedFilesTestLog{u"check " + later}), DispatchUntilReloaded(files));

        registerFile("Kept/Watched.data");
        EXPECT_FALSE(files.IsWaitingForChanges()) << "nothing of Kept exists yet";
        folder.WriteBytes("Kept/Watched.data", "one");
        // Registered again now that the folder exists, so that the worker can wait on it. A change
        // that polling queued for the new file meanwhile is dropped by the Clear in registerFile
        // and does not reach the reload log.
        registerFile("Kept/Watched.data");
        ASSERT_TRUE(files.IsWaitingForChanges());

        // The worker hears that its folder went, and polls from then on.
        std::filesystem::remove_all(folder.Native("Kept"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The worker switches to polling on its own thread, some time after the folder is removed,
        // so the test has to wait for it here.
        while (files.IsWaitingForChanges() && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(files.IsWaitingForChanges());
        const std::u16string kept = folder.Path("Kept/Watched.data");
        EXPECT_EQ((WatchedFilesTestLog{u"check " + kept}), DispatchUntilReloaded(files)) << "the file went";
        placeFile("Kept/Watched.data", "two");
        EXPECT_EQ((WatchedFilesTestLog{u"check " + kept}), DispatchUntilReloaded(files)) << "and came back";
        // Over the whole test there is one reload for the file in Later and two for the one in
        // Kept, when it went and when it came back; the registrations themselves added none.
        EXPECT_EQ((WatchedFilesTestLog{u"reload " + later, u"reload " + kept, u"reload " + kept}), reloads);

        files.StopThread();
        EXPECT_FALSE(files.IsWaitingForChanges());
    }
}
