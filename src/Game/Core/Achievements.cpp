/*
 * Grants achievements to the local player and keeps them in a file among the user's settings.
 * StartUp reads the thresholds and the saved state, then Update polls the player's counters at a
 * fixed tick interval and OnPlayerWon judges a won game. Both ask CanEarnAchievements before the
 * in-game checks, which then use the galaxy and the local player without testing them again. A
 * grant goes through CompleteAchievement, which ignores what is already held, so the checks can
 * simply repeat their conditions on each pass. The flags in m_Infos are shared by the checks, the
 * file and the completed fraction.
 */
#include "Game/Core/Achievements.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Archive/VersionedFileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/GameInfoFile.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/Directories.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Support/EntityCountType.h"
#include "Game/Entity/Support/PlanetBonuses.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/AllianceType.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/ResourceChangeContext.h"
#include "Game/Research/ResearchField.h"
#include "Game/Research/ResearchFloatModifierType.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        using Achievement = AchievementType;

        float ResourceTotal(const IPlayer& player, int resource, ResourceChangeContext::Enum context)
        {
            return player.GetResourceChangeTotals().GetAmount(context, resource);
        }

        // The array argument picks the tally: CURRENT for what the player has now, BUILT for what
        // was ever made, KILLED for what was destroyed.
        int EntityCount(const IPlayer& player, PlayerEntityCounts::Array array, EntityCountType::Enum type)
        {
            return player.GetPlayerEntityCounts().Get(array, type);
        }

        // A float threshold as the description shows it: rounded, and kept
        // in the int range (an unset one is huge).
        int RoundedThreshold(float value)
        {
            // Adding a half before rounding down sends halves upwards: 999.6 becomes 1000, 2.5
            // becomes 3 and -2.5 becomes -2.
            const float rounded = std::floor(value + 0.5f);
            // Converting a float outside the int range is undefined, so both ends are cut off
            // before the cast. 2147483520 is the largest float below 2 to the 31st, and from there
            // on the result is the largest int. The smallest int is written as a subtraction
            // because 2147483648 alone does not fit an int.
            return rounded >= 2147483520.0f ? 2147483647 : rounded <= -2147483648.0f ? -2147483647 - 1 : int(rounded);
        }
    }

    // The saved state of an achievement is this single flag. Read and Write have to keep the same
    // shape, or a saved file no longer reads back.
    void Achievements::AchievementInfo::Read(const char16_t* label, Archive& archive)
    {
        archive.ReadBool(label, m_IsCompleted);
    }

    void Achievements::AchievementInfo::Write(const char16_t* label, Archive& archive)
    {
        archive.WriteBool(label, m_IsCompleted);
    }

    // Ties the versioned file format to the array of flags. It holds a reference to the caller's
    // array, so loading changes the flags in place and the archive must not outlive them; Load and
    // Save use it only as a temporary.
    class Achievements::AchievementsVersionedFileArchive final : public VersionedFileArchive
    {
    public:
        AchievementsVersionedFileArchive(FileArchiveSystem& archives, const char16_t* path,
                                         FixedArray<AchievementInfo, AchievementType::EnumSize>& infos)
            : VersionedFileArchive(archives, path, CURRENT_VERSION), m_Infos(infos)
        {
        }

    private:
        // The version number is ignored, so one layout serves whatever version the file carries.
        // The loop has to visit the achievements in the same order as WriteVersioned.
        void ReadVersioned(Archive& archive, int) override
        {
            for (int type = 0; type < AchievementType::EnumSize; ++type)
            {
                archive.ReadSingleLine(AchievementType::ToName(type), m_Infos[type]);
            }
        }
        void WriteVersioned(Archive& archive) override
        {
            for (int type = 0; type < AchievementType::EnumSize; ++type)
            {
                archive.WriteSingleLine(AchievementType::ToName(type), m_Infos[type]);
            }
        }

        FixedArray<AchievementInfo, AchievementType::EnumSize>& m_Infos;
    };

    // Has to run before the checks, which need the thresholds and the resolved names. The
    // definition is loaded first because the names resolved below come out of it. The result of
    // Load is not looked at, so a file that cannot be loaded does not stop the start.
    void Achievements::StartUp()
    {
        LoadDef();
        Load();
        for (const EntityDefName* name : {&m_Def->techName, &m_Def->psiName, &m_Def->phaseName, &m_Def->pirateBaseName})
        {
            // An index of -1 marks a name that has not been looked up yet; names that already have
            // an index are left alone. IsRace and CheckPlanets later compare these names with
            // those of entity definitions.
            if (name->GetCachedIndex() == -1)
            {
                name->Resolve();
            }
        }
    }

    void Achievements::LoadDef()
    {
        ReadGameInfoFile(DEF_FILE_NAME, [this](Archive& archive) { m_Def->Read(archive); });
    }

    namespace
    {
        // Joins the settings directory and the file name. A backslash is added only when the
        // directory does not end in one, so both spellings lead to the same file.
        FixedString<260> GetUserFilePath()
        {
            FixedString<260> path = g_Core.GetDirectoryPath(Directories::Index::Setting);
            const int length = path.GetLength();
            // The length is tested first, since an empty path has no last character and the index
            // would be -1. An empty directory yields the bare file name.
            if (length > 0 && path.Get()[length - 1] != u'\\')
            {
                String::Append(path, u"\\");
            }
            String::Append(path, Achievements::FILE_NAME);
            return path;
        }
    }

    // Returns false when there is no archive system, leaving the flags untouched; otherwise the
    // outcome of reading the file is passed on.
    bool Achievements::Load()
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (archives == nullptr)
        {
            return false;
        }
        const FixedString<260> path = GetUserFilePath();
        return AchievementsVersionedFileArchive(*archives, path.Get(), *m_Infos).Load();
    }

    // Writes the flags of all the achievements, not just the newest one, so the file holds the
    // complete state after each call.
    bool Achievements::Save()
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (archives == nullptr)
        {
            return false;
        }
        const FixedString<260> path = GetUserFilePath();
        return AchievementsVersionedFileArchive(*archives, path.Get(), *m_Infos).Save();
    }

    // Returns the local player or null, and callers outside CanEarnAchievements rely on that
    // method having ruled null out.
    IPlayer* Achievements::GetLocalPlayer() const
    {
        if (m_pGalaxy == nullptr)
        {
            return nullptr;
        }
        const int local = m_pGalaxy->GetGame().GetLocalPlayerIndex();
        // The index has to fit both the setup slots and the galaxy's player list, because it is
        // used for both. In a galaxy of 4 players an index of 4 is refused even if the setup has
        // more slots, and a negative index means there is no local player.
        if (local < 0 || local >= PlayerSetup::SLOT_COUNT || local >= m_pGalaxy->GetPlayerCount())
        {
            return nullptr;
        }
        return PlayerOf(m_pGalaxy->GetPlayer(local));
    }

    // A player's race is told by the definition name of the player's entity. The galaxy is used
    // without a test, so this may be called only after CanEarnAchievements has succeeded.
    bool Achievements::IsRace(const IPlayer& player, const EntityDefName& name) const
    {
        const Entity* entity = m_pGalaxy->GetPlayer(player.GetPlayerIndex());
        return entity != nullptr && entity->GetDef() != nullptr && entity->GetDef()->name == name;
    }

    // Decides whether the running game counts at all. A true result also promises the callers a
    // galaxy and a local player.
    bool Achievements::CanEarnAchievements() const
    {
        // 1. and 2.
        if (m_pGalaxy == nullptr || !m_pGalaxy->GetGame().IsSimulationRunning() || GetLocalPlayer() == nullptr)
        {
            return false;
        }
        // 3.
        const GalaxySetup& galaxySetup = m_pGalaxy->GetGalaxySetup();
        // Previews and tutorials earn nothing here; a tutorial type of -1 stands for an ordinary
        // game.
        if (galaxySetup.isPreview || galaxySetup.tutorialType != -1)
        {
            return false;
        }
        // 4. At least two teams among the slots in the game.
        const PlayerSetup* setup = m_pGalaxy->GetGame().GetPlayerSetup();
        if (setup == nullptr)
        {
            return false;
        }
        const PlayerSetup& slots = *setup;
        // The first slot in the game sets the team to compare with, and hasTeam records that this
        // has happened, so -1 needs no special meaning as a team index. Slots with teams 0, 0 and
        // 1 return true at the third, while 2, 2 and 2 run through to false.
        int team = -1;
        bool hasTeam = false;
        for (int index = 0; index < PlayerSetup::SLOT_COUNT; ++index)
        {
            const PlayerSetupSlot& slot = slots.GetSlot(index);
            if (!slot.IsInGame())
            {
                continue;
            }
            if (!hasTeam)
            {
                team = slot.teamIndex;
                hasTeam = true;
            }
            else if (slot.teamIndex != team)
            {
                return true;
            }
        }
        return false;
    }

    void Achievements::Update()
    {
        // 1.
        if (g_TimeSystem.GetGameTimeTick() % CHECK_TICK_INTERVAL != 0)
        {
            return;
        }
        // 2.
        if (m_pGalaxy != nullptr && m_pGalaxy->GetGalaxySetup().isPreview)
        {
            CompleteAchievement(Achievement::HasPreviewedRandomGalaxy);
        }
        // 3. and 4.
        if (!CanEarnAchievements())
        {
            return;
        }
        // Not null, since CanEarnAchievements has just found the local player.
        const IPlayer* player = GetLocalPlayer();
        // Once the player's victory status is set, polling stops; the achievements for winning are
        // handed out by OnPlayerWon instead.
        if (player->GetVictoryStatus() != 0)
        {
            return;
        }
        // 5.
        RunPeriodicChecks(*player);
    }

    // Compares the player's present counters with the thresholds of the definition. The conditions
    // are worked out on each pass, even for achievements already held, because CompleteAchievement
    // does the filtering.
    void Achievements::RunPeriodicChecks(const IPlayer& player)
    {
        const AchievementsDef& def = *m_Def;
        auto completeIf = [this](bool condition, Achievement::Enum type) {
            if (condition)
            {
                CompleteAchievement(type);
            }
        };
        // 1. and 2.
        CheckResearch(player);
        CheckCapitalShipTypes(player);
        // 3.
        bool maxLevel = false;
        for (const Entity* ship : player.GetOwnedCapitalShips())
        {
            const ICapitalShip* capitalShip = ship != nullptr ? ship->GetICapitalShipPtr() : nullptr;
            // One ship at level 9 or above is enough, and the flag stays set for the rest of the
            // loop. Null entries and ships without the capital ship part are passed over.
            maxLevel = maxLevel || (capitalShip != nullptr && capitalShip->GetExperienceLevel() >= 9);
        }
        completeIf(maxLevel, Achievement::HasReachedMaxCapitalShipLevel);
        // 4.
        using Counts = PlayerEntityCounts;
        const int squads = EntityCount(player, Counts::CURRENT, EntityCountType::AllSquads);
        // Strictly more squads than the threshold are needed: with 10 set, 10 squads are not
        // enough and 11 are. The sign is tested first because a count of -1 would turn into
        // 4294967295 as unsigned and pass.
        completeIf(squads >= 0 && unsigned(squads) > def.squadsBuilt, Achievement::HasBuiltSquads);
        // 5. and 6.
        const PlayerShipSlots slots = player.GetShipSlots();
        // Needs both the research and the use of it. The modifier is rounded down, so 7.9 fails,
        // and no slot may be left: 16 of 16 used passes, 15 of 16 does not. Using more than the
        // maximum passes too.
        completeIf(std::floor(player.GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipMaxSlotLevel)) >=
                           8.0f &&
                       slots.maxCapitalShipSlots - slots.usedCapitalShipSlots <= 0.0f,
                   Achievement::HasMaxedCapitalShipSlots);
        // The same pair of conditions for supply, where capital ships and frigates draw on one
        // pool: a maximum of 100 with 40 and 60 used leaves 0 and passes.
        completeIf(std::floor(player.GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlotLevel)) >= 8.0f &&
                       slots.maxSupplySlots - (slots.usedSupplySlotsByCapitalShips + slots.usedSupplySlotsByFrigates) <=
                           0.0f,
                   Achievement::HasMaxedShipSlots);
        // 7. to 9.
        completeIf(std::floor(player.GetMiscStat(PlayerStats::MISC_QUESTS_COMPLETED)) >= float(def.questsCompleted),
                   Achievement::HasDoneQuests);
        completeIf(player.HasTravelledStarLane(), Achievement::HasTravelledStarLane);
        completeIf(player.HasTravelledAnyWormHole(), Achievement::HasTravelledWormHole);
        // 10.
        using Context = ResourceChangeContext;
        // Gifts are measured by what the player lost in transfers to others, added up in the
        // totals, so several small gifts count like one large one.
        completeIf(ResourceTotal(player, Resource::Credits, Context::LostToPlayerTransfer) >= def.giveAmountCredits,
                   Achievement::HasGivenCredits);
        completeIf(ResourceTotal(player, Resource::Metal, Context::LostToPlayerTransfer) >= def.giveAmountMetal,
                   Achievement::HasGivenMetal);
        completeIf(ResourceTotal(player, Resource::Crystal, Context::LostToPlayerTransfer) >= def.giveAmountCrystal,
                   Achievement::HasGivenCrystal);
        // 11.
        CheckAlliances(player);
        // 12. to 19.
        completeIf(player.GetMiscStat(PlayerStats::MISC_PLANET_POPULATION) >= def.population, Achievement::HasPopulation);
        completeIf(ResourceTotal(player, Resource::Credits, Context::GainedFromPlanetIncome) >= def.taxIncome,
                   Achievement::HasMadeTaxIncome);
        completeIf(ResourceTotal(player, Resource::Metal, Context::GainedFromResourceAsteroid) >= def.metalIncome,
                   Achievement::HasMadeMetalIncome);
        completeIf(ResourceTotal(player, Resource::Crystal, Context::GainedFromResourceAsteroid) >= def.crystalIncome,
                   Achievement::HasMadeCrystalIncome);
        completeIf(ResourceTotal(player, Resource::Credits, Context::GainedFromCargoShip) >= def.tradeIncome,
                   Achievement::HasMadeTradeIncome);
        // Metal and crystal brought by cargo ships share one threshold: 600 metal and 400 crystal
        // together meet a threshold of 1000. Credits from cargo ships belong to the trade income
        // above.
        completeIf(ResourceTotal(player, Resource::Metal, Context::GainedFromCargoShip) +
                           ResourceTotal(player, Resource::Crystal, Context::GainedFromCargoShip) >=
                       def.refineryIncome,
                   Achievement::HasMadeRefineryIncome);
        // The threshold is a fraction and the statistic a percentage, hence the factor: 0.25 in
        // the definition asks for 25.
        completeIf(player.GetMiscStat(PlayerStats::MISC_OVERALL_CULTURE_PERCENTAGE) >= def.galaxyCulturePerc * 100.0f,
                   Achievement::HasUsedCulture);
        completeIf(player.GetMiscStat(PlayerStats::MISC_PLANET_BOMBING_DAMAGE_DONE) >= def.planetBombingDamage,
                   Achievement::HasBombedPlanet);
        // 20.
        struct KillRule
        {
            Achievement::Enum type;
            EntityCountType::Enum counted;
            // A pointer to a member, so a row names the field that holds its threshold while the
            // value itself is read from the loaded definition when the rule is checked.
            unsigned int AchievementsDef::*threshold;
        };
        // A new kill achievement of this kind needs a row here and a case in GetDescription, where
        // its number is put into the text.
        static constexpr KillRule KILL_RULES[] = {
            {Achievement::HasKilledCapitalShips, EntityCountType::AllCapitalShips, &AchievementsDef::capitalShipsKilled},
            {Achievement::HasKilledFrigates, EntityCountType::AllFrigates, &AchievementsDef::frigatesKilled},
            {Achievement::HasKilledModules, EntityCountType::AllModules, &AchievementsDef::modulesKilled},
            {Achievement::HasKilledFighters, EntityCountType::AllFighters, &AchievementsDef::fightersKilled},
            {Achievement::HasKilledTradeShips, EntityCountType::FrigateTradeShip, &AchievementsDef::tradeShipsKilled},
            {Achievement::HasKilledRefineryShips, EntityCountType::FrigateRefineryShip, &AchievementsDef::refineryShipsKilled},
            {Achievement::HasKilledModuleConstructors, EntityCountType::FrigateConstructor,
             &AchievementsDef::moduleConstructorShipsKilled},
        };
        for (const KillRule& rule : KILL_RULES)
        {
            const int killed = EntityCount(player, Counts::KILLED, rule.counted);
            // Reaching the threshold is enough, so 50 kills satisfy 50. As with the squads, a
            // negative count is ruled out before the cast to unsigned.
            completeIf(killed >= 0 && unsigned(killed) >= def.*rule.threshold, rule.type);
        }
        // 21. Strictly more.
        completeIf(player.GetMiscStat(PlayerStats::MISC_PIRATES_KILLED) > float(def.piratesKilled),
                   Achievement::HasKilledPirates);
        // 22.
        CheckPlanets(player);
        // 23. and 24.
        completeIf(ResourceTotal(player, Resource::Metal, Context::GainedFromStockMarketPurchase) >= def.metalBought,
                   Achievement::HasBoughtMetal);
        // Sales to the market are measured by the goods given up, not by the credits received for
        // them. The sales to players further down go by credits instead.
        completeIf(ResourceTotal(player, Resource::Metal, Context::LostToStockMarketPurchase) >= def.metalSoldToMarket,
                   Achievement::HasSoldMetalToMarket);
        completeIf(ResourceTotal(player, Resource::Crystal, Context::GainedFromStockMarketPurchase) >= def.crystalBought,
                   Achievement::HasBoughtCrystal);
        completeIf(ResourceTotal(player, Resource::Crystal, Context::LostToStockMarketPurchase) >= def.crystalSoldToMarket,
                   Achievement::HasSoldCrystalToMarket);
        completeIf(ResourceTotal(player, Resource::Credits, Context::GainedFromStockMarketBucketPurchase) >=
                       def.creditsFromSellingToPlayers,
                   Achievement::HasSoldResourcesToPlayers);
        completeIf(ResourceTotal(player, Resource::Credits, Context::LostToBountyIncrease) >= def.bountyIncreased,
                   Achievement::HasIncreasedBounty);
    }

    // Sorts the player's research subjects by field into finished and unfinished ones, then looks
    // at the fields that have nothing unfinished. The combat and non-combat achievements also
    // depend on the player's race.
    void Achievements::CheckResearch(const IPlayer& player)
    {
        FixedArray<int, ResearchField::EnumSize> complete;
        FixedArray<int, ResearchField::EnumSize> incomplete;
        for (int field = 0; field < ResearchField::EnumSize; ++field)
        {
            complete[field] = 0;
            incomplete[field] = 0;
        }
        for (const Entity* subjectEntity : player.GetResearchSubjects())
        {
            const IResearchSubject* subject = subjectEntity != nullptr ? subjectEntity->GetIResearchSubjectPtr() : nullptr;
            const IResearchSubjectDefinition* def = subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
            // Subjects without a definition count on neither side. The range test protects the two
            // arrays, which are indexed by the field.
            if (def == nullptr || def->researchField < 0 || def->researchField >= ResearchField::EnumSize)
            {
                continue;
            }
            // The subject's own level already counts an owned artifact and a
            // tier without labs.
            int level = subject->GetCurrentLevel();
            // A subject that depends on labs counts as not researched while its tier is above the
            // player's current one: a tier 3 subject at current tier 2 is taken as level 0 even if
            // it was fully researched. Losing labs can thus turn a finished field into an
            // unfinished one.
            if (def->onlyWorksIfTierLabsExist && level > 0 && def->tier > player.GetCurrentTier(def->researchField))
            {
                level = 0;
            }
            (level == def->maxNumResearchLevels ? complete : incomplete)[def->researchField] += 1;
        }
        struct RaceRule
        {
            const EntityDefName& race;
            Achievement::Enum combat;
            Achievement::Enum nonCombat;
        };
        // Unlike the other rule tables this one is not static, because its rows refer to names
        // inside this object's definition.
        const RaceRule races[] = {
            {m_Def->techName, Achievement::HasResearchedAllCombatTech, Achievement::HasResearchedAllNonCombatTech},
            {m_Def->psiName, Achievement::HasResearchedAllCombatPsi, Achievement::HasResearchedAllNonCombatPsi},
            {m_Def->phaseName, Achievement::HasResearchedAllCombatPhase, Achievement::HasResearchedAllNonCombatPhase},
        };
        for (int field = 0; field < ResearchField::EnumSize; ++field)
        {
            // A single subject below its highest level rules the field out: 11 finished and 1
            // unfinished grant nothing.
            if (incomplete[field] != 0)
            {
                continue;
            }
            if (field == ResearchField::Combat && complete[ResearchField::Defense] == 0 &&
                complete[ResearchField::NonCombat] == 0)
            {
                for (const RaceRule& rule : races)
                {
                    if (IsRace(player, rule.race))
                    {
                        CompleteAchievement(rule.combat);
                    }
                }
            }
            else if (field == ResearchField::NonCombat && complete[ResearchField::Defense] == 0 &&
                     complete[ResearchField::Combat] == 0)
            {
                for (const RaceRule& rule : races)
                {
                    if (IsRace(player, rule.race))
                    {
                        CompleteAchievement(rule.nonCombat);
                    }
                }
            }
            else if (field == ResearchField::Artifact)
            {
                CompleteAchievement(Achievement::HasFoundEveryArtifact);
            }
        }
    }

    // Asks whether the player owns at least one ship of each type on the first page of the race's
    // capital ship list. Only ships owned at this moment are looked at, so the whole set has to
    // exist at the same time; a type that was built and lost again does not count.
    void Achievements::CheckCapitalShipTypes(const IPlayer& player)
    {
        const IPlayerDef* race = player.GetDefinition();
        if (race == nullptr)
        {
            return;
        }
        bool all = true;
        for (const EntityDefName& type : race->entities.capitalShipInfo.page[0])
        {
            bool owned = false;
            for (const Entity* ship : player.GetOwnedCapitalShips())
            {
                // Ships are matched to the type by definition name, and one match settles it, so
                // further ships of the same type change nothing.
                if (ship != nullptr && ship->GetDef() != nullptr && ship->GetDef()->name == type)
                {
                    owned = true;
                    break;
                }
            }
            // The first type without a ship decides the answer, so the remaining types need not be
            // searched.
            if (!owned)
            {
                all = false;
                break;
            }
        }
        if (!all)
        {
            return;
        }
        // The race selects which achievement is granted. A player whose race matches none of the
        // three names gets nothing, even with a full set.
        if (IsRace(player, m_Def->techName))
        {
            CompleteAchievement(Achievement::HasBuiltEveryCapitalShipTypeTech);
        }
        if (IsRace(player, m_Def->psiName))
        {
            CompleteAchievement(Achievement::HasBuiltEveryCapitalShipTypePsi);
        }
        if (IsRace(player, m_Def->phaseName))
        {
            CompleteAchievement(Achievement::HasBuiltEveryCapitalShipTypePhase);
        }
    }

    // Grants an achievement for each kind of alliance the player has with any other player in the
    // game. Nothing is granted when the game's options lock the teams.
    void Achievements::CheckAlliances(const IPlayer& player)
    {
        if (m_pGalaxy->GetGalaxySetup().gameOptions.areTeamsLocked)
        {
            return;
        }
        const PlayerSetup* setup = m_pGalaxy->GetGame().GetPlayerSetup();
        if (setup == nullptr)
        {
            return;
        }
        // Pairs an alliance type with its achievement, so supporting another type means adding a
        // row.
        static constexpr struct
        {
            AllianceType::Enum alliance;
            Achievement::Enum achievement;
        } RULES[] = {
            {AllianceType::CeaseFire, Achievement::HasFormedAllianceCeaseFire},
            {AllianceType::PeaceTreaty, Achievement::HasFormedAlliancePeaceTreaty},
            {AllianceType::Trade, Achievement::HasFormedAllianceTrade},
            {AllianceType::InternalVision, Achievement::HasFormedAllianceInternalVision},
            {AllianceType::ExternalVision, Achievement::HasFormedAllianceExternalVision},
        };
        for (int index = 0; index < PlayerSetup::SLOT_COUNT; ++index)
        {
            // The player's own slot is left out, so that no relation of the player to itself can
            // count, and slots that are not in the game are skipped.
            if (index == player.GetPlayerIndex() || !setup->GetSlot(index).IsInGame())
            {
                continue;
            }
            // The loop goes on after a match, as one partner can satisfy several rows. The
            // partners need not be the same either: peace with one player and trade with another
            // grant both in a single pass.
            for (const auto& rule : RULES)
            {
                if (player.IsAllied(index, rule.alliance, UISimulationContext::Simulation))
                {
                    CompleteAchievement(rule.achievement);
                }
            }
        }
    }

    // Looks at the planets the player owns now, first one by one for special planets and then by
    // their number.
    void Achievements::CheckPlanets(const IPlayer& player)
    {
        for (const Entity* planet : player.GetOwnedPlanets())
        {
            if (planet == nullptr)
            {
                continue;
            }
            // A former pirate base is recognised by the name of its definition, which StartUp has
            // resolved.
            if (planet->GetDef() != nullptr && planet->GetDef()->name == m_Def->pirateBaseName)
            {
                CompleteAchievement(Achievement::HasColonizedPiratePlanet);
            }
            const IPlanet* iPlanet = planet->GetIPlanetPtr();
            const PlanetBonuses* bonuses = iPlanet != nullptr ? iPlanet->GetPlanetBonuses() : nullptr;
            // Planets without the planet part or without bonuses are passed over; any amount above
            // 0 is enough.
            if (bonuses != nullptr && bonuses->GetIntBonus(PlanetBonusIntType::SpacePonies) > 0)
            {
                CompleteAchievement(Achievement::HasFoundSpacePonies);
            }
        }
        // Reaching the number is enough, so 20 planets satisfy a threshold of 20. The size is cast
        // to match the unsigned threshold.
        if (unsigned(player.GetOwnedPlanets().Size()) >= m_Def->planetsColonized)
        {
            CompleteAchievement(Achievement::HasColonizedPlanets);
        }
    }

    // Hands out the achievements for a win. It has to be called while the simulation still runs,
    // because CanEarnAchievements refuses a stopped game and nothing would be granted.
    void Achievements::OnPlayerWon(const Entity* playerEntity)
    {
        // 1.
        if (!CanEarnAchievements())
        {
            return;
        }
        const IPlayer* player = GetLocalPlayer();
        // The winner is compared by address with the local player's entity, so the victory of
        // another player, even a teammate, grants nothing through that call.
        if (playerEntity == nullptr || playerEntity != m_pGalaxy->GetPlayer(player->GetPlayerIndex()))
        {
            return;
        }
        // 2.
        if (IsRace(*player, m_Def->techName))
        {
            CompleteAchievement(Achievement::HasWonAsTech);
        }
        else if (IsRace(*player, m_Def->psiName))
        {
            CompleteAchievement(Achievement::HasWonAsPsi);
        }
        else if (IsRace(*player, m_Def->phaseName))
        {
            CompleteAchievement(Achievement::HasWonAsPhase);
        }
        // 3.
        const PlayerSetup* slots = m_pGalaxy->GetGame().GetPlayerSetup();
        // The race achievement above needs no setup and has been granted by now; everything below
        // depends on the slots.
        if (slots == nullptr)
        {
            return;
        }
        const PlayerSetup& setup = *slots;
        // Comes on top of the race achievement: a random pick that turned out as one of the three
        // races earns both.
        if (setup.GetSlot(player->GetPlayerIndex()).isRaceRandom)
        {
            CompleteAchievement(Achievement::HasWonAsRandom);
        }
        // 4. Created, not current: units made and lost still count.
        using Counts = PlayerEntityCounts;
        static constexpr struct
        {
            Achievement::Enum achievement;
            EntityCountType::Enum counted;
        } WITHOUT[] = {
            {Achievement::HasWonWithNoCapitalShips, EntityCountType::AllCapitalShips},
            {Achievement::HasWonWithNoFrigates, EntityCountType::AllFrigates},
            {Achievement::HasWonWithNoSquads, EntityCountType::AllSquads},
            {Achievement::HasWonWithNoTacticalModules, EntityCountType::AllTacticalModules},
        };
        for (const auto& rule : WITHOUT)
        {
            // The rows are independent of each other, so a player who built neither capital ships
            // nor squads earns both achievements from one win.
            if (EntityCount(*player, Counts::BUILT, rule.counted) == 0)
            {
                CompleteAchievement(rule.achievement);
            }
        }
        // 5.
        int opponents = 0;
        bool hasFriend = false;
        for (int index = 0; index < PlayerSetup::SLOT_COUNT; ++index)
        {
            const PlayerSetupSlot& slot = setup.GetSlot(index);
            if (!slot.IsInGame() || index == player->GetPlayerIndex())
            {
                continue;
            }
            // Friends are looked for before the kind of slot is tested, so a friendly human weighs
            // as much as a friendly computer player.
            hasFriend = hasFriend || player->IsFriendlyPlayer(index);
            // Only computer players at the two listed difficulties are counted. Humans and other
            // computer players neither add to the number nor spoil it: two Hard and one at another
            // difficulty give 2.
            if (slot.status == PlayerSetupSlotStatus::AI &&
                (slot.aiDifficulty == PlayerAIDifficulty::Hard || slot.aiDifficulty == PlayerAIDifficulty::Unfair))
            {
                ++opponents;
            }
        }
        // A single friendly player cancels the whole group of achievements, however many opponents
        // were counted.
        if (hasFriend)
        {
            return;
        }
        static constexpr Achievement::Enum AGAINST[] = {Achievement::HasWonAgainst1AI, Achievement::HasWonAgainst2AI,
                                                 Achievement::HasWonAgainst3AI, Achievement::HasWonAgainst4AI};
        // The achievements add up: 3 opponents grant those for 1, 2 and 3 at once. More than 4
        // opponents bring nothing further.
        for (int count = 1; count <= 4; ++count)
        {
            if (opponents >= count)
            {
                CompleteAchievement(AGAINST[count - 1]);
            }
        }
    }

    // The one place where an achievement is granted: it sets the flag, announces the achievement
    // and saves. Calling it again for the same type does nothing, which the repeated checks depend
    // on.
    void Achievements::CompleteAchievement(AchievementType::Enum type)
    {
        // The range test has to come first, as the second half uses the type as an index. An
        // achievement already held ends here, which avoids a second message and another write of
        // the file.
        if (!Verify(type >= 0 && type < AchievementType::EnumSize) || (*m_Infos)[type].m_IsCompleted)
        {
            return;
        }
        (*m_Infos)[type].m_IsCompleted = true;
        // The title's format is a string-table text: only a "%s" format
        // takes the name.
        FixedString<256> title;
        String::FormatWithOneText(title, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_ACHIEVEMENTCOMPLETED"),
                                  g_StringSystem.GetString(m_Def->uiInfo[type].name.Get()));
        FixedString<256> description;
        // GetDescription formats into a larger buffer than this one, so a long text is cut to fit.
        // The copy also frees the message from the temporary text that method returns.
        description.SetTruncated(GetDescription(type));
        // Without an event system the message is dropped, but the achievement stays set and is
        // still saved.
        if (m_pGameEvents != nullptr)
        {
            m_pGameEvents->AddGameEvent(GameEvent(title.Get(), description.Get(), type));
        }
        // Saved at once rather than at the end of the game, so that a later crash does not cost
        // the player the achievement. The result is not checked; if writing fails, the flag still
        // holds in memory and goes into the next save.
        Save();
    }

    // Builds the text for an achievement by putting its threshold into the string-table text. The
    // numbers come from the same definition the checks use, so text and rule change together. The
    // result is a temporary string that callers should copy if they keep it.
    const char16_t* Achievements::GetDescription(AchievementType::Enum type) const
    {
        if (!Verify(type >= 0 && type < AchievementType::EnumSize))
        {
            return u"";
        }
        const AchievementsDef& def = *m_Def;
        FixedString<64> number;
        switch (type)
        {
        // The counts are unsigned in the definition and are cast because %d expects an int.
        case Achievement::HasBuiltSquads: String::Format(number, u"%d", int(def.squadsBuilt)); break;
        case Achievement::HasDoneQuests: String::Format(number, u"%d", int(def.questsCompleted)); break;
        case Achievement::HasKilledFrigates: String::Format(number, u"%d", int(def.frigatesKilled)); break;
        case Achievement::HasKilledCapitalShips: String::Format(number, u"%d", int(def.capitalShipsKilled)); break;
        case Achievement::HasKilledModules: String::Format(number, u"%d", int(def.modulesKilled)); break;
        case Achievement::HasKilledFighters: String::Format(number, u"%d", int(def.fightersKilled)); break;
        case Achievement::HasKilledPirates: String::Format(number, u"%d", int(def.piratesKilled)); break;
        case Achievement::HasKilledTradeShips: String::Format(number, u"%d", int(def.tradeShipsKilled)); break;
        case Achievement::HasKilledRefineryShips: String::Format(number, u"%d", int(def.refineryShipsKilled)); break;
        case Achievement::HasKilledModuleConstructors:
            String::Format(number, u"%d", int(def.moduleConstructorShipsKilled));
            break;
        case Achievement::HasColonizedPlanets: String::Format(number, u"%d", int(def.planetsColonized)); break;
        // Float thresholds are shown as whole numbers, so 999.6 reads as 1000 although the check
        // compares with 999.6.
        case Achievement::HasGivenCredits: String::Format(number, u"%d", RoundedThreshold(def.giveAmountCredits)); break;
        case Achievement::HasGivenMetal: String::Format(number, u"%d", RoundedThreshold(def.giveAmountMetal)); break;
        case Achievement::HasGivenCrystal: String::Format(number, u"%d", RoundedThreshold(def.giveAmountCrystal)); break;
        case Achievement::HasPopulation: String::Format(number, u"%d", RoundedThreshold(def.population)); break;
        case Achievement::HasMadeTaxIncome: String::Format(number, u"%d", RoundedThreshold(def.taxIncome)); break;
        case Achievement::HasMadeTradeIncome: String::Format(number, u"%d", RoundedThreshold(def.tradeIncome)); break;
        case Achievement::HasMadeMetalIncome: String::Format(number, u"%d", RoundedThreshold(def.metalIncome)); break;
        case Achievement::HasMadeCrystalIncome: String::Format(number, u"%d", RoundedThreshold(def.crystalIncome)); break;
        case Achievement::HasMadeRefineryIncome: String::Format(number, u"%d", RoundedThreshold(def.refineryIncome)); break;
        case Achievement::HasBombedPlanet: String::Format(number, u"%d", RoundedThreshold(def.planetBombingDamage)); break;
        case Achievement::HasBoughtMetal: String::Format(number, u"%d", RoundedThreshold(def.metalBought)); break;
        case Achievement::HasSoldMetalToMarket:
            String::Format(number, u"%d", RoundedThreshold(def.metalSoldToMarket));
            break;
        case Achievement::HasBoughtCrystal: String::Format(number, u"%d", RoundedThreshold(def.crystalBought)); break;
        case Achievement::HasSoldCrystalToMarket:
            String::Format(number, u"%d", RoundedThreshold(def.crystalSoldToMarket));
            break;
        case Achievement::HasSoldResourcesToPlayers:
            String::Format(number, u"%d", RoundedThreshold(def.creditsFromSellingToPlayers));
            break;
        case Achievement::HasIncreasedBounty: String::Format(number, u"%d", RoundedThreshold(def.bountyIncreased)); break;
        // The fraction is shown as a percentage, so 0.25 gives 25 followed by a percent sign; the
        // doubled sign in the format prints one.
        case Achievement::HasUsedCulture: String::Format(number, u"%.0f%%", double(def.galaxyCulturePerc) * 100.0); break;
        // Achievements without a threshold, such as those for winning, put no number into their
        // text.
        default: break;
        }
        FixedString<512> description;
        String::FormatWithOneText(description, g_StringSystem.GetString(m_Def->uiInfo[type].desc.Get()), number.Get());
        // The local buffer ends with this method, so the text is handed on through a temporary
        // one. It is passed as an argument and not as the format, because a text that contains a
        // percent sign, as the culture one can, would otherwise be read as a format.
        return String::FormatTemp(u"%s", description.Get());
    }

    // Gives the share of completed achievements, from 0 for none to 1 for all.
    float Achievements::GetCompletedFraction() const
    {
        int completed = 0;
        for (const AchievementInfo& info : *m_Infos)
        {
            completed += info.m_IsCompleted ? 1 : 0;
        }
        // 21 completed achievements give 21 / 63, about 0.333. The divisor has to equal the number
        // of achievements, or a full set would no longer come out as exactly 1.
        return float(double(completed) / 63.0);
    }
}
