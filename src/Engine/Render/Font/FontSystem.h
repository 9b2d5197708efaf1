#pragma once
// The font system (g_FontSystem) holds the interface's fonts, one per
// FontID, and the sprite batch their text is drawn into.
//
// LoadFonts reads every font's definition ("<FontID>.font" in the "Font"
// data folder), installs its TrueType file ("<type face>.ttf", when there
// is one) for this process, and joins the device layer's callbacks: a
// device's creation makes the device fonts and the sprite batch, its
// destruction drops them. UnloadFonts leaves the callbacks again.
//
// Text is measured through the installed TextMeasurer (the program's
// measures 0) and drawn only between BeginRendering and EndRendering.
//
// Engine/Render/Font holds g_FontSystem (one Font per FontID, each read from
// "<FontID>.font" in "Font") and the standard drop shadow
// (g_FontDropShadowStandard). Text is measured through a TextMeasurer
// installed in the font system: the program's measures 0, tests install
// Kvar::Test::TestTextMeasurer (fixed advance and line height). Device fonts
// and the sprite batch exist only with a device; without a device font text
// draws nothing, while measuring, word wrap and line counting work. A font's
// TrueType file is installed through Platform::AddPrivateFontResource, which
// does nothing in the program; tests record it (TestFontResources).

#include "Engine/DataStructures/BuiltOnFirstUse.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontID.h"

namespace Kvar
{
    class DeviceSprite;
    class TextMeasurer;

    class FontSystem : public D3D9DeviceChangeCallback
    {
    public:
        FontSystem() = default;
        virtual ~FontSystem();
        FontSystem(const FontSystem&) = delete;
        FontSystem& operator=(const FontSystem&) = delete;

        void LoadFonts();
        void UnloadFonts();
        // A missing file (reported by the data file search) or one that is
        // not an archive leaves the font as it was.
        void LoadFont(Font& font, const char16_t* fileName, const char16_t* dataFolder);
        // Installs "<type face>.ttf" when the data folder has it.
        void AddFontResource(const char16_t* typeFaceName, const char16_t* dataFolder);

        // NULL, after a report, for an id that names no font.
        Font* GetFont(int fontID);

        void BeginRendering();
        void EndRendering();
        bool IsRenderingStarted() const { return m_IsRenderingStarted; }
        // Only between BeginRendering and EndRendering.
        DeviceSprite* GetSprite() const;

        static TextMeasurer& GetTextMeasurer();
        // NULL restores the program's; the previous one is returned.
        static TextMeasurer* SetTextMeasurer(TextMeasurer* measurer);

        void OnDeviceCreated() override;
        void OnDeviceDestroyed() override;
        void OnDeviceReset() override;
        void OnDeviceLost() override;

    private:
        // 35 KB that a run drawing no text leaves untouched: built at the
        // first lookup or load.
        BuiltOnFirstUse<FixedArray<Font, FontID::EnumSize>> m_Fonts;
        bool m_IsRenderingStarted = false;
        DeviceSprite* m_pSprite = nullptr;
    };

    extern FontSystem g_FontSystem;
}
