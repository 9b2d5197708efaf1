#pragma once
// Everything that carries squads (carriers, star bases, hangar modules).
// Its definition names up to four squad types, each with an antimatter cost
// per squad. Requests say how many squads of each type the owner keeps
// (command points count requests, built or not); each update the owner
// creates missing squads, scuttles squads no longer requested, and builds
// at most one fighter per squad, paying the fighter's share of the cost
// before it starts. Around hyperspace jumps it docks its squads and
// launches them again. Its mesh's "Hangar" points give the fighters their
// dock and launch places.
//
// A request changed by a player goes through the acting player: only the
// owner's player changes it, a request the check refuses is not added and
// no request is removed below zero, identically on every machine.
//
// The entity class calls OnDestroy before its parts go (its squads fly on
// ownerless, empty ones are released) and Forget when a whole galaxy is torn
// down. It saves Save/Load among its keys and adds GetCheckSum.
//
// ISquadOwner (src/Game/Entity/Interfaces/ISquadOwner.h) is every carrier of
// squads: four squad-type slots, requests counted against its command points
// (requested, not built), and an Update from the galaxy's squad step that
// creates missing squads through Galaxy::CreateEntity, scuttles the excess and
// builds at most one fighter per squad, paying each fighter's share of the
// slot's antimatter before its build starts. Request changes take the acting
// player and refuse another player's owner, a refused check and a removal at
// zero. ISquad lists its fighters (the Squad entity's children; the squad
// itself hangs in its carrier's well while a fighter is out) and is released
// the step it has neither owner nor fighter; IFighter links a fighter to its
// squad, keeps its formation offset (zero for the leader) and illusion expiry,
// and finds its dock point among the carrier's "Hangar" mesh points
// (SquadOwnerMeshDefData, shared and reference counted) by entity ID. The
// links go both ways, so each entity class calls OnDestroy of its squad parts
// before its parts go, and a galaxy torn down calls Forget first.
// FighterRoutineSet (src/Game/AI/) flies the fighters: its five routines'
// keys and "m_noOrderSinceLaunch" come after the fighter's "squad", before its
// docked and illusion fields and its formation offset.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class MeshPoint;

    namespace CanAddSquadRequest
    {
        enum Enum
        {
            CanAdd = 0,
            SquadTypeUnavailable = 1,
            NotEnoughCommandPoints = 2,
            ResearchPrerequisitesNotMet = 3,
        };

        // "IDS_CANADDSQUADREQUEST_..." of the value; empty for another.
        const char16_t* GetStringID(Enum value);
    }

    // The hangar points of one owner mesh, shared by every owner of the
    // definition: the first owner set up fills them, the last one to let go
    // empties them.
    struct SquadOwnerMeshDefData
    {
        static constexpr int MAX_HANGAR_POINTS = 10;

        FixedVector<int, MAX_HANGAR_POINTS> hangarPointIndices;
        int setupReferenceCount = 0;
    };

    class ISquadOwner
    {
    public:
        static constexpr int SLOT_COUNT = ISquadOwnerDef::SLOT_COUNT;

        struct SquadTypeInfo : public Archivable
        {
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            EntityList m_squads;
            unsigned int m_numRequested = 0;
            // Changes sent from this machine and not yet executed; not saved.
            UISimulationValue<int> m_pendingRequestChanges;
        };

        explicit ISquadOwner(Entity* owner = nullptr, const ISquadOwnerDef* def = nullptr)
            : m_owner(owner), m_def(def)
        {
        }
        virtual ~ISquadOwner() = default;
        ISquadOwner(const ISquadOwner&) = delete;
        ISquadOwner& operator=(const ISquadOwner&) = delete;

        // Whether the owner holds squads at all (a frigate only with squad slots).
        virtual bool HasSquads() const { return true; }
        // Not dead, not in a locked hyperspace state, not disabled by buffs.
        virtual bool CanBuildSquads() const;
        // Command points.
        virtual int GetMaxNumSquads() const { return 0; }
        virtual float GetSquadBuildRateScalar() const { return 1.0f; }
        // The buffs' "FightersPerSquadron" plus the carriers' research adjustment.
        virtual float GetBonusFightersPerSquad() const;
        // The squad types; NULL for an owner made without them.
        virtual const ISquadOwnerDef* GetSquadOwnerDef() const { return m_def; }

        // The entity has an owner part that holds squads.
        static bool EntityHasSquads(const Entity* entity);

        // Requests.
        CanAddSquadRequest::Enum GetCanAddSquadRequest(int squadTypeIndex, bool postMessage,
                                                       UISimulationContext::Enum context) const;
        // For the acting player (the sender of the command, or the owner's
        // player for the game's own requests): false, changing nothing, for
        // another player's owner, a refused check or a removal at zero.
        bool AddSquadRequest(int actingPlayerIndex, int squadTypeIndex);
        bool RemoveSquadRequest(int actingPlayerIndex, int squadTypeIndex);
        bool CanRemoveSquadRequest(int squadTypeIndex, UISimulationContext::Enum context) const;
        // A change sent from this machine (+1 or -1) until it executes.
        void AddPendingRequestChange(int squadTypeIndex, int change);
        void RemoveOldestPendingRequestChange(int squadTypeIndex);
        int GetTotalSquadCount(UISimulationContext::Enum context) const;
        unsigned int GetNumRequested(int squadTypeIndex) const;

        void Update(float elapsed);

        // Squads.
        const EntityList& GetSquads() const { return m_squads; }
        const SquadTypeInfo* GetSquadTypeInfo(int squadTypeIndex) const;
        void AddSquad(Entity* squad);
        void RemoveSquad(Entity* squad);
        // The squad's own destruction: it leaves the lists, and nothing is
        // asked of it; false when it was not listed.
        bool DropSquad(Entity* squad);
        // -1 when no slot names the definition.
        int GetSquadTypeIndex(const EntityDefName& definitionName) const;
        int GetSquadTypeIndexOfSquad(const Entity* squad) const;
        SquadTypeInfo* GetSquadTypeInfoOfSquad(const Entity* squad);
        // The reference squad of the slot for the owner's player; NULL for an empty slot.
        Entity* GetSquadTypeRefEntity(int squadTypeIndex) const;
        void SetSquadsPlayer();

        // Fighters.
        void BuildFighter(Entity* squad);
        void InitNewFighter(Entity* fighter, Entity* squad);
        float GetFighterBuildRateScalar() const;

        // Launch and dock.
        bool CanLaunchSquads(bool postMessage) const;
        void DockAllSquads();
        void RelaunchAutoDockedSquads();
        bool UpdateAutoDock();

        // Illusions, from buff actions.
        void AddIllusionFighters(int count, float lifetime);
        Entity* CreateIllusionSquad(const EntityDefName& squadDefinitionName, Entity* target, float lifetime);

        // Hangar points.
        void SetupMeshDefData(SquadOwnerMeshDefData* data);
        void ReleaseMeshDefData();
        // 0 without set-up points.
        int GetHangarPointCount() const;
        // NULL for an index past the points or without a loaded mesh.
        const MeshPoint* GetHangarPoint(int index) const;
        // The developer's view: each hangar point in the owner's frame,
        // relative to camera 0 (a small sphere and its forward row, named
        // colour 137).
        void DebugDrawHangarPoints() const;

        void OnDestroy();
        // Every squad loses its owner (an empty one is released, one with
        // fighters flies on); the owner's release calls it, so that no
        // squad released in the same flush, before or after, reads it.
        void DisownSquads();
        void Forget();

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        bool IsSlotValid(int squadTypeIndex) const;
        const EntityDefName* SlotName(int squadTypeIndex) const;
        void AddRequest(int squadTypeIndex);
        void RefreshSelection() const;
        void AutoRequestSquads();
        bool IsColonizingSlot(int squadTypeIndex) const;
        void ScuttleExcessSquads(int squadTypeIndex);
        void UpdateFighterConstruction(int squadTypeIndex, float elapsed);
        Entity* CreateSquadOfSlot(int squadTypeIndex);
        Entity* CreateFighter(const EntityDefName& definitionName);

        Entity* m_owner;
        const ISquadOwnerDef* m_def;
        SquadOwnerMeshDefData* m_meshDefData = nullptr;
        EntityList m_squads;
        FixedArray<SquadTypeInfo, SLOT_COUNT> m_squadTypeInfos;
        // Where a saved game's entries past the fourth slot are read to.
        SquadTypeInfo m_excessSquadTypeInfo;
    };
}
