#pragma once
// What a window tells its parent about itself. The tree never calls these;
// derived windows do (a list reports an activation or a selection change).

namespace Kvar
{
    class Window;

    class WindowChildEvents
    {
    public:
        virtual ~WindowChildEvents() = default;
        virtual bool OnChildEvent(Window* child, int event);
        virtual void OnChildActivated(Window* child);
        virtual void OnChildChanged(Window* child);
    };
}
