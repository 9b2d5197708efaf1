#pragma once
// Players with the real economy, rates and bounties, whose research
// modifiers, pacts and pirate flag the test sets and whose statistics
// bookings are kept as lines ("LostToShipPurchase Credits -100"), made the
// generator's way: ten normal players of one race through the world's player
// system (the setup's slots say which take part), then the npc players.

#include "Engine/Debug/GccWarnings.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlotStatus.h"

#include "Support/RecordDefinitions.h"
#include "Support/TestWorld.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    class EconomyPlayer final : public Entity, public IArchive, public ICheckSum, public IPlayer
    {
    public:
        explicit EconomyPlayer(PlayerDef& def)
            : Entity(&def)
            , IPlayer(this, &def.playerDef)
        {
        }
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IPlayer)

        void Load(Archive& archive) override { IPlayer::Read(archive); }
        void Save(Archive& archive) override { IPlayer::Write(archive); }
        uint32_t GetCheckSum() const override { return IPlayer::GetCheckSum(); }
        void WriteCheckSumText() const override {}

        float GetResearchFloatModifier(ResearchFloatModifierType::Enum type) const override
        {
            return research[size_t(type)];
        }
        float GetQueuedResearchFloatModifier(ResearchFloatModifierType::Enum type) const override
        {
            return queuedResearch[size_t(type)];
        }
        bool HasAllianceFlagInContext(int other, AllianceType::Enum type, UISimulationContext::Enum) const override
        {
            return pacts.count({other, type}) != 0;
        }
        bool IsPirateRaider() const override { return isPirateRaider; }
        // A context of -1 books nothing.
        void AddResourceChange(ResourceChangeContext::Enum context, Resource::Enum resource, float amount) override
        {
            if (context == ResourceChangeContext::Invalid)
            {
                return;
            }
            char number[32];
            std::snprintf(number, sizeof(number), "%g", double(amount) + 0.0);
            std::string line = Narrow(ResourceChangeContextToString(context));
            // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
            KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
            line += " " + Narrow(resource >= 0 && resource < 3 ? ResourceToString(resource) : u"Invalid");
            KVAR_GCC_IGNORE_END
            booked.push_back(line + " " + number);
        }
        void SendTaunt(int kind, const Entity&) override { taunts.push_back(kind); }
        // Each gift heard, as "giver>receiver resource amount", also kept in
        // giftLog (shared by the players the test gives it to) with this
        // player's index in front, so that the order shows.
        void OnResourceGift(int giver, int receiver, int resource, float amount) override
        {
            char line[64];
            std::snprintf(line, sizeof(line), "%d>%d %d %g", giver, receiver, resource, double(amount));
            gifts.push_back(line);
            if (giftLog != nullptr)
            {
                giftLog->push_back(std::to_string(GetPlayerIndex()) + ": " + line);
            }
        }

        std::array<float, ResearchFloatModifierType::EnumSize> research{};
        // With the queued research counted as done.
        std::array<float, ResearchFloatModifierType::EnumSize> queuedResearch{};
        std::set<std::pair<int, AllianceType::Enum>> pacts;
        bool isPirateRaider = false;
        std::vector<std::string> booked;
        std::vector<int> taunts;
        std::vector<std::string> gifts;
        std::vector<std::string>* giftLog = nullptr;

    private:
        static std::string Narrow(const char16_t* text)
        {
            std::string narrow;
            for (; text != nullptr && *text != 0; ++text)
            {
                narrow += char(*text);
            }
            return narrow;
        }
    };

    struct EconomyTestGame
    {
        // Slots 0 to inGame - 1 are AI, the rest Available. addRecords adds
        // further definitions and fills the race before they are loaded.
        using AddRecords = std::function<void(RecordDefinitions& records, PlayerDef& race)>;
        explicit EconomyTestGame(int inGame = 3, int npcCount = 0, const AddRecords& addRecords = {})
        {
            records.Register<EconomyPlayer, PlayerDef>(EntityType::Player);
            PlayerDef& race = records.Add<PlayerDef>(EntityType::Player, u"RaceA");
            if (addRecords)
            {
                addRecords(records, race);
            }
            records.Load();
            world = std::make_unique<TestWorld>();
            PlayerSetup setup;
            for (int i = 0; i < inGame; ++i)
            {
                setup.GetSlot(i).status = PlayerSetupSlotStatus::AI;
            }
            SetSetup(setup);
            for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
            {
                world->playerSystem.CreateNormalPlayer(i, u"RaceA");
            }
            for (int i = 0; i < npcCount; ++i)
            {
                Entity* npc = world->Create(u"RaceA");
                npc->GetIPlayerPtr()->SetIndex(PlayerSystem::NORMAL_PLAYER_COUNT + i);
                world->playerSystem.AddNpcPlayer(*npc);
            }
            world->playerSystem.OnPlayersCreated();
        }

        // The same setup for the player system and the in-game checks.
        void SetSetup(const PlayerSetup& setup)
        {
            world->playerSystem.SetPlayerSetup(setup);
            world->playerSetup = setup;
        }

        EconomyPlayer& Player(int index)
        {
            return static_cast<EconomyPlayer&>(*world->playerSystem.GetAnyPlayer(index));
        }

        RecordDefinitions records;
        std::unique_ptr<TestWorld> world;
    };
}
