#pragma once
// The build effects of a ship-building carrier (star bases, ship factory
// modules): while a ship request is being built, one kept-alive particle
// effect plays at each mesh point named "Build-<effect>", and new ships
// appear at the point named "ShipBuild".
//
// The table of points and effects is found on the mesh by the first carrier
// of a definition and shared by all its carriers (EffectTable, held with
// the definition). A carrier without a mesh leaves the table unset, so a
// later set-up scans again.
//
// The holder keeps pointers to effects it does not own: an effect's pool
// may destroy one at any time and tells its reference first, which empties
// the entry. Stopping, or the holder's end, detaches from every effect.

#include "Engine/DataStructures/FixedVector.h"
#include "Game/Render/Effect/MeshPointEffectCallback.h"
#include "Game/Render/Effect/ReferenceToEffect.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class AttachedEffect;
    class Entity;

    class IBuildEffectHolder : public MeshPointEffectCallback
    {
    public:
        static constexpr int MAX_EFFECTS = 10;

        struct EffectDef
        {
            int meshPointIndex = -1;
            ParticleSimulationDefinitionRef definition;
        };

        // One per carrier definition; filled at run time, never saved.
        struct EffectTable
        {
            bool isSetUp = false;
            FixedVector<EffectDef, MAX_EFFECTS> effectDefs;
        };

        class BuildEffectRef final : public ReferenceToEffect
        {
        public:
            BuildEffectRef() = default;
            // An effect still held is reported, stopped and detached.
            ~BuildEffectRef() override;
            BuildEffectRef(const BuildEffectRef&) = delete;
            BuildEffectRef& operator=(const BuildEffectRef&) = delete;

            void OnEffectReleased(EffectWithReference* released) override;
            void Stop();

            AttachedEffect* effect = nullptr;
        };

        // table: the carrier definition's shared table (NULL: no effects).
        IBuildEffectHolder(Entity* owner, EffectTable* table);
        virtual ~IBuildEffectHolder();
        IBuildEffectHolder(const IBuildEffectHolder&) = delete;
        IBuildEffectHolder& operator=(const IBuildEffectHolder&) = delete;

        // Once the owner's mesh is known.
        void Setup();
        // Every frame: while a request is being built, missing effects start
        // and running ones are kept alive.
        void UpdateBuildEffects();
        void StartBuildEffect(int index);
        void StopBuildEffects();
        // The owner's mesh goes: the effects stop and the points are
        // forgotten until the next Setup.
        void ClearMeshData();
        // Where a newly built ship appears.
        GalaxyBasis GetShipBuildBasis() const;

        void OnMeshPointEffect(int meshPointIndex, const char16_t* effectName) override;

        // The ship builder's request this carrier builds now (NULL: none);
        // only its presence matters here.
        void SetCurrentRequest(const void* request) { currentRequest = request; }
        const void* GetCurrentRequest() const { return currentRequest; }

        int GetBuildEffectCount() const { return buildEffectRefs.Size(); }
        AttachedEffect* GetBuildEffect(int index) const;
        int GetShipBuildPointIndex() const { return shipBuildPointIndex; }

    private:
        Entity* m_owner;
        EffectTable* m_table;
        FixedVector<BuildEffectRef, MAX_EFFECTS> buildEffectRefs;
        int shipBuildPointIndex = -1;
        const void* currentRequest = nullptr;
    };
}
