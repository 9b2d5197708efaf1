/*
 * Shows one tutorial message at a time over the HUD. Open stores the text, the blocking flag, the
 * highlight areas, the keys and the opening time; Paint then works from that state each frame,
 * looking up the text, placing the OK button and drawing the box, the outlines and the key line.
 * The click handlers only decide whether the window claims a click, and the OK button reports to
 * the running galaxy's tutorial notices without closing anything itself. Close empties the text,
 * which stops Paint at its first check.
 */
#include "Game/HUD/TutorialWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/EmpireWindowOptionsWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/TopWindow.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/ResearchScreen.h"
#include "Game/Window/WidgetPaint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kvar
{
    namespace
    {
        constexpr float TUTORIAL_BOX_ALPHA = 0.8f;
        constexpr int TUTORIAL_OUTLINE_TRAVEL = 100;

        // Widens the area by the same amount on all four sides; used for the borders of the boxes
        // and for the distance of the outlines.
        Rectangle Grown(const Rectangle& area, int by)
        {
            return Rectangle(area.left - by, area.top - by, area.right + by, area.bottom + by);
        }

        void AddArea(TutorialWindow::Highlights& highlights, const Rectangle& area)
        {
            // A part that has no area yet is not marked.
            if (area.right > area.left && area.bottom > area.top)
            {
                highlights.Add(area);
            }
        }
    }

    void TutorialWindow::Def::Read(Archive& archive)
    {
        // The button belongs to the window, not to the definition, so its sub-object is read
        // through the reference to the window. The areas below stay here because Paint chooses
        // between the two sets.
        archive.ReadObject(u"okButton", m_Window.m_OKButton);
        ArchiveReader io{archive};
        io.IntRect(u"backdropArea", backdropArea);
        io.IntRect(u"okButtonArea", okButtonArea);
        io.IntRect(u"alternateBackdropArea", alternateBackdropArea);
        io.IntRect(u"alternateOkButtonArea", alternateOkButtonArea);
        io.UnsignedInt(u"messageWidth", messageWidth);
        io.UnsignedInt(u"borderWidth", borderWidth);
    }

    // m_Def only binds the reference to the window here, so it does not matter that m_OKButton is
    // constructed after it.
    TutorialWindow::TutorialWindow() : Window(u"TutorialWindow"), m_Def(*this), m_OKButton(u"okButton", this)
    {
        // The window places the button at every paint.
        m_OKButton.usesDefinitionArea = false;
        AddChild(&m_OKButton);
        isVisible = false;
        OnOpenChanged();
    }

    TutorialWindow::~TutorialWindow() { RemoveChild(&m_OKButton); }

    void TutorialWindow::Open(const char16_t* textStringID, bool isBlocking, bool isOKButtonShown, int highlightKind,
                              const Keys& keys)
    {
        // The sound plays only when the window was closed; a new message in an open window
        // replaces the old one silently. The test must therefore come before isVisible is set.
        if (!isVisible && g_SoundSystem.GetPlayInterfaceSounds())
        {
            g_SoundSystem.PlayStereo(u"WINDOWOPEN");
        }
        isVisible = true;
        OnOpenChanged();
        m_OKButton.isVisible = isOKButtonShown;
        m_OKButton.OnOpenChanged();
        // A null text ID is stored as an empty one, with which Paint draws nothing although the
        // window counts as open.
        m_TextStringID.SetTruncated(textStringID != nullptr ? textStringID : u"");
        m_IsBlocking = isBlocking;
        // The areas are taken once, at opening. If a HUD window moves later, its outline stays
        // where it was until Open or SetHighlights supplies new areas.
        m_Highlights = GetHighlightAreas(highlightKind);
        // Restarts the closing-in of the outlines for each message, also when the window was
        // already open.
        m_OpenTime = g_TimeSystem.GetRealTime();
        m_Keys = keys;
    }

    void TutorialWindow::Close()
    {
        // Checked before isVisible is cleared, so closing a window that is not open makes no
        // sound.
        if (isVisible && g_SoundSystem.GetPlayInterfaceSounds())
        {
            g_SoundSystem.PlayStereo(u"WINDOWCLOSE");
        }
        isVisible = false;
        OnOpenChanged();
        m_TextStringID.SetTruncated(u"");
        m_Highlights.Clear();
    }

    // Turns a highlight kind into at most one area. A missing HUD window gives an empty rectangle,
    // which AddArea drops, so callers get an empty list instead of a failure. The kinds are plain
    // numbers chosen by the caller and must keep their meaning; the cases are not in numerical
    // order.
    TutorialWindow::Highlights TutorialWindow::GetHighlightAreas(int highlightKind)
    {
        Highlights highlights;
        const TopWindow* top = g_HUD.GetTopWindow();
        BottomWindow* bottom = g_HUD.GetBottomWindow();
        EmpireWindow* empire = g_HUD.GetEmpireWindow();
        switch (highlightKind)
        {
        // A message that marks nothing; unlike an unknown kind it passes without a failed check.
        case -1:
            break;
        case 0:
            AddArea(highlights, empire != nullptr ? empire->GetTutorialArea() : Rectangle());
            break;
        case 7:
            AddArea(highlights, empire != nullptr ? empire->GetOptionsWindow().GetToggleSelectionMenuButtonArea() : Rectangle());
            break;
        case 8:
            AddArea(highlights, empire != nullptr ? empire->GetOptionsWindow().GetToggleIsPinnedButtonArea() : Rectangle());
            break;
        case 1:
            AddArea(highlights, bottom != nullptr ? bottom->GetGridWindow().area : Rectangle());
            break;
        case 10:
            AddArea(highlights, bottom != nullptr ? bottom->GetScuttleButton().area : Rectangle());
            break;
        case 2:
            AddArea(highlights, top != nullptr ? top->GetResourceSummaryArea() : Rectangle());
            break;
        case 3:
            AddArea(highlights, top != nullptr ? top->GetResearchButtonArea() : Rectangle());
            break;
        case 4:
            AddArea(highlights, top != nullptr ? top->GetShipSlots().area : Rectangle());
            break;
        case 5:
            AddArea(highlights, top != nullptr ? top->GetCapitalShipSlots().area : Rectangle());
            break;
        case 6:
            AddArea(highlights, bottom != nullptr ? g_HUD.GetBottomWindow()->GetEntityInfoWindow().area : Rectangle());
            break;
        case 9:
            AddArea(highlights, bottom != nullptr ? bottom->GetGameEventCategoryButtonsArea() : Rectangle());
            break;
        default:
            Verify(false);
            break;
        }
        return highlights;
    }

    int TutorialWindow::GetOutlineDistance(float now) const
    {
        // The cap at 1 keeps the outline at its final distance once the time is up. Halfway, 0.425
        // seconds after opening, t is 0.5 and the distance is 4 + 50 = 54.
        const float t = std::min((now - m_OpenTime) / OUTLINE_CLOSE_TIME, 1.0f);
        return OUTLINE_WIDTH + int(float(TUTORIAL_OUTLINE_TRAVEL) * (1.0f - t));
    }

    void TutorialWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            SetArea(parent->area);
        }
    }

    // Serves button-down and click alike, so that both stages of one click get the same answer.
    // Without a top bar there is no exception, and a blocking message claims every position.
    bool TutorialWindow::ClaimsClickAt(const Point& position) const
    {
        const TopWindow* top = g_HUD.GetTopWindow();
        return m_IsBlocking && !(top != nullptr && WidgetPaint::IsStrictlyInside(top->GetEscapeMenuButtonArea(), position));
    }

    bool TutorialWindow::OnCursorButtonDown(const Point& position, int /*button*/) { return ClaimsClickAt(position); }

    bool TutorialWindow::OnCursorButtonClicked(const Point& position, int /*button*/) { return ClaimsClickAt(position); }

    void TutorialWindow::OnButtonPressed(ScreenButton* screenButton, int source)
    {
        VerifyText(screenButton == &m_OKButton, u"childButton == &def.okButton");
        Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        // Presses from another source, or without a running galaxy, are ignored.
        if (source == ButtonPressSource::CURSOR_BUTTON_0 && galaxy != nullptr)
        {
            galaxy->GetTutorialNotices().RaiseTutorialEvent(GalaxyTutorialEventType::OKClicked);
        }
    }

    void TutorialWindow::Paint(const Point& /*cursorPosition*/)
    {
        if (m_TextStringID.IsEmpty())
        {
            return;
        }
        const BottomWindow* bottom = g_HUD.GetBottomWindow();
        // Every definition rectangle is shifted by this corner, so boxes above the bottom bar have
        // negative y values.
        const Point origin = bottom != nullptr ? bottom->area.GetTopLeft() : Point();
        const int border = int(m_Def.borderWidth);
        const Font* font = g_FontSystem.GetFont(FontID::Tutorial);

        // 1-2: the text's height and the places, from the bottom bar's corner.
        // An open research screen reaching down over the box moves it to the alternate places.
        const char16_t* text = HUDWindowPaint::Text(m_TextStringID.Get());
        const Font::TextFormat wrapped{0, 0, 0, 1, 0};
        // Wraps the text at messageWidth to learn its height; the same format is used for drawing,
        // so the box fits the lines. Without a font the height is 0.
        const int textHeight = font != nullptr ? font->CalculateTextRect(int(m_Def.messageWidth), wrapped, text) : 0;
        Rectangle backdrop = m_Def.backdropArea;
        backdrop.Offset(origin);
        Rectangle okArea = m_Def.okButtonArea;
        const ResearchScreen* research = g_HUD.GetResearchScreen();
        // With the bottom bar's top at 800 and a backdropArea top of -300 the box starts at 500;
        // an open research screen ending at 600 would cover it, so the alternate places apply. The
        // box and the button switch together.
        if (research != nullptr && research->IsOpen() && backdrop.top < research->area.bottom)
        {
            backdrop = m_Def.alternateBackdropArea;
            backdrop.Offset(origin);
            okArea = m_Def.alternateOkButtonArea;
        }
        okArea.Offset(origin);
        // Has to happen at each paint, because the research screen can open or close while the
        // message is shown.
        m_OKButton.SetArea(okArea);

        // 3: the text in its dark box.
        const Rectangle textBox(backdrop.left + border, backdrop.top + border,
                                backdrop.left + border + int(m_Def.messageWidth), backdrop.top + border + textHeight);
        g_WindowPainter.AddRectangle(Grown(textBox, border), HUDWindowPaint::Named(HUDWindowPaint::BLACK, TUTORIAL_BOX_ALPHA),
                                     nullptr);
        g_WindowPainter.AddFontText(
            WidgetPaint::MakeText(text, textBox, FontID::Tutorial, wrapped, g_HUDColor.GetHighlight(alpha)));

        // 4: the outlines close in, their colour pulsing over two seconds.
        const float now = g_TimeSystem.GetRealTime();
        const int distance = GetOutlineDistance(now);
        // Maps the sine from -1..1 to 0..1: at 0.5 seconds the pulse is 1 and the outline has the
        // highlight colour, at 1.5 seconds it is 0 and the outline has the negative colour. The
        // phase depends on the clock, not on the opening time.
        const float pulse = (std::sin(std::numbers::pi_v<float> * now) + 1.0f) * 0.5f;
        const Color outline = Color::Lerp(g_HUDColor.GetNegative(alpha), g_HUDColor.GetHighlight(alpha), pulse);
        for (const Rectangle& highlight : m_Highlights)
        {
            g_WindowPainter.AddRectangleBorder(Grown(highlight, distance), outline, OUTLINE_WIDTH);
        }

        // 5: the keys, in a box kept inside the window above its bottom edge.
        FixedString<256> keys;
        for (int key : m_Keys)
        {
            FixedString<64> mapping;
            g_UserInputSystem.GetMappingsText(key, mapping);
            // An action without a bound key is left out before the separator is added, so mappings
            // "A", "" and "B" give "A B" with a single space.
            if (mapping.IsEmpty())
            {
                continue;
            }
            if (!keys.IsEmpty())
            {
                String::Append(keys, u" ");
            }
            String::Append(keys, mapping.Get());
        }
        // With no key bound at all there is no box either; the font is needed here to measure the
        // line.
        if (!keys.IsEmpty() && font != nullptr)
        {
            const int width = font->GetTextWidth(keys.Get());
            const int height = font->GetLineHeight();
            // For a window centred at x 960 with its bottom at 1080, a border of 10 and a line of
            // 100 by 20, the text covers 910 to 1010 and 1030 to 1050; the box around it ends at
            // 1060, two borders above the bottom edge.
            const int left = area.GetCenter().x - width / 2;
            const int bottomEdge = area.bottom - 2 * border;
            const Rectangle keyText(left, bottomEdge - border - height, left + width, bottomEdge - border);
            g_WindowPainter.AddRectangle(Grown(keyText, border),
                                         HUDWindowPaint::Named(HUDWindowPaint::BLACK, TUTORIAL_BOX_ALPHA), nullptr);
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(keys.Get(), keyText, FontID::Tutorial,
                                                              Font::TextFormat{}, g_HUDColor.GetHighlight(alpha)));
        }
    }
}
