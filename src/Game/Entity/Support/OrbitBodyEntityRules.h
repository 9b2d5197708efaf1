#pragma once
// What the planet, the star and the resource asteroid do alike, written
// once: the texture quality their meshes load at, how they read the
// gameplay constants, the icon they add to the main view's item list, and
// the run of saved parts the planet and the star write the same way
// (abilities, buffs, child link, empire window, game events, name, orbit
// body, parent).

#include "Engine/Archive/Archive.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Window/BrushDrawMode.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    class Brush;

    namespace OrbitBodyEntityRules
    {
        // Planet and star meshes load their textures at the planets' quality settings.
        inline constexpr Mesh::TextureOptions BODY_MESH_OPTIONS{true, false, 24, 24, 24};
        // Resource asteroids have quality settings of their own.
        inline constexpr Mesh::TextureOptions ASTEROID_MESH_OPTIONS{true, true, 21, 23, 22};
        inline constexpr int BODY_TICKS_PER_BASIS_SAMPLE = 50;
        inline constexpr int ICON_COLOR = 135;
        // The saved name holds at most 24 characters.
        inline constexpr int NAME_CAPACITY = 25;

        // One of the gameplay constants of the body's galaxy; 0 before the
        // galaxy has its constants.
        inline float Constant(const Entity& body, float (GameplayConstants::*get)() const)
        {
            const Galaxy* galaxy = GalaxyOf(&body);
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            return constants != nullptr ? (constants->*get)() : 0.0f;
        }

        // The body's main-view icon over the icon rectangle, in the icon
        // colour faded by the alpha; the item list joins it under the key.
        inline void AddIconItem(LayeredItem& list, int key, Brush* icon, const IMainViewIcon& body,
                                CameraID::Enum cameraID, float alpha)
        {
            list.key = key;
            Color colour = Color::GetNamedColor(ICON_COLOR);
            colour.a *= alpha;
            list.AddBrush(BrushInfo(icon, body.GetVisibility(cameraID).iconRectangle, colour, BrushDrawMode::Centered));
        }

        template <class Body>
        void LoadSharedParts(Body& body, Archive& archive)
        {
            body.IAbilityContainer::Load(archive);
            body.IBuffContainer::Load(archive);
            body.IChild::Load(archive);
            body.IEmpireWindow::Load(archive);
            body.IGameEvent::Load(archive);
            char16_t name[NAME_CAPACITY] = {};
            archive.ReadString(u"Name", name, NAME_CAPACITY);
            body.SetName(name);
            body.IOrbitBody::Load(archive);
            body.IParent::Load(archive);
        }

        template <class Body>
        void SaveSharedParts(Body& body, Archive& archive)
        {
            body.IAbilityContainer::Save(archive);
            body.IBuffContainer::Save(archive);
            body.IChild::Save(archive);
            body.IEmpireWindow::Save(archive);
            body.IGameEvent::Save(archive);
            archive.WriteString(u"Name", body.GetName().Get());
            body.IOrbitBody::Save(archive);
            body.IParent::Save(archive);
        }
    }
}
