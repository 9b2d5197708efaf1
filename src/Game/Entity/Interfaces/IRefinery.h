#pragma once
// The refinery of a refinery module: the cargo ships it keeps in service and
// the extractor modules they fetch from. The owner's income rates rebuild
// the extractor list (and each asteroid's refinery count) at every rate
// update; what the refinery earns follows from those asteroids' refinery
// rates, shared when more refineries use an asteroid than it serves, and
// from how many of its ships are alive.
//
// Saved: the controller's keys ("cargoShips", "cargoShipRespawnTime"), then
// "resourceExtractors" (entity IDs).

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/CargoShipController.h"
#include "Game/Entity/Support/Resource.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class CargoShipControllerDef;
    class Entity;
    class IRefineryDef;

    class IRefinery
    {
    public:
        IRefinery(Entity* owner, const CargoShipControllerDef* cargoShipControllerDef)
            : m_pOwner(owner), m_CargoShipController(cargoShipControllerDef, owner)
        {
        }
        IRefinery(Entity* owner, const IRefineryDef* definition);
        virtual ~IRefinery() = default;
        IRefinery(const IRefinery&) = delete;
        IRefinery& operator=(const IRefinery&) = delete;

        CargoShipController& GetCargoShipController() { return m_CargoShipController; }
        const CargoShipController& GetCargoShipController() const { return m_CargoShipController; }
        // The extractor modules the refinery takes from.
        EntityList& GetResourceExtractors() { return m_ResourceExtractors; }
        const EntityList& GetResourceExtractors() const { return m_ResourceExtractors; }
        void ClearResourceExtractors() { m_ResourceExtractors.Clear(); }
        // An extractor already listed is reported and not listed again: the
        // income would count it twice.
        void AddResourceExtractor(Entity& extractor);

        // Per second, before the ships and modifiers: each listed extractor
        // on an asteroid of the resource adds the asteroid's refinery rate
        // times min(1, maxRefineryCount / refineryCount), nothing at a
        // refinery count of 0.
        float GetRefinedAmount(Resource::Enum resource) const;
        // The refined amount times the live ships' share of the maximum, the
        // planet's refinery buffs, the owner's ship capacity research and
        // the income speed.
        virtual float GetIncome(Resource::Enum resource) const;

        uint32_t GetCheckSum() const;
        virtual void Load(Archive& archive);
        virtual void Save(Archive& archive) const;

    private:
        Entity* m_pOwner;
        CargoShipController m_CargoShipController;
        EntityList m_ResourceExtractors;
    };
}
