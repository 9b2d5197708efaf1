/*
 * Implements the tree of nested rectangles on which the interface is laid out, painted and fed
 * with input. Layout and painting run from parent to child, while an event goes down to the
 * deepest window that will take it and is offered to each parent on the way back until one handles
 * it. The parent pointers drive the visibility, enabled and focus group lookups, so they must
 * match the children lists. Handled events leave a time stamp that the debug dump reads. Hooks may
 * alter the tree while it is walked, which is why those loops go by index.
 */
#include "Engine/Window/Window.h"

#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/NavigationEvent.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Engine/Window/WindowTextColour.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // These are indices for Color::GetNamedColor, and only DumpTree uses them.
        constexpr int FOCUSED_COLOUR = 53;
        constexpr int UNDER_CURSOR_COLOUR = 138;
        constexpr int CLICK_FLASH_COLOUR = 112;
        constexpr int NAVIGATION_FLASH_COLOUR = 138;
        constexpr int DUMP_BACKGROUND = 7;

        // Two areas that share an edge both contain the points on it: x = 20 lies in 10..20 and in
        // 20..30. Between siblings the later child wins, since DispatchEvent asks it first.
        bool Contains(const Rectangle& area, const Point& p)
        {
            return area.left <= p.x && p.x <= area.right && area.top <= p.y && p.y <= area.bottom;
        }
    }

    Window::Window(const char16_t* windowName)
        : name(windowName)
    {
        for (int i = 0; i < EVENT_TYPE_COUNT; ++i)
        {
            // -1 marks a type as never handled, and DumpTree skips any time that is not above 0.
            // The array is indexed by the enum value, so a new event type needs a larger
            // EVENT_TYPE_COUNT.
            lastEventTimes[i] = -1.0f;
        }
    }

    Window::~Window()
    {
        if (focusWindow != nullptr)
        {
            focusWindow->Forget(this);
        }
        if (parent != nullptr)
        {
            parent->RemoveChild(this);
        }
        // Children are only detached, not destroyed. Without this their parent pointers would
        // dangle, and IsEnabled or IsVisibleRecursive would follow them.
        for (Window* child : children)
        {
            child->parent = nullptr;
        }
    }

    bool Window::IsWindowEnabled(const Window*) const
    {
        return true;
    }

    void Window::OnAreaChanged()
    {
    }

    void Window::OnParentAreaChanged()
    {
    }

    // consumesCursorButtons starts out true, so a plain window stops a press from reaching the
    // siblings behind it and its parent's hook. Clear it to let presses through.
    bool Window::OnCursorButtonDown(const Point&, int)
    {
        return consumesCursorButtons;
    }

    bool Window::OnCursorButtonClicked(const Point&, int)
    {
        return consumesCursorButtons;
    }

    void Window::OnCursorButtonUp(const Point&, int)
    {
    }

    void Window::OnPreCursorQuery()
    {
    }

    bool Window::OnCursorOver(const Point&)
    {
        return false;
    }

    bool Window::OnScrollWheel(const Point&, float)
    {
        return false;
    }

    // DispatchEvent never gets here, as CallHook has no case for keys.
    bool Window::OnKey(const KeyEvent&)
    {
        return false;
    }

    bool Window::OnNavigate(const NavigationEvent&)
    {
        return false;
    }

    bool Window::OnGamePadButton(const NavigationEvent&)
    {
        return false;
    }

    bool Window::IsModal()
    {
        return false;
    }

    void Window::Paint(const Point&)
    {
    }

    void Window::PaintContents(const Point&)
    {
    }

    void Window::OnOpenChanged()
    {
    }

    // RegisterFocusTree calls this on every window of an added subtree, so with the empty default
    // a window stays out of the focus group.
    void Window::RegisterFocus()
    {
    }

    void Window::SetArea(const Rectangle& newArea)
    {
        area = newArea;
        // The area is stored before the hook runs, and the children are told last, so whatever
        // OnAreaChanged sets up is ready when they lay themselves out.
        OnAreaChanged();
        // By index: a layout hook may add or remove children.
        for (int i = 0; i < children.Size(); ++i)
        {
            children[i]->OnParentAreaChanged();
        }
    }

    void Window::AddChild(Window* child)
    {
        if (!Verify(child != nullptr))
        {
            return;
        }
        // The first block is taken with the first child, so a window that
        // never has children (and every global one) allocates nothing.
        if (children.GetMaxSize() == 0)
        {
            children.SetMaxSize(INITIAL_CHILD_CAPACITY, false);
        }
        children.Add(child);
        // The parent must be set before the next two calls: OnParentAreaChanged may read the
        // parent's area, and RegisterInFocusGroup climbs the parent pointers to find a group.
        child->parent = this;
        child->OnParentAreaChanged();
        child->RegisterFocusTree();
    }

    void Window::RegisterFocusTree()
    {
        RegisterFocus();
        for (int i = 0; i < children.Size(); ++i)
        {
            children[i]->RegisterFocusTree();
        }
    }

    void Window::RemoveChild(Window* child)
    {
        const auto it = children.Find(child);
        if (it == children.End())
        {
            return;
        }
        children.Erase(it);
        child->parent = nullptr;
        if (child->focusWindow != nullptr)
        {
            child->focusWindow->Unregister(child);
        }
    }

    void Window::RegisterInFocusGroup(Window* window)
    {
        if (window == nullptr || window->focusWindow != nullptr)
        {
            return;
        }
        // The search starts at the parent, so a window that owns a group is not found as its own
        // ancestor. An ancestor that is merely a member also has a focusWindow, hence the test
        // that it is the owner.
        for (Window* ancestor = window->parent; ancestor != nullptr; ancestor = ancestor->parent)
        {
            if (ancestor->focusWindow != nullptr && ancestor->focusWindow->owner == ancestor)
            {
                ancestor->focusWindow->Register(window);
                window->focusWindow = ancestor->focusWindow;
                return;
            }
        }
    }

    bool Window::IsVisibleRecursive() const
    {
        for (const Window* w = this; w != nullptr; w = w->parent)
        {
            if (!w->isVisible)
            {
                return false;
            }
        }
        return true;
    }

    bool Window::IsEnabled() const
    {
        // The callback replaces the parent's answer and is not combined with it: a window whose
        // callback says yes counts as enabled here even if its parent would say no.
        if (enabledCallback != nullptr)
        {
            return enabledCallback->IsWindowEnabled(this);
        }
        return parent == nullptr || parent->IsWindowEnabled(this);
    }

    bool Window::IsEnabledRecursive() const
    {
        for (const Window* w = this; w != nullptr; w = w->parent)
        {
            if (!w->IsEnabled())
            {
                return false;
            }
        }
        return true;
    }

    bool Window::IsFocused() const
    {
        return focusWindow != nullptr && focusWindow->GetFocused() == this;
    }

    void Window::SetAlpha(float newAlpha)
    {
        // The value overwrites the alpha of the whole subtree, hidden windows included, and is not
        // multiplied down. A child added later keeps its own alpha until the next call.
        alpha = newAlpha;
        for (int i = 0; i < children.Size(); ++i)
        {
            children[i]->SetAlpha(newAlpha);
        }
    }

    Color Window::GetColor() const
    {
        Color color = Color::GetNamedColor(WINDOW_TEXT_WHITE);
        color.a *= alpha;
        return color;
    }

    void Window::PaintBrush(Brush* brush)
    {
        PaintBrushInArea(brush, area);
    }

    void Window::PaintBrushInArea(Brush* brush, const Rectangle& paintArea)
    {
        if (brush != nullptr)
        {
            g_WindowPainter.AddBrush(brush, paintArea, GetColor());
        }
    }

    void Window::PaintValueText(const char16_t* text, const Rectangle& paintArea, int fontIndex, int alignment)
    {
        g_WindowPainter.AddFormattedText(text, paintArea, fontIndex, alignment, 1, GetColor());
    }

    void Window::PaintLabelText(const char16_t* text, const Rectangle& paintArea, int fontIndex, int alignment)
    {
        g_WindowPainter.AddFormattedText(text, paintArea, fontIndex, alignment, 0, GetColor());
    }

    void Window::PaintTree(const Point& cursorPosition)
    {
        if (isVisible)
        {
            Paint(cursorPosition);
            for (int i = 0; i < children.Size(); ++i)
            {
                children[i]->PaintTree(cursorPosition);
            }
            PaintContents(cursorPosition);
        }
        if (WindowDebugOptions::Get().IsFocusOutlineShown() && IsFocused())
        {
            // Queued after the window's contents and children, so the border is drawn over them.
            g_WindowPainter.AddRectangleBorder(area, Color(1.0f, 1.0f, 1.0f, 1.0f), 4);
        }
    }

    bool Window::DispatchEvent(WindowEventType type, const char16_t* eventName, const Point* position, int button,
                               float delta, const NavigationEvent* input, void* extra)
    {
        // The direct IsEnabled test is enough on the way down, since a disabled ancestor has
        // already stopped every event but the cursor query.
        const bool canReceive = isVisible && (type == WindowEventType::CursorQuery || IsEnabled());
        if (position != nullptr && !Contains(area, *position))
        {
            return false;
        }
        if (!canReceive)
        {
            return false;
        }
        bool isHandled = false;
        // Topmost first; by index, since a hook may change the list.
        for (int i = children.Size() - 1; i >= 0; --i)
        {
            // A hook called for an earlier child may have removed several, leaving i past the end.
            // Such indices are skipped until i is back in range.
            if (i < children.Size() &&
                children[i]->DispatchEvent(type, eventName, position, button, delta, input, extra))
            {
                isHandled = true;
                break;
            }
        }
        if (!isHandled && CallHook(type, position, button, delta, input))
        {
            isHandled = true;
            // Only the window whose own hook answered true is stamped; its ancestors return true
            // without a stamp.
            lastEventTimes[int(type)] = g_TimeSystem.GetRealTime();
        }
        // Runs whether or not the click was handled, and reads isVisible again because a hook may
        // have hidden the window. Each level of the path does this for its whole subtree, so for a
        // path A, B, C the window C is told three times: by its own dispatch, by B's and by A's.
        // OnCursorButtonUp must therefore stand being called repeatedly for one release.
        if (type == WindowEventType::CursorUp && isVisible)
        {
            TellCursorButtonUp(position != nullptr ? *position : Point(-1, -1), button);
        }
        return isHandled;
    }

    bool Window::CallHook(WindowEventType type, const Point* position, int button, float delta,
                          const NavigationEvent* input)
    {
        // Hooks take a reference, so an event without a position passes (-1, -1) instead.
        const Point at = position != nullptr ? *position : Point(-1, -1);
        switch (type)
        {
        case WindowEventType::CursorUp:
            return OnCursorButtonClicked(at, button);
        case WindowEventType::CursorDown:
            return OnCursorButtonDown(at, button);
        case WindowEventType::PreCursorQuery:
            OnPreCursorQuery();
            // Answering true would end the walk at the first window; false lets the pre-query
            // reach every visible, enabled one.
            return false;
        case WindowEventType::CursorQuery:
            return OnCursorOver(at);
        case WindowEventType::ScrollWheelMoved:
            return OnScrollWheel(at, delta);
        case WindowEventType::ChildrenOnly:
            return false;
        case WindowEventType::Navigation:
            if (!Verify(input != nullptr))
            {
                return false;
            }
            // The game pad hook gets the first chance at such a record. If it declines, the same
            // record still goes on to OnNavigate.
            if (input->kind != 0 && input->flag == 0 && OnGamePadButton(*input))
            {
                return true;
            }
            return OnNavigate(*input);
        case WindowEventType::Modal:
            return IsModal();
        }
        return false;
    }

    // Neither the area nor the enabled state is tested, so a window that was pressed and then
    // disabled, or that the cursor has left, still hears of the release. A hidden window cuts off
    // its subtree.
    void Window::TellCursorButtonUp(const Point& position, int button)
    {
        if (!isVisible)
        {
            return;
        }
        OnCursorButtonUp(position, button);
        for (int i = 0; i < children.Size(); ++i)
        {
            children[i]->TellCursorButtonUp(position, button);
        }
    }

    void Window::DumpTree(DebugTextRender::StringList& lines, int depth) const
    {
        const bool isFocused = IsFocused();
        const bool isUnderCursor = Contains(area, InputState::Get().GetCursorPosition());
        Color color = Color::GetNamedColor(WINDOW_TEXT_WHITE);
        // The cursor takes precedence over focus in the colour; the F in the line still shows the
        // focus.
        if (isUnderCursor)
        {
            color = Color::GetNamedColor(UNDER_CURSOR_COLOUR);
        }
        else if (isFocused)
        {
            color = Color::GetNamedColor(FOCUSED_COLOUR);
        }
        // A handled click or navigation flashes and fades back within a second.
        const float now = g_TimeSystem.GetRealTime();
        const struct
        {
            WindowEventType type;
            int colour;
        } flashes[] = {{WindowEventType::CursorUp, CLICK_FLASH_COLOUR},
                       {WindowEventType::Navigation, NAVIGATION_FLASH_COLOUR}};
        for (const auto& flash : flashes)
        {
            const float time = lastEventTimes[int(flash.type)];
            if (time > 0.0f)
            {
                const float t = std::clamp(now - time, 0.0f, 1.0f);
                // A click 0.25 seconds ago gives t = 0.25, a quarter of the way from the flash
                // colour back to the base. Navigation comes second and blends over the click's
                // result, so it dominates when both are fresh.
                color = Color::Lerp(Color::GetNamedColor(flash.colour), color, t);
            }
        }

        const Color background = Color::GetNamedColor(DUMP_BACKGROUND);
        FixedString<256> line;
        // The empty string padded to depth * 2 makes the indent: depth 3 gives six spaces. E
        // reports the direct IsEnabled, so it can show under a disabled ancestor.
        String::Format(line, u"%*s[%s][%s]:%s (A=%.2f)", depth * 2, u"", IsEnabled() ? u"E" : u".",
                       isFocused ? u"F" : u".", name != nullptr ? name : u"", alpha);
        DebugTextRender::AddString(lines, line.Get(), color, background);

        int hiddenCount = 0;
        for (int i = 0; i < children.Size(); ++i)
        {
            if (children[i]->isVisible)
            {
                children[i]->DumpTree(lines, depth + 1);
            }
            else
            {
                ++hiddenCount;
            }
        }
        if (hiddenCount > 0)
        {
            // The extra 2 lines this up with the children's own lines, one level deeper.
            String::Format(line, u"%*sHidden Children x%d", depth * 2 + 2, u"", hiddenCount);
            DebugTextRender::AddString(lines, line.Get(), Color::GetNamedColor(WINDOW_TEXT_WHITE), background);
        }
    }
}
