/*
 * Reads a window tree for tests through each window's children. One recursive walk collects the
 * nodes, and the text form is built from that list, so both keep the same order. The lookup
 * descends separately, one path segment at a time. Both skip null children and treat a null name
 * as empty.
 */
#include "Support/WindowTree.h"

#include "Engine/Window/Window.h"
#include "Support/ReportCapture.h"

#include <algorithm>

namespace Kvar::Test
{
    namespace
    {
        std::u16string NameOf(const Window& window)
        {
            return window.name != nullptr ? std::u16string(window.name) : std::u16string();
        }

        void List(const Window& window, const std::u16string& path, int depth, bool isParentShown,
                  std::vector<WindowNode>& nodes)
        {
            WindowNode node;
            node.path = path;
            node.area = window.area;
            node.isVisible = window.isVisible;
            // Passed down as the children's isParentShown, so one hidden window marks its whole
            // subtree as not shown, while isVisible keeps each window's own flag.
            node.isShown = isParentShown && window.isVisible;
            node.isEnabled = window.IsEnabled();
            node.depth = depth;
            nodes.push_back(node);
            for (const Window* child : window.children)
            {
                if (child != nullptr)
                {
                    List(*child, path + u"/" + NameOf(*child), depth + 1, node.isShown, nodes);
                }
            }
        }
    }

    Window* FindWindow(Window& root, const std::u16string& path)
    {
        Window* current = &root;
        if (path.empty())
        {
            return current;
        }
        size_t start = 0;
        bool isFirst = true;
        // A trailing slash costs one more round: "A/" leaves start at 2, the path's size, and an
        // empty name is looked up, which only an unnamed child matches.
        while (start <= path.size())
        {
            // With no slash left, find gives npos and min cuts it to the path's size; start then
            // passes the size and the loop ends.
            const size_t end = std::min(path.find(u'/', start), path.size());
            const std::u16string name = path.substr(start, end - start);
            start = end + 1;
            // Only the first segment can stand for the root, so a child sharing the root's name
            // needs it twice: "HUD/HUD".
            if (isFirst && name == NameOf(root))
            {
                isFirst = false;
                continue;
            }
            isFirst = false;
            Window* next = nullptr;
            for (Window* child : current->children)
            {
                // Among siblings of one name the first is taken.
                if (child != nullptr && NameOf(*child) == name)
                {
                    next = child;
                    break;
                }
            }
            if (next == nullptr)
            {
                return nullptr;
            }
            current = next;
        }
        return current;
    }

    std::vector<WindowNode> ListWindowTree(const Window& root)
    {
        std::vector<WindowNode> nodes;
        List(root, NameOf(root), 0, true, nodes);
        return nodes;
    }

    std::string DescribeWindowTree(const Window& root)
    {
        std::string text;
        for (const WindowNode& node : ListWindowTree(root))
        {
            const size_t slash = node.path.rfind(u'/');
            text += std::string(size_t(node.depth) * 2, ' ') +
                    Narrow(slash == std::u16string::npos ? node.path : node.path.substr(slash + 1)) + " [" +
                    std::to_string(node.area.left) + "," + std::to_string(node.area.top) + "," +
                    std::to_string(node.area.right) + "," + std::to_string(node.area.bottom) + "]" +
                    (node.isVisible ? "" : " hidden") + (node.isEnabled ? "" : " disabled") + "\n";
        }
        return text;
    }
}
