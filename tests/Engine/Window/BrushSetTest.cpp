/*
 * Reads and writes whole brush sets as real files and compares the results byte for byte in the
 * text and the binary form. The expected bytes are put together by small helpers, so the tests pin
 * the file layout without relying on the code they check. Texture use counts in the global texture
 * system show whether sets give back what they took: a brush holds one use per state, five in all.
 * Sets are therefore cleared before the texture folder goes. The last test leaves single sets and
 * checks the search across several of them.
 */
#include "Engine/Platform/TextConversion.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Support/ReportCapture.h"
#include "Support/ShownPath.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Kvar::BrushSetTests
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        const std::string BINARY_HEADER = "BIN\n";

        // Copies the four bytes in the machine's own order, so the expected files hold integers
        // just as they lie in memory.
        std::string Int32(int32_t value)
        {
            return std::string(reinterpret_cast<const char*>(&value), 4);
        }

        // The binary string form: a count of UTF-16 units, then the units.
        std::string Utf16(const std::string& ascii)
        {
            // The count is in units, not bytes: "Close" gives 5, followed by ten bytes.
            std::string bytes = Int32(int32_t(ascii.size()));
            for (char c : ascii)
            {
                // Low byte first, then a zero high byte. This is right for ASCII input, where one
                // char is one UTF-16 unit.
                bytes += c;
                bytes += '\0';
            }
            return bytes;
        }

        // The box is passed as text in the file's form, position and then size, and not as the
        // four edges a Rectangle holds.
        std::string SimpleBrushText(const std::string& name, const std::string& texture, const std::string& box)
        {
            return "brush\r\n\tname \"" + name + "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"" + texture +
                   "\"\r\n\tpixelBox [ " + box + " ]\r\n";
        }

        // A set read from the text, in a file of the folder.
        struct SetFile
        {
            SetFile(const Kvar::Test::TextureFolder& folder, const std::string& name, const std::string& text)
                : path(folder.Folder().Path(name))
            {
                folder.Folder().WriteBytes(name, text);
                set.fileName = path.c_str();
            }
            // Gives the textures back while the folder, declared earlier in each test, is still
            // there.
            ~SetFile() { set.Clear(); }

            std::u16string path;
            BrushSystem::BrushSet set;
        };

        // Two brushes on one texture, one without margins and one with a stretch margin of 5, so
        // both the short and the longer record are covered. The text is exactly what a write
        // produces, which lets tests compare it unchanged. TEXT_HEADER stands above it in the same
        // file and is thus initialised first.
        const std::string SMALL_SET_TEXT = TEXT_HEADER + "onlyLoadOnDemand TRUE\r\nbrushCount 2\r\n" +
                                           SimpleBrushText("Close", "Window", "1 , 2 , 3 , 4") +
                                           "brush\r\n\tname \"Tab\"\r\n\tcontent \"Margins\"\r\n"
                                           "\tstretchMargins\r\n\t\tleft 5\r\n\t\tright 0\r\n\t\ttop 0\r\n\t\tbottom 0\r\n"
                                           "\tcontentMargins\r\n\t\tleft 0\r\n\t\tright 0\r\n\t\ttop 0\r\n\t\tbottom 0\r\n"
                                           "\tfileName \"Window\"\r\n\tpixelBox [ 0 , 16 , 32 , 8 ]\r\n";
    }

    TEST(BrushSet, TextToBinaryToTextKeepsTheKeysAndPinsTheBytes)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Window.dds");
        SetFile text(textures, "Small.brushes", SMALL_SET_TEXT);
        ASSERT_TRUE(text.set.Read());
        EXPECT_TRUE(text.set.onlyLoadOnDemand);
        ASSERT_EQ(2, text.set.brushes.Size());
        // Position 1 , 2 and size 3 , 4 become the edges 1, 2, 1 + 3 = 4 and 2 + 4 = 6.
        EXPECT_EQ(Rectangle(1, 2, 4, 6), text.set.brushes[0].states[BrushState::Normal].pixelBox);

        const std::u16string binaryPath = textures.Folder().Path("Small.bin");
        ASSERT_TRUE(text.set.Write(ArchiveForm::Binary, binaryPath.c_str()));
        // Margins are stored as left, right, top, bottom, unlike the edges of a rectangle, which
        // go left, top, right, bottom.
        const std::string stretchMargins = Int32(5) + Int32(0) + Int32(0) + Int32(0);
        const std::string noMargins = Int32(0) + Int32(0) + Int32(0) + Int32(0);
        // The binary form has no labels, so the order of the values alone tells a reader what each
        // one is. The second box, 0 , 16 , 32 , 8 in the text, ends at the bottom edge 16 + 8 =
        // 24.
        EXPECT_EQ(BINARY_HEADER +
                      "\x01" +                  // onlyLoadOnDemand: one byte
                      Int32(2) +                // brushCount
                      Utf16("Close") + Utf16("Simple") + Utf16("Window") +
                      Int32(1) + Int32(2) + Int32(4) + Int32(6) + // pixelBox as its four edges
                      Utf16("Tab") + Utf16("Margins") + stretchMargins + noMargins + Utf16("Window") +
                      Int32(0) + Int32(16) + Int32(32) + Int32(24),
                  textures.Folder().ReadBytes("Small.bin"));

        // The binary bytes go into a second file and a second set, so nothing of the first set can
        // help the way back to text.
        SetFile binary(textures, "Copy.bin", textures.Folder().ReadBytes("Small.bin"));
        ASSERT_TRUE(binary.set.Read());
        const std::u16string textPath = textures.Folder().Path("Again.brushes");
        ASSERT_TRUE(binary.set.Write(ArchiveForm::Text, textPath.c_str()));
        // The text form shows the rectangle as position and size.
        EXPECT_EQ(SMALL_SET_TEXT, textures.Folder().ReadBytes("Again.brushes"));
        capture.ExpectNone();
    }

    TEST(BrushSet, AnEmptySetWritesItsTwoKeysOnly)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        // A count of 0 is a valid set and reads without a report, unlike the negative count in the
        // next test.
        SetFile empty(textures, "Empty.brushes", TEXT_HEADER + "onlyLoadOnDemand FALSE\r\nbrushCount 0\r\n");
        ASSERT_TRUE(empty.set.Read());
        EXPECT_EQ(0, empty.set.brushes.Size());
        const std::u16string path = textures.Folder().Path("Out.brushes");
        ASSERT_TRUE(empty.set.Write(ArchiveForm::Text, path.c_str()));
        EXPECT_EQ(TEXT_HEADER + "onlyLoadOnDemand FALSE\r\nbrushCount 0\r\n", textures.Folder().ReadBytes("Out.brushes"));
        capture.ExpectNone();
    }

    TEST(BrushSet, ACountTheFileCannotHoldFailsTheReadAndReservesNothing)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        struct Case
        {
            const char* name;
            std::string bytes;
            int32_t count;
        };
        // The flag byte is built as std::string(1, '\0') because a literal "\0" would be taken as
        // an empty C string and add nothing. The first count is the largest a signed 32-bit
        // integer holds.
        const Case cases[] = {
            {"binary", BINARY_HEADER + std::string(1, '\0') + Int32(0x7fffffff) + Utf16("A"), 0x7fffffff},
            {"binary, negative", BINARY_HEADER + std::string(1, '\0') + Int32(-2) + Utf16("A"), -2},
            // One line at least per brush: 50 brushes cannot fit in five lines.
            {"text", TEXT_HEADER + "onlyLoadOnDemand FALSE\r\nbrushCount 50\r\n" + SimpleBrushText("A", "X", "0 , 0 , 1 , 1"),
             50},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The file is written anew for each case, and the set starts out without storage,
            // which the capacity check below needs.
            SetFile hostile(textures, "Hostile.brushes", c.bytes);
            EXPECT_FALSE(hostile.set.Read());
            capture.ExpectWhat({u"Invalid count 'brushCount' = " + Platform::ToUtf16(std::to_string(c.count).c_str()) +
                            u": negative, or more items than the rest of the input can hold.\n"});
            EXPECT_EQ(0, hostile.set.brushes.Size());
            // A capacity of 0 shows that the count was refused before any memory was set aside for
            // it. Checking the size alone would miss a large allocation that was left empty.
            EXPECT_EQ(0, hostile.set.brushes.GetMaxSize());
            EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        }
    }

    TEST(BrushSet, ClearGivesEveryTextureBackAndKeepsTheStorage)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Window.dds");
        SetFile file(textures, "Small.brushes", SMALL_SET_TEXT);
        ASSERT_TRUE(file.set.Read());
        FileTexture* window = g_TextureSystem.FindFileTexture(u"Window");
        ASSERT_NE(nullptr, window);
        // Two brushes with five states each, every state holding a use of its own: 2 * 5 = 10.
        EXPECT_EQ(10, window->GetRefCount());

        file.set.Clear();
        EXPECT_EQ(0, file.set.brushes.Size());
        // The capacity stays at 2, so the set can be filled again without a new allocation.
        EXPECT_EQ(2, file.set.brushes.GetMaxSize());
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        capture.ExpectNone();
    }

    TEST(BrushSet, ReadingAgainReplacesTheBrushesWithoutLeakingTextureUses)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Window.dds");
        SetFile file(textures, "Small.brushes", SMALL_SET_TEXT);
        ASSERT_TRUE(file.set.Read());
        ASSERT_TRUE(file.set.Read());
        EXPECT_EQ(2, file.set.brushes.Size());
        // Still 10 after two reads. Uses left over from the first read would bring the count to
        // 20.
        EXPECT_EQ(10, g_TextureSystem.FindFileTexture(u"Window")->GetRefCount());
        capture.ExpectNone();
    }

    TEST(BrushSet, AFileThatCannotBeOpenedLeavesTheSetAsItWas)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Window.dds");
        SetFile file(textures, "Small.brushes", SMALL_SET_TEXT);
        ASSERT_TRUE(file.set.Read());
        file.set.fileName = textures.Folder().Path("Missing.brushes").c_str();
        EXPECT_FALSE(file.set.Read());
        const std::vector<std::u16string> reports = capture.TakeWhats();
        // Said once, with the system's reason.
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(u"Failed to Open File: '" + Kvar::Test::ShownPath(textures.Folder().Path("Missing.brushes")) +
                      u"'\nNo such file or directory\n",
                  reports.back());
        // Brushes and flag survive, so the old content may be dropped no earlier than after the
        // file has been opened.
        EXPECT_EQ(2, file.set.brushes.Size());
        EXPECT_TRUE(file.set.onlyLoadOnDemand);

        // Nor can a folder be written as a file.
        EXPECT_FALSE(file.set.Write(ArchiveForm::Text, textures.Folder().Path("Textures").c_str()));
        EXPECT_FALSE(capture.TakeWhats().empty());
    }

    TEST(BrushSystem, FindsBrushesAcrossSetsAndSetsByExactBaseName)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Window.dds");
        // Three brushes share one name, two of them within one set. Their box sizes differ, and
        // the tests below tell them apart by address.
        textures.Folder().WriteBytes("Data/LoadScreen.brushes",
                                     TEXT_HEADER + "onlyLoadOnDemand TRUE\r\nbrushCount 2\r\n" +
                                         SimpleBrushText("Shared", "Window", "0 , 0 , 1 , 1") +
                                         SimpleBrushText("Shared", "Window", "0 , 0 , 2 , 2"));
        textures.Folder().WriteBytes("Data/Hud.brushes", TEXT_HEADER + "onlyLoadOnDemand FALSE\r\nbrushCount 2\r\n" +
                                                             SimpleBrushText("Shared", "Window", "0 , 0 , 3 , 3") +
                                                             SimpleBrushText("HudOnly", "Window", "0 , 0 , 4 , 4"));

        BrushSystem brushes;
        brushes.AddBrushSet(textures.Folder().Path("Data/LoadScreen.brushes").c_str());
        brushes.AddBrushSet(textures.Folder().Path("Data/Hud.brushes").c_str());
        // Needs no file, since this set is never read. It gives the base name search a path with
        // backslashes and no extension.
        brushes.AddBrushSet(u"..\\Elsewhere\\Plain");
        ASSERT_EQ(3, brushes.GetBrushSetCount());
        ASSERT_TRUE(brushes.GetBrushSet(0).Read());
        ASSERT_TRUE(brushes.GetBrushSet(1).Read());

        // The first set, and within it the first brush, wins.
        Brush* shared = brushes.FindBrush(u"Shared");
        ASSERT_NE(nullptr, shared);
        EXPECT_EQ(&brushes.GetBrushSet(0).brushes[0], shared);
        EXPECT_EQ(&brushes.GetBrushSet(1).brushes[1], brushes.FindBrush(u"HudOnly"));
        // The name has to match in full and in case: neither a lower-case spelling nor a prefix
        // finds the brush.
        EXPECT_EQ(nullptr, brushes.FindBrush(u"shared"));
        EXPECT_EQ(nullptr, brushes.FindBrush(u"Share"));

        struct Case
        {
            const char16_t* name;
            int set; // -1: none
        };
        // The base name is the path without folder and extension. So the name with its extension,
        // the folder's name, another case and the empty name all find no set.
        for (const Case& c : {Case{u"LoadScreen", 0}, Case{u"Hud", 1}, Case{u"Plain", 2}, Case{u"loadscreen", -1},
                              Case{u"LoadScreen.brushes", -1}, Case{u"Data", -1}, Case{u"", -1}})
        {
            SCOPED_TRACE(Kvar::Test::Narrow(c.name));
            EXPECT_EQ(c.set < 0 ? nullptr : &brushes.GetBrushSet(c.set), brushes.FindBrushSet(c.name));
        }

        // Adding sets moves the sets, never the brushes.
        for (int i = 0; i < 10; ++i)
        {
            brushes.AddBrushSet(u"More");
        }
        // The pointer from before the additions is still the right one, so callers may keep brush
        // pointers while sets are added. A reference to a set has no such promise.
        EXPECT_EQ(shared, brushes.FindBrush(u"Shared"));
        brushes.ClearAllBrushSets();
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        capture.ExpectNone();
    }
}
