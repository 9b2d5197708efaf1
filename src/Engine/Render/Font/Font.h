#pragma once
// One font of the interface: its definition (height and type face, read
// from "<FontID>.font" in the "Font" data folder) and, with a graphics
// device, its device font.
//
// Text is measured through the font system's TextMeasurer (widths, the
// height of a line) and drawn through the device font into the font
// system's sprite batch, between FontSystem::BeginRendering and
// EndRendering. Without a device font nothing is drawn and nothing is
// reported, while measuring, word wrap and line counting still work.
//
// DrawText draws one line, or with word wrap breaks the text into lines
// within the rectangle's width (FindLineBreak). Unless the format says
// otherwise it draws the standard drop shadow first: the text in black at
// 40 % of its alpha two pixels down and right, then at 80 % one pixel down
// and right; such text takes one pixel more in height, and each wrapped
// line one more.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class DeviceFont;

    class Font : public Archivable
    {
    public:
        // Handed through to the device's text drawing, except the last two.
        struct TextFormat
        {
            int m_HorizontalAlignment = 0;
            int m_VerticalAlignment = 0;
            int m_ThirdFlag = 0;
            // 1: broken into lines within the rectangle's width.
            int m_WordWrap = 0;
            // 1: drawn without the drop shadow.
            int m_NoDropShadow = 0;
        };

        struct DropShadowLayer
        {
            // Recomputed for each text.
            Color m_Color;
            Point m_Offset;
            float m_ColorFactor = -1.0f;
            float m_AlphaFactor = -1.0f;
        };

        class DropShadow
        {
        public:
            static constexpr int LAYER_COUNT = 2;

            // Each layer's colour from the text's: its colour channels times
            // the colour factor, its alpha times the alpha factor.
            void Prepare(const Color& textColor);
            const DropShadowLayer& GetLayer(int index) const { return m_Layers[index]; }

        protected:
            FixedArray<DropShadowLayer, LAYER_COUNT> m_Layers;
            Color m_TextColor;
        };

        // Black at 40 % of the text's alpha moved (2, 2), then black at 80 %
        // moved (1, 1).
        class DropShadow_Standard : public DropShadow
        {
        public:
            DropShadow_Standard();
        };

        // The shared formats (horizontal, vertical, third, word wrap, no shadow).
        static const TextFormat& GetTextFormatPreset1(); // 2, 2, 1, 0, 1
        static const TextFormat& GetTextFormatPreset2(); // 2, 2, 1, 0, 0
        static const TextFormat& GetTextFormatPreset3(); // 2, 2, 0, 0, 0
        static const TextFormat& GetTextFormatPreset4(); // 0, 2, 1, 0, 1
        static const TextFormat& GetTextFormatPreset5(); // 0, 2, 1, 0, 0
        static const TextFormat& GetTextFormatPreset6(); // 0, 2, 0, 0, 0
        static const TextFormat& GetTextFormatPreset7(); // 0, 0, 1, 0, 1
        static const TextFormat& GetTextFormatPreset8(); // 0, 0, 1, 0, 0
        static const TextFormat& GetTextFormatPreset9(); // 0, 1, 1, 0, 0
        static const TextFormat& GetTextFormatPreset10(); // 1, 0, 1, 0, 0
        static const TextFormat& GetTextFormatPreset11(); // 1, 1, 1, 0, 0

        Font() = default;
        virtual ~Font();
        Font(const Font&) = delete;
        Font& operator=(const Font&) = delete;

        // "Height" and "TypeFaceName"; a read that fails keeps the font as it was.
        void Read(Archive& archive) override;
        // Font definitions are only read.
        void Write(Archive& archive) override;

        // A text of 1 to 254 characters ending in a space is measured with an
        // "x" after it, less the width of "x", so that its trailing space
        // counts; any other text is measured as it is.
        int GetTextWidth(const char16_t* text) const;
        int GetTextWidth(const char16_t* text, int count) const;
        // The height the text needs within the width.
        int CalculateTextRect(int width, const TextFormat& format, const char16_t* text) const;
        // With pHeight, only measures: the height is added to *pHeight.
        void DrawText(int* pHeight, const char16_t* text, const Rectangle& rectangle, const Color& color,
                      const TextFormat& format) const;
        // The index where the line after this one starts, -1 when the whole
        // text stays on this line.
        int FindLineBreak(const char16_t* text, int maxWidth) const;

        void CreateDeviceFont();
        void ReleaseDeviceFont();
        DeviceFont* GetDeviceFont() const { return m_pD3DXFont; }

        int GetHeight() const { return m_Height; }
        const FixedString<256>& GetTypeFaceName() const { return m_TypeFaceName; }
        const FixedString<256>& GetFilePath() const { return m_FilePath; }
        void SetFilePath(const char16_t* path) { m_FilePath = path; }
        int GetCachedMaxCharHeight() const { return m_CachedMaxCharHeight; }
        // The height of one line: measured with the device font, or, without
        // one, by the measurer; never the unmeasured -1.
        int GetLineHeight() const;

    private:
        void DrawWrappedText(int* pHeight, const char16_t* text, const Rectangle& rectangle, const Color& color,
                             const TextFormat& format, int lineStep) const;
        void DrawLine(const char16_t* text, int count, const Rectangle& rectangle, const Color& color,
                      const TextFormat& format) const;

        FixedString<256> m_FilePath;
        int m_Height = -1;
        FixedString<256> m_TypeFaceName;
        int m_CachedMaxCharHeight = -1;
        DeviceFont* m_pD3DXFont = nullptr;
    };

    // The standard drop shadow of every text.
    extern Font::DropShadow_Standard g_FontDropShadowStandard;
}
