#pragma once
// A sound by name, as every data file refers to one. The name is stored as it
// is read (one string of at most 255 characters under the owner's label);
// nothing is looked up until the sound is played, so a file may name a sound
// that the loaded sound data lacks.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class SoundID final : public SingleLineArchivable
    {
    public:
        static constexpr int NAME_CAPACITY = 256;

        SoundID() = default;
        explicit SoundID(const char16_t* name) : m_Name(name) {}

        const char16_t* GetName() const { return m_Name.Get(); }
        bool IsEmpty() const { return m_Name.IsEmpty(); }

        bool operator==(const SoundID& other) const { return m_Name == other.m_Name; }

        void Read(const char16_t* label, Archive& archive) override;
        void Write(const char16_t* label, Archive& archive) override;

    private:
        FixedString<NAME_CAPACITY> m_Name;
    };
}
