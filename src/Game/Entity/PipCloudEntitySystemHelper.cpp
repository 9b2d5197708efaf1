/*
 * Fills a table indexed by pip cloud type with definition names, taken from one pass over the
 * manifest, and answers lookups from that table alone. Build does not empty the table first, so
 * Clear has to run before a second Build, or a type filled earlier counts as a duplicate.
 */
#include "Game/Entity/PipCloudEntitySystemHelper.h"

#include "Engine/Debug/Report.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPipCloudDef.h"

namespace Kvar
{
    void PipCloudEntitySystemHelper::Build(EntitySystem& system)
    {
        bool hasAny = false;
        for (int i = 0; i < system.GetManifestCount(); ++i)
        {
            const EntityManifest& entry = system.GetManifest(i);
            const IPipCloud* pipCloud = entry.ref != nullptr ? entry.ref->GetIPipCloudPtr() : nullptr;
            if (pipCloud == nullptr || entry.def == nullptr)
            {
                continue;
            }
            // Set before the type check, so a data set whose only pip clouds have bad types still
            // gets the reports of missing types below.
            hasAny = true;
            const IPipCloudDef* def = pipCloud->GetPipCloudDef();
            const int pipCloudType = def != nullptr ? int(def->pipCloudType) : PipCloudType::Invalid;
            if (pipCloudType < 0 || pipCloudType >= PipCloudType::EnumSize)
            {
                ReportError(u"Pip cloud '%s' has no pip cloud type: %d\n", entry.def->name.GetText(), pipCloudType);
                continue;
            }
            VerifyText(!pipCloudEntityDefNames[pipCloudType].IsValid(),
                       u"!pipCloudEntityDefNames.At(pipCloudType).IsValid()");
            pipCloudEntityDefNames[pipCloudType] = entry.def->name;
            // The index is the entry's place in the manifest, set on the table's own name because
            // the manifest entry is const here.
            pipCloudEntityDefNames[pipCloudType].SetCachedIndex(i);
        }
        if (!hasAny)
        {
            return;
        }
        for (int i = 0; i < PipCloudType::EnumSize; ++i)
        {
            VerifyText(pipCloudEntityDefNames[i].IsValid(), u"pipCloudEntityDefNames.At(i).IsValid()");
        }
    }

    void PipCloudEntitySystemHelper::Clear()
    {
        for (EntityDefName& name : pipCloudEntityDefNames)
        {
            name = EntityDefName();
        }
    }

    EntityDefName PipCloudEntitySystemHelper::GetPipCloudDefName(int pipCloudType) const
    {
        if (pipCloudType < 0 || pipCloudType >= PipCloudType::EnumSize)
        {
            return EntityDefName();
        }
        return pipCloudEntityDefNames[pipCloudType];
    }
}
