#pragma once
// Stands in for the game's Ability class where a test drives one IAbility.
//
// The ability entity of the tests: an entity of an ability definition
// carrying the running ability (IAbility), saved, loaded and checksummed by
// the test world through it. Registered over the game's ability record:
//
//     definitions.Register<TestAbility, AbilityDef>(EntityType::Ability);

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Support/TestSavedState.h"

namespace Kvar::Test
{
    class TestAbility final : public Entity, public IAbility, public TestSavedState
    {
    public:
        explicit TestAbility(AbilityDef& def) : Entity(&def), IAbility(&def.abilityDef, this) {}
        ~TestAbility() override = default;
        KVAR_ENTITY_ACCESSORS(IAbility)
        KVAR_TEST_SAVED_STATE_ACCESSORS

        void Save(Archive& archive) override { IAbility::Save(archive); }
        void Load(Archive& archive) override { IAbility::Load(archive); }
        uint32_t GetCheckSum() const override { return IAbility::GetCheckSum(); }
    };
}
