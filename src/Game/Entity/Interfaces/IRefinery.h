#pragma once
// The refinery of a refinery module, as far as cargo ships and the players'
// income need it: the resource extractors its ships fetch from, the
// controller that keeps those ships alive, and the metal or crystal it earns
// its owner per second (none until the refinery modules are built).

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/CargoShipController.h"
#include "Game/Entity/Support/Resource.h"

namespace Kvar
{
    class Archive;
    class CargoShipControllerDef;
    class Entity;

    class IRefinery
    {
    public:
        IRefinery(Entity* owner, const CargoShipControllerDef* cargoShipControllerDef)
            : m_CargoShipController(cargoShipControllerDef, owner)
        {
        }
        virtual ~IRefinery() = default;
        IRefinery(const IRefinery&) = delete;
        IRefinery& operator=(const IRefinery&) = delete;

        CargoShipController& GetCargoShipController() { return m_CargoShipController; }
        const CargoShipController& GetCargoShipController() const { return m_CargoShipController; }
        // The extractor modules the refinery takes from.
        EntityList& GetResourceExtractors() { return m_ResourceExtractors; }
        const EntityList& GetResourceExtractors() const { return m_ResourceExtractors; }
        void ClearResourceExtractors() { m_ResourceExtractors.Clear(); }
        void AddResourceExtractor(Entity& extractor) { m_ResourceExtractors.PushBack(&extractor); }
        virtual float GetIncome(Resource::Enum /*resource*/) const { return 0.0f; }

        // The saved state is the controller's.
        void Load(Archive& archive) { m_CargoShipController.Read(archive); }
        void Save(Archive& archive) const { const_cast<CargoShipController&>(m_CargoShipController).Write(archive); }

    private:
        CargoShipController m_CargoShipController;
        EntityList m_ResourceExtractors;
    };
}
