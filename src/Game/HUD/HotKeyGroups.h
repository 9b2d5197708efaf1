#pragma once
// The user-interface hub's ten hot-key groups, as the user actions reach
// them: map the selection to a group, select a group.

namespace Kvar
{
    // Neutral until the hot-key groups (G11): no group is mapped or selected.
    class HotKeyGroups
    {
    public:
        virtual ~HotKeyGroups() = default;

        virtual void MapHotKeyGroup(int /*groupIndex*/) {}
        virtual void SelectHotKeyGroup(int /*groupIndex*/) {}
    };
}
