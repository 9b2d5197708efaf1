/*
 * Measures, wraps and draws text for one font definition, and holds that font's device object.
 * DrawText is the centre: given a height pointer it adds up line heights, otherwise it issues the
 * shadow layers and then the text, calling itself for each layer. Wrapped text goes through
 * DrawWrappedText, which asks FindLineBreak for one line at a time, and that in turn relies on
 * GetTextWidth. Output reaches the device in DrawLine alone. CreateDeviceFont and
 * ReleaseDeviceFont change the device font and the cached line height together.
 */
#include "Engine/Render/Font/Font.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/Font/TextMeasurer.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        // A newline is only a place where a line may end, like a space; FindLineBreak does not
        // force a break at it.
        bool IsBreakCharacter(char16_t c)
        {
            return c == u' ' || c == u'\n';
        }

        // Every text handed in is terminated.
        int LengthOf(const char16_t* text)
        {
            return text != nullptr ? String::GetLength(text) : 0;
        }

        // The x rule applies below this length: the text and the "x" must fit
        // the measuring buffer.
        constexpr int X_RULE_MAX_LENGTH = 254;
    }

    // Must run before the layers' colours are used, since they belong to the text prepared last.
    // With the standard factors a text alpha of 0.5 gives layers of alpha 0.2 and 0.4.
    void Font::DropShadow::Prepare(const Color& textColor)
    {
        m_TextColor = textColor;
        for (DropShadowLayer& layer : m_Layers)
        {
            layer.m_Color = Color(textColor.r * layer.m_ColorFactor, textColor.g * layer.m_ColorFactor,
                                  textColor.b * layer.m_ColorFactor, textColor.a * layer.m_AlphaFactor);
        }
    }

    // DrawText takes the layers in index order, so the fainter, farther one goes first and the
    // stronger, nearer one follows it. A colour factor of 0 makes both black whatever the text's
    // colour.
    Font::DropShadow_Standard::DropShadow_Standard()
    {
        m_Layers[0].m_Offset = Point(2, 2);
        m_Layers[0].m_ColorFactor = 0.0f;
        m_Layers[0].m_AlphaFactor = 0.4f;
        m_Layers[1].m_Offset = Point(1, 1);
        m_Layers[1].m_ColorFactor = 0.0f;
        m_Layers[1].m_AlphaFactor = 0.8f;
    }

// The values fill TextFormat in the order of its fields, so reordering those fields would change
// the presets without an error. Each format is built on the first call and shared from then on.
#define KVAR_TEXT_FORMAT_PRESET(n, h, v, third, wrap, noShadow)      \
    const Font::TextFormat& Font::GetTextFormatPreset##n()           \
    {                                                                \
        static const TextFormat s_Format{h, v, third, wrap, noShadow}; \
        return s_Format;                                             \
    }
    // None of these presets wraps. Presets 1 and 2, 4 and 5, and 7 and 8 differ only in the
    // shadow.
    KVAR_TEXT_FORMAT_PRESET(1, 2, 2, 1, 0, 1)
    KVAR_TEXT_FORMAT_PRESET(2, 2, 2, 1, 0, 0)
    KVAR_TEXT_FORMAT_PRESET(3, 2, 2, 0, 0, 0)
    KVAR_TEXT_FORMAT_PRESET(4, 0, 2, 1, 0, 1)
    KVAR_TEXT_FORMAT_PRESET(5, 0, 2, 1, 0, 0)
    KVAR_TEXT_FORMAT_PRESET(6, 0, 2, 0, 0, 0)
    KVAR_TEXT_FORMAT_PRESET(7, 0, 0, 1, 0, 1)
    KVAR_TEXT_FORMAT_PRESET(8, 0, 0, 1, 0, 0)
    KVAR_TEXT_FORMAT_PRESET(9, 0, 1, 1, 0, 0)
    KVAR_TEXT_FORMAT_PRESET(10, 1, 0, 1, 0, 0)
    KVAR_TEXT_FORMAT_PRESET(11, 1, 1, 1, 0, 0)
#undef KVAR_TEXT_FORMAT_PRESET

    Font::~Font()
    {
        // The device font is expected to be released before the font goes; if it was not, that is
        // reported and it is still released here.
        VerifyText(m_pD3DXFont == nullptr, u"m_pD3DXFont == NULL");
        ReleaseDeviceFont();
    }

    void Font::Read(Archive& archive)
    {
        // Reading goes into locals, and both are taken over together only if the archive has not
        // failed, so height and type face cannot come from different definitions. An existing
        // device font is not rebuilt by this.
        ArchiveReader io{archive};
        unsigned int height = unsigned(m_Height);
        FixedString<256> typeFaceName = m_TypeFaceName;
        io.UnsignedInt(u"Height", height);
        io.String(u"TypeFaceName", typeFaceName);
        if (!archive.HasReadFailed())
        {
            m_Height = int(height);
            m_TypeFaceName = typeFaceName;
        }
    }

    void Font::Write(Archive&)
    {
        Verify(false);
    }

    // The cache is filled while a device font exists; at other times each call asks the measurer.
    int Font::GetLineHeight() const
    {
        return m_CachedMaxCharHeight != -1 ? m_CachedMaxCharHeight
                                           : FontSystem::GetTextMeasurer().MeasureLineHeight(*this);
    }

    int Font::GetTextWidth(const char16_t* text) const
    {
        return GetTextWidth(text, LengthOf(text));
    }

    int Font::GetTextWidth(const char16_t* text, int count) const
    {
        if (text == nullptr || count <= 0)
        {
            return 0;
        }
        TextMeasurer& measurer = FontSystem::GetTextMeasurer();
        // With "ab " the measurer is asked for "ab x" and for "x", and the difference includes the
        // space. The buffer holds 254 characters, the x and the terminator.
        if (count <= X_RULE_MAX_LENGTH && text[count - 1] == u' ')
        {
            // A trailing space measures nothing on its own.
            char16_t withX[X_RULE_MAX_LENGTH + 2];
            for (int i = 0; i < count; ++i)
            {
                withX[i] = text[i];
            }
            withX[count] = u'x';
            withX[count + 1] = u'\0';
            return measurer.MeasureWidth(*this, withX, count + 1) - measurer.MeasureWidth(*this, u"x", 1);
        }
        return measurer.MeasureWidth(*this, text, count);
    }

    int Font::CalculateTextRect(int width, const TextFormat& format, const char16_t* text) const
    {
        int height = 0;
        // Passing a height pointer makes this measure only, so the rectangle's zero height and the
        // colour have no effect. One unwrapped line of height 16 with a shadow gives 17; a null
        // text gives 0.
        DrawText(&height, text, Rectangle(0, 0, width, 0), Color(), format);
        return height;
    }

    void Font::DrawText(int* pHeight, const char16_t* text, const Rectangle& rectangle, const Color& color,
                        const TextFormat& format) const
    {
        if (text == nullptr)
        {
            return;
        }
        // Without a device font there is nothing to draw with; measuring
        // goes on through the measurer.
        if (pHeight == nullptr && m_pD3DXFont == nullptr)
        {
            return;
        }
        const int lineHeight = GetLineHeight();
        const bool hasShadow = format.m_NoDropShadow == 0;
        const int lineStep = lineHeight + (hasShadow ? 1 : 0);
        if (hasShadow)
        {
            if (pHeight != nullptr)
            {
                *pHeight += 1;
            }
            else
            {
                g_FontDropShadowStandard.Prepare(color);
                TextFormat layerFormat = format;
                // This ends the recursion: with the shadow left on, each layer would draw layers
                // of its own without end. It also keeps the nested call from preparing the shared
                // shadow again while its layers are in use.
                layerFormat.m_NoDropShadow = 1;
                for (int i = 0; i < DropShadow::LAYER_COUNT; ++i)
                {
                    const DropShadowLayer& layer = g_FontDropShadowStandard.GetLayer(i);
                    // A fresh copy for each layer, so both offsets count from the text's own
                    // rectangle and do not add up.
                    Rectangle moved = rectangle;
                    moved.Offset(layer.m_Offset);
                    DrawText(nullptr, text, moved, layer.m_Color, layerFormat);
                }
            }
        }
        if (format.m_WordWrap == 1)
        {
            DrawWrappedText(pHeight, text, rectangle, color, format, lineStep);
        }
        else if (pHeight != nullptr)
        {
            *pHeight += lineHeight;
        }
        else
        {
            DrawLine(text, -1, rectangle, color, format);
        }
    }

    void Font::DrawWrappedText(int* pHeight, const char16_t* text, const Rectangle& rectangle, const Color& color,
                               const TextFormat& format, int lineStep) const
    {
        const int maxWidth = rectangle.right - rectangle.left;
        Rectangle lineRectangle = rectangle;
        const char16_t* remaining = text;
        // next is both the number of characters on this line, break character included, and the
        // distance to the next line's start. It is at least 1 when it is not -1, so the loop
        // advances, and it stays short of the end, so remaining cannot pass the terminator.
        for (int next = FindLineBreak(remaining, maxWidth); next != -1; next = FindLineBreak(remaining, maxWidth))
        {
            if (pHeight != nullptr)
            {
                *pHeight += GetLineHeight();
            }
            else
            {
                DrawLine(remaining, next, lineRectangle, color, format);
            }
            lineRectangle.Offset(Point(0, lineStep));
            remaining += next;
        }
        // The last line, or the only one: an empty text still counts as one line.
        if (pHeight != nullptr)
        {
            *pHeight += GetLineHeight();
        }
        else
        {
            DrawLine(remaining, -1, lineRectangle, color, format);
        }
    }

    // Needs a device font. DrawText ensures it by returning early when it is neither measuring nor
    // has one.
    void Font::DrawLine(const char16_t* text, int count, const Rectangle& rectangle, const Color& color,
                        const TextFormat& format) const
    {
        DeviceSprite* sprite = g_FontSystem.GetSprite();
        // Word wrap and shadow have been dealt with by now, so only the other three fields go to
        // the device.
        const DeviceTextFormat deviceFormat{format.m_HorizontalAlignment, format.m_VerticalAlignment,
                                            format.m_ThirdFlag};
        DirectXVerify(m_pD3DXFont->DrawText(sprite, text, count, rectangle.left, rectangle.top, rectangle.right,
                                            rectangle.bottom, deviceFormat, color.GetPacked()));
    }

    // With 10 units a character and a width of 80, "aaa bbb ccc" has breaks at 3 and 7. The text
    // up to 7 fits but the whole does not, so the line ends at 7 and the result is 8, the start of
    // "ccc".
    int Font::FindLineBreak(const char16_t* text, int maxWidth) const
    {
        const int length = LengthOf(text);
        int lineBreak = -1;
        int previous = -1;
        for (int i = 0; i < length; ++i)
        {
            if (!IsBreakCharacter(text[i]))
            {
                continue;
            }
            // The first break is accepted unmeasured, so a first word that is too wide stays whole
            // if a break follows it.
            if (previous != -1 && GetTextWidth(text, i) > maxWidth)
            {
                lineBreak = previous;
                break;
            }
            previous = i;
        }
        if (GetTextWidth(text, length) > maxWidth)
        {
            lineBreak = previous;
            if (lineBreak == -1)
            {
                // One word: the line keeps one character more than the
                // longest prefix that fits.
                for (int prefix = length; prefix >= 0; --prefix)
                {
                    // Ten letters of 10 units within a width of 45 stop at prefix 4, so the next
                    // line starts at 5. An empty prefix measures 0, which ends the search for any
                    // width that is not negative.
                    if (GetTextWidth(text, prefix) <= maxWidth)
                    {
                        lineBreak = prefix;
                        break;
                    }
                }
            }
        }
        if (lineBreak == -1)
        {
            return -1;
        }
        const int next = lineBreak + 1;
        // A remainder of one character or none gets no line of its own: "aaa b" with its break at
        // 3 gives next = 4 and so -1.
        return next >= length - 1 ? -1 : next;
    }

    void Font::CreateDeviceFont()
    {
        // A font whose file was missing or unreadable was reported when it
        // was loaded; it stays without a device font, as without a device.
        if (m_Height == -1 || !VerifyText(m_pD3DXFont == nullptr, u"m_pD3DXFont == NULL"))
        {
            return;
        }
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        if (device == nullptr)
        {
            return;
        }
        // By the Windows font convention a negative height asks for the height of the characters,
        // a positive one for that of the whole cell.
        const DeviceFontDesc desc{-m_Height, m_TypeFaceName.Get()};
        if (!DirectXVerify(device->CreateFont(desc, &m_pD3DXFont)))
        {
            return;
        }
        VerifyText(m_CachedMaxCharHeight == -1, u"m_CachedMaxCharHeight == -1");
        // Measured only once the device font is in place, since the cache stands for that font. If
        // creation failed, the cache keeps its -1 and GetLineHeight goes on asking the measurer.
        m_CachedMaxCharHeight = FontSystem::GetTextMeasurer().MeasureLineHeight(*this);
        VerifyText(m_CachedMaxCharHeight > 0, u"m_CachedMaxCharHeight > 0");
    }

    void Font::ReleaseDeviceFont()
    {
        if (m_pD3DXFont != nullptr)
        {
            m_pD3DXFont->Release();
            m_pD3DXFont = nullptr;
        }
        // Without this reset GetLineHeight would go on giving the released font's height, and the
        // next CreateDeviceFont would report a filled cache.
        m_CachedMaxCharHeight = -1;
    }
}
