#pragma once
// Decides whether a window may receive input. A window answers it for its
// children (true unless it overrides it); a window's own callback, when set,
// answers for it instead of its parent.

namespace Kvar
{
    class Window;

    class IsWindowEnabledCallback
    {
    public:
        virtual bool IsWindowEnabled(const Window* window) const = 0;

    protected:
        ~IsWindowEnabledCallback() = default;
    };
}
