#pragma once
// An entity's run-time state in a saved game. Load and Save visit the same
// keys in the same order; entity pointers go as entity IDs and are fixed up
// once the whole game state is read.

namespace Kvar
{
    class Archive;

    class IArchive
    {
    public:
        virtual ~IArchive() = default;
        virtual void Load(Archive& archive) = 0;
        virtual void Save(Archive& archive) = 0;
    };
}
