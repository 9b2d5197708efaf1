/*
 * Fills the message box and opens it, then paints the message along with the dialog. Show stores
 * the texts and the font before it calls Open, and Paint reads them from there.
 */
#include "Game/Window/MessageWindow.h"

#include "Engine/Window/WindowPainter.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    MessageWindow::MessageWindow() : DialogWindow(u"MessageWindow", AcceptButtonOnly)
    {
    }

    void MessageWindow::Show(const char16_t* titleText, const char16_t* messageText, int font)
    {
        if (parent == nullptr)
        {
            return;
        }
        title.SetTruncated(titleText != nullptr ? titleText : u"");
        message.SetTruncated(messageText != nullptr ? messageText : u"");
        fontId = font;
        Open();
    }

    void MessageWindow::Paint(const Point& cursorPosition)
    {
        // The dialog queues its own items first, so the message text is queued after them.
        DialogWindow::Paint(cursorPosition);
        g_WindowPainter.AddFontText(WidgetPaint::MakeText(message.Get(), MapRefArea(contentRefArea), fontId,
                                                          Font::TextFormat{2, 0, 1, 1, 1}, GetColor()));
    }
}
