#pragma once
// The four pip clouds of a place, one per PipCloudType, each NULL until
// CreatePipClouds makes the clouds whose type has a definition. An entity
// joins the cloud its classification (GetPipCloudType) names; the clouds
// stand side by side in the empire window and, but for Planets, around the
// owner's icon in the main view.
//
// Saved as four entity pointers "pipCloud" in type order; the clouds' lists
// are not saved (the next refill rebuilds them). Destroying the owner's
// container runs ReleasePipClouds.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/PipCloudType.h"
#include "Game/Render/CameraID.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class Galaxy;
    class IPipCloud;
    class PipCloudEmpireWindowRenderDef;

    // The PipCloudType of the entity as the local player sees it, or -1 (a
    // dead or unowned entity, a loaded cargo ship or busy constructor, with
    // the hyperspace check a ship in locked hyperspace, or no local player).
    int GetPipCloudType(const Entity* entity, bool hyperspaceCheck);

    class PipCloudContainer : public Archivable
    {
    public:
        PipCloudContainer() = default;
        virtual ~PipCloudContainer();
        PipCloudContainer(const PipCloudContainer&) = delete;
        PipCloudContainer& operator=(const PipCloudContainer&) = delete;

        // The clouds of every type with a definition, made through the galaxy
        // and owned by the container owner.
        void CreatePipClouds(Galaxy& galaxy, Entity& containerOwner);
        // The same from the definition names given per type (an empty name
        // makes no cloud of that type).
        void CreatePipClouds(Galaxy& galaxy, Entity& containerOwner,
                             const FixedArray<EntityDefName, PipCloudType::EnumSize>& names);
        // Every cloud goes to its galaxy for release; the slots become NULL.
        void ReleasePipClouds();
        bool IsSetup() const { return m_IsSetup; }

        // NULL for a type without a cloud (or outside the four).
        Entity* GetPipCloudEntity(int type) const;
        IPipCloud* GetPipCloud(int type) const;

        void ResetAll();
        bool IsEmpty() const;
        // False when the entity has no cloud here.
        bool AddEntityToPipCloud(Entity& entity, bool hyperspaceCheck);
        void RemoveEntity(const Entity& entity);

        // Side by side from the origin plus the render definition's root
        // offset; an empty cloud takes no room.
        void LayoutEmpireWindow(const Point& origin, const PipCloudEmpireWindowRenderDef& renderDef);
        void DrawEmpireWindow(const Point& mousePosition, const PipCloudEmpireWindowRenderDef& renderDef);
        // The main-view clouds (not Planets) around the owner's icon.
        void DrawMainView(CameraID::Enum cameraID, float alpha, const Rectangle& ownerIconRectangle);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        // The clouds' IDs (0 for none).
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);

        FixedArray<Entity*, PipCloudType::EnumSize> m_PipClouds{};
        bool m_IsSetup = false;
    };
}
