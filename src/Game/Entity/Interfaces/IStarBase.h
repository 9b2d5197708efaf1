#pragma once
// A star base: a station a ship builds with an ability, owned by its
// builder's player, sitting in a gravity well and grown by up to nine upgrade
// entities (IStarBaseUpgrade), created with it and released with it. Its
// properties are the sums of its upgrades' current stages (the shield
// mitigation the largest instead); only one upgrade progresses at a time,
// the one whose next stage was bought first.
//
// What other subsystems do when a stage changes the star base (the trade
// port registration with the owner, the culture of the gravity well) goes
// through the neutral hooks below, which the star base entity fills. The
// weapons, abilities and level meshes read the upgrade levels through
// GetUpgradePropertyValue.
//
// IStarBase (src/Game/Entity/Interfaces/) owns up to nine upgrade entities
// (IStarBaseUpgrade), made through Galaxy::CreateEntity when an ability
// creates the star base and handed back for release with it; its properties
// are the sums of the upgrades' current stages (the shield mitigation their
// largest). One upgrade progresses at a time, the one whose next stage was
// bought first. Queue and cancel commands act only for the star base's owner
// and are refused (reported, nothing paid) when a check fails; requests sent
// but not yet executed count in the user-interface context only. What a stage
// changes elsewhere (trade port registration, culture) leaves through hooks on
// IStarBase that the StarBase class answers: a star base is one of its owner's
// trade ports only while its upgrades give it trade income (ownership lists an
// entity as a trade port only while its ITradePort reports a rate above 0).
// The weapons, abilities and level meshes read the levels through
// GetUpgradePropertyValue.

#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Support/StarBaseUpgradeBoolPropertyType.h"
#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Game/Player/Price.h"
#include "Game/Player/UISimulationContext.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IStarBaseDef;

    class IStarBase
    {
    public:
        static constexpr int MAX_UPGRADES = 9;

        // Without an owner entity: the definition alone (the definition tables).
        IStarBase() = default;
        explicit IStarBase(Entity* owner) : m_pStarBaseOwner(owner) {}
        // Every upgrade is handed back to the galaxy for release.
        virtual ~IStarBase();
        IStarBase(const IStarBase&) = delete;
        IStarBase& operator=(const IStarBase&) = delete;

        // The definition part; NULL until the entity class gives it.
        virtual const IStarBaseDef* GetStarBaseDef() const { return nullptr; }
        // What the star base and its upgrades cost (a scuttle refunds a share):
        // the creating ability's resource cost and every upgrade's spent price.
        virtual Price GetTotalPrice() const;
        // The creating ability's cost when it is paid in resources (the
        // reference entity of "creationSourceAbility").
        Price GetCreationPrice() const;
        // Hooks of the players and the culture: a stage started or stopped
        // the trade income, or changed the culture spread (which the star
        // base's orbit body works its leading culture out again for).
        virtual void OnTradePortStarted() {}
        virtual void OnTradePortStopped() {}
        virtual void OnCultureSpreadRateChanged();
        // The string-table index of the name the owner's pool handed out
        // (-1 for none).
        virtual void OnNameChosen(int /*nameIndex*/) {}
        // The work of a functional star base that belongs to other
        // subsystems (the cargo ships of its trade port).
        virtual void OnFunctionalUpdate() {}

        // Set-up by the ability that creates the star base from the creator
        // (the constructor ship).
        void OnCreated(Entity* creator);
        // The level mesh, construction and scuttling, then, while
        // functional, the upgrades.
        void Update(float timeStep);
        void UpdateUpgrades(float timeStep);

        // NULL for i outside the list.
        Entity* GetStarBaseUpgrade(int i) const;
        int GetStarBaseUpgradeCount() const { return m_starBaseUpgrades.Size(); }
        int GetUsedUpgradePoints(bool includeQueued, UISimulationContext::Enum context) const;
        float GetUpgradePropertyValue(StarBaseUpgradePropertyType::Enum type, bool includeQueued) const;
        bool HasUpgradeBoolProperty(StarBaseUpgradeBoolPropertyType::Enum type) const;
        // The factor of upgrade stage times by who owns the gravity well.
        float GetBuildTimeScalar() const;

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        Entity* m_pStarBaseOwner = nullptr;
        FixedVector<Entity*, MAX_UPGRADES> m_starBaseUpgrades;
    };
}
