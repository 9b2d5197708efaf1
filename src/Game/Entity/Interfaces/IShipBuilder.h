#pragma once
// The ships bought at one gravity well: every planet and star carries one
// ship builder, the queue of all players' requests in the order placed, the
// ship slots each player's queued requests take, and one rally point per
// normal player.
//
// A request is paid when placed (the first capital ship a player ever has
// built is free), waits while none of its player's factories of its kind is
// free, advances on one factory per tick and, at 1, becomes a ship
// (CreateShip) that goes to its player's rally point or forms up with its
// factory. A cancelled request is refunded by its progress. A player that
// loses every factory of a kind at the well loses its requests of that kind,
// refunded.
//
// What a command changes (requests, removals, rally points) names its player
// and the acting player, the command's sender: the two must be equal, or the
// command changes nothing, so every machine refuses it alike. A request
// whose check fails is refused too.
//
// Saved: the requests, both slot arrays and the ten rally points. The
// pending ("fake") requests of this machine's interface and the rally effect
// are not saved.
//
// Every planet and star carries an IShipBuilder (src/Game/Entity/Interfaces/):
// the queue of all players' ship requests at that well (nodes from one static
// pool of 3,750), the slots each player's queued requests take and one rally
// point per normal player. Requests are checked (CanRequestShipStatus), paid
// when placed and advanced one per factory per tick on the player's
// IShipBuilderFactorys (ship-factory modules of a planet the player owns, its
// star bases in the well); IShipBuilder::CreateShip makes, parents, places (at
// a factory, or near the well with three draws of the synchronised stream) and
// rallies the new ship. Commands name the acting player and are refused for
// any other player or a failed check. What the builder asks of order queues,
// fleets, formations, steering, the tutorial and the empire window goes
// through Support/ShipBuilderOrders (the empire window neutral). ICapitalShip
// keeps experience, level, ability points and bought levels (prices and
// thresholds from GameplayConstants::GetCapitalShipLevelData); the entity type
// supplies antimatter, abilities and the rest of a new ship's set-up through
// its protected hooks. IChangeMesh<N> picks a level mesh (star base values
// through Support/StarBaseUpgradeValues, which IStarBase answers).
// Support/CargoShips and CargoShipController give cargo capacity, the kill
// reward and the controllers' respawning. Test planets and stars carry a
// builder; star bases and modules are factories.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/List.h"
#include "Engine/Math/Vector3.h"
#include "Game/Core/GameEventType.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityList.h"
#include "Game/Player/PerPlayerArray.h"
#include "Game/Player/Price.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Render/Effect/ReferenceToEffect.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kvar
{
    class AttachedEffect;
    class Entity;
    class Galaxy;
    class IParent;
    class IPlayer;
    class ResearchPrerequisites;

    class IShipBuilder : public Archivable
    {
    public:
        static constexpr int MAX_REQUESTS = 3750;

        class ShipRequest : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            // Names compare by their cached definition indexes when both
            // have one, else by text.
            bool Matches(const EntityDefName& capitalShip, const EntityDefName& frigate) const
            {
                return capitalShipType == capitalShip && frigateType == frigate;
            }
            bool IsCapitalShip() const { return capitalShipType.IsValid(); }
            const EntityDefName& GetType() const { return IsCapitalShip() ? capitalShipType : frigateType; }

            EntityDefName capitalShipType;
            EntityDefName frigateType;
            int requestingPlayerIndex = -1;
            float ConstructionPercentage = 0.0f;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        struct FakeRequest
        {
            EntityDefName type;
            int playerIndex = -1;
            bool isAdd = false;
            bool isCapitalShip = false;
        };

        class RallyPointInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            bool useRallyOffset = false;
            Entity* rallyTarget = nullptr;
            Vector3 rallyOffset;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // The rally effect the local player sees on its rally target. It
        // holds the effect without owning it: the effect's pool tells it
        // before the effect goes.
        class ReferenceToRallyEffect final : public ReferenceToEffect
        {
        public:
            ReferenceToRallyEffect() = default;
            ~ReferenceToRallyEffect() override { Stop(); }
            ReferenceToRallyEffect(const ReferenceToRallyEffect&) = delete;
            ReferenceToRallyEffect& operator=(const ReferenceToRallyEffect&) = delete;

            void OnEffectReleased(EffectWithReference* released) override;
            void Stop();

            AttachedEffect* effect = nullptr;
            GalaxyPositionOffset offset;
            bool isOffsetValid = false;
        };

        // What SendToRallyPoint did with a new ship.
        enum class RallyResult
        {
            LeftAlone,
            JoinedFleet,
            MovedToOffset,
            MovedWithTolerance,
            FormedUp,
            CachedOrbitBody,
        };

        using RequestList = List<ShipRequest, ListNodeFactory_Pool<ShipRequest, MAX_REQUESTS, ShipRequest, 1>>;

        explicit IShipBuilder(Entity* owner);
        virtual ~IShipBuilder();
        IShipBuilder(const IShipBuilder&) = delete;
        IShipBuilder& operator=(const IShipBuilder&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The factor on every build time at this well (1 for stars).
        virtual float GetBuildTimeMultiplier() const { return 1.0f; }
        virtual bool IsShipBuildingAllowed() const { return true; }
        // Every ship this builder creates passes here.
        virtual void OnShipCreated(Entity& /*ship*/) {}

        // The request checks, first failure first (CanRequestShipStatus).
        int GetCanRequestShipStatusForCapitalShip(const EntityDefName& type, int playerIndex, bool alreadyQueued,
                                                  bool showMessage, bool ignoreSlots,
                                                  UISimulationContext::Enum context) const;
        int GetCanRequestShipStatusForFrigate(const EntityDefName& type, int playerIndex, bool alreadyQueued,
                                              bool showMessage, bool ignoreSlots,
                                              UISimulationContext::Enum context) const;
        int GetCanRequestShipStatus(int playerIndex, const EntityDefName& capitalShipType,
                                    const EntityDefName& frigateType) const;

        int GetNumCapitalShipRequests(const EntityDefName& type, int playerIndex,
                                      UISimulationContext::Enum context) const;
        int GetNumFrigateRequests(const EntityDefName& type, int playerIndex, UISimulationContext::Enum context) const;
        float GetCapitalShipRequestProgress(const EntityDefName& type, int playerIndex) const;
        float GetFrigateRequestProgress(const EntityDefName& type, int playerIndex) const;
        // The player's capital ship requests, or its frigate requests whose
        // type is on the frigate build page of its race.
        int CountRequests(bool isCapitalShip, int playerIndex, int page, UISimulationContext::Enum context) const;
        // The supply a ship of the type takes for the player (its definition's
        // slotCount; 0 for a type that yields no ship).
        static float GetSlotCount(const EntityDefName& type, int playerIndex, bool isCapitalShip);
        Price GetShipPrice(int playerIndex, const EntityDefName& capitalShipType, const EntityDefName& frigateType,
                           bool alreadyQueued, UISimulationContext::Enum context) const;
        float GetCapitalShipBuildTime(int playerIndex, const EntityDefName& type) const;
        float GetFrigateBuildTime(int playerIndex, const EntityDefName& type) const;

        // The commands, at their execution tick. False when refused (another
        // player than the acting one, a failed check, nothing to remove).
        bool RequestCapitalShip(const EntityDefName& type, int playerIndex, int actingPlayerIndex);
        bool RequestFrigate(const EntityDefName& type, int playerIndex, int actingPlayerIndex);
        bool RemoveCapitalShipRequest(const EntityDefName& type, int playerIndex, int actingPlayerIndex);
        bool RemoveFrigateRequest(const EntityDefName& type, int playerIndex, int actingPlayerIndex);
        // This machine's commands sent and not yet executed.
        void AddFakeRequest(const EntityDefName& type, int playerIndex, bool isAdd, bool isCapitalShip);
        void RemoveFakeRequest(const EntityDefName& type, int playerIndex, bool isAdd, bool isCapitalShip);
        // The well's owner changed.
        void RevalidateRequests();
        // One tick of one kind for every player.
        void Update(float timeStep, bool isCapitalShip, GameEventType::Enum eventType, const char16_t* textKey);

        // A new ship of the type for the player, made in the galaxy, initialised,
        // with no orders and counted by its player, neither parented nor
        // placed (the ship spawning places its ships itself). NULL, with
        // nothing changed, for a type that yields no entity.
        static Entity* CreateShipEntity(Galaxy& galaxy, const EntityDefName& type, int playerIndex);
        // A new ship of the type for the player at the builder entity's well,
        // placed at the factory (or at one of the player's drawn at random,
        // or near the well) and sent to the rally point. NULL, with nothing
        // changed, for a type that yields no entity.
        static Entity* CreateShip(const EntityDefName& type, int playerIndex, Entity& builderEntity, Entity* factory,
                                  bool placeAtOnce);
        static RallyResult SendToRallyPoint(Entity& builderEntity, Entity& ship, Entity* factory, bool placeAtOnce);

        // Rally points: SetRallyTarget with NULL clears the player's.
        void SetRallyPoint(int playerIndex, Entity* target, const Vector3& offset, int actingPlayerIndex);
        void SetRallyTarget(int playerIndex, Entity* target, int actingPlayerIndex);
        void ClearRallyPointsTo(const Entity& entity);
        void ShowRallyEffect(int playerIndex);
        // NULL for an index outside 0 to 9.
        const RallyPointInfo* GetRallyPoint(int playerIndex) const;
        AttachedEffect* GetRallyEffect() const { return m_RallyEffect.effect; }

        uint32_t GetCheckSum() const;
        void PrintRequestDebugText(std::vector<std::u16string>& lines) const;

        const RequestList& GetRequests() const { return m_Requests; }
        float GetSlotsUsedByCapitalShips(int playerIndex) const;
        float GetSlotsUsedByFrigates(int playerIndex) const;
        Entity* GetThisEntity() const { return m_pThisEntity; }

        // The player's factories of the kind at this well: star bases (for
        // frigates) first, then the finished (or, with includeUnfinished,
        // every living) ship-factory module of the planet when it is the
        // player's.
        void CollectFactories(EntityList& factories, int playerIndex, bool isCapitalShip,
                              bool includeUnfinished) const;

    private:
        struct RequestCheck
        {
            int playerIndex = -1;
            Price price;
            const ResearchPrerequisites* prerequisites = nullptr;
            float slotCount = 0.0f;
            bool isCapitalShip = false;
            bool alreadyQueued = false;
            bool showMessage = false;
            UISimulationContext::Enum context = UISimulationContext::Simulation;
        };

        template <class IO>
        void Transfer(IO& io);
        // False when CollectFactories would find nothing for the player
        // whatever includeUnfinished: it owns neither the planet nor a star
        // base among the well's (the wellParent, NULL without one).
        bool MayHaveFactories(const IParent* wellParent, int playerIndex, bool isCapitalShip) const;
        Galaxy* GetOwnGalaxy() const;
        IPlayer* PlayerAt(int playerIndex) const;
        int CheckRequest(const RequestCheck& check) const;
        int GetStatusFor(const EntityDefName& type, int playerIndex, bool isCapitalShip, bool alreadyQueued,
                         bool showMessage, bool ignoreSlots, UISimulationContext::Enum context) const;
        int CountFakeChanges(const EntityDefName* type, int playerIndex, bool isCapitalShip) const;
        float GetPendingSlotChange(int playerIndex) const;
        int CountRequestsOf(const EntityDefName& capitalShip, const EntityDefName& frigate, int playerIndex) const;
        Price ApplyPriceModifiers(const Price& price) const;
        float GetBuildTime(int playerIndex, const EntityDefName& capitalShipType,
                           const EntityDefName& frigateType) const;
        bool AddRequest(const EntityDefName& capitalShipType, const EntityDefName& frigateType, int playerIndex);
        void WriteForcedCheckSum(const char16_t* after) const;
        bool RemoveLastRequest(const EntityDefName& capitalShipType, const EntityDefName& frigateType,
                               int playerIndex, int actingPlayerIndex);
        RequestList::Iterator CancelRequest(RequestList::Iterator request);
        void CancelRequestsOfKind(bool isCapitalShip, int playerIndex);
        void UpdateSlotsUsed(int playerIndex);
        bool CanBeBuiltNow(const ShipRequest& request) const;
        void CompleteRequest(const ShipRequest& request, Entity* factory, GameEventType::Enum eventType,
                             const char16_t* textKey);
        static void ForgetShownRequest(Entity& factory);
        void StopRallyEffect();
        bool IsRallyCommandAllowed(int playerIndex, int actingPlayerIndex) const;

        Entity* m_pThisEntity;
        RequestList m_Requests;
        FloatPerNormalPlayerArray m_SlotsUsedByCapitalShips;
        FloatPerNormalPlayerArray m_SlotsUsedByFrigates;
        FixedArray<RallyPointInfo, MAX_NORMAL_PLAYERS> m_RallyPoints;
        ReferenceToRallyEffect m_RallyEffect;
        DynamicVector<FakeRequest, 1> m_fakeBuildRequests;
    };
}
