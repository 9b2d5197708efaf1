#pragma once
// The name a player gave an entity (a ship, a planet, a star). The rename
// command copies the new name in and then calls OnNameChanged. The name
// takes part in the checksums of the classes that carry one.

#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    class IName
    {
    public:
        static constexpr int DEFAULT_MAX_NAME_LENGTH = 24;

        explicit IName(Entity* owner) : m_pOwnerEntity(owner) {}
        virtual ~IName() = default;

        // The most characters a player may type when renaming.
        virtual int GetMaxNameLength() const { return DEFAULT_MAX_NAME_LENGTH; }
        virtual void OnNameChanged() {}

        // 0 for an empty name, else the sum of its 16-bit code units.
        static uint32_t GetCheckSum(const FixedString<26>& name);

        const FixedString<26>& GetName() const { return m_Name; }
        void SetName(const char16_t* name) { m_Name = name; }

    protected:
        Entity* m_pOwnerEntity;
        FixedString<26> m_Name;
    };
}
