#pragma once
// The experience of a unit that levels up by fighting: the damage model hands
// each friendly capital ship near a kill its share. Capital ships implement
// it; levels run from 0 to 9.

namespace Kvar
{
    class IExperience
    {
    public:
        virtual ~IExperience() = default;
        virtual int GetExperienceLevelIndex() const = 0;
        virtual void AddExperience(float experience) = 0;
    };
}
