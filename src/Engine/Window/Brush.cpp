/*
 * Turns skin brushes from archive keys into textured rectangles, and back into keys. Reading fills
 * the states first and derives their texture quads last, because the quads need both the pixel
 * boxes and the margins. Drawing picks one state, lays it out as a frame, a centred image or
 * tiles, and hands each piece to a sink; Draw supplies a sink that forwards to g_Prim2D. Texture
 * pointers are plain pointers that each stand for one use, so code that copies, replaces or moves
 * a state has to keep pointers and uses in step by hand.
 */
#include "Engine/Window/Brush.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Window/UnsignedIntField.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Kvar
{
    namespace
    {
        // Interface brushes are loaded at full quality, never in the background.
        const FileTexture::LoadParams BRUSH_TEXTURE_PARAMS{false, -1, TextureQuality::Highest};

        // Null passes straight through, so a state without a texture can be copied like any other.
        // The caller stores the returned pointer, which stands for the new use.
        FileTexture* TakeUse(FileTexture* texture)
        {
            return texture != nullptr ? g_TextureSystem.AddReference(texture) : nullptr;
        }

        // Takes the pointer by reference and clears it, so the same use cannot be given back twice
        // through one variable.
        void GiveBack(FileTexture*& texture)
        {
            if (texture != nullptr)
            {
                g_TextureSystem.ReleaseTexture(texture);
                texture = nullptr;
            }
        }

        // Layout works in 64 bits: pixel boxes and margins come from files and
        // may be anything, and their sums must not overflow.
        struct Box
        {
            int64_t left;
            int64_t top;
            int64_t right;
            int64_t bottom;
        };

        // Saturates instead of wrapping: 3000000000 becomes 2147483647, not a negative edge.
        int ToInt(int64_t value)
        {
            return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
        }

        // The narrowing to int is left to this last step, after the sums are done, so that
        // intermediate values keep their full range.
        Rectangle ToRectangle(int64_t left, int64_t top, int64_t right, int64_t bottom)
        {
            return Rectangle(ToInt(left), ToInt(top), ToInt(right), ToInt(bottom));
        }

        // The quad of a pixel rectangle given by 64-bit edges.
        TextureQuad MakeQuad(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, int height)
        {
            // Turns a pixel edge into a fraction of the texture: x = 64 in a texture 256 wide
            // gives 0.25. Edges outside the texture are not clamped and give values below 0 or
            // above 1.
            const auto u = [width](int64_t x) { return width != 0 ? float(x) / float(width) : 0.0f; };
            const auto v = [height](int64_t y) { return height != 0 ? float(y) / float(height) : 0.0f; };
            TextureQuad quad;
            // The corners run top-left, top-right, bottom-right, bottom-left.
            quad.corners[0] = {u(x0), v(y0)};
            quad.corners[1] = {u(x1), v(y0)};
            quad.corners[2] = {u(x1), v(y1)};
            quad.corners[3] = {u(x0), v(y1)};
            return quad;
        }

        // A missing texture counts as 0 by 0, which MakeQuad turns into zero coordinates rather
        // than a division by zero.
        int TextureWidth(const FileTexture* texture) { return texture != nullptr ? texture->GetWidth() : 0; }
        int TextureHeight(const FileTexture* texture) { return texture != nullptr ? texture->GetHeight() : 0; }
    }

    // Margins ----------------------------------------------------------------

    template <class IO>
    void Brush::Margins::Transfer(IO& io)
    {
        // Read and Write both go through this list, so a key added here is stored and loaded
        // alike.
        UnsignedIntField(io, u"left", left);
        UnsignedIntField(io, u"right", right);
        UnsignedIntField(io, u"top", top);
        UnsignedIntField(io, u"bottom", bottom);
    }

    void Brush::Margins::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void Brush::Margins::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Moves each edge inwards by its own margin without checking that the edges still face each
    // other: an area from 0 to 10 with left and right margins of 6 gives left 6 and right 4.
    Rectangle Brush::Margins::Deflate(const Rectangle& area) const
    {
        return ToRectangle(int64_t(area.left) + left, int64_t(area.top) + top, int64_t(area.right) - right,
                           int64_t(area.bottom) - bottom);
    }

    // StateInfo --------------------------------------------------------------

    // Reading takes a texture and writing names one: the two directions
    // differ, so they stand side by side.
    void Brush::StateInfo::Read(Archive& archive)
    {
        FixedString<260> fileName;
        archive.ReadString(u"fileName", fileName.GetData(), fileName.CAPACITY);
        FileTexture* previous = texture;
        texture = g_TextureSystem.GetFileTexture(fileName.Get(), BRUSH_TEXTURE_PARAMS);
        // Taken before the old use goes, so a texture read again stays loaded.
        GiveBack(previous);
        // The quads still belong to the old box at this point. They also depend on the margins,
        // which a state does not hold, so Brush::Read computes them once the whole brush is in.
        archive.ReadIntRect(u"pixelBox", pixelBox);
    }

    void Brush::StateInfo::Write(Archive& archive)
    {
        // A state that was read always holds a texture; one that was not
        // writes an empty name, which reads back as a missing texture.
        VerifyText(texture != nullptr, u"texture != NULL");
        archive.WriteString(u"fileName", GetFileName().Get());
        archive.WriteIntRect(u"pixelBox", pixelBox);
    }

    TextureQuad Brush::StateInfo::GetCoordinates(const Rectangle& pixels) const
    {
        return MakeQuad(pixels.left, pixels.top, pixels.right, pixels.bottom, TextureWidth(texture),
                        TextureHeight(texture));
    }

    void Brush::StateInfo::ComputeTexturePieces(const Margins& margins)
    {
        ComputeTexturePieces(margins, TextureWidth(texture), TextureHeight(texture));
    }

    // Cuts the pixel box along two vertical and two horizontal lines. A box from 0 to 64 with
    // margins of 16 is cut at 16 and 48; in a texture 256 wide the centre then runs from u =
    // 0.0625 to 0.1875. The cut lines are 64-bit, so a huge margin from a file cannot overflow
    // them.
    void Brush::StateInfo::ComputeTexturePieces(const Margins& margins, int width, int height)
    {
        const int64_t l = pixelBox.left;
        const int64_t t = pixelBox.top;
        const int64_t r = pixelBox.right;
        const int64_t b = pixelBox.bottom;
        const int64_t x1 = l + margins.left;
        const int64_t x2 = r - margins.right;
        const int64_t y1 = t + margins.top;
        const int64_t y2 = b - margins.bottom;
        // The rows must stay in the order of the Piece enum: the loop below stores them by index,
        // and the layout methods fetch them by enum name.
        const Box boxes[PIECE_COUNT] = {
            {l, t, x1, y1},   // top-left corner
            {l, y1, x1, y2},  // left edge
            {l, y2, x1, b},   // bottom-left corner
            {x2, t, r, y1},   // top-right corner
            {x2, y1, r, y2},  // right edge
            {x2, y2, r, b},   // bottom-right corner
            {x1, t, x2, y1},  // top edge
            {x1, y2, x2, b},  // bottom edge
            {x1, y1, x2, y2}, // centre
            {l, t, r, b},     // whole box
        };
        for (int i = 0; i < PIECE_COUNT; ++i)
        {
            texturePieces[i] = MakeQuad(boxes[i].left, boxes[i].top, boxes[i].right, boxes[i].bottom, width, height);
        }
    }

    bool Brush::StateInfo::IsSameAs(const StateInfo& other) const
    {
        return GetFileName() == other.GetFileName() && pixelBox == other.pixelBox;
    }

    FixedString<260> Brush::StateInfo::GetFileName() const
    {
        return TextureSystem::GetFileNameToStore(texture);
    }

    // Brush ------------------------------------------------------------------

    Brush::Brush(const Brush& other)
        : Archivable()
        , name(other.name)
        , states(other.states)
        , stretchMargins(other.stretchMargins)
        , contentMargins(other.contentMargins)
    {
        // Copying the states duplicated only the pointers. This adds the use that each of them
        // must stand for; without it both brushes would give back the same one.
        TakeTextureUses();
    }

    // Copies the pointers and then clears them in the source, so the uses change hands without a
    // call to the texture system. The source keeps its name, margins and pixel boxes but no longer
    // holds a texture.
    Brush::Brush(Brush&& other) noexcept
        : Archivable()
        , name(other.name)
        , states(other.states)
        , stretchMargins(other.stretchMargins)
        , contentMargins(other.contentMargins)
    {
        for (int i = 0; i < STATE_COUNT; ++i)
        {
            other.states[i].texture = nullptr;
        }
    }

    // Goes through a full copy and the move assignment. The local copy ends up with null textures,
    // so it has no use left to give back when it goes out of scope.
    Brush& Brush::operator=(const Brush& other)
    {
        if (&other != this)
        {
            // The new uses are taken before the old ones go, so a texture both
            // brushes hold is not deleted and found again.
            Brush copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    Brush& Brush::operator=(Brush&& other) noexcept
    {
        if (&other != this)
        {
            // Has to come before the states are overwritten, or the old pointers would be lost
            // with their uses still taken. The self-check above matters for the same reason:
            // moving a brush onto itself would release its own textures.
            ReleaseTextures();
            name = other.name;
            states = other.states;
            stretchMargins = other.stretchMargins;
            contentMargins = other.contentMargins;
            for (int i = 0; i < STATE_COUNT; ++i)
            {
                other.states[i].texture = nullptr;
            }
        }
        return *this;
    }

    // Meant for pointers just duplicated from another brush. Calling it on a brush that already
    // owns its uses would take a second set that ReleaseTextures does not give back.
    void Brush::TakeTextureUses()
    {
        for (int i = 0; i < STATE_COUNT; ++i)
        {
            states[i].texture = TakeUse(states[i].texture);
        }
    }

    // Leaves names, boxes and quads in place and only empties the texture pointers, so a second
    // call finds nothing to release.
    void Brush::ReleaseTextures()
    {
        for (int i = 0; i < STATE_COUNT; ++i)
        {
            GiveBack(states[i].texture);
        }
    }

    BrushContent::Enum Brush::GetContent() const
    {
        const bool hasMargins = !stretchMargins.IsZero() || !contentMargins.IsZero();
        bool statesDiffer = false;
        // Comparing with state 0 is enough: if every state equals the first, they all equal each
        // other. The loop stops at the first difference.
        for (int i = 1; i < STATE_COUNT && !statesDiffer; ++i)
        {
            statesDiffer = !states[i].IsSameAs(states[0]);
        }
        if (hasMargins)
        {
            return statesDiffer ? BrushContent::MarginsAndStates : BrushContent::Margins;
        }
        return statesDiffer ? BrushContent::States : BrushContent::Simple;
    }

    // The reverse of GetContentArea: with left and right margins of 4, content from 10 to 90 needs
    // an area from 6 to 94, as long as no edge is clamped to the int range.
    Rectangle Brush::GetAreaForContent(const Rectangle& contentArea) const
    {
        return ToRectangle(int64_t(contentArea.left) - contentMargins.left,
                           int64_t(contentArea.top) - contentMargins.top,
                           int64_t(contentArea.right) + contentMargins.right,
                           int64_t(contentArea.bottom) + contentMargins.bottom);
    }

    // The content kind is read from the file but worked out for writing;
    // everything else is one key list.
    template <class IO>
    void Brush::Transfer(IO& io, BrushContent::Enum& content)
    {
        io.String(u"name", name);
        // Comes before the keys it governs. When reading, the value taken here decides which of
        // the branches below run.
        io.Enum(u"content", content);
        if (content == BrushContent::Margins || content == BrushContent::MarginsAndStates)
        {
            io.Object(u"stretchMargins", stretchMargins);
            io.Object(u"contentMargins", contentMargins);
        }
        if (content == BrushContent::States || content == BrushContent::MarginsAndStates)
        {
            for (int i = 0; i < STATE_COUNT; ++i)
            {
                io.Object(BrushState::NAMES[i], states[i]);
            }
        }
        else if constexpr (IO::IS_READING)
        {
            // Reached for each kind without separate states, so the one set of keys in the file
            // has to fill all five.
            ReadSingleState(io.GetArchive());
        }
        else
        {
            // GetContent found the states alike in name and box, so any one of them could stand
            // for the rest.
            states[BrushState::Disabled].Write(io.GetArchive());
        }
    }

    void Brush::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // Invalid selects neither margins nor separate states, so if the key leaves it unchanged
        // the brush is read as a single state.
        BrushContent::Enum content = BrushContent::Invalid;
        Transfer(io, content);
        for (int i = 0; i < STATE_COUNT; ++i)
        {
            // Runs last, when margins and boxes are both final. It is also needed after
            // ReadSingleState, which hands out the box and the texture but not the quads.
            states[i].ComputeTexturePieces(stretchMargins);
        }
    }

    void Brush::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        BrushContent::Enum content = GetContent();
        Transfer(io, content);
    }

    void Brush::ReadSingleState(Archive& archive)
    {
        StateInfo single;
        single.Read(archive);
        for (int i = 0; i < STATE_COUNT; ++i)
        {
            StateInfo& state = states[i];
            state.pixelBox = single.pixelBox;
            // Set aside so that the new use is taken before the old one goes. If both are the same
            // texture, it never drops to no use in between.
            FileTexture* previous = state.texture;
            state.texture = TakeUse(single.texture);
            GiveBack(previous);
        }
        // A StateInfo gives nothing back when destroyed, so the temporary's own use has to go
        // here. The five states keep the one each took in the loop.
        GiveBack(single.texture);
    }

    // Layout -----------------------------------------------------------------

    void Brush::GetDrawPieces(const Rectangle& area, int state, BrushDrawMode mode, int screenHeight,
                              BrushPieceSink& sink) const
    {
        if (!Verify(state >= 0 && state < STATE_COUNT))
        {
            return;
        }
        const StateInfo& info = states[state];
        switch (mode)
        {
        case BrushDrawMode::Stretch:
        case BrushDrawMode::StretchHorizontal:
        case BrushDrawMode::StretchVertical:
        case BrushDrawMode::StretchVerticalMirrored:
        case BrushDrawMode::StretchVerticalFlipped:
            GetFramePieces(area, info, mode, screenHeight, sink);
            break;
        case BrushDrawMode::Centered:
        case BrushDrawMode::CenteredCheckSize:
        case BrushDrawMode::CenteredMirrored:
        case BrushDrawMode::CenteredFlipped:
            GetCenteredPiece(area, info, state, mode, sink);
            break;
        case BrushDrawMode::Tiled:
            GetTiledPieces(area, info, sink);
            break;
        }
    }

    namespace
    {
        // Adapts the layout code to g_Prim2D. The layout methods know only the sink interface, so
        // the same pieces can be collected by another sink without drawing.
        class Prim2DPieceSink final : public BrushPieceSink
        {
        public:
            Prim2DPieceSink(Texture* texture, const Color& colour, float depth, bool isRotated, float angle)
                : m_pTexture(texture), m_Colour(colour), m_Depth(depth), m_IsRotated(isRotated), m_Angle(angle)
            {
            }

            void AddPiece(const Rectangle& area, const TextureQuad& coordinates) override
            {
                // Setting a texture always ends the batch, so only a change does.
                if (g_Prim2D.GetCurrentTexture() != m_pTexture)
                {
                    g_Prim2D.SetTexture(m_pTexture);
                }
                if (m_IsRotated)
                {
                    g_Prim2D.DrawRotatedRectangle(area, m_Depth, m_Colour, coordinates, m_Angle);
                }
                else
                {
                    g_Prim2D.DrawTexturedRectangle(area, m_Depth, m_Colour, coordinates);
                }
            }

        private:
            Texture* m_pTexture;
            // Held by reference, so the sink must not outlive the colour passed to Draw.
            const Color& m_Colour;
            float m_Depth;
            bool m_IsRotated;
            float m_Angle;
        };
    }

    void Brush::Draw(const Rectangle& area, int state, BrushDrawMode mode, const Color& colour, float depth,
                     bool isRotated, float angle) const
    {
        // Checked here as well as in GetDrawPieces, because the state's texture is looked up
        // before that call.
        if (!Verify(state >= 0 && state < STATE_COUNT))
        {
            return;
        }
        int screenHeight = INT_MAX;
        if (GraphicsDevice* device = g_Core.GetGraphicsDevice())
        {
            int screenWidth = 0;
            device->GetBackBufferSize(screenWidth, screenHeight);
        }
        Prim2DPieceSink sink(states[state].texture, colour, depth, isRotated, angle);
        GetDrawPieces(area, state, mode, screenHeight, sink);
    }

    void Brush::GetFramePieces(const Rectangle& area, const StateInfo& info, BrushDrawMode mode, int screenHeight,
                               BrushPieceSink& sink) const
    {
        // Of the five frame modes only Stretch grows both ways. StretchVertical and its mirrored
        // and flipped forms keep the box's width, and StretchHorizontal keeps its height.
        const bool stretchesHorizontally = mode == BrushDrawMode::Stretch || mode == BrushDrawMode::StretchHorizontal;
        const bool stretchesVertically = mode != BrushDrawMode::StretchHorizontal;
        const int64_t left = stretchMargins.left;
        const int64_t right = stretchMargins.right;
        const int64_t top = stretchMargins.top;
        const int64_t bottom = stretchMargins.bottom;
        const Rectangle& box = info.pixelBox;

        int64_t l = area.left;
        int64_t t = area.top;
        int64_t r = area.right;
        int64_t b = area.bottom;
        // A stretched frame is never smaller than its margins plus one pixel;
        // an axis that does not stretch takes the box's size, centred.
        if (stretchesVertically)
        {
            // The top edge stays put and any growth goes downwards, past the area if need be: an
            // area from 100 to 110 with margins of 8 and 8 needs 17 pixels and ends at 117.
            b = t + std::max(b - t, top + bottom + 1);
        }
        else
        {
            // A box 31 high in an area from 0 to 100 has its centre at 50 and runs from 35 to 66;
            // the halves round down, so the odd pixel falls below the centre.
            const int64_t h = int64_t(box.bottom) - box.top;
            const int64_t centreY = t + (b - t) / 2;
            t = centreY - h / 2;
            b = t + h;
        }
        if (stretchesHorizontally)
        {
            // Same rule as for the height: the left edge stays and the frame grows to the right.
            r = l + std::max(r - l, left + right + 1);
        }
        else
        {
            const int64_t w = int64_t(box.right) - box.left;
            const int64_t centreX = l + (r - l) / 2;
            l = centreX - w / 2;
            r = l + w;
        }

        // Inner cut lines of the frame, matching those in ComputeTexturePieces. On a stretched
        // axis at least one pixel is left between them; on the other, what is left is the box less
        // its margins.
        const int64_t x1 = l + left;
        const int64_t x2 = r - right;
        const int64_t y1 = t + top;
        const int64_t y2 = b - bottom;
        // The middle row stays on the screen.
        const int64_t m1 = std::max<int64_t>(y1, 0);
        // Only the rectangle is limited, not its coordinates. With a screen height of 1080, a
        // middle row from -80 to 1280 is drawn from 0 to 1080 with its whole quad, so the image is
        // squeezed rather than cut. The top and bottom rows are not limited.
        const int64_t m2 = std::min<int64_t>(y2, screenHeight);

        const auto add = [&](Piece piece, int64_t x0, int64_t y0, int64_t xEnd, int64_t yEnd) {
            // A copy, so that turning it leaves the state's stored quad as it was for the next
            // draw. The piece keeps its place in the frame; only the coordinates inside it change.
            TextureQuad quad = info.texturePieces[piece];
            if (mode == BrushDrawMode::StretchVerticalMirrored)
            {
                quad.Mirror();
            }
            else if (mode == BrushDrawMode::StretchVerticalFlipped)
            {
                quad.Flip();
            }
            sink.AddPiece(ToRectangle(x0, y0, xEnd, yEnd), quad);
        };
        // A margin of 0 leaves out its edge and the corners that touch it, as they would have no
        // size. With left and right at 0 and top and bottom at 4, only the top edge, the bottom
        // edge and the centre are added.
        if (left > 0)
        {
            if (top > 0)
            {
                add(TopLeftCorner, l, t, x1, y1);
            }
            if (bottom > 0)
            {
                add(BottomLeftCorner, l, y2, x1, b);
            }
            add(LeftEdge, l, m1, x1, m2);
        }
        if (right > 0)
        {
            if (top > 0)
            {
                add(TopRightCorner, x2, t, r, y1);
            }
            if (bottom > 0)
            {
                add(BottomRightCorner, x2, y2, r, b);
            }
            add(RightEdge, x2, m1, r, m2);
        }
        if (top > 0)
        {
            add(TopEdge, x1, t, x2, y1);
        }
        if (bottom > 0)
        {
            add(BottomEdge, x1, y2, x2, b);
        }
        // Added whatever the margins are, so a brush without margins is drawn as this one piece.
        add(Centre, x1, m1, x2, m2);
    }

    void Brush::GetCenteredPiece(const Rectangle& area, const StateInfo& info, int state, BrushDrawMode mode,
                                 BrushPieceSink& sink) const
    {
        const int64_t w = int64_t(info.pixelBox.right) - info.pixelBox.left;
        const int64_t h = int64_t(info.pixelBox.bottom) - info.pixelBox.top;
        const int64_t areaWidth = int64_t(area.right) - area.left;
        const int64_t areaHeight = int64_t(area.bottom) - area.top;
        // A mismatch affects only the report. The layout below is the same as for Centered.
        if (mode == BrushDrawMode::CenteredCheckSize && (w != areaWidth || h != areaHeight))
        {
            ReportError(u"Encountered a DrawArea that doesn't exactly match the Brush's Size...\n\nBrush: %s\n"
                        u"BrushState: %s\nBrushSize: %d x %d\nDrawArea: %d x %d",
                        name, GetBrushStateName(state), ToInt(w), ToInt(h), ToInt(areaWidth), ToInt(areaHeight));
        }
        // A box larger than the area sticks out on both sides: 200 pixels in an area from 0 to 100
        // start at -50 and end at 150.
        const int64_t left = area.left + areaWidth / 2 - w / 2;
        const int64_t top = area.top + areaHeight / 2 - h / 2;
        // The box is drawn whole at its own pixel size, so the stretch margins play no part here.
        TextureQuad quad = info.texturePieces[WholeBox];
        if (mode == BrushDrawMode::CenteredMirrored)
        {
            quad.Mirror();
        }
        else if (mode == BrushDrawMode::CenteredFlipped)
        {
            quad.Flip();
        }
        sink.AddPiece(ToRectangle(left, top, left + w, top + h), quad);
    }

    // Fills the area row by row from the top left. A box of 40 by 40 in an area of 100 by 50 gives
    // tiles at x = 0, 40 and 80, the last 20 wide, and a second row 10 high. The stored quads
    // cover only full boxes, so each tile gets coordinates of its own.
    void Brush::GetTiledPieces(const Rectangle& area, const StateInfo& info, BrushPieceSink& sink) const
    {
        const Rectangle& box = info.pixelBox;
        const int64_t w = int64_t(box.right) - box.left;
        const int64_t h = int64_t(box.bottom) - box.top;
        const int64_t l = area.left;
        const int64_t r = area.right;
        const int64_t b = area.bottom;
        // An empty area or box draws nothing; a tile is never empty.
        if (w < 1 || h < 1 || r <= l)
        {
            // A box without width or height would also keep x or y from advancing, and the loop
            // would not end. An area without height needs no test, since the loop then never
            // starts.
            return;
        }
        const int width = TextureWidth(info.texture);
        const int height = TextureHeight(info.texture);
        int64_t x = l;
        int64_t y = area.top;
        while (y < b)
        {
            // A clipped tile shows the top-left part of the box.
            const int64_t pw = std::min(w, r - x);
            const int64_t ph = std::min(h, b - y);
            // Rectangle and coordinates are cut by the same amount, so a clipped tile keeps its
            // scale instead of squeezing the whole box into less room.
            sink.AddPiece(ToRectangle(x, y, x + pw, y + ph),
                          MakeQuad(box.left, box.top, box.left + pw, box.top + ph, width, height));
            x += w;
            // At the right edge a new row starts: a tile at x == right would have no width.
            if (x >= r)
            {
                x = l;
                y += h;
            }
        }
    }
}
