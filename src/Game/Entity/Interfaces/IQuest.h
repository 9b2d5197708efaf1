#pragma once
// A quest entity's interface as the players and the quest entity see it: its
// definition, its saved state and its checksum. The computer players fill
// it (the quest's state, timers and rewards); here a quest saves nothing and
// adds 0 to the checksum.

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IQuestDefinition;

    class IQuest
    {
    public:
        explicit IQuest(IQuestDefinition* definition = nullptr, Entity* thisEntity = nullptr)
            : m_pDefinition(definition), m_pThisEntity(thisEntity)
        {
        }
        virtual ~IQuest() = default;
        IQuest(const IQuest&) = delete;
        IQuest& operator=(const IQuest&) = delete;

        IQuestDefinition* GetQuestDefinition() const { return m_pDefinition; }
        Entity* GetQuestEntity() const { return m_pThisEntity; }

        virtual void LoadQuest(Archive&) {}
        virtual void SaveQuest(Archive&) {}
        virtual uint32_t GetQuestCheckSum() const { return 0; }

    private:
        IQuestDefinition* m_pDefinition;
        Entity* m_pThisEntity;
    };
}
