/*
 * Covers a single brush from its file record to the pieces it draws, and the layout that fills
 * many brushes from one texture. A brush has five states, each with a counted use of a texture and
 * a pixel box, plus margins for stretching and for content. Writing picks the smallest content
 * kind that keeps these values, and reading spreads a single stored state over all five. Drawing
 * goes from the area and mode to a sink that receives areas and texture coordinates, so layouts
 * can be checked without a device. A plain Brush needs an explicit ReleaseTextures, and the tests
 * compare use counts to show that none is lost or left over.
 */
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushLayout.h"
#include "Engine/Window/SetupBrushCallback.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"
#include "Support/TextureFolder.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kvar::BrushTests
{
    namespace
    {
        // Both helpers below ask with the same parameters, so differences between states come from
        // the name and the box alone.
        const FileTexture::LoadParams INTERFACE_PARAMS{false, -1, TextureQuality::Highest};
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // A brush that gives its textures back when it goes, for tests that
        // let records go out of scope (the round-trip helper's copies).
        struct OwnedBrush : Brush
        {
            OwnedBrush() = default;
            // ReleaseTextures may already have been called by a test, so this relies on a second
            // call doing no harm.
            ~OwnedBrush() override { ReleaseTextures(); }
        };

        // Every state on the texture with the same pixel box.
        void SetAllStates(Brush& brush, const char16_t* texture, Rectangle box)
        {
            for (int i = 0; i < Brush::STATE_COUNT; ++i)
            {
                // The old texture is remembered and released after the new one has been obtained.
                // If both are the same, its count therefore cannot fall to 0 in between and
                // destroy a texture that is about to be used.
                FileTexture* previous = brush.states[i].texture;
                brush.states[i].texture = g_TextureSystem.GetFileTexture(texture, INTERFACE_PARAMS);
                // A fresh brush has no textures, so there is nothing to give back the first time.
                if (previous != nullptr)
                {
                    g_TextureSystem.ReleaseTexture(previous);
                }
                brush.states[i].pixelBox = box;
            }
        }

        // Expects a state that already holds a texture, since the old one is released without a
        // null check. The pixel box is left alone, so the texture is the one difference this
        // makes.
        void SetState(Brush& brush, int state, const char16_t* texture)
        {
            g_TextureSystem.ReleaseTexture(brush.states[state].texture);
            brush.states[state].texture = g_TextureSystem.GetFileTexture(texture, INTERFACE_PARAMS);
        }

        // "Operation label" of every call a write makes.
        std::vector<std::string> WrittenKeys(Brush& brush)
        {
            // The trace records the calls instead of producing a file, which shows order and value
            // types that the finished text would hide.
            Kvar::Test::TraceArchive trace;
            brush.Write(trace);
            std::vector<std::string> keys;
            for (const Kvar::Test::TraceEntry& entry : trace.GetTrace())
            {
                keys.push_back(Kvar::Test::Narrow(entry.operation) + " " + Kvar::Test::Narrow(entry.label));
            }
            return keys;
        }

        // Keeps area and coordinates together, because some modes change one and not the other.
        struct CollectedPiece
        {
            Rectangle area;
            TextureQuad coordinates;
        };

        // Stores pieces in the order they arrive, which is the order of drawing. Nothing is
        // cleared between draws, so one collector used for two calls holds the pieces of both.
        struct PieceCollector : BrushPieceSink
        {
            void AddPiece(const Rectangle& area, const TextureQuad& coordinates) override
            {
                pieces.push_back({area, coordinates});
            }
            std::vector<Rectangle> Areas() const
            {
                std::vector<Rectangle> areas;
                for (const CollectedPiece& piece : pieces)
                {
                    areas.push_back(piece.area);
                }
                return areas;
            }
            std::vector<CollectedPiece> pieces;
        };

        // Turns the areas into text such as "(0, 0, 4, 2) ", so one string comparison checks
        // number, order and edges, and a failure prints both lists. No areas give an empty string.
        std::string Show(const std::vector<Rectangle>& areas)
        {
            std::string text;
            for (const Rectangle& r : areas)
            {
                // The first value gets the opening bracket and the later ones a comma. The pointer
                // is reset for each rectangle.
                const char* separator = "(";
                for (const int value : {r.left, r.top, r.right, r.bottom})
                {
                    text += separator;
                    text += std::to_string(value);
                    separator = ", ";
                }
                text += ") ";
            }
            return text;
        }

        // A state written by itself is wrapped in an object of its name. Inside are the same two
        // keys that a brush with equal states has directly at its own level.
        std::vector<std::string> StateKeys(const char* state)
        {
            return {std::string("Object ") + state, "String fileName", "IntRect pixelBox",
                    std::string("EndObject ") + state};
        }

        // Left and right come before top and bottom, and the values go out as unsigned integers
        // although margins can be negative.
        std::vector<std::string> MarginKeys(const char* which)
        {
            return {std::string("Object ") + which, "UnsignedInt left",   "UnsignedInt right",
                    "UnsignedInt top",              "UnsignedInt bottom", std::string("EndObject ") + which};
        }
    }

    TEST(Brush, TheContentKindIsWorkedOutOnWrite)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Skin.dds");
        textures.Add("Other.dds");

        // With equal states one file name and one box are enough, without an enclosing object.
        std::vector<std::string> single = {"String fileName", "IntRect pixelBox"};
        std::vector<std::string> margins = MarginKeys("stretchMargins");
        // The stretch margins come first and the content margins follow. Both groups are written
        // even if just one margin in one of them is not 0.
        for (const std::string& key : MarginKeys("contentMargins"))
        {
            margins.push_back(key);
        }
        std::vector<std::string> states;
        // The order of the states in the file, with Normal last.
        for (const char* state : {"Disabled", "Pressed", "CursorOver", "Focused", "Normal"})
        {
            for (const std::string& key : StateKeys(state))
            {
                states.push_back(key);
            }
        }
        // The first list is taken by value, so the shared key lists stay unchanged and can serve
        // several cases.
        const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };

        struct Case
        {
            const char* name;
            // Applied to a brush whose states are all equal and whose margins are 0, so each case
            // shows what one departure from the smallest kind leads to.
            std::function<void(Brush&)> change;
            BrushContent::Enum content;
            std::vector<std::string> keysAfterContent;
        };
        // Two questions decide the kind: is any margin not 0, and does any state differ from the
        // others? No and no gives Simple, yes and no Margins, no and yes States, yes and yes
        // MarginsAndStates.
        const Case cases[] = {
            {"equal states, no margins", [](Brush&) {}, BrushContent::Simple, single},
            {"one stretch margin", [](Brush& b) { b.stretchMargins.bottom = 2; }, BrushContent::Margins,
             join(margins, single)},
            {"content margins alone count as margins", [](Brush& b) { b.contentMargins.left = 1; },
             BrushContent::Margins, join(margins, single)},
            {"a negative margin is a margin", [](Brush& b) { b.contentMargins.top = -1; }, BrushContent::Margins,
             join(margins, single)},
            {"one pixel box value differs", [](Brush& b) { b.states[BrushState::Normal].pixelBox.right = 17; },
             BrushContent::States, states},
            {"one state on another texture", [](Brush& b) { SetState(b, BrushState::Pressed, u"Other"); },
             BrushContent::States, states},
            {"margins and differing states",
             [](Brush& b) {
                 b.stretchMargins.left = 3;
                 b.states[BrushState::Disabled].pixelBox.top = 1;
             },
             BrushContent::MarginsAndStates, join(margins, states)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Brush brush;
            brush.name = u"Frame";
            SetAllStates(brush, u"Skin", Rectangle(0, 0, 16, 16));
            c.change(brush);
            // Asked before anything is written: the kind follows from the brush's present values
            // and is not a stored setting that could go out of date.
            EXPECT_EQ(c.content, brush.GetContent());
            EXPECT_EQ(join({"String name", "String content"}, c.keysAfterContent), WrittenKeys(brush));

            Kvar::Test::TraceArchive trace;
            brush.Write(trace);
            // Entry 0 is the name and entry 1 the content. The key check above compares labels
            // only, so the word itself is checked here.
            EXPECT_EQ(std::u16string(BrushContent::ToName(c.content)), trace.GetTrace()[1].text);
            // A plain Brush does not do this when it goes out of scope, and the uses would pile up
            // until the count check after the loop.
            brush.ReleaseTextures();
        }
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        capture.ExpectNone();
    }

    // States are compared as the file stores them. A state a file never
    // reached (no texture) and one read with an empty file name both write
    // fileName "": the brush must come out Simple the first time, or its next
    // conversion would change the file.
    TEST(Brush, AStateWithoutATextureIsTheSameAsOneNamingNone)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Other.dds");
        Brush brush;
        SetAllStates(brush, u"", Rectangle(-1, -1, 0, 0));
        capture.TakeAll(); // the empty name is not found
        // The release gives back the use but the test clears the pointer itself, which leaves one
        // state without a texture beside four that name none.
        g_TextureSystem.ReleaseTexture(brush.states[BrushState::Pressed].texture);
        brush.states[BrushState::Pressed].texture = nullptr;
        EXPECT_EQ(BrushContent::Simple, brush.GetContent());

        // The counterpart: a state that names a real texture does differ from the four that name
        // none.
        brush.states[BrushState::Pressed].texture = g_TextureSystem.GetFileTexture(u"Other", INTERFACE_PARAMS);
        EXPECT_EQ(BrushContent::States, brush.GetContent());
        brush.ReleaseTextures();
        capture.ExpectNone();
    }

    // The file stores the texture system's name for a texture, which drops the
    // folder and what follows the last dot. A name that still holds a dot is
    // stored with its file's extension, or the next read would drop a part of
    // the name and find another texture.
    TEST(Brush, ATextureNameReadsBackAsItself)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Tabs.tga");
        // A second dot in the name makes this the difficult case. Stored as "Hull.Plate" it would
        // lose ".Plate" at the next read.
        textures.Add("Hull.Plate.tga");
        struct Case
        {
            const char16_t* read;
            std::u16string written;
        };
        // The last case works out like this: from "Scr..x" the part after the last dot goes, which
        // leaves the name "Scr." with a dot of its own. It is therefore stored with an extension,
        // and as no file was found that is .dds, giving "Scr..dds".
        const Case cases[] = {
            {u"..\\Art\\Tabs.tga", u"Tabs"},
            {u"Tabs", u"Tabs"},
            {u"Hull.Plate.tga", u"Hull.Plate.tga"},
            {u"Ship.Hull.dds", u"Ship.Hull.dds"}, // not found: the first extension looked for
            {u"Scr..x", u"Scr..dds"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(Kvar::Test::Narrow(c.read));
            Brush brush;
            SetAllStates(brush, c.read, Rectangle(0, 0, 8, 8));
            EXPECT_EQ(c.written, brush.states[0].GetFileName().Get());

            Brush again;
            // Feeds the stored name back in. The second result has to equal the first, so
            // converting a file again changes nothing.
            SetAllStates(again, brush.states[0].GetFileName().Get(), Rectangle(0, 0, 8, 8));
            EXPECT_EQ(c.written, again.states[0].GetFileName().Get());
            brush.ReleaseTextures();
            again.ReleaseTextures();
        }
        capture.TakeAll(); // the names not found
        capture.ExpectNone();
    }

    TEST(Brush, EveryContentKindRoundTripsInBothForms)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Skin.dds");
        {
            // The brushes live in an inner block, so their destructors have given the textures
            // back by the time the count is checked at the end.
            OwnedBrush simple;
            simple.name = u"Plain";
            SetAllStates(simple, u"Skin", Rectangle(2, 4, 34, 20));
            Kvar::Test::ExpectArchiveRoundTrip(simple, u"brush");

            OwnedBrush rich;
            rich.name = u"Rich";
            SetAllStates(rich, u"Skin", Rectangle(0, 0, 8, 8));
            // This texture together with the box of the next line makes the states differ, and the
            // margins below are not 0, so the brush needs the fullest kind, MarginsAndStates.
            SetState(rich, BrushState::CursorOver, u"Hover");
            rich.states[BrushState::Focused].pixelBox = Rectangle(8, 0, 16, 8);
            rich.stretchMargins = Brush::Margins();
            rich.stretchMargins.left = 2;
            rich.stretchMargins.right = 2;
            // A negative margin has to come back negative even though margins are stored as
            // unsigned integers.
            rich.contentMargins.bottom = -1;
            Kvar::Test::ExpectArchiveRoundTrip(rich, u"brush");
        }
        // "Hover" has no file: one debug line each time a brush asks for it anew.
        for (const std::u16string& text : capture.TakeWhats())
        {
            EXPECT_NE(std::u16string::npos, text.find(u"could not find file (Hover)")) << Kvar::Test::Narrow(text);
        }
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
    }

    TEST(Brush, ASimpleRecordGivesFiveEqualStatesEachHoldingAUse)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Skin.tga");
        OwnedBrush brush;
        Kvar::Test::ReadArchiveFile(TEXT_HEADER + "brush\r\n\tname \"Button\"\r\n\tcontent \"Simple\"\r\n"
                                                  "\tfileName \"..\\Art\\Skin.tga\"\r\n\tpixelBox [ 1 , 2 , 30 , 10 ]\r\n",
                                    brush, u"brush", false);
        EXPECT_TRUE(brush.name == u"Button");
        FileTexture* skin = g_TextureSystem.FindFileTexture(u"Skin");
        ASSERT_NE(nullptr, skin);
        // Five uses: the temporary state's own use was given back.
        EXPECT_EQ(5, skin->GetRefCount());
        // The record held one state, yet all five share the texture and the box. Size 30 , 10 from
        // position 1 , 2 gives the edges 31 and 12.
        for (int i = 0; i < Brush::STATE_COUNT; ++i)
        {
            EXPECT_EQ(skin, brush.states[i].texture);
            EXPECT_EQ(Rectangle(1, 2, 31, 12), brush.states[i].pixelBox);
        }
        // Written back with the texture system's name: no folder, no extension.
        EXPECT_EQ(TEXT_HEADER + "brush\r\n\tname \"Button\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n"
                                "\tpixelBox [ 1 , 2 , 30 , 10 ]\r\n",
                  Kvar::Test::WriteArchiveFile(brush, u"brush", ArchiveForm::Text, false));
        // Called by hand so that the count can be checked while the brush still exists. Its
        // destructor then releases a second time.
        brush.ReleaseTextures();
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        capture.ExpectNone();
    }

    TEST(Brush, ARicherKindThanNeededComesBackSmaller)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Skin.dds");
        // The record claims the fullest kind, but its margins are all 0 and its five states turn
        // out equal, so nothing in the values calls for it.
        std::string text = TEXT_HEADER + "brush\r\n\tname \"Tab\"\r\n\tcontent \"MarginsAndStates\"\r\n"
                                         "\tstretchMargins\r\n\t\tleft 0\r\n\t\tright 0\r\n\t\ttop 0\r\n\t\tbottom 0\r\n"
                                         "\tcontentMargins\r\n\t\tleft 0\r\n\t\tright 0\r\n\t\ttop 0\r\n\t\tbottom 0\r\n";
        for (const char* state : {"Disabled", "Pressed", "CursorOver", "Focused", "Normal"})
        {
            // The extension is given here and missing from the expected output, because the name
            // is written as the texture system keeps it.
            text += std::string("\t") + state + "\r\n\t\tfileName \"Skin.dds\"\r\n\t\tpixelBox [ 0 , 0 , 4 , 4 ]\r\n";
        }
        OwnedBrush brush;
        Kvar::Test::ReadArchiveFile(text, brush, u"brush", false);
        // The kind read from the file is not remembered. The write works it out again and arrives
        // at Simple, so the five state objects shrink to one name and one box.
        EXPECT_EQ(TEXT_HEADER + "brush\r\n\tname \"Tab\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n"
                                "\tpixelBox [ 0 , 0 , 4 , 4 ]\r\n",
                  Kvar::Test::WriteArchiveFile(brush, u"brush", ArchiveForm::Text, false));
        capture.ExpectNone();
    }

    TEST(Brush, AnUnknownContentReadsOneStateAtTheBrushLevel)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Skin.dds");
        OwnedBrush brush;
        // A value other than the default, so that a read which reset the margins would be noticed.
        brush.stretchMargins.left = 5; // not read: keeps its value
        // The unknown word fails the read: written back it would be lost.
        EXPECT_TRUE(Kvar::Test::ReadObjectDroppingItems(TEXT_HEADER + "brush\r\n\tname \"Odd\"\r\n\tcontent \"Fancy\"\r\n"
                                                                      "\tfileName \"Skin\"\r\n\tpixelBox [ 3 , 3 , 2 , 2 ]\r\n",
                                                        brush, u"brush"));
        capture.ExpectWhat({u"Failed to convert 'Fancy' to an enum value.\n"});
        EXPECT_EQ(5, brush.stretchMargins.left);
        // With the content word not understood, the name and box that follow are still read and
        // given to all five states. Size 2 , 2 at position 3 , 3 gives the edges 5 and 5.
        for (int i = 0; i < Brush::STATE_COUNT; ++i)
        {
            EXPECT_EQ(Rectangle(3, 3, 5, 5), brush.states[i].pixelBox);
            EXPECT_NE(nullptr, brush.states[i].texture);
        }
    }

    TEST(Brush, MarginsAreStoredAsUnsignedInts)
    {
        Kvar::Test::ReportCapture capture;
        Brush::Margins margins;
        margins.left = -1;
        margins.right = 7;
        // The text keeps the sign: -1 appears as -1 and not as a large unsigned number.
        EXPECT_EQ(TEXT_HEADER + "m\r\n\tleft -1\r\n\tright 7\r\n\ttop 0\r\n\tbottom 0\r\n",
                  Kvar::Test::WriteArchiveFile(margins, u"m", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(margins, u"m");
        // Each margin moves its edge inwards, and a negative one outwards: left 10 - 1 = 9, top 10
        // + 0 = 10, right 20 - 7 = 13, bottom 20 - 0 = 20.
        EXPECT_EQ(Rectangle(9, 10, 13, 20), margins.Deflate(Rectangle(10, 10, 20, 20)));
    }

    TEST(Brush, CopiesTakeTextureUsesOfTheirOwnAndAssignmentGivesTheOldOnesBack)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Skin.dds");
        textures.Add("Other.dds");
        Brush original;
        original.name = u"Original";
        SetAllStates(original, u"Skin", Rectangle(0, 0, 4, 4));
        FileTexture* skin = g_TextureSystem.FindFileTexture(u"Skin");
        ASSERT_EQ(5, skin->GetRefCount());

        Brush copy(original);
        // The copy adds five uses to the original's five. Sharing them without counting would let
        // the first release take the texture away from the other brush.
        EXPECT_EQ(10, skin->GetRefCount());
        EXPECT_TRUE(copy.name == u"Original");
        EXPECT_EQ(Rectangle(0, 0, 4, 4), copy.states[BrushState::Normal].pixelBox);

        Brush target;
        SetAllStates(target, u"Other", Rectangle(1, 1, 2, 2));
        target = original;
        // Now three brushes hold five uses each. The target's five uses of the other texture were
        // given back, and with the last of them the texture itself went.
        EXPECT_EQ(15, skin->GetRefCount());
        EXPECT_EQ(nullptr, g_TextureSystem.FindFileTexture(u"Other")); // its last uses went

        Brush moved(std::move(copy));
        // A move hands the uses over instead of adding to them: 15 are left for the original, the
        // moved brush and the target.
        EXPECT_EQ(15, skin->GetRefCount());
        // The source must let go of its pointers, or the same five uses would be released twice
        // below.
        EXPECT_EQ(nullptr, copy.states[0].texture);

        Brush& alias = target;
        target = alias; // self-assignment keeps everything
        EXPECT_EQ(15, skin->GetRefCount());

        original.ReleaseTextures();
        moved.ReleaseTextures();
        target.ReleaseTextures();
        // The brush that was moved from has null textures, and releasing it must be harmless.
        copy.ReleaseTextures();
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        capture.ExpectNone();
    }

    TEST(Brush, TexturePiecesCoverTheNinePiecesAndTheWholeBox)
    {
        Brush::StateInfo state;
        // A box of 32 x 32 pixels that does not start at 0, so forgetting the offset would show in
        // the coordinates.
        state.pixelBox = Rectangle(16, 32, 48, 64);
        Brush::Margins margins;
        margins.left = 4;
        margins.right = 8;
        margins.top = 2;
        margins.bottom = 6;
        // The texture's size is passed in, which lets the test run without a loaded texture. Width
        // and height differ, so swapping them would show.
        state.ComputeTexturePieces(margins, 64, 128);

        // The margins cut the box at x = 16 + 4 = 20 and 48 - 8 = 40, and at y = 32 + 2 = 34 and
        // 64 - 6 = 58. In this array each column runs from top to bottom, then come top edge,
        // bottom edge, centre and the whole box. The order of drawing is a different one: there
        // both corners of a column come before the edge between them.
        const Rectangle expected[Brush::PIECE_COUNT] = {
            {16, 32, 20, 34}, {16, 34, 20, 58}, {16, 58, 20, 64}, {40, 32, 48, 34}, {40, 34, 48, 58},
            {40, 58, 48, 64}, {20, 32, 40, 34}, {20, 58, 40, 64}, {20, 34, 40, 58}, {16, 32, 48, 64},
        };
        for (int i = 0; i < Brush::PIECE_COUNT; ++i)
        {
            const Rectangle& r = expected[i];
            const TextureQuad& q = state.texturePieces[i];
            SCOPED_TRACE(i);
            // The corners go clockwise from the top left. The horizontal coordinate is divided by
            // the width of 64 and the vertical one by the height of 128.
            EXPECT_EQ((TextureQuad::Corner{r.left / 64.0f, r.top / 128.0f}), q.corners[0]);
            EXPECT_EQ((TextureQuad::Corner{r.right / 64.0f, r.top / 128.0f}), q.corners[1]);
            EXPECT_EQ((TextureQuad::Corner{r.right / 64.0f, r.bottom / 128.0f}), q.corners[2]);
            EXPECT_EQ((TextureQuad::Corner{r.left / 64.0f, r.bottom / 128.0f}), q.corners[3]);
        }

        // Without a device every texture reports size 0: coordinates 0, never NaN.
        state.ComputeTexturePieces(margins);
        // The margins and the box are unchanged, so the zeros come from the missing size alone. A
        // plain division would give infinity here, since the edges are not 0.
        for (const TextureQuad::Corner& corner : state.texturePieces[Brush::WholeBox].corners)
        {
            EXPECT_EQ(0.0f, corner.u);
            EXPECT_EQ(0.0f, corner.v);
        }
    }

    TEST(Brush, ContentAreaAndItsInverse)
    {
        Brush brush;
        brush.contentMargins.left = 1;
        brush.contentMargins.right = 2;
        brush.contentMargins.top = 3;
        brush.contentMargins.bottom = 4;
        const Rectangle area(10, 20, 110, 220);
        // Left and top are added, right and bottom subtracted: 10 + 1, 20 + 3, 110 - 2 and 220 -
        // 4.
        EXPECT_EQ(Rectangle(11, 23, 108, 216), brush.GetContentArea(area));
        EXPECT_EQ(area, brush.GetAreaForContent(brush.GetContentArea(area)));
    }

    TEST(Brush, DrawLayoutsOfEveryMode)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            const char* name;
            Rectangle area;
            BrushDrawMode mode;
            // The same order as the fields are stored in a file, which is not the order of the
            // edges in a Rectangle.
            int left, right, top, bottom; // stretch margins
            Rectangle box;
            // The areas in the order of drawing. Pieces without width or height are left out, so a
            // brush with side margins only gives three pieces and not nine.
            std::vector<Rectangle> expected;
        };
        // Some results traced: margins 4 and 4 need 4 + 4 + 1 = 9 pixels, so an area from 100 to
        // 103 is drawn up to 109. An area from y = -30 to 10 with margins of 4 has its middle row
        // from -26 to 6, cut to 0 to 6. A box 6 high in 21 starts at (21 - 6) / 2 = 7. A box 7
        // high about y = 100 starts at 100 - 3 = 97. A second row of tiles from 24 to 40 shows 16
        // of its 24 pixels.
        const Case cases[] = {
            {"stretch with all margins 0: only the centre", Rectangle(10, 10, 50, 30), BrushDrawMode::Stretch, 0, 0, 0,
             0, Rectangle(0, 0, 8, 8), {{10, 10, 50, 30}}},
            {"nine pieces in order", Rectangle(0, 0, 40, 20), BrushDrawMode::Stretch, 4, 6, 2, 3,
             Rectangle(0, 0, 16, 16),
             {{0, 0, 4, 2}, {0, 17, 4, 20}, {0, 2, 4, 17},        // top-left, bottom-left, left edge
              {34, 0, 40, 2}, {34, 17, 40, 20}, {34, 2, 40, 17},  // top-right, bottom-right, right edge
              {4, 0, 34, 2}, {4, 17, 34, 20}, {4, 2, 34, 17}}},   // top edge, bottom edge, centre
            {"stretch narrower than the margins: left + right + 1 wide, to the right", Rectangle(100, 0, 103, 10),
             BrushDrawMode::Stretch, 4, 4, 0, 0, Rectangle(0, 0, 16, 16),
             {{100, 0, 104, 10}, {105, 0, 109, 10}, {104, 0, 105, 10}}},
            {"middle row above the screen starts at y = 0", Rectangle(0, -30, 20, 10), BrushDrawMode::Stretch, 2, 2, 4,
             4, Rectangle(0, 0, 16, 16),
             {{0, -30, 2, -26}, {0, 6, 2, 10}, {0, 0, 2, 6}, {18, -30, 20, -26}, {18, 6, 20, 10}, {18, 0, 20, 6},
              {2, -30, 18, -26}, {2, 6, 18, 10}, {2, 0, 18, 6}}},
            {"middle row below the screen ends at its height", Rectangle(0, 470, 10, 500), BrushDrawMode::Stretch, 0,
             0, 0, 0, Rectangle(0, 0, 4, 4), {{0, 470, 10, 480}}},
            {"horizontal stretch keeps the box's height, centred", Rectangle(0, 0, 100, 21),
             BrushDrawMode::StretchHorizontal, 0, 0, 0, 0, Rectangle(0, 0, 8, 6), {{0, 7, 100, 13}}},
            {"vertical stretch keeps the box's width, centred", Rectangle(0, 0, 21, 50), BrushDrawMode::StretchVertical,
             0, 0, 0, 0, Rectangle(0, 0, 5, 8), {{8, 0, 13, 50}}},
            {"centred 10 x 7 about (100, 100)", Rectangle(90, 90, 110, 110), BrushDrawMode::Centered, 9, 9, 9, 9,
             Rectangle(0, 0, 10, 7), {{95, 97, 105, 104}}},
            {"tiled: a 32 wide box over 70 gives 32, 32 and 6 per row", Rectangle(0, 0, 70, 40), BrushDrawMode::Tiled,
             0, 0, 0, 0, Rectangle(0, 0, 32, 24),
             {{0, 0, 32, 24}, {32, 0, 64, 24}, {64, 0, 70, 24}, {0, 24, 32, 40}, {32, 24, 64, 40}, {64, 24, 70, 40}}},
            {"tiled: an exact multiple has no empty tile at the edge", Rectangle(10, 0, 74, 10), BrushDrawMode::Tiled,
             0, 0, 0, 0, Rectangle(0, 0, 32, 10), {{10, 0, 42, 10}, {42, 0, 74, 10}}},
            {"tiled: an empty box or area draws nothing", Rectangle(0, 0, 0, 10), BrushDrawMode::Tiled, 0, 0, 0, 0,
             Rectangle(0, 0, 32, 10), {}},
            {"tiled: a box of no height draws nothing", Rectangle(0, 0, 50, 10), BrushDrawMode::Tiled, 0, 0, 0, 0,
             Rectangle(0, 0, 32, 0), {}},
            {"an unknown mode draws nothing", Rectangle(0, 0, 50, 10), BrushDrawMode(10), 0, 0, 0, 0,
             Rectangle(0, 0, 4, 4), {}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Brush brush;
            brush.stretchMargins.left = c.left;
            brush.stretchMargins.right = c.right;
            brush.stretchMargins.top = c.top;
            brush.stretchMargins.bottom = c.bottom;
            // The other states keep their default boxes. The draw below asks for Normal and uses
            // this box alone.
            brush.states[BrushState::Normal].pixelBox = c.box;
            // Has to follow the box and the margins, since the coordinates are worked out from
            // both. The areas compared below do not depend on the texture size given here.
            brush.states[BrushState::Normal].ComputeTexturePieces(brush.stretchMargins, 64, 64);
            PieceCollector collector;
            // 480 is the screen height that limits the middle row: an area from 470 to 500 ends at
            // 480.
            brush.GetDrawPieces(c.area, BrushState::Normal, c.mode, 480, collector);
            EXPECT_EQ(Show(c.expected), Show(collector.Areas()));
        }
        capture.ExpectNone();
    }

    TEST(Brush, MirroredAndFlippedModesChangeOnlyTheCoordinates)
    {
        Brush brush;
        Brush::StateInfo& state = brush.states[BrushState::Pressed];
        // On a texture of 64 x 64 this box reaches to 32 / 64 = 0.5 across and 16 / 64 = 0.25
        // down, which are the numbers expected below.
        state.pixelBox = Rectangle(0, 0, 32, 16);
        state.ComputeTexturePieces(brush.stretchMargins, 64, 64);
        const TextureQuad whole = state.texturePieces[Brush::WholeBox];
        // The expected quads are made from copies, so the original stays available for the mode
        // that changes nothing.
        TextureQuad mirrored = whole;
        mirrored.Mirror();
        TextureQuad flipped = whole;
        flipped.Flip();
        // Mirroring swaps left and right, so the top left corner now takes 0.5. Flipping swaps top
        // and bottom, so it takes 0.25 downwards instead. The area on the screen is not involved
        // in either.
        EXPECT_EQ((TextureQuad::Corner{0.5f, 0.0f}), mirrored.corners[0]);
        EXPECT_EQ((TextureQuad::Corner{0.0f, 0.0f}), mirrored.corners[1]);
        EXPECT_EQ((TextureQuad::Corner{0.0f, 0.25f}), flipped.corners[0]);
        EXPECT_EQ((TextureQuad::Corner{0.5f, 0.0f}), flipped.corners[2]);

        // Exactly the size of the box, so the centred and the vertically stretched modes must all
        // give this same area and any difference lies in the coordinates.
        const Rectangle area(0, 0, 32, 16);
        struct Case
        {
            BrushDrawMode mode;
            TextureQuad expected;
        };
        for (const Case& c : {Case{BrushDrawMode::Centered, whole}, Case{BrushDrawMode::CenteredMirrored, mirrored},
                              Case{BrushDrawMode::CenteredFlipped, flipped},
                              Case{BrushDrawMode::StretchVerticalMirrored, mirrored},
                              Case{BrushDrawMode::StretchVerticalFlipped, flipped}})
        {
            SCOPED_TRACE(int(c.mode));
            PieceCollector collector;
            brush.GetDrawPieces(area, BrushState::Pressed, c.mode, 480, collector);
            ASSERT_EQ(1u, collector.pieces.size());
            EXPECT_EQ(area, collector.pieces[0].area);
            // With no margins the frame's centre is the whole box.
            EXPECT_TRUE(c.expected == collector.pieces[0].coordinates);
        }
    }

    TEST(Brush, TheSizeCheckReportsAndDrawsAnyway)
    {
        Kvar::Test::ReportCapture capture;
        Brush brush;
        brush.name = u"Icon";
        brush.states[BrushState::Focused].pixelBox = Rectangle(0, 0, 10, 8);
        PieceCollector collector;
        // An exact match in width and height stays silent.
        brush.GetDrawPieces(Rectangle(0, 0, 10, 8), BrushState::Focused, BrushDrawMode::CenteredCheckSize, 480,
                            collector);
        capture.ExpectNone();
        // Two pixels wider than the box, which is reported. The brush is still drawn at its own
        // size, moved by (12 - 10) / 2 = 1 to the right.
        brush.GetDrawPieces(Rectangle(0, 0, 12, 8), BrushState::Focused, BrushDrawMode::CenteredCheckSize, 480,
                            collector);
        capture.ExpectWhat({u"Encountered a DrawArea that doesn't exactly match the Brush's Size...\n\nBrush: Icon\n"
                        u"BrushState: Focused\nBrushSize: 10 x 8\nDrawArea: 12 x 8"});
        // The collector was not emptied in between, so it holds the matching draw first and the
        // reported one after it.
        EXPECT_EQ(Show({{0, 0, 10, 8}, {1, 0, 11, 8}}), Show(collector.Areas()));

        // Valid states run from 0 to 4, so 5 is the first one past the end and is caught by the
        // range check.
        brush.GetDrawPieces(Rectangle(0, 0, 12, 8), 5, BrushDrawMode::Centered, 480, collector);
        capture.ExpectWhat({u"state >= 0 && state < STATE_COUNT"});
    }

    TEST(Brush, HostilePixelBoxesDoNotOverflowTheLayout)
    {
        Kvar::Test::ReportCapture capture;
        Brush brush;
        // left + right + 1 no longer fits into 32 bits with these margins, so the layout has to
        // add in a wider type or limit the values first.
        brush.stretchMargins.left = INT32_MAX;
        brush.stretchMargins.right = INT32_MAX;
        // The width and height of this box, 2^32 - 1, are too large for a signed 32-bit integer as
        // well.
        brush.states[0].pixelBox = Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
        brush.states[0].ComputeTexturePieces(brush.stretchMargins, 7, 7);
        // Runs through the values 0 to 9; 10 is the unknown mode of the layout test above and
        // would draw nothing.
        for (int mode = 0; mode <= 9; ++mode)
        {
            // Left out because this mode reports an area that differs from the box, and the test
            // expects no report at all.
            if (BrushDrawMode(mode) == BrushDrawMode::CenteredCheckSize)
            {
                continue;
            }
            PieceCollector collector;
            brush.GetDrawPieces(Rectangle(INT32_MIN, 0, INT32_MAX, 10), 0, BrushDrawMode(mode), 480, collector);
            // Extreme values may move or cut the pieces but must not make the brush disappear.
            EXPECT_FALSE(collector.pieces.empty()) << mode;
        }
        capture.ExpectNone();
    }

    namespace
    {
        // Stands in for the owner of a group of brushes: the layout asks for their number and then
        // reaches them by index.
        struct BrushList : SetupBrushCallback
        {
            int GetBrushCount() override { return int(brushes.size()); }
            Brush* GetBrush(int index) override { return &brushes[size_t(index)]; }
            // The vector is filled once and not resized afterwards, so the pointers handed out by
            // GetBrush stay valid. Its elements release their textures themselves when the list
            // goes.
            std::vector<OwnedBrush> brushes = std::vector<OwnedBrush>(5);
        };
    }

    TEST(BrushLayout, CutsAGridOfBoxesOutOfOneTexture)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Pips.dds");
        textures.Add("Old.dds");
        BrushLayout layout;
        // The strides are larger than the boxes, 16 against 10 and 20 against 12, so using a width
        // in place of a stride would shift the later boxes.
        Kvar::Test::ReadArchiveFile(TEXT_HEADER + "layout\r\n\ttextureName \"Pips\"\r\n\tstartTopLeft [ 4 , 8 ]\r\n"
                                                  "\twidth 10\r\n\theight 12\r\n\trowItemCount 2\r\n"
                                                  "\thorizontalStride 16\r\n\tverticalStride 20\r\n",
                                    layout, u"layout", false);
        Kvar::Test::ExpectArchiveRoundTrip(layout, u"layout");

        BrushList list;
        // The first brush already has textures, which SetupBrushes must give back when it puts the
        // new ones in.
        SetAllStates(list.brushes[0], u"Old", Rectangle(0, 0, 1, 1));
        layout.SetupBrushes(list);
        // The grid fills row by row with two boxes each. Brush 3 is in column 3 % 2 = 1 and row 3
        // / 2 = 1, so it starts at 4 + 16 = 20 and 8 + 20 = 28 and ends at 30 and 40. The fifth
        // brush begins a third row at 8 + 2 * 20 = 48, which stays incomplete.
        const Rectangle expected[] = {{4, 8, 14, 20}, {20, 8, 30, 20}, {4, 28, 14, 40}, {20, 28, 30, 40},
                                      {4, 48, 14, 60}};
        FileTexture* pips = g_TextureSystem.FindFileTexture(u"Pips");
        ASSERT_NE(nullptr, pips);
        for (size_t i = 0; i < list.brushes.size(); ++i)
        {
            // All states of a brush get the same box, so a brush set up this way looks alike in
            // every state.
            for (int s = 0; s < Brush::STATE_COUNT; ++s)
            {
                EXPECT_EQ(expected[i], list.brushes[i].states[s].pixelBox) << i << " " << s;
                EXPECT_EQ(pips, list.brushes[i].states[s].texture);
            }
        }
        // Five brushes with five states each hold 25 uses. One more would mean that SetupBrushes
        // kept a use of its own.
        EXPECT_EQ(25, pips->GetRefCount());
        EXPECT_EQ(nullptr, g_TextureSystem.FindFileTexture(u"Old"));
        capture.ExpectNone();
    }
}
