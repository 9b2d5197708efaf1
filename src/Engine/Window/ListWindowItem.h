#pragma once
// The base of what a ListWindow holds: an item knows its height, which the
// list sets when it lays the item out.

namespace Kvar
{
    class ListWindowItem
    {
    public:
        virtual ~ListWindowItem() = default;
        virtual int GetHeight() const = 0;
    };
}
