#pragma once
// A definition record and an entity class that exist only in the tests, so
// that the entity system's road (factory, file frame, parts, own keys,
// reference entities) is proven before the game's records exist. The record
// is written exactly as a game record is: its parts first, then its own
// keys, in one Transfer.
//
//     Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);   // for this scope, Debris files are gadgets

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Sound/SoundID.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefFactory.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"

namespace Kvar::Test
{
    class GadgetDef final : public EntityDef
    {
    public:
        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        IUserInterfaceDef userInterfaceDef{1.5f};
        IUnitSoundDefinition unitSoundDef;
        float speed = -1.0f;
        SoundID engineSound;
        ExplosionEffectDefGroupRef explosion;
        EntityDefNameDynamicVector upgrades;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, userInterfaceDef);
            TransferPart(io, unitSoundDef);
            io.Float(u"speed", speed);
            io.SingleLine(u"EngineSoundID", engineSound);
            io.SingleLine(u"ExplosionName", explosion);
            io.Object(u"upgrades", upgrades);
        }
    };

    class Gadget final : public Entity
    {
    public:
        explicit Gadget(GadgetDef& def) : Entity(&def) {}
        ~Gadget() override = default;
    };

    inline EntityDef* CreateGadgetDef() { return new GadgetDef(); }
    inline constexpr EntityClassFactory::Row GADGET_CLASS = EntityClassFactory::MakeRow<Gadget, GadgetDef>();
    inline Entity* CreateGadget(EntityDef& def) { return GADGET_CLASS.create(def); }

    // Installs the gadget record and entity class for a type and puts back
    // what was there when it goes.
    class ScopedTestRecord
    {
    public:
        explicit ScopedTestRecord(EntityType::Enum type)
            : m_Type(type)
            , m_PreviousDef(EntityDefFactory::Replace(type, &CreateGadgetDef))
            , m_PreviousClass(EntityClassFactory::Replace(type, &GADGET_CLASS))
        {
        }
        ~ScopedTestRecord()
        {
            EntityDefFactory::Replace(m_Type, m_PreviousDef);
            EntityClassFactory::Replace(m_Type, m_PreviousClass);
        }
        ScopedTestRecord(const ScopedTestRecord&) = delete;
        ScopedTestRecord& operator=(const ScopedTestRecord&) = delete;

    private:
        EntityType::Enum m_Type;
        EntityDefFactory::CreateFunction m_PreviousDef;
        const EntityClassFactory::Row* m_PreviousClass;
    };
}
