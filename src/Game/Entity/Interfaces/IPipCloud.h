#pragma once
// A pip cloud: a small entity standing for a group of like entities at one
// place (a container owner: an orbit body, a fleet or the hyperspace node),
// drawn as a block of pips in the empire window and as a segmented ring in
// the main view. Its definition gives its PipCloudType, brushes and limits.
//
// The entity list holds each entity at most once and is rebuilt at run
// time (the container system refills the orbit bodies' and the hyperspace
// node's clouds after every visibility update); only the container owner is
// saved, as "orbitBody". Adding keeps a membership index beside the list so
// that a large cloud fills in linear time.

#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Game/Render/CameraID.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IPipCloudDef;
    class LayeredItem;
    class PipCloudEmpireWindowRenderDef;

    class IPipCloud
    {
    public:
        // The ring of the main view: the list's 20 entries less the overlay.
        static constexpr int MAX_RING_SEGMENTS = 19;
        // Added to the type for the unique ID of the ring's item list.
        static constexpr int UNIQUE_ID_BASE = 59;

        IPipCloud(Entity* owner, const IPipCloudDef* definition);
        virtual ~IPipCloud() = default;
        IPipCloud(const IPipCloud&) = delete;
        IPipCloud& operator=(const IPipCloud&) = delete;

        const IPipCloudDef* GetPipCloudDef() const { return m_pDefinition; }
        // -1 without a definition.
        int GetPipCloudType() const;
        Entity* GetContainerOwner() const { return m_pContainerOwner; }
        void SetContainerOwner(Entity* owner) { m_pContainerOwner = owner; }

        int GetEntityCount() const { return m_Entities.Size(); }
        Entity* GetEntity(int index) const;
        bool Contains(const Entity& entity) const;
        const Rectangle& GetEmpireWindowRectangle() const { return m_EmpireWindowRectangle; }

        // Empties the list and zeroes the empire window rectangle.
        void Reset();
        // Asserts the entity is not in the list yet (and keeps it once).
        void AddEntity(Entity& entity);
        // False when the entity was not in the list.
        bool RemoveEntity(const Entity& entity);
        // True for an empty list.
        bool IsEveryEntitySelected() const;

        // The empire window: the cloud's rectangle stands with its
        // bottom-left corner at the origin; both return the cloud's width (0
        // for an empty cloud, which draws nothing).
        int LayoutEmpireWindow(const Point& origin, const PipCloudEmpireWindowRenderDef& renderDef);
        int DrawEmpireWindow(const Point& origin, const Point& mousePosition,
                             const PipCloudEmpireWindowRenderDef& renderDef);
        // The main view: queues the cloud's icon, placed by the definition's
        // area around the centre of the owner's icon.
        void DrawMainViewIcon(CameraID::Enum cameraID, float alpha, const Rectangle& ownerIconRectangle);
        // The overlay and the ring of segments coloured by the shares of the
        // selected, the other players' and the non-players' entities.
        void AddLayeredItems(LayeredItem& list, const Rectangle& iconRectangle, float alpha);

        // The number of ring segments drawn for n entities out of a layout of
        // segmentCount (before the layout's own limit is applied).
        static int GetRingSegmentCount(int segmentCount, int entityCount, unsigned maxEntityCount);

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        // The container owner's ID (0 for none).
        uint32_t GetCheckSum() const;

    private:
        int Layout(const Point& origin, const Point* mousePosition, const PipCloudEmpireWindowRenderDef& renderDef);
        int FindSlot(const Entity* entity) const;
        void RebuildIndex(int minimumCapacity);
        // The slot's entity leaves the index; every probe run stays whole.
        void RemoveFromIndex(int hole);

        Entity* m_pOwnerEntity;
        const IPipCloudDef* m_pDefinition;
        Entity* m_pContainerOwner = nullptr;
        DynamicVector<Entity*, 1> m_Entities;
        // Open addressing over the entities' addresses, a power of two at
        // least twice the list's size; only answers membership, never the order.
        DynamicArray<Entity*> m_Index;
        Rectangle m_EmpireWindowRectangle;
    };
}
