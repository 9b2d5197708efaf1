#pragma once
// A small craft launched at a planet: it flies from its launcher to a point
// on the planet's surface, enters the atmosphere on the way and at the
// surface plays its impact and is released. The galaxy updates it on every
// 10th tick: the move queue is stepped, then the entry state changes
//
//     -1 (made) -> Launch -> 0 approaching -> within the atmosphere entry
//     distance -> 1 in the atmosphere -> move queue empty -> impact, -1.
//
// A vehicle whose planet is gone (released, or not found after a load) is
// released at its next update without an impact. The planet lists its
// incoming vehicles itself (and saves that list); loading a vehicle does not
// list it again.

#include "Engine/Math/Matrix33.h"
#include "Game/Space/GalaxyPosition.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class EntityDefName;
    class IEntryVehicleDefinition;

    class IEntryVehicle
    {
    public:
        static constexpr int NOT_LAUNCHED = -1;
        static constexpr int APPROACHING = 0;
        static constexpr int IN_ATMOSPHERE = 1;

        IEntryVehicle(Entity* owner, const IEntryVehicleDefinition* definition)
            : m_pOwner(owner), m_pDefinition(definition)
        {
        }
        virtual ~IEntryVehicle() = default;
        IEntryVehicle(const IEntryVehicle&) = delete;
        IEntryVehicle& operator=(const IEntryVehicle&) = delete;

        // Made by the launcher's galaxy, placed at the launch offset in the
        // launcher's basis, under the planet, and launched; NULL when the
        // galaxy makes no vehicle of the definition.
        static Entity* CreateEntryVehicle(const EntityDefName& type, Entity& launcher, Entity* targetPlanet,
                                          const GalaxyPositionOffset& launchOffset, const Matrix33& launchOrientation,
                                          const GalaxyPositionOffset& impactPointOffset);
        void Launch(Entity* targetPlanet, Entity* launcher, const GalaxyPositionOffset& impactPointOffset);
        // The entity type gives the vehicle its launcher's colour.
        virtual void OnLaunch(Entity* /*launcher*/) {}
        void Update();

        // (The planet's spatial radius - its mesh radius) x 0.75; 0 without a planet.
        float GetAtmosphereEntryDistance() const;
        // The impact point offset in the planet's present basis.
        GalaxyPosition GetImpactPoint() const;
        // The impact effect's offset and orientation, both in the planet's
        // frame: the way from the centre to the impact point ((1, 0, 0) at
        // the centre) and the orientation facing along it.
        void GetImpactEffectPlacement(Vector3& offset, Matrix33& orientation) const;
        // The galaxy releases the entity: a vehicle aimed at it forgets it.
        void OnEntityReleased(const Entity& entity);

        // What the atmosphere entry effect reads: NULL while there is no target.
        Entity* GetTargetEntity() const { return m_pTargetPlanet; }
        float GetAtmosphereDistance() const { return GetAtmosphereEntryDistance(); }
        int GetEntryState() const { return m_entryState; }
        const GalaxyPositionOffset& GetImpactPointOffset() const { return m_impactPointOffset; }
        const IEntryVehicleDefinition* GetEntryVehicleDefinition() const { return m_pDefinition; }

        // "TargetPlanet", "ImpactPointOffset", "EntryState".
        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;
        // The vehicle's marker in named colour 9 and, while it flies, the
        // impact point's in 50; the points are relative to the camera.
        void RenderDebug(const GalaxyPosition& cameraPosition) const;

    private:
        void Impact();
        void ReleaseSelf();

        Entity* m_pOwner;
        const IEntryVehicleDefinition* m_pDefinition;
        Entity* m_pTargetPlanet = nullptr;
        GalaxyPositionOffset m_impactPointOffset;
        int m_entryState = NOT_LAUNCHED;
    };
}
