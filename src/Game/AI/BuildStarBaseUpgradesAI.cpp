#include "Game/AI/BuildStarBaseUpgradesAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Game/AI/BuildAI.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    void BuildStarBaseUpgradesAI::Read(Archive& archive) { archive.ReadBool(u"stateSkipped", m_StateSkipped); }

    void BuildStarBaseUpgradesAI::Write(Archive& archive) { archive.WriteBool(u"stateSkipped", m_StateSkipped); }

    void BuildStarBaseUpgradesAI::DebugRender(int x, const Color& color) const
    {
        const IPlayer* player = GetPlayer();
        const int count = player != nullptr ? player->GetStyleValue(PlayerAIStyleEntry::UpgradeStarBase) : 0;
        if (count <= 0)
        {
            return;
        }
        Color background = Color::GetNamedColor(7);
        background.a = 0.0f;
        DebugTextRender::StringList lines;
        FixedString<256> text;
        String::Format(text, u"StarBaseUpgrade Count: %d", count);
        DebugTextRender::AddString(lines, text.Get(), color, background);
        DebugTextRender::RenderStrings(lines, Point(x, 10), false, false, u' ');
    }
}
