#pragma once
// The window tree. Every piece of the interface is a Window: a named
// rectangle in screen pixels with an alpha, a visibility flag, a parent and
// ordered children, rooted in the main window (MainWindow.h).
//
// Layout: SetArea stores the area, calls OnAreaChanged, then each child's
// OnParentAreaChanged, where a window works out its area from its parent's.
//
// Input: DispatchEvent carries an event down to the topmost window under the
// cursor (children are asked last to first, the reverse of painting order)
// and the first hook that answers true handles it. Edges count as inside.
// A window that is invisible, or (except for a cursor query) disabled,
// receives nothing, nor does its subtree. After a "CursorUp" every window on
// the dispatch's path tells its whole visible subtree OnCursorButtonUp, so
// a press tracked anywhere ends even when the release is elsewhere.
//
// Painting: PaintTree walks the visible tree; each window queues its
// drawing in the window painter (Paint before its children, PaintContents
// after) and never draws while the tree is walked.
//
// A window owns neither its children nor its name (normally a literal):
// whoever creates a window removes it from its parent and destroys it. A
// window destroyed while still in the tree leaves its parent, its children
// and its focus group, so nothing keeps a pointer to it.
// Nothing is allocated before the first child is added.
//
// Every piece of the interface is a Window (Engine/Window): a named area with
// visibility, alpha, a parent and ordered children, rooted in g_MainWindow,
// under whose proxy child (MainWindow::GetProxyChild) the game hangs its top-
// level windows. Layout flows down (SetArea -> OnAreaChanged -> each child's
// OnParentAreaChanged); input is dispatched down to the topmost window under
// the cursor (children last to first, edges inside) and the first hook
// answering true handles it; painting walks the visible tree and queues, never
// draws. Windows own neither children nor names. A window takes its children
// block at its first child and the main window adds its proxy at the first
// GetProxyChild, so the globals allocate nothing in a run that shows no
// window.
//
// g_WindowPainter holds the frame's queue in fixed stores (4,000 paint items
// and brush records, 200 texts, ...), one block taken at the first item ever
// queued; queuing and flushing never allocate after that
// (bench/WindowPainterBench.cpp counts). A flush draws in queue order, except
// that layered items of one key queued together are drawn layer by layer, and
// keeps Prim2D (alpha or additive) or the font batch started only while items
// of that kind follow each other. Brushes draw through Brush::Draw, which lays
// the pieces out (GetDrawPieces) and hands them to Prim2D. Tests read what was
// queued (GetPaintItems, GetBrushInfo), the painter's log file (one line per
// item drawn) or the recording device.
//
// What the toolkit reads of neighbours it does not own goes through small
// seams, each with an idle default: InputState (cursor position, cursor
// buttons, shift; the input layer installs its own), WindowDebugOptions (focus
// and window outlines, the debug text format; set by the debug tools),
// WindowImpl (how the standard widgets are painted and measured; the game
// installs its implementation, tests Kvar::Test::RecordingWindowImpl), and the
// records KeyEvent and NavigationEvent that the input layer fills. FocusWindow
// keeps a focus group's bookkeeping (register, unregister, the focused
// window) and hands a key to the group (DeliverKey: the owner's focus input,
// the focused window, the owner's focus event); what moves the focus belongs
// to the screens. Neither side outlives
// the other in a pointer: a window destroyed while registered (or still in the
// tree) leaves its group, parent and children, and a destroyed group clears
// focusWindow in every window that joined it.
//
// The widgets paint only through the installed WindowImpl and measure text
// through the font measurer seam, so tests assert on the recording
// implementation's calls and on the widgets' state with a fixed advance.
// Button plays "BUTTONPRESS" through the sound system. ScrollBar takes its
// arrows and track from the implementation's backdrop brush and repeats held
// steps from real time. TextEntry keeps its text in a 512-unit buffer (at most
// 511 characters whatever maxLength says); every character that enters it,
// typed or pasted, passes IsCharacterAllowed, and a password entry never
// copies or cuts. Clipboard is the toolkit's face of
// Platform/SystemClipboard.h. IsPlainFileName (PlainFileName.h) is the one
// check for screens that turn an entered name into a path. ListWindow<Item> is
// header-only: a member vertical ScrollBar (a child only when shown), at most
// 10,000 items, the first visible item kept from the bar's position; TextList
// is its text-line instance.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/IsWindowEnabledCallback.h"
#include "Engine/Window/WindowChildEvents.h"
#include "Engine/Window/WindowEventType.h"

namespace Kvar
{
    class Brush;
    class FocusWindow;
    struct KeyEvent;
    struct NavigationEvent;

    class Window : public WindowChildEvents, public IsWindowEnabledCallback
    {
    public:
        static constexpr int EVENT_TYPE_COUNT = 8;
        // The children list's first block; a full list grows to 2n + 1.
        static constexpr int INITIAL_CHILD_CAPACITY = 10;

        explicit Window(const char16_t* windowName);
        ~Window() override;
        Window(const Window&) = delete;
        Window& operator=(const Window&) = delete;

        // True for every child; a parent that disables some overrides it.
        bool IsWindowEnabled(const Window* window) const override;

        virtual void OnAreaChanged();
        virtual void OnParentAreaChanged();
        // Both default to consumesCursorButtons.
        virtual bool OnCursorButtonDown(const Point& position, int button);
        virtual bool OnCursorButtonClicked(const Point& position, int button);
        virtual void OnCursorButtonUp(const Point& position, int button);
        virtual void OnPreCursorQuery();
        // True claims the cursor.
        virtual bool OnCursorOver(const Point& position);
        virtual bool OnScrollWheel(const Point& position, float delta);
        virtual bool OnKey(const KeyEvent& event);
        virtual bool OnNavigate(const NavigationEvent& event);
        virtual bool OnGamePadButton(const NavigationEvent& event);
        virtual bool IsModal();
        virtual void Paint(const Point& cursorPosition);
        virtual void PaintContents(const Point& cursorPosition);
        virtual void OnOpenChanged();
        // Focusable widgets join their focus group here (RegisterInFocusGroup).
        virtual void RegisterFocus();

        void SetArea(const Rectangle& newArea);
        // Appends (a window added twice is listed twice), lays the child out
        // and registers the focusable windows of its subtree.
        void AddChild(Window* child);
        // A window that is not a child is ignored. The child leaves its
        // focus group's list but keeps its focusWindow.
        void RemoveChild(Window* child);

        bool IsVisibleRecursive() const;
        // The direct test: the window's own callback, else its parent's
        // answer for it, else true.
        bool IsEnabled() const;
        bool IsEnabledRecursive() const;
        // The focused window of its focus group.
        bool IsFocused() const;
        void SetAlpha(float newAlpha);
        // White with its alpha times the window's.
        Color GetColor() const;

        // Queued over the area (or the given one) in GetColor, centred; a
        // NULL brush queues nothing.
        void PaintBrush(Brush* brush);
        void PaintBrushInArea(Brush* brush, const Rectangle& paintArea);
        // Values without drop shadow, labels with one.
        void PaintValueText(const char16_t* text, const Rectangle& paintArea, int fontIndex, int alignment);
        void PaintLabelText(const char16_t* text, const Rectangle& paintArea, int fontIndex, int alignment);

        void PaintTree(const Point& cursorPosition);
        // position NULL: no position (the pre-query); input is the record of
        // a navigation event; extra is passed on to the children unchanged.
        // Returns whether a window handled the event.
        bool DispatchEvent(WindowEventType type, const char16_t* eventName, const Point* position, int button,
                           float delta, const NavigationEvent* input, void* extra);
        // One line per visible window, indented by depth, coloured by where
        // the cursor is and flashing after recent clicks and navigation.
        void DumpTree(DebugTextRender::StringList& lines, int depth) const;

        // Joins the focus group of the nearest ancestor that owns one, unless
        // the window already has a group.
        static void RegisterInFocusGroup(Window* window);

        const char16_t* name;
        Rectangle area;
        bool isVisible = true;
        float alpha = 1.0f;
        IsWindowEnabledCallback* enabledCallback = nullptr;
        DynamicVector<Window*, 1> children;
        Window* parent = nullptr;
        FocusWindow* focusWindow = nullptr;
        bool consumesCursorButtons = true;
        bool acceptsNavigation = false;
        // Real time (seconds) at which an event of each type was last handled.
        FixedArray<float, EVENT_TYPE_COUNT> lastEventTimes;

    private:
        bool CallHook(WindowEventType type, const Point* position, int button, float delta,
                      const NavigationEvent* input);
        void TellCursorButtonUp(const Point& position, int button);
        void RegisterFocusTree();
    };
}
