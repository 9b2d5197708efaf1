#pragma once
// What the mission composer offers its buttons: validate the whole mission
// again after a change, or make every button show the quest's values (then
// validate).

namespace Kvar
{
    class ValidateMissionCallback
    {
    public:
        virtual void ValidateMission() = 0;
        virtual void RefreshFromQuest() = 0;

    protected:
        ~ValidateMissionCallback() = default;
    };
}
