#pragma once
// Skin brushes: the whole interface is drawn with them. A brush is a named
// piece of a texture: for each of the five BrushState values a texture and a
// pixel box inside it, plus stretch margins (which turn the box into a
// nine-piece frame whose corners keep their size) and content margins (where
// content sits inside the drawn frame).
//
// Textures. Each state holds one use of its texture, obtained from
// g_TextureSystem. Copying a brush takes uses of its own; assigning gives
// back the uses the target held; moving hands the uses over. Destroying a
// brush gives nothing back: its owner calls ReleaseTextures first (owners
// are destroyed after the texture system may be gone).
//
// File form (the sub-object "brush" of a brush set): "name", "content", then
// by content kind "stretchMargins" and "contentMargins", and either the five
// state sub-objects or one state's keys ("fileName", "pixelBox") at the
// brush's own level. The content kind is worked out on every write, so a
// brush always comes back in its smallest form; "fileName" is written as the
// texture system's key, the base name without folder or extension.
//
// Texture pieces are derived data: ten quads of texture coordinates per
// state, recomputed by ComputeTexturePieces after every read and by any code
// that changes a pixel box or a margin.
//
// Drawing: GetDrawPieces works out the rectangles and coordinates a brush
// covers an area with in a given BrushDrawMode; Draw hands them to g_Prim2D
// with the state's texture, which the caller (the window painter) has
// started.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/TextureQuad.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushContent.h"
#include "Engine/Window/BrushDrawMode.h"
#include "Engine/Window/BrushState.h"

namespace Kvar
{
    class Archive;
    class Color;
    class FileTexture;

    // Receives the pieces of a brush laid out over an area, in drawing order.
    class BrushPieceSink
    {
    public:
        virtual void AddPiece(const Rectangle& area, const TextureQuad& coordinates) = 0;

    protected:
        ~BrushPieceSink() = default;
    };

    class Brush : public Archivable
    {
    public:
        static constexpr int STATE_COUNT = BrushState::EnumSize;

        // The quads of StateInfo::texturePieces.
        enum Piece
        {
            TopLeftCorner = 0,
            LeftEdge = 1,
            BottomLeftCorner = 2,
            TopRightCorner = 3,
            RightEdge = 4,
            BottomRightCorner = 5,
            TopEdge = 6,
            BottomEdge = 7,
            Centre = 8,
            WholeBox = 9,
            PIECE_COUNT = 10,
        };

        // Frame widths in pixels, stored as unsigned ints.
        struct Margins : public Archivable
        {
            int left = 0;
            int right = 0;
            int top = 0;
            int bottom = 0;

            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            bool IsZero() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
            // (left + left, top + top, right - right, bottom - bottom).
            Rectangle Deflate(const Rectangle& area) const;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        struct StateInfo : public Archivable
        {
            FileTexture* texture = nullptr;
            Rectangle pixelBox{-1, -1, -1, -1};
            FixedArray<TextureQuad, PIECE_COUNT> texturePieces;

            virtual ~StateInfo() = default;

            // "fileName" (then the texture of that name is taken; a texture
            // held before is given back), then "pixelBox".
            void Read(Archive& archive) override;
            // "fileName" as the texture system keys the texture, then "pixelBox".
            void Write(Archive& archive) override;

            // From the pixel box, the margins and the texture's reported size.
            void ComputeTexturePieces(const Margins& stretchMargins);
            // The same for a texture of the given size; an axis of size 0
            // gives coordinates 0 (no texture reports a size in this build).
            void ComputeTexturePieces(const Margins& stretchMargins, int textureWidth, int textureHeight);
            // The coordinates of a pixel rectangle in this state's texture (its
            // reported size; an axis of size 0 gives coordinates 0).
            TextureQuad GetCoordinates(const Rectangle& pixels) const;

            // Same as the file stores it: the texture's name and the pixel
            // box. A state never read (no texture) and one whose texture was
            // not found are both written with an empty name, so they are the
            // same, and a brush converts to the same content the next time.
            bool IsSameAs(const StateInfo& other) const;
            // The name written for the texture (TextureSystem::GetFileNameToStore).
            FixedString<260> GetFileName() const;
        };

        Brush() = default;
        Brush(const Brush& other);
        Brush(Brush&& other) noexcept;
        Brush& operator=(const Brush& other);
        Brush& operator=(Brush&& other) noexcept;
        virtual ~Brush() = default;

        // Reading also takes the state textures and computes the pieces.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void ReleaseTextures();

        // What a write stores: margins when any of the eight values is not 0,
        // states when any two states differ in texture or pixel box.
        BrushContent::Enum GetContent() const;

        Rectangle GetContentArea(const Rectangle& area) const { return contentMargins.Deflate(area); }
        Rectangle GetAreaForContent(const Rectangle& contentArea) const;

        // The pieces that draw the state into the area, in drawing order.
        // screenHeight limits the frame's middle row (from y = 0 down to it).
        // An unknown mode or state gives nothing.
        void GetDrawPieces(const Rectangle& area, int state, BrushDrawMode mode, int screenHeight,
                           BrushPieceSink& sink) const;
        // Draws the pieces through g_Prim2D, which must be started: the
        // colour and depth go to every vertex; with isRotated each piece is
        // turned by angle (radians) about its own centre. The middle row of
        // a frame is kept within the device's back buffer (unlimited without
        // a device, which draws nothing anyway).
        void Draw(const Rectangle& area, int state, BrushDrawMode mode, const Color& colour, float depth,
                  bool isRotated, float angle) const;

        FixedString<128> name;
        FixedArray<StateInfo, STATE_COUNT> states;
        Margins stretchMargins;
        Margins contentMargins;

    private:
        template <class IO>
        void Transfer(IO& io, BrushContent::Enum& content);
        // One state's keys at the brush's level, given to all five states.
        void ReadSingleState(Archive& archive);
        void TakeTextureUses();

        void GetFramePieces(const Rectangle& area, const StateInfo& info, BrushDrawMode mode, int screenHeight,
                            BrushPieceSink& sink) const;
        void GetCenteredPiece(const Rectangle& area, const StateInfo& info, int state, BrushDrawMode mode,
                              BrushPieceSink& sink) const;
        void GetTiledPieces(const Rectangle& area, const StateInfo& info, BrushPieceSink& sink) const;
    };
}
