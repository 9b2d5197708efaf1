#pragma once
// How text is measured: the width of a run of characters and the height of
// one line, in pixels, as a font draws them. The device fonts would measure;
// this build has none, so the font system measures through a TextMeasurer.
// The program's (NoTextMeasurer) measures 0 for everything; tests put in one
// with a fixed advance per character and a fixed line height.

namespace Kvar
{
    class Font;

    class TextMeasurer
    {
    public:
        // count characters of text, on one line.
        virtual int MeasureWidth(const Font& font, const char16_t* text, int count) = 0;
        virtual int MeasureLineHeight(const Font& font) = 0;

    protected:
        ~TextMeasurer() = default;
    };

    class NoTextMeasurer final : public TextMeasurer
    {
    public:
        int MeasureWidth(const Font&, const char16_t*, int) override { return 0; }
        int MeasureLineHeight(const Font&) override { return 0; }

        // The program's; stateless, so it needs no construction.
        static TextMeasurer& Get();
    };
}
