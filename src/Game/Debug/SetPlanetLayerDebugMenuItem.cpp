/*
 * Finds the planet of the sub-selected entity and has its galaxy's view rebuild one layer there
 * from this entry's template. The search runs from the selection through the child interface to
 * the planet and its galaxy, and a gap at any link ends in the same chat message.
 */
#include "Game/Debug/SetPlanetLayerDebugMenuItem.h"

#include "Engine/Core/Core.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"

namespace Kvar
{
    SetPlanetLayerDebugMenuItem::SetPlanetLayerDebugMenuItem(GalaxyViewData::PlanetLayer layer,
                                                             const char16_t* templateName)
        : m_Layer(layer), m_TemplateName(templateName)
    {
        // Taken from the member's copy, not from the parameter, whose text may go away when the
        // definitions are reloaded.
        m_Label = m_TemplateName.Get();
    }

    void SetPlanetLayerDebugMenuItem::Execute(bool /*forward*/)
    {
        const Entity* sub = g_Selection.GetSubSelectedEntity();
        const IChild* child = sub != nullptr ? sub->GetIChildPtr() : nullptr;
        Entity* planet = child != nullptr ? child->GetPlanet() : nullptr;
        Galaxy* galaxy = planet != nullptr ? planet->GetGalaxy() : nullptr;
        // A galaxy is reached only through a planet, so this one test also covers the planet
        // dereferenced below.
        if (galaxy == nullptr)
        {
            DebugMenuGame::PostChatMessage(u"No planet selected.");
            return;
        }
        galaxy->GetViewData().RebuildPlanetLayer(*planet, m_Layer, m_TemplateName.Get(), g_Core.GetRandomStream());
    }
}
