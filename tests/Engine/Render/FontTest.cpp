// Fonts: measuring with a fixed advance, word wrap, line heights, the drop
// shadow on the recording device, and the definition files.

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestFontResources.h"
#include "Support/TestTextMeasurer.h"
#include "Support/ShownPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Log = std::vector<std::string>;
        constexpr int ADVANCE = 10;
        constexpr int LINE_HEIGHT = 16;

        // The values are horizontal alignment, vertical alignment, third flag, word wrap and no
        // drop shadow. The last one is negative: 0 keeps the shadow and 1 turns it off.
        const Font::TextFormat WRAP_WITH_SHADOW{0, 0, 1, 1, 0};
        const Font::TextFormat WRAP_WITHOUT_SHADOW{0, 0, 1, 1, 1};

        // Reads the bytes unchanged. A fixture that cannot be opened gives an empty string and no
        // error, so a wrong name is not caught here.
        std::string ReadFontFixture(const std::string& fileName)
        {
            std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/Engine/Render/Fixtures/Font/" + fileName,
                             std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }

        // A data folder whose "Font" holds the fixtures, less the ones left out.
        class FontFolder
        {
        public:
            // Copies the fixture of each font id, then adds the folder to the search paths of the
            // global data file system. So a FontFolder has to exist before LoadFonts and last
            // while fonts are loaded from it. The names left out are whole file names, such as
            // "Tutorial.font".
            explicit FontFolder(std::vector<std::string> leftOut = {})
            {
                m_Folder.MakeFolder("Font");
                for (int id = 0; id < FontID::EnumSize; ++id)
                {
                    const std::string name = Kvar::Test::Narrow(FontID::ToName(id)) + ".font";
                    bool isLeftOut = false;
                    for (const std::string& out : leftOut)
                    {
                        isLeftOut = isLeftOut || out == name;
                    }
                    if (!isLeftOut)
                    {
                        m_Folder.WriteBytes("Font/" + name, ReadFontFixture(name));
                    }
                }
                g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path().c_str());
            }
            const Kvar::Test::TempFolder& Folder() const { return m_Folder; }

        private:
            Kvar::Test::TempFolder m_Folder;
        };

        // The lines a wrapped text is cut into, as FindLineBreak gives them.
        std::vector<std::u16string> Lines(const Font& font, const std::u16string& text, int width)
        {
            std::vector<std::u16string> lines;
            std::u16string remaining = text;
            // FindLineBreak returns how many characters belong to the line, the breaking space or
            // line feed included, or -1 when the rest fits. The loop needs each count to be at
            // least 1, or the remaining text would never shrink. The rest is added after the loop,
            // so the lines joined give back the text.
            for (int next = font.FindLineBreak(remaining.c_str(), width); next != -1;
                 next = font.FindLineBreak(remaining.c_str(), width))
            {
                lines.push_back(remaining.substr(0, size_t(next)));
                remaining = remaining.substr(size_t(next));
            }
            lines.push_back(remaining);
            return lines;
        }
    }

    TEST(Font, WordWrapBreaksAfterTheSpaceThatEndsTheLastWordThatFits)
    {
        Kvar::Test::ReportCapture capture;
        // The measurer is not passed to the font; being alive is enough to make each character
        // measure 10 by 16. Without one, text measures 0, as a later test shows.
        Kvar::Test::TestTextMeasurer measurer(ADVANCE, LINE_HEIGHT);
        const Font font;
        struct Case
        {
            std::u16string text;
            int width;
            std::vector<std::u16string> lines;
        };
        // At 75, "aaa bbb" is 70 wide and fits, though the kept space brings the line to 80: that
        // space does not count against the width. A width met exactly fits as well, as "bb cc"
        // does with 50 in 50. At 45, four letters make 40 and a fifth is taken, giving "abcde".
        const Case cases[] = {
            // Two words of three fit: the first line keeps the space after the second.
            {u"aaa bbb ccc", 75, {u"aaa bbb ", u"ccc"}},
            {u"aaa bbb ccc", 200, {u"aaa bbb ccc"}},
            // One long word: the longest prefix that fits, plus one character.
            {u"abcdefghijkl", 45, {u"abcde", u"fghij", u"kl"}},
            // A first word wider than the width still forms a line of its own.
            {u"abcdefghij bb cc", 50, {u"abcdefghij ", u"bb cc"}},
            // A line feed is a place to break.
            {u"aaa\nbbb ccc", 65, {u"aaa\n", u"bbb ", u"ccc"}},
            {u"aaa bbb ccc", 35, {u"aaa ", u"bbb ", u"ccc"}},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.lines, Lines(font, c.text, c.width)) << Kvar::Test::Narrow(c.text) << " in " << c.width;
        }
        capture.ExpectNone();
    }

    TEST(Font, HeightsCountOneLineStepPerLineAndOnePixelForTheShadow)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestTextMeasurer measurer(ADVANCE, LINE_HEIGHT);
        const Font font;
        EXPECT_EQ(LINE_HEIGHT + 1, font.CalculateTextRect(1000, Font::GetTextFormatPreset2(), u"one line"));
        EXPECT_EQ(LINE_HEIGHT, font.CalculateTextRect(1000, Font::GetTextFormatPreset1(), u"one line"));
        // A width of 35 cuts the text into three lines, 3 * 16 = 48; the shadow adds 1 pixel for
        // the whole text, not per line, so 49.
        EXPECT_EQ(1 + 3 * LINE_HEIGHT, font.CalculateTextRect(35, WRAP_WITH_SHADOW, u"aaa bbb ccc"));
        EXPECT_EQ(3 * LINE_HEIGHT, font.CalculateTextRect(35, WRAP_WITHOUT_SHADOW, u"aaa bbb ccc"));
        // No device font: the line height is the measurer's, never -1.
        EXPECT_EQ(-1, font.GetCachedMaxCharHeight());
        capture.ExpectNone();
    }

    TEST(Font, ATrailingSpaceIsMeasuredByTheXRuleUpTo254Characters)
    {
        Kvar::Test::TestTextMeasurer measurer(ADVANCE, LINE_HEIGHT);
        const Font font;
        EXPECT_EQ(30, font.GetTextWidth(u"ab "));
        EXPECT_EQ(20, font.GetTextWidth(u"ab"));
        // At 254 characters the space still counts: 253 letters and the space, each 10, make 2540.
        // At 255 the 254 letters alone make 2540, so the two texts come out equally wide.
        const std::u16string at254 = std::u16string(253, u'a') + u" ";
        const std::u16string at255 = std::u16string(254, u'a') + u" ";
        EXPECT_EQ(2540, font.GetTextWidth(at254.c_str()));
        EXPECT_EQ(2540, font.GetTextWidth(at255.c_str())) << "measured directly: the space counts nothing";
        EXPECT_EQ(0, font.GetTextWidth(u""));
    }

    TEST(Font, WithoutADeviceFontNothingIsDrawnAndNothingReported)
    {
        // No TestTextMeasurer is in scope, so the line height is 0 and the 1 expected from
        // CalculateTextRect is the shadow's pixel alone.
        Kvar::Test::ReportCapture capture;
        const Font font;
        font.DrawText(nullptr, u"text", Rectangle(0, 0, 100, 20), Color(1, 1, 1, 1), Font::GetTextFormatPreset2());
        // The program's measurer: everything measures 0.
        EXPECT_EQ(1, font.CalculateTextRect(100, Font::GetTextFormatPreset2(), u"text"));
        EXPECT_EQ(0, font.GetTextWidth(u"text"));
        capture.ExpectNone();
    }

    TEST(Font, TheDropShadowDrawsTwoBlackLayersBeforeTheText)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestTextMeasurer measurer(ADVANCE, LINE_HEIGHT);
        FontFolder folder;
        {
            Kvar::Test::RecordingDeviceScope scope({});
            g_FontSystem.LoadFonts();
            EXPECT_EQ(FontID::EnumSize, scope.Device().Count("CreateFont"));
            EXPECT_EQ(1, scope.Device().Count("CreateSprite"));
            Font* font = g_FontSystem.GetFont(FontID::ListItem);
            EXPECT_EQ(LINE_HEIGHT, font->GetCachedMaxCharHeight());

            // Drops the creation calls, so that the log taken below holds the drawing alone.
            scope.Device().ClearLog();
            g_FontSystem.BeginRendering();
            font->DrawText(nullptr, u"Hi", Rectangle(10, 20, 110, 40), Color(1, 1, 1, 1),
                           Font::GetTextFormatPreset5());
            g_FontSystem.EndRendering();
            // The far layer comes first so that nearer ones cover it. It is shifted by 2 with
            // alpha 0.4 (0.4 * 255 = 102 = 0x66), the next by 1 with alpha 0.8 (204 = 0xcc), and
            // the text goes on top in its own colour. The numbers 0 2 1 are the first three values
            // of preset 5.
            EXPECT_EQ(Log({"Sprite.Begin", "Font.DrawText \"Hi\" (12,22,112,42) 0 2 1 66000000",
                           "Font.DrawText \"Hi\" (11,21,111,41) 0 2 1 cc000000",
                           "Font.DrawText \"Hi\" (10,20,110,40) 0 2 1 ffffffff", "Sprite.End"}),
                      scope.Device().TakeLog());

            // Wrapped without a shadow: each line one line height lower.
            g_FontSystem.BeginRendering();
            font->DrawText(nullptr, u"aaa bbb", Rectangle(0, 0, 35, 0), Color(1, 1, 1, 1),
                           Font::TextFormat{0, 0, 0, 1, 1});
            g_FontSystem.EndRendering();
            // Both top and bottom move by 16 for the second line, so the rectangle keeps its
            // height of 0, and that height does not limit the lines drawn.
            EXPECT_EQ(Log({"Sprite.Begin", "Font.DrawText \"aaa \" (0,0,35,0) 0 0 0 ffffffff",
                           "Font.DrawText \"bbb\" (0,16,35,16) 0 0 0 ffffffff", "Sprite.End"}),
                      scope.Device().TakeLog());

            // Unloading gives up the device fonts but keeps the Font objects, so the pointer stays
            // usable and its cached height returns to -1.
            g_FontSystem.UnloadFonts();
            EXPECT_EQ(-1, font->GetCachedMaxCharHeight());
            EXPECT_EQ(nullptr, font->GetDeviceFont());
        }
        capture.ExpectNone();
    }

    TEST(FontSystem, TheFontDefinitionsLoadAndTheirTypeFacesAreInstalled)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestFontResources resources;
        FontFolder folder({"Tutorial.font"});
        folder.Folder().WriteBytes("Font/Kvar Title.ttf", "");
        g_FontSystem.LoadFonts();
        // A missing definition is reported once and does not stop the other fonts from loading.
        capture.Expect({u"Failed to find data file 'Tutorial.font'. (SubPath = Font)\n"});
        for (int id = 0; id < FontID::EnumSize; ++id)
        {
            const Font* font = g_FontSystem.GetFont(id);
            if (id == FontID::Tutorial)
            {
                continue;
            }
            const std::string name = Kvar::Test::Narrow(FontID::ToName(id));
            // The fixtures' heights follow the id: id 4 has 10 + 12 % 14 = 22 and id 5 has 10 + 15
            // % 14 = 11. Neighbouring ids differ, so a definition loaded into the wrong font
            // shows.
            EXPECT_EQ(10 + (id * 3) % 14, font->GetHeight()) << name;
            EXPECT_EQ(folder.Folder().Path("Font/" + name + ".font"), font->GetFilePath().Get()) << name;
            const std::u16string face = id == FontID::Debugger                             ? u"Monotype Plain"
                                        : name.find("Title") != std::string::npos ? u"Kvar Title"
                                                                                   : u"Kvar Sans";
            EXPECT_EQ(face, font->GetTypeFaceName().Get()) << name;
        }
        // Only the type face with a file is installed, once per font that names it.
        EXPECT_EQ(std::vector<std::u16string>(5, folder.Folder().Path("Font/Kvar Title.ttf")), resources.Installed());

        // From here installing fails, and loading a single font again must report the path it
        // could not add.
        resources.FailAll(true);
        g_FontSystem.LoadFont(*g_FontSystem.GetFont(FontID::WindowTitle), u"WindowTitle.font", u"Font");
        capture.Expect(
            {u"Failed to add font resource: " + Kvar::Test::ShownPath(folder.Folder().Path("Font/Kvar Title.ttf"))});
        g_FontSystem.UnloadFonts();
        capture.ExpectNone();
    }

    TEST(Font, FormatPresetsAndTheStandardShadow)
    {
        struct Case
        {
            const Font::TextFormat& format;
            int values[5];
        };
        // No preset wraps, as the fourth value is 0 throughout; presets 1, 4 and 7 have no shadow.
        const Case cases[] = {
            {Font::GetTextFormatPreset1(), {2, 2, 1, 0, 1}},  {Font::GetTextFormatPreset2(), {2, 2, 1, 0, 0}},
            {Font::GetTextFormatPreset3(), {2, 2, 0, 0, 0}},  {Font::GetTextFormatPreset4(), {0, 2, 1, 0, 1}},
            {Font::GetTextFormatPreset5(), {0, 2, 1, 0, 0}},  {Font::GetTextFormatPreset6(), {0, 2, 0, 0, 0}},
            {Font::GetTextFormatPreset7(), {0, 0, 1, 0, 1}},  {Font::GetTextFormatPreset8(), {0, 0, 1, 0, 0}},
            {Font::GetTextFormatPreset9(), {0, 1, 1, 0, 0}},  {Font::GetTextFormatPreset10(), {1, 0, 1, 0, 0}},
            {Font::GetTextFormatPreset11(), {1, 1, 1, 0, 0}},
        };
        int n = 1;
        for (const Case& c : cases)
        {
            const int actual[5] = {c.format.m_HorizontalAlignment, c.format.m_VerticalAlignment, c.format.m_ThirdFlag,
                                   c.format.m_WordWrap, c.format.m_NoDropShadow};
            EXPECT_EQ(std::vector<int>(c.values, c.values + 5), std::vector<int>(actual, actual + 5)) << n++;
        }
        EXPECT_EQ(&Font::GetTextFormatPreset3(), &Font::GetTextFormatPreset3()) << "one shared record";
        Font::DropShadow_Standard shadow;
        // The shadow drops the text's colour but scales its alpha: 0.5 * 0.4 = 0.2 for layer 0 and
        // 0.5 * 0.8 = 0.4 for layer 1. Layer 0 is the farther one.
        shadow.Prepare(Color(0.5f, 1.0f, 1.0f, 0.5f));
        EXPECT_EQ(Point(2, 2), shadow.GetLayer(0).m_Offset);
        EXPECT_FLOAT_EQ(0.2f, shadow.GetLayer(0).m_Color.a);
        EXPECT_EQ(0.0f, shadow.GetLayer(0).m_Color.r);
        EXPECT_EQ(Point(1, 1), shadow.GetLayer(1).m_Offset);
        EXPECT_FLOAT_EQ(0.4f, shadow.GetLayer(1).m_Color.a);
    }
}
