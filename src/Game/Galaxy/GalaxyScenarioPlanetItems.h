#pragma once
// The planet items of a scenario planet: templates (named, shared through
// the scenario definitions or kept in a scenario) made of sub-templates and
// groups; a group places its items when its spawn condition holds.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Galaxy/PlanetItemSpawnCondition.h"

namespace Kvar
{
    class GalaxyScenarioItemSpawnCondition final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        PlanetItemSpawnCondition::Enum type = PlanetItemSpawnCondition::Always;
        FixedString<256> param;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class GalaxyScenarioPlanetItemsGroup final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        GalaxyScenarioItemSpawnCondition condition;
        // Planet item type names.
        DynamicVector<FixedString<256>, 1> items;
        FixedString<256> owner{u"NoOwner"};
        float colonizeChance = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class GalaxyScenarioPlanetItemsTemplate final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> templateName;
        // Names of other templates.
        DynamicVector<FixedString<256>, 1> subTemplates;
        DynamicVector<GalaxyScenarioPlanetItemsGroup, 1> groups;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
