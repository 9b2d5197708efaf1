/*
 * Gives a full screen its placement, its closing step, its opening sound and the painting that
 * goes over its children. The parent's area passes through OnParentAreaChanged into
 * ComputeContentArea, and the result becomes the screen's area. Alpha and brush animations are
 * pushed down the window tree by two recursive helpers; they reach the windows in the tree at the
 * time of the call, so a window added later needs another call. Close runs the OnScreenClosed hook
 * itself, while OnScreenOpened is left to whoever shows the screen.
 */
#include "Game/Window/Screens/FrontEndScreen.h"

#include "Engine/File/Directories.h"
#include "Engine/Render/Color.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/Screens/PlayerSetupWindow.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        constexpr int VERSION_LABEL_COLOUR = 135;
        constexpr int VERSION_LABEL_FONT = 0;
        constexpr int OUTLINE_COLOUR = 135;

        void SetAlphaTree(Window& window, float value)
        {
            window.SetAlpha(value);
            for (int i = 0; i < window.children.Size(); ++i)
            {
                SetAlphaTree(*window.children[i], value);
            }
        }

        // The walk goes on below a match, so a tab window or player table nested inside another
        // tab window is reached too.
        void SetAnimationsTree(Window& window, BrushAnimationSystem* animations)
        {
            if (auto* tabs = dynamic_cast<TabWindow*>(&window))
            {
                tabs->animations = animations;
            }
            else if (auto* players = dynamic_cast<PlayerSetupWindow*>(&window))
            {
                players->animations = animations;
            }
            for (int i = 0; i < window.children.Size(); ++i)
            {
                SetAnimationsTree(*window.children[i], animations);
            }
        }
    }

    FrontEndScreen::FrontEndScreen(const char16_t* windowName) : Window(windowName)
    {
        FocusWindow::callback = this;
        owner = this;
        focusWindow = this;
    }

    FrontEndScreen::~FrontEndScreen() = default;

    void FrontEndScreen::OnOpen()
    {
        if (g_SoundSystem.GetPlayInterfaceSounds())
        {
            g_SoundSystem.PlayStereo(u"WINDOWOPEN");
        }
    }

    void FrontEndScreen::Close()
    {
        if (!isVisible)
        {
            return;
        }
        // Cleared before the hooks run, so a hook that calls Close again returns at once and
        // OnScreenClosed runs once per opening.
        isVisible = false;
        OnOpenChanged();
        OnScreenClosed();
    }

    Rectangle FrontEndScreen::ComputeContentArea(int mode, const Rectangle& parentArea)
    {
        const int width = parentArea.right - parentArea.left;
        const int height = parentArea.bottom - parentArea.top;
        switch (mode)
        {
        // A 1920 x 1080 parent gives x = (1920 - 1024) / 2 = 448 and y = (1080 - 768) / 2 = 156.
        // For 800 x 600 both differences are negative, so the area starts at (0, 0) and runs over
        // the right and bottom edges.
        case Centered:
        {
            // From the origin: the screens' parents cover the view from (0, 0).
            const int x = std::max(0, (width - CONTENT_WIDTH) / 2);
            const int y = std::max(0, (height - CONTENT_HEIGHT) / 2);
            return Rectangle(x, y, x + CONTENT_WIDTH, y + CONTENT_HEIGHT);
        }
        // An 800 wide parent at 0 gives x = 400 - 512 = -112: the area sticks out by 112 on both
        // sides.
        case CenteredAtTop:
        {
            const int x = parentArea.left + width / 2 - CONTENT_WIDTH / 2;
            const int y = parentArea.top;
            return Rectangle(x, y, x + CONTENT_WIDTH, y + CONTENT_HEIGHT);
        }
        case WholeParent:
            return parentArea;
        default:
            return Rectangle(0, 0, 0, 0);
        }
    }

    void FrontEndScreen::OnParentAreaChanged()
    {
        SetArea(parent != nullptr ? ComputeContentArea(m_AnchorMode, parent->area) : Rectangle(0, 0, 0, 0));
    }

    bool FrontEndScreen::OnCursorOver(const Point& position)
    {
        ShowInfoCardUnderCursor(position);
        return false;
    }

    void FrontEndScreen::PaintContents(const Point&)
    {
        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(area, WidgetPaint::OpaqueNamed(OUTLINE_COLOUR), 1);
        }
        PaintVersionLabel();
    }

    void FrontEndScreen::PaintVersionLabel()
    {
        // Placed in the main window's area, so the anchor mode does not move the label. The alpha
        // is forced to 1, so a fade of the screen does not dim it.
        Color colour = Color::GetNamedColor(VERSION_LABEL_COLOUR);
        colour.a = 1.0f;
        g_WindowPainter.AddFontText(WidgetPaint::MakeText(Directories::VERSION_LABEL, g_MainWindow.area,
                                                          VERSION_LABEL_FONT, Font::TextFormat{1, 1, 1, 0, 0}, colour));
    }

    void FrontEndScreen::SetAlphaRecursive(float value) { SetAlphaTree(*this, value); }

    void FrontEndScreen::SetBrushAnimations(BrushAnimationSystem* animations) { SetAnimationsTree(*this, animations); }
}
