/*
 * Stands in as the window implementation while it lives and turns paint and set-up calls into
 * lines of text in calls, so a test can compare what was asked for and in which order. Nothing is
 * drawn. Rectangles pass through Show, which puts left, top, right and bottom into the line.
 */
#include "Support/RecordingWindowImpl.h"

#include "Engine/Window/TextList.h"

namespace Kvar::Test
{
    namespace
    {
        std::string Show(const Rectangle& r)
        {
            return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                   std::to_string(r.bottom);
        }
    }

    RecordingWindowImpl::RecordingWindowImpl()
        : m_pPrevious(WindowImpl::Install(this))
    {
    }

    RecordingWindowImpl::~RecordingWindowImpl()
    {
        // Instances must end in the reverse order of their creation, since each puts back whatever
        // it found installed.
        WindowImpl::Install(m_pPrevious);
    }

    void RecordingWindowImpl::RegisterDefs()
    {
        calls.push_back("RegisterDefs");
    }

    void RecordingWindowImpl::UnregisterDefs()
    {
        calls.push_back("UnregisterDefs");
    }

    void RecordingWindowImpl::PaintButton(Button*)
    {
        calls.push_back("PaintButton");
    }

    void RecordingWindowImpl::PaintScrollBar(ScrollBar*, bool isDragging, const Rectangle& thumb,
                                             const Rectangle& beginArrow, const Rectangle& endArrow)
    {
        // A thumb of 0,10,16,30 starts the line "PaintScrollBar 0,10,16,30", or "PaintScrollBar
        // dragging 0,10,16,30" during a drag; the begin and end arrows follow.
        calls.push_back(std::string("PaintScrollBar") + (isDragging ? " dragging " : " ") + Show(thumb) + " " +
                        Show(beginArrow) + " " + Show(endArrow));
    }

    void RecordingWindowImpl::PaintTextEntry(TextEntry*)
    {
        calls.push_back("PaintTextEntry");
    }

    void RecordingWindowImpl::PaintTextListItem(TextList*, int index, const Rectangle& itemArea)
    {
        calls.push_back("PaintTextListItem " + std::to_string(index) + " " + Show(itemArea));
    }

    void RecordingWindowImpl::PaintTextListBackdrop(Window*, const Rectangle& area)
    {
        calls.push_back("PaintTextListBackdrop " + Show(area));
    }

    void RecordingWindowImpl::InitTextList(TextList* list)
    {
        // Both steps take the one configured number.
        list->scrollBar.thickness = textListScrollBarThickness;
        list->scrollBar.wheelStep = textListWheelStep;
        list->scrollBar.scrollStep = textListWheelStep;
        calls.push_back("InitTextList");
    }
}
