#pragma once
// Stands in for the game's Buff class where a test drives one IBuff.
//
// The buff entity of the tests: an entity of a buff definition carrying the
// running buff (IBuff), saved, loaded and checksummed by the test world
// through it; it writes no sync-log line. Registered over the game's buff
// record:
//
//     definitions.Register<TestBuff, BuffDef>(EntityType::Buff);
//     definitions.Add("Buff_Shield", "entityType \"Buff\"\r\n...");

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Support/TestSavedState.h"

namespace Kvar::Test
{
    class TestBuff final : public Entity, public IBuff, public TestSavedState
    {
    public:
        explicit TestBuff(BuffDef& def) : Entity(&def), IBuff(this, &def.buffDef) {}
        ~TestBuff() override = default;
        KVAR_ENTITY_ACCESSORS(IBuff)
        KVAR_TEST_SAVED_STATE_ACCESSORS

        void Save(Archive& archive) override { IBuff::Save(archive); }
        void Load(Archive& archive) override { IBuff::Load(archive); }
        uint32_t GetCheckSum() const override { return IBuff::GetCheckSum(); }
    };
}
