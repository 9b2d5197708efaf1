#pragma once
// The definition records of the eight mission entity types. Each is its
// IMissionDefinition and nothing else, so the file is "entityType" then
// "missionType". A record is built already naming its own kind, so one
// written without being read still describes the mission its type makes; the
// file's "missionType" is what counts once read.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IMissionDefinition.h"
#include "Game/Entity/Support/EntityType.h"

#include <array>

namespace Kvar
{
    class MissionDef : public EntityDef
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

        IMissionDefinition missionDef;

        // The entity type (and so the fixed definition name) of each
        // MissionType, in MissionType order.
        static constexpr std::array<EntityType::Enum, MissionType::EnumSize> ENTITY_TYPES = {
            EntityType::MissionAttackPlanet, EntityType::MissionCaptureResources, EntityType::MissionColonize,
            EntityType::MissionBuildStarBase, EntityType::MissionBuildMines,      EntityType::MissionExplore,
            EntityType::MissionRaid,         EntityType::MissionFosterRelationships,
        };

    protected:
        explicit MissionDef(MissionType::Enum type) : missionDef(type) {}

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, missionDef);
        }
    };

    class Mission_AttackPlanetDef final : public MissionDef
    {
    public:
        Mission_AttackPlanetDef() : MissionDef(MissionType::AttackPlanet) {}
    };

    class Mission_CaptureResourcesDef final : public MissionDef
    {
    public:
        Mission_CaptureResourcesDef() : MissionDef(MissionType::CaptureResources) {}
    };

    class Mission_ColonizeDef final : public MissionDef
    {
    public:
        Mission_ColonizeDef() : MissionDef(MissionType::Colonize) {}
    };

    class Mission_BuildStarBaseDef final : public MissionDef
    {
    public:
        Mission_BuildStarBaseDef() : MissionDef(MissionType::BuildStarBase) {}
    };

    class Mission_BuildMinesDef final : public MissionDef
    {
    public:
        Mission_BuildMinesDef() : MissionDef(MissionType::BuildMines) {}
    };

    class Mission_ExploreDef final : public MissionDef
    {
    public:
        Mission_ExploreDef() : MissionDef(MissionType::Explore) {}
    };

    class Mission_RaidDef final : public MissionDef
    {
    public:
        Mission_RaidDef() : MissionDef(MissionType::Raid) {}
    };

    class Mission_FosterRelationshipsDef final : public MissionDef
    {
    public:
        Mission_FosterRelationshipsDef() : MissionDef(MissionType::FosterRelationships) {}
    };
}
