#include "Game/AI/BuildPlanetUpgradesAI.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/DebugTextRender.h"

namespace Kvar
{
    template <class IO>
    void BuildPlanetUpgradesAI::Transfer(IO& io)
    {
        io.Bool(u"stateSkipped", m_StateSkipped);
        io.Counted(u"NumPlanetUpgradePathTypes", u"PlanetUpgradePathType", m_PriorityList, FixedVectorForm::Plain);
        io.Counted(u"NumPlanetUpgradePathTypes", u"PlanetUpgradePathType", m_ExtraList, FixedVectorForm::Plain);
    }

    void BuildPlanetUpgradesAI::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuildPlanetUpgradesAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    uint32_t BuildPlanetUpgradesAI::GetCheckSum() const
    {
        uint32_t sum = m_StateSkipped ? 1u : 0u;
        for (const PathList* list : {&m_PriorityList, &m_ExtraList})
        {
            for (const PlanetUpgradePathType::Enum path : *list)
            {
                sum += uint32_t(path);
            }
        }
        return sum;
    }

    void BuildPlanetUpgradesAI::DebugRender(int x, const Color& color) const
    {
        Color background = Color::GetNamedColor(7);
        background.a = 0.0f;
        const Color dimmed(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a);
        DebugTextRender::StringList lines;
        for (const auto& [list, lineColor] : {std::pair{&m_PriorityList, color}, std::pair{&m_ExtraList, dimmed}})
        {
            for (const PlanetUpgradePathType::Enum path : *list)
            {
                const char16_t* name = PlanetUpgradePathType::ToName(path);
                DebugTextRender::AddString(lines, name != nullptr ? name : u"", lineColor, background);
            }
        }
        DebugTextRender::RenderStrings(lines, Point(x, 10), false, false, u' ');
    }
}
