/*
 * Ties the proxy's place in the tree and its area to the main window, and runs the cursor query in
 * two passes.
 */
#include "Engine/Window/MainWindow.h"

namespace Kvar
{
    MainWindow::MainWindow()
        : Window(u"MainWindow"), m_ProxyChild(u"ProxyTopLevelChild")
    {
        consumesCursorButtons = false;
        m_ProxyChild.consumesCursorButtons = false;
    }

    MainWindow::~MainWindow()
    {
        // The proxy is a member and is destroyed before the Window base, so it leaves the child
        // list while both still exist.
        if (m_IsProxyAdded)
        {
            RemoveChild(&m_ProxyChild);
        }
    }

    void MainWindow::OnAreaChanged()
    {
        m_ProxyChild.SetArea(area);
    }

    Window& MainWindow::GetProxyChild()
    {
        if (!m_IsProxyAdded)
        {
            m_IsProxyAdded = true;
            AddChild(&m_ProxyChild);
        }
        return m_ProxyChild;
    }

    bool MainWindow::QueryCursor(const Point& position)
    {
        if (isVisible && IsEnabled())
        {
            for (int i = children.Size() - 1; i >= 0; --i)
            {
                // The size is read again in case a pre-query removes windows. The first child to
                // answer true ends the loop, but the main window's own pre-query still follows.
                if (i < children.Size() &&
                    children[i]->DispatchEvent(WindowEventType::PreCursorQuery, u"PreCursorQuery", nullptr, 0, 0.0f,
                                               nullptr, nullptr))
                {
                    break;
                }
            }
            OnPreCursorQuery();
        }
        return DispatchEvent(WindowEventType::CursorQuery, u"CursorQuery", &position, 0, 0.0f, nullptr, nullptr);
    }
}
