/*
 * Checks the registry that ties window definitions to their data files. Register finds or adds the
 * entry for a file name, reads the definition at once and then has the installed layout lay out
 * the window; ReloadFile repeats this for the definitions of one entry, and Unregister drops one
 * reference and, with the last, the entry. The windows are made-up addresses, so calls are
 * followed through a read log, a recording layout and captured reports. A registry has to be empty
 * when it is destroyed, so the fixture's tests unregister what they register.
 */
#include "Game/Window/WindowDefs.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Game/Window/WindowDef.h"
#include "Game/Window/WindowDefLayout.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"
#include "Support/TraceArchive.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TEXT_FILE_HEADER;

        // A definition with the keys of TestPanel.window; each read is logged
        // with the definition's id.
        class PanelDef final : public WindowDef
        {
        public:
            PanelDef(int id, std::vector<int>* readLog = nullptr) : m_Id(id), m_pReadLog(readLog) {}

            void Read(Archive& archive) override
            {
                archive.ReadIntRect(u"area", area);
                // The length passed here must not exceed the size of title, which is the buffer
                // written to.
                archive.ReadString(u"title", title.GetData(), 64);
                archive.ReadColor(u"textColor", textColor);
                // Logged after the reads and only with a log attached; a log shared by several
                // definitions shows the order in which they were read.
                if (m_pReadLog != nullptr)
                {
                    m_pReadLog->push_back(m_Id);
                }
            }

            Rectangle area{0, 0, 0, 0};
            FixedString<64> title;
            Color textColor;

        private:
            int m_Id;
            std::vector<int>* m_pReadLog;
        };

        // The windows are never touched by the registry: tokens do.
        Window* WindowToken(int n)
        {
            // Gives distinct non-null addresses, 0x1010 for 1 and 0x1020 for 2. They may be stored
            // and compared but not dereferenced.
            return reinterpret_cast<Window*>(static_cast<uintptr_t>(0x1000 + 16 * n));
        }

        // Logs every window laid out, with the area of the watched
        // definition at that moment (so the log shows the layout came after
        // the read).
        class RecordingLayout final : public WindowDefLayout
        {
        public:
            void LayOutAgain(Window* window) override
            {
                windows.push_back(window);
                // Without a watched definition an area is noted that matches neither the defaults
                // nor the file, which keeps both lists equally long.
                areasSeen.push_back(watched != nullptr ? watched->area : Rectangle(-1, -1, -1, -1));
            }

            const PanelDef* watched = nullptr;
            std::vector<Window*> windows;
            std::vector<Rectangle> areasSeen;
        };

        const Rectangle FILE_AREA(10, 20, 310, 60); // "[ 10 , 20 , 300 , 40 ]": position and size

        void ExpectFileValues(const PanelDef& def)
        {
            EXPECT_EQ(FILE_AREA, def.area);
            EXPECT_EQ(std::u16string(u"IDSPanelTitle"), def.title.Get());
            EXPECT_EQ(Color::FromPacked(0xff102030u), def.textColor);
        }

        void ExpectDefaults(const PanelDef& def)
        {
            EXPECT_EQ(Rectangle(0, 0, 0, 0), def.area);
            EXPECT_EQ(std::u16string(), def.title.Get());
            EXPECT_EQ(Color(), def.textColor);
        }

        std::u16string MissingFileReport(const std::u16string& fileName)
        {
            // The name here carries the .window extension, which the names given to Register leave
            // off.
            return u"Failed to find data file '" + fileName + u"'. (SubPath = Window)\n";
        }

        struct WindowDefsTest : public ::testing::Test
        {
            WindowDefsTest() { data.AddFixture("TestPanel.window"); }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::WindowDataFolder data;
            RecordingLayout layout;
            // Declared last, so it is destroyed first, while the layout it points to and the
            // capture that takes its reports still exist.
            WindowDefs registry{&layout};
        };
    }

    TEST_F(WindowDefsTest, RegisterReadsAtOnceAndLaysOutTheWindowAfterTheRead)
    {
        PanelDef withWindow(1);
        PanelDef withoutWindow(2);
        layout.watched = &withWindow;

        registry.Register(&withWindow, WindowToken(1), u"TestPanel");
        ExpectFileValues(withWindow);
        EXPECT_EQ(std::vector<Window*>({WindowToken(1)}), layout.windows);
        // The definition already held the file's area when the window was laid out; a layout
        // before the read would have seen all zeros.
        EXPECT_EQ(std::vector<Rectangle>({FILE_AREA}), layout.areasSeen);

        // Only read: no window to lay out.
        registry.Register(&withoutWindow, nullptr, u"TestPanel");
        ExpectFileValues(withoutWindow);
        EXPECT_EQ(1u, layout.windows.size());

        // Two definitions with the same file name share one entry and count as two refs.
        ASSERT_EQ(1, registry.GetFileCount());
        EXPECT_EQ(std::u16string(u"TestPanel"), registry.GetFile(0).name.Get());
        EXPECT_EQ(2, registry.GetFile(0).refs.Size());

        registry.Unregister(&withWindow);
        registry.Unregister(&withoutWindow);
        EXPECT_EQ(0, registry.GetFileCount());
        capture.ExpectNone();
    }

    TEST_F(WindowDefsTest, AReloadReadsEveryDefinitionOfTheFileInRegistrationOrder)
    {
        std::vector<int> reads;
        PanelDef first(1, &reads);
        PanelDef second(2, &reads);
        PanelDef elsewhere(3, &reads);
        data.AddWindowFile("Other.window", TEXT_FILE_HEADER + "title \"IDSOther\"\r\n");
        // Registered as 2, 3, 1, so that registration order differs from the order of the ids; the
        // entry for TestPanel holds 2, then 1.
        registry.Register(&second, WindowToken(2), u"TestPanel");
        registry.Register(&elsewhere, nullptr, u"Other");
        registry.Register(&first, WindowToken(1), u"TestPanel");
        capture.TakeAll(); // Other.window lacks two labels
        // Register has already read and laid out, so the logs are cleared to leave only what the
        // reload does.
        reads.clear();
        layout.windows.clear();
        // The reload has to overwrite this, which shows that the values are read anew from the
        // file.
        second.title = u"changed";

        registry.ReloadFile(registry.FindFile(u"TestPanel"));
        EXPECT_EQ(std::vector<int>({2, 1}), reads);
        EXPECT_EQ(std::vector<Window*>({WindowToken(2), WindowToken(1)}), layout.windows);
        ExpectFileValues(second);

        // A stale or unknown index reloads nothing.
        reads.clear();
        // Two entries exist, at 0 and 1, so 2 is the first index past the end.
        registry.ReloadFile(2);
        registry.ReloadFile(-1);
        registry.ReloadFile(registry.FindFile(u"NotRegistered"));
        EXPECT_EQ(std::vector<int>(), reads);

        registry.Unregister(&first);
        registry.Unregister(&second);
        registry.Unregister(&elsewhere);
        capture.ExpectNone();
    }

    TEST_F(WindowDefsTest, UnregisteringTheLastDefinitionOfAFileRemovesItsEntry)
    {
        PanelDef a(1);
        PanelDef b(2);
        PanelDef c(3);
        PanelDef neverRegistered(4);
        for (const char* name : {"B.window", "C.window"})
        {
            data.AddWindowFile(name, TEXT_FILE_HEADER + "area [ 1 , 2 , 3 , 4 ]\r\ntitle \"x\"\r\ntextColor 0\r\n");
        }
        registry.Register(&a, nullptr, u"TestPanel");
        registry.Register(&b, nullptr, u"B");
        registry.Register(&c, nullptr, u"C");
        // One definition registered twice needs two unregistrations.
        registry.Register(&a, nullptr, u"TestPanel");

        // The first call takes away one of two refs and leaves the entry; the second removes it,
        // and B and C move down from 1 and 2 to 0 and 1. An index from FindFile therefore holds
        // only until an entry is removed.
        registry.Unregister(&a);
        EXPECT_EQ(3, registry.GetFileCount());
        registry.Unregister(&a);
        ASSERT_EQ(2, registry.GetFileCount());
        EXPECT_EQ(std::u16string(u"B"), registry.GetFile(0).name.Get());
        EXPECT_EQ(std::u16string(u"C"), registry.GetFile(1).name.Get());
        EXPECT_EQ(1, registry.FindFile(u"C"));
        capture.ExpectNone();

        // An unknown definition raises the check and leaves the entries as they were.
        registry.Unregister(&neverRegistered);
        capture.Expect({u"foundWindowDef"});
        EXPECT_EQ(2, registry.GetFileCount());

        registry.Unregister(&b);
        registry.Unregister(&c);
        capture.ExpectNone();
    }

    TEST_F(WindowDefsTest, NamesDifferingInCaseMakeTwoEntries)
    {
        PanelDef exact(1);
        PanelDef upper(2);
        registry.Register(&exact, nullptr, u"TestPanel");
        // The data file lookup matches folders and files ignoring case, so
        // both entries read the one file.
        registry.Register(&upper, nullptr, u"TESTPANEL");
        // Entry names are compared exactly, so a reload of one entry does not reach the
        // definitions registered under the other spelling.
        EXPECT_EQ(2, registry.GetFileCount());
        EXPECT_EQ(0, registry.FindFile(u"TestPanel"));
        EXPECT_EQ(1, registry.FindFile(u"TESTPANEL"));
        ExpectFileValues(upper);

        registry.Unregister(&exact);
        registry.Unregister(&upper);
        capture.ExpectNone();
    }

    TEST_F(WindowDefsTest, AFileThatCannotBeReadKeepsTheDefaultsUntilAReloadFindsIt)
    {
        PanelDef late(1);
        PanelDef garbled(2);
        layout.watched = &late;
        // The entry is kept even though the read failed, which is what lets ReloadFile find Late
        // afterwards. A failed read leads to no layout.
        registry.Register(&late, WindowToken(1), u"Late");
        ExpectDefaults(late);
        EXPECT_TRUE(layout.windows.empty());
        capture.Expect({MissingFileReport(u"Late.window")});

        data.AddWindowFile("Garbled.window", "not an archive\r\n");
        registry.Register(&garbled, nullptr, u"Garbled");
        ExpectDefaults(garbled);
        ASSERT_EQ(1u, capture.Count());
        capture.TakeAll();

        data.AddWindowFile("Late.window", Kvar::Test::WindowDataFolder::ReadFixture("TestPanel.window"));
        registry.ReloadFile(registry.FindFile(u"Late"));
        ExpectFileValues(late);
        EXPECT_EQ(std::vector<Rectangle>({FILE_AREA}), layout.areasSeen);

        registry.Unregister(&late);
        registry.Unregister(&garbled);
        capture.ExpectNone();
    }

    TEST_F(WindowDefsTest, ANameTooLongToHoldIsRefusedInsteadOfCut)
    {
        PanelDef longest(1);
        PanelDef tooLong(2);
        // NAME_SIZE counts the terminating null, so NAME_SIZE - 1 characters are the most that
        // fit.
        const std::u16string fits(WindowDefs::NAME_SIZE - 1, u'n');
        const std::u16string overflows(WindowDefs::NAME_SIZE, u'n');

        registry.Register(&tooLong, nullptr, overflows.c_str());
        EXPECT_EQ(0, registry.GetFileCount());
        ASSERT_EQ(1u, capture.Count());
        // TakeTexts also empties the capture, so the reports gathered below come from the second
        // Register alone.
        EXPECT_NE(std::u16string::npos, capture.TakeTexts()[0].find(u"is too long"));

        // The longest name is kept whole; its path is too long for the data
        // file lookup, which reports that on its own before the miss.
        registry.Register(&longest, nullptr, fits.c_str());
        ASSERT_EQ(1, registry.GetFileCount());
        EXPECT_EQ(fits, registry.GetFile(0).name.Get());
        const std::vector<std::u16string> reports = capture.TakeTexts();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(MissingFileReport(fits + u".window"), reports.back());

        registry.Unregister(&longest);
        capture.ExpectNone();
    }

    TEST(WindowDefs, DefinitionsAreOnlyReadAndTheRegistryMustBeEmptied)
    {
        Kvar::Test::ReportCapture capture;
        PanelDef def(1);
        Kvar::Test::TraceArchive trace;
        // PanelDef has no Write of its own, so the inherited one runs: it writes nothing and
        // reports.
        def.Write(trace);
        EXPECT_TRUE(trace.GetTrace().empty());
        capture.Expect({u"false"});

        {
            Kvar::Test::WindowDataFolder data;
            data.AddFixture("TestPanel.window");
            // Goes out of scope with a definition still registered, and its destructor makes the
            // report checked after the block. The definition is declared outside, so it outlives
            // the registry.
            WindowDefs registry;
            // Without a layout installed a window is left alone.
            registry.Register(&def, WindowToken(1), u"TestPanel");
            ExpectFileValues(def);
        }
        capture.Expect({u"files.Size() == 0"});
    }
}
