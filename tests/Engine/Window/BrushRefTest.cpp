/*
 * Checks that a brush reference is stored as a plain name and that it caches the brush found under
 * that name. Small brush set files are written into a texture folder, read through a BrushSystem
 * and then searched by the references. A failed search leaves a report, so the captured reports
 * show how often a reference really looked and how often it answered from its cache. The report
 * capture comes first in every test, so it is in place while the sets are read and outlives the
 * fixture.
 */
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/BrushSystem.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // The last hex escape ends at the T, which is no hex digit, so the UTF-8 byte order mark
        // and the TXT tag can share one literal.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // The count comes from the list itself, so it matches the records that follow. The brushes
        // differ in nothing but name and position, which is what the lookups depend on.
        std::string SetText(std::initializer_list<const char*> names)
        {
            std::string text = TEXT_HEADER + "onlyLoadOnDemand FALSE\r\nbrushCount " + std::to_string(names.size()) +
                               "\r\n";
            for (const char* name : names)
            {
                text += std::string("brush\r\n\tname \"") + name +
                        "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n\tpixelBox [ 0 , 0 , 1 , 1 ]\r\n";
            }
            return text;
        }

        // A brush system with a plain set ("Hud") and an on-demand set
        // ("LoadScreen"), both read.
        struct Fixture
        {
            Fixture()
            {
                textures.Add("Skin.dds");
                textures.Folder().WriteBytes("Hud.brushes", SetText({"Button", "Frame"}));
                // The text says onlyLoadOnDemand FALSE here too. What makes this set an on-demand
                // one for the tests is the read through ReadOnDemandSet below.
                textures.Folder().WriteBytes("LoadScreen.brushes", SetText({"Backdrop"}));
                // Hud has to be added first: the read below addresses it by index 0.
                brushes.AddBrushSet(textures.Folder().Path("Hud.brushes").c_str());
                brushes.AddBrushSet(textures.Folder().Path("LoadScreen.brushes").c_str());
                brushes.GetBrushSet(0).Read();
                brushes.ReadOnDemandSet(*brushes.FindBrushSet(u"LoadScreen"));
            }
            // The body runs before the members are destroyed, so the brushes give up their
            // textures while the folder still exists.
            ~Fixture() { brushes.ClearAllBrushSets(); }

            // Both accessors search by name at each call and dereference the result unchecked, so
            // the set must have been added.
            BrushSystem::BrushSet& Hud() { return *brushes.FindBrushSet(u"Hud"); }
            BrushSystem::BrushSet& LoadScreen() { return *brushes.FindBrushSet(u"LoadScreen"); }

            // Declared before the brush system and therefore destroyed after it.
            Kvar::Test::TextureFolder textures;
            BrushSystem brushes;
        };
    }

    namespace
    {
        // References as definitions hold them: one line each, the brush's name.
        struct Skin : Archivable
        {
            void Read(Archive& archive) override
            {
                ArchiveReader io{archive};
                Transfer(io);
            }
            void Write(Archive& archive) override
            {
                ArchiveWriter io{archive};
                Transfer(io);
            }
            // One template serves both directions, so the keys and their order cannot differ
            // between reading and writing.
            template <class IO>
            void Transfer(IO& io)
            {
                io.SingleLine(u"normal", normal);
                io.SingleLine(u"backdrop", backdrop);
            }

            BrushRef normal;
            LoadOnDemandBrushRef backdrop;
        };
    }

    TEST(BrushRef, IsStoredAsTheBrushNameOnOneLine)
    {
        Kvar::Test::ReportCapture capture;
        Skin skin;
        skin.normal = BrushRef(u"Button");
        skin.backdrop = BrushRef(u"Backdrop");
        EXPECT_EQ(TEXT_HEADER + "skin\r\n\tnormal \"Button\"\r\n\tbackdrop \"Backdrop\"\r\n",
                  Kvar::Test::WriteArchiveFile(skin, u"skin", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(skin, u"skin");

        // At most 99 characters: a longer name is cut, and the read fails.
        const std::string longName(120, 'x');
        // Of the 120 characters 99 stay in the name and 21 are lost.
        EXPECT_TRUE(Kvar::Test::ReadObjectDroppingItems(
            TEXT_HEADER + "skin\r\n\tnormal \"" + longName + "\"\r\n\tbackdrop \"\"\r\n", skin, u"skin"));
        EXPECT_EQ(99, String::GetLength(skin.normal.GetName()));
        capture.ExpectWhat({u"Text FileArchive string longer than its 99 characters.\n"});
    }

    TEST(BrushRef, ResolvesOncePerGenerationOfItsCounter)
    {
        Kvar::Test::ReportCapture capture;
        Fixture f;
        BrushRef button(u"Button");
        LoadOnDemandBrushRef backdrop;
        backdrop = BrushRef(u"Backdrop");
        EXPECT_TRUE(backdrop.IsLoadOnDemand()); // assignment keeps the target's kind
        EXPECT_FALSE(button.IsLoadOnDemand());

        Brush* first = button.GetBrush(f.brushes);
        ASSERT_NE(nullptr, first);
        EXPECT_TRUE(first->name == u"Button");
        Brush* backdropBrush = backdrop.GetBrush(f.brushes);
        ASSERT_NE(nullptr, backdropBrush);

        // An on-demand set read or cleared: only on-demand references look again.
        f.brushes.ClearOnDemandSet(f.LoadScreen());
        // The cached pointer is dropped and the name searched again, which the single report
        // proves. Had the old pointer been returned, it would point at a cleared brush.
        EXPECT_EQ(nullptr, backdrop.GetBrush(f.brushes));
        capture.ExpectWhat({u"Failed to find brush: Backdrop\n"});
        EXPECT_EQ(first, button.GetBrush(f.brushes));
        f.brushes.ReadOnDemandSet(f.LoadScreen());
        EXPECT_EQ(&f.LoadScreen().brushes[0], backdrop.GetBrush(f.brushes));

        // A reload raises both counters: every reference looks again.
        f.textures.Folder().WriteBytes("Hud.brushes", SetText({"Frame", "Button"}));
        EXPECT_EQ(first, button.GetBrush(f.brushes)); // still cached
        ASSERT_TRUE(f.brushes.ReloadBrushSet(f.Hud()));
        Brush* reloaded = button.GetBrush(f.brushes);
        EXPECT_EQ(&f.Hud().brushes[1], reloaded);
        // The on-demand set was not reloaded, so the new search ends at the same brush as before.
        EXPECT_EQ(&f.LoadScreen().brushes[0], backdrop.GetBrush(f.brushes));
        capture.ExpectNone();
    }

    TEST(BrushRef, AMissingNameIsReportedOncePerGenerationAndAnEmptyNameNever)
    {
        Kvar::Test::ReportCapture capture;
        Fixture f;
        BrushRef missing(u"Nowhere");
        BrushRef empty;
        // Three rounds and one report: the failed search is cached like a successful one.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(nullptr, missing.GetBrush(f.brushes));
            EXPECT_EQ(nullptr, empty.GetBrush(f.brushes));
        }
        capture.ExpectWhat({u"Failed to find brush: Nowhere\n"});
        // Without a system given, the core's is asked.
        EXPECT_EQ(nullptr, BrushRef(u"Nowhere").GetBrush());
        capture.ExpectWhat({u"Failed to find brush: Nowhere\n"});
        // After the reload the missing name is searched and reported once more, while the empty
        // name still causes no report.
        f.brushes.ReloadBrushSet(f.Hud());
        EXPECT_EQ(nullptr, missing.GetBrush(f.brushes));
        EXPECT_EQ(nullptr, empty.GetBrush(f.brushes));
        capture.ExpectWhat({u"Failed to find brush: Nowhere\n"});
    }

    TEST(BrushRef, ANewNameIsOnlyLookedUpWhenTheCounterChanges)
    {
        Kvar::Test::ReportCapture capture;
        Fixture f;
        BrushRef reference(u"Button");
        Brush* button = reference.GetBrush(f.brushes);
        ASSERT_NE(nullptr, button);

        Skin skin;
        // The copy takes over the brush found for Button along with the name. Reading into it then
        // replaces the name and leaves that cached brush alone.
        skin.normal = reference;
        Kvar::Test::ReadArchiveFile(TEXT_HEADER + "skin\r\n\tnormal \"Frame\"\r\n\tbackdrop \"\"\r\n", skin, u"skin",
                                    false);
        reference = skin.normal;
        EXPECT_EQ(std::u16string(u"Frame"), reference.GetName());
        // Name and brush disagree here on purpose: the reference is called Frame but still answers
        // with Button, because the counter has not moved since the last lookup.
        EXPECT_EQ(button, reference.GetBrush(f.brushes));

        // A copy carries the cache with the name.
        BrushRef copy;
        copy = reference;
        EXPECT_EQ(button, copy.GetBrush(f.brushes));

        // The file is unchanged. The reload matters for the counter it raises, after which the new
        // name takes effect.
        f.brushes.ReloadBrushSet(f.Hud());
        EXPECT_TRUE(reference.GetBrush(f.brushes)->name == u"Frame");
        capture.ExpectNone();
    }
}
