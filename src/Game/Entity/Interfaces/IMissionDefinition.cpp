#include "Game/Entity/Interfaces/IMissionDefinition.h"

#include "Engine/Archive/ArchiveEnumField.h"

namespace Kvar
{
    void IMissionDefinition::Read(Archive& archive) { ArchiveEnumField::Read(archive, u"missionType", missionType); }

    void IMissionDefinition::Write(Archive& archive) { ArchiveEnumField::Write(archive, u"missionType", missionType); }
}
