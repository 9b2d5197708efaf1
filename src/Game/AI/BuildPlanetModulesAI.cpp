#include "Game/AI/BuildPlanetModulesAI.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/ArchivableDummyEntityPtrList.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/EntityIDField.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>

namespace Kvar
{
    template <class IO>
    void BuildPlanetModulesAI::Transfer(IO& io)
    {
        io.Bool(u"stateSkipped", m_StateSkipped);
        TransferDummyEntityPtrList(io, u"priorityBuildList", m_PriorityBuildList);
        TransferDummyEntityPtrList(io, u"extraBuildList", m_ExtraBuildList);
        if (IO::IS_READING && GetBuildAI() == nullptr)
        {
            // A surplus item read into scratch: its planet must not become a
            // fix-up of an object that is gone by then.
            EntityIDField::Read(io.GetArchive(), u"planetToUpgrade");
        }
        else
        {
            TransferEntityPtr(io, u"planetToUpgrade", m_pPlanetToUpgrade);
        }
        io.Enum(u"buildType", m_BuildType);
    }

    void BuildPlanetModulesAI::Read(Archive& archive)
    {
        m_PriorityBuildList.Clear();
        m_ExtraBuildList.Clear();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuildPlanetModulesAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    uint32_t BuildPlanetModulesAI::GetCheckSum() const
    {
        uint32_t sum = m_StateSkipped ? 1u : 0u;
        sum += CalculateEntityListCheckSum(m_PriorityBuildList);
        sum += CalculateEntityListCheckSum(m_ExtraBuildList);
        if (m_pPlanetToUpgrade != nullptr)
        {
            sum += uint32_t(m_pPlanetToUpgrade->GetEntityID());
        }
        return sum + uint32_t(m_BuildType);
    }

    bool BuildPlanetModulesAI::NeedsPlanetUpgrade(PlanetUpgradeModuleSlotType::Enum slotType, bool priority) const
    {
        const EntityList& list = priority ? m_PriorityBuildList : m_ExtraBuildList;
        const Entity* module = list.IsEmpty() ? nullptr : *list.begin();
        const IPlanetModule* part = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
        const IPlanetModuleDefinition* def = part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
        if (def == nullptr || def->planetUpgradeSlotType != slotType)
        {
            return false;
        }
        const EntityDefName moduleType(module->GetDef()->name.GetText());
        const auto hasFreeSlot = [&moduleType](const Entity* planet) {
            const IPlanet* settings = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            const PlanetModules* modules = settings != nullptr ? settings->GetModules() : nullptr;
            return modules != nullptr && modules->CheckModuleSlots(moduleType, true, true, false, false, nullptr);
        };
        if (m_pPlanetToUpgrade != nullptr)
        {
            return !hasFreeSlot(m_pPlanetToUpgrade);
        }
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return false;
        }
        const EntityList& planets = player->GetOwnedPlanets();
        return std::none_of(planets.begin(), planets.end(), hasFreeSlot);
    }

    bool BuildPlanetModulesAI::IsPlanetThreatened(Entity& planet, const Entity* player)
    {
        EntityList threats;
        IOrbitBody::FindThreats(player, threats, planet);
        return !threats.IsEmpty();
    }

    void BuildPlanetModulesAI::DebugRender(int x, const Color& color) const
    {
        RenderEntityLists(m_PriorityBuildList, m_ExtraBuildList, x, color);
    }

    void BuildPlanetModulesAI::RenderEntityLists(const EntityList& first, const EntityList& second, int x,
                                                 const Color& color)
    {
        Color background = Color::GetNamedColor(7);
        background.a = 0.0f;
        const Color dimmed(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a);
        DebugTextRender::StringList lines;
        for (const auto& [list, lineColor] : {std::pair{&first, color}, std::pair{&second, dimmed}})
        {
            for (const Entity* entity : *list)
            {
                const char16_t* name = entity != nullptr ? entity->GetDef()->name.GetText() : u"";
                DebugTextRender::AddString(lines, name, lineColor, background);
            }
        }
        DebugTextRender::RenderStrings(lines, Point(x, 10), false, false, u' ');
    }

    bool BuildPlanetModulesAI::FindModulePosition(const Entity& planet, const EntityDefName& moduleType,
                                                  const IPlanetModuleDefinition& definition, RandomStream& stream,
                                                  GalaxyPosition& out)
    {
        const IOrbitBody* body = planet.GetIOrbitBodyPtr();
        const IPlanet* settings = planet.GetIPlanetPtr();
        const PlanetModules* modules = settings != nullptr ? settings->GetModules() : nullptr;
        if (body == nullptr || modules == nullptr)
        {
            return false;
        }
        const float diameter = 2.0f * definition.placementRadius;
        return body->FindPlacementPosition(ISpatial::PositionOf(&planet), stream, definition.placementRadius,
                                           modules->GetMinPlacementDistance(moduleType),
                                           modules->GetMaxPlacementDistance(moduleType), diameter,
                                           float(4.0 * double(diameter)), out);
    }
}
