#pragma once
// The voice lines a unit plays: one of its definition's sounds of the kind,
// drawn from the second random stream (never the game's), and not the one
// it played last for the same kind when it has another. Not saved.

#include "Game/Entity/Support/UnitSoundType.h"

namespace Kvar
{
    class IUnitSoundDefinition;

    class IUnitSound
    {
    public:
        explicit IUnitSound(const IUnitSoundDefinition* definition) : m_pDefinition(definition) {}
        virtual ~IUnitSound() = default;
        IUnitSound(const IUnitSound&) = delete;
        IUnitSound& operator=(const IUnitSound&) = delete;

        // Plays a sound of the type, non-positional; nothing without one.
        void PickSoundIndex(UnitSoundType::Enum type);

        int GetLastSoundIndex() const { return m_LastSoundIndex; }
        int GetLastSoundType() const { return m_LastSoundType; }

    private:
        const IUnitSoundDefinition* m_pDefinition;
        int m_LastSoundIndex = -1;
        int m_LastSoundType = -1;
    };
}
