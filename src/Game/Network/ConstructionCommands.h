#pragma once
// The commands that build and scrap planet modules and buy levels: capital
// ship experience levels, capital ship ability levels, planet upgrade stages
// and star base upgrade stages. Each acts only on a unit its sender owns and
// repeats the unit's own eligibility check at its tick on every machine, so
// a request that no longer holds (or that a peer made up) changes nothing.
//
// The four level commands show their effect at once on the sending machine:
// PreExecute adds one entry to the unit's pending list and to the sender's
// pending resources, UndoPreExecute takes the oldest back. An entity that
// does not resolve adds nothing and takes nothing back, so the lists stay
// balanced. The module command has no provisional effect.

#include "Game/Entity/EntityDefName.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandID.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    // Builds count modules of a type at a planet of the sender, then toggles
    // the scuttling of the listed modules of the sender (its cancel button).
    class AddRemovePlanetModuleCommand final : public Command
    {
    public:
        AddRemovePlanetModuleCommand() : Command(CommandID::AddRemovePlanetModule) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int planetID = -1;
        GalaxyPosition pos;
        EntityDefName moduleType;
        int resourceAsteroidID = -1;
        unsigned int count = 0;
        bool assignPositions = false;
        EntityIDList removeEntityIDs;

    private:
        template <class IO>
        void Transfer(IO& io);
        void BuildModules(Galaxy& galaxy) const;
    };

    // Buys the next experience level of a capital ship (doIncrease) or
    // cancels the last one bought, which refunds it.
    class ChangeCapitalShipQueuedPurchasedLevelCommand final : public Command
    {
    public:
        ChangeCapitalShipQueuedPurchasedLevelCommand() : Command(CommandID::ChangeCapitalShipQueuedPurchasedLevel) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        int capitalShipID = -1;
        bool doIncrease = true;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Spends an ability point of a capital ship on the ability of a slot.
    class IncreaseCapitalAbilityLevelCommand final : public Command
    {
    public:
        IncreaseCapitalAbilityLevelCommand() : Command(CommandID::IncreaseCapitalAbilityLevel) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        int capitalShipID = -1;
        int abilityIndex = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Queues the next stage of a planet's upgrade path, or cancels the last
    // queued one (refunded).
    class ChangePlanetUpgradeQueuedLevelCommand final : public Command
    {
    public:
        ChangePlanetUpgradeQueuedLevelCommand() : Command(CommandID::ChangePlanetUpgradeQueuedLevel) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        int planetID = -1;
        int pathType = 0;
        bool doIncrease = true;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Queues the next stage of a star base upgrade, or cancels the last
    // queued one (refunded).
    class ChangeStarBaseUpgradeQueueCommand final : public Command
    {
    public:
        ChangeStarBaseUpgradeQueueCommand() : Command(CommandID::ChangeStarBaseUpgradeQueue) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        int upgradeEntityID = -1;
        bool isIncrease = true;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
