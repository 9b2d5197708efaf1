/*
 * Takes players' orders for capital ships and frigates, checks and charges them, builds them up at
 * the factories of a gravity well and brings the finished ships into the game. A request passes
 * CheckRequest, is paid for in AddRequest and waits in m_Requests until Update gives it to a
 * factory; CompleteRequest and CreateShip then make the ship, place it and send it to the rally
 * point. Slot sums per player are derived from the queue, so a change to it is followed by
 * UpdateSlotsUsed. Fake requests count just for the user interface, and random draws come from the
 * deterministic stream.
 */
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildEffectHolder.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipBuilderFactory.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/CanRequestShipStatus.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Entity/Support/ShipBuilderOrders.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PlanetSystem.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerDefEntities.h"
#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Space/GalaxyBasis.h"
#include "Game/Space/GalaxyOrientation.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include <utility>

namespace Kvar
{
    namespace
    {
        // Research modifiers scale a value by 1 / (1 + x) above 0 and 1 - x below.
        float Scale(float modifier) { return modifier >= 0.0f ? 1.0f / (1.0f + modifier) : 1.0f - modifier; }

        // The numbers come from the definition of the entity that GetEntityRefForPlayer returns,
        // so no ship has to be built first. Any missing link, be it system, type, entity or ship
        // part, gives null, which the callers turn into a slot count, price or build time of zero.
        const ICapitalShipDefinition* CapitalShipDefOf(const EntityDefName& type, int playerIndex)
        {
            if (g_EntitySystem == nullptr || !type.IsValid())
            {
                return nullptr;
            }
            const Entity* ref = g_EntitySystem->GetEntityRefForPlayer(type, playerIndex);
            const ICapitalShip* ship = ref != nullptr ? ref->GetICapitalShipPtr() : nullptr;
            return ship != nullptr ? ship->GetCapitalShipDef() : nullptr;
        }

        // Works as CapitalShipDefOf does but asks for the frigate part, so a type whose entity has
        // no such part ends in null.
        const IFrigateDefinition* FrigateDefOf(const EntityDefName& type, int playerIndex)
        {
            if (g_EntitySystem == nullptr || !type.IsValid())
            {
                return nullptr;
            }
            const Entity* ref = g_EntitySystem->GetEntityRefForPlayer(type, playerIndex);
            const IFrigate* frigate = ref != nullptr ? ref->GetIFrigatePtr() : nullptr;
            return frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
        }

        // isCapitalShip picks which definition is asked, so it has to fit the type: a type passed
        // with true whose entity has no capital ship part counts 0 slots.
        float SlotCountOf(const EntityDefName& type, int playerIndex, bool isCapitalShip)
        {
            if (isCapitalShip)
            {
                const ICapitalShipDefinition* def = CapitalShipDefOf(type, playerIndex);
                return def != nullptr ? def->slotCount : 0.0f;
            }
            const IFrigateDefinition* def = FrigateDefOf(type, playerIndex);
            return def != nullptr ? def->slotCount : 0.0f;
        }

        // A galaxy that is null or has no event system drops the event without a report, so
        // callers need not test for one.
        void PostEvent(const Galaxy* galaxy, GameEventType::Enum type, const char16_t* text, Entity* about)
        {
            GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
            if (events != nullptr)
            {
                events->AddGameEvent(GameEvent(type, text, about));
            }
        }

        void PostMessage(const Galaxy* galaxy, GameEventType::Enum type, const char16_t* textKey)
        {
            PostEvent(galaxy, type, g_StringSystem.GetString(textKey), nullptr);
        }

        // Empty text stands in for a missing entity or name part, so the result can go straight
        // into a format string.
        const char16_t* NameOf(const Entity* entity)
        {
            const IName* name = entity != nullptr ? entity->GetINamePtr() : nullptr;
            return name != nullptr ? name->GetName().Get() : u"";
        }

        // Having the cargo part is not enough: a ship whose cargo type is Invalid is treated as an
        // ordinary one, which may follow rally points and be pinned.
        bool IsCargoShip(const Entity& ship)
        {
            const ICargoShip* cargo = ship.GetICargoShipPtr();
            return cargo != nullptr && cargo->GetCargoType() != CargoType::Invalid;
        }

        // Guards the arrays of MAX_NORMAL_PLAYERS entries for slot sums and rally points: -1 and
        // MAX_NORMAL_PLAYERS itself are both refused.
        bool IsNormalPlayer(int playerIndex) { return playerIndex >= 0 && playerIndex < MAX_NORMAL_PLAYERS; }

        // This machine's player sees the icon of the entity he just rallied to marked for a while; the
        // galaxy view's rally preview is drawn afresh each frame from the cursor and needs no flag.
        void NoteRallyTargetSet(const Galaxy* galaxy, int playerIndex, Entity* target)
        {
            IMainViewIcon* icon = target != nullptr ? target->GetIMainViewIconPtr() : nullptr;
            // The mark is for this machine's own player, so a rally point set by somebody else
            // changes no icon here. Clearing a rally point comes in with a null target and does
            // nothing either.
            if (icon != nullptr && galaxy != nullptr && playerIndex == galaxy->GetGame().GetLocalPlayerIndex())
            {
                icon->MarkRallyPointSet();
            }
        }

        void SetBasis(Entity& ship, const GalaxyPosition& position, const Matrix33& orientation)
        {
            ISpatialModification* modification = ship.GetISpatialModificationPtr();
            if (modification == nullptr)
            {
                return;
            }
            GalaxyBasis& basis = modification->GetModifiableBasis();
            basis.m_Position = position;
            // Normalised in the basis itself, since the callers hand in a position to which an
            // offset has just been added.
            basis.m_Position.Normalize();
            basis.m_Orientation.SetOrthonormal(orientation);
        }

        void PlaceAtFactory(Entity& ship, const Entity& factory)
        {
            const ISpatial* factorySpatial = factory.GetISpatialPtr();
            const ISpatial* shipSpatial = ship.GetISpatialPtr();
            if (factorySpatial == nullptr || shipSpatial == nullptr)
            {
                return;
            }
            // Measured from centre to centre, so the ship's near edge clears the factory by one
            // ship radius: radii of 300 and 50 give a distance of 400, and 400 - 50 - 300 leaves
            // 50.
            const float distance = factorySpatial->GetRadius() + 2.0f * shipSpatial->GetRadius();
            const Matrix33 orientation = factorySpatial->GetOrientation();
            SetBasis(ship, factorySpatial->GetPosition() + orientation.GetForward() * distance, orientation);
        }

        // Three draws from the synchronised stream, in this order, the last
        // always 0 (kept so that the stream stays in step).
        void PlaceNearWell(Entity& ship, const Entity& builderEntity, const Entity* well)
        {
            const ISpatial* body = builderEntity.GetISpatialPtr();
            // Returning here skips the draws below as well, so whether the builder has a spatial
            // part must be the same on every machine.
            if (body == nullptr)
            {
                return;
            }
            const IOrbitBody* orbitBody = well != nullptr ? well->GetIOrbitBodyPtr() : nullptr;
            const IOrbitBodyDefinition* def = orbitBody != nullptr ? orbitBody->GetDefinition() : nullptr;
            // The exit radius comes from the orbit body's definition, or else the body's own
            // radius stands in. With a body radius of 2000 an exit radius of 9000 draws a distance
            // between 2000 and 9000, while one of 1500 places the ship at 2000.
            const float exitRadius = def != nullptr ? def->hyperspaceExitRadius : body->GetRadius();
            RandomStream& random = g_Core.GetDeterministicRandomStream();
            // An exit radius inside the body (a well without one) places at the body's surface.
            const float distance =
                random.RandomFloat(body->GetRadius(), exitRadius > body->GetRadius() ? exitRadius : body->GetRadius());
            // A full turn in radians about the body's up axis, so the ship may come out on any
            // side of the body.
            const float angle = random.RandomFloat(0.0f, 6.2831855f);
            const Matrix33& orientation = body->GetOrientation();
            Vector3 direction = orientation.GetForward();
            direction.Transform(Matrix33::CreateRotationAxisAngle(orientation.GetUp(), angle));
            const float height = random.RandomFloat(-0.0f, 0.0f);
            Vector3 up = orientation.GetUp();
            up.Normalize();
            // The ship takes the body's orientation whatever angle was drawn; the angle decides
            // the place, not the heading.
            SetBasis(ship, body->GetPosition() + direction * distance + up * height, orientation);
        }

        // Settings are read only once set up (the default detail is 2).
        bool IsSettingOn(int index) { return g_Settings.IsSetUp() && g_Settings.GetBool(index); }

        // The state's checksum as the sync log's forced line shows it.
        int ForcedCheckSum(const Galaxy* galaxy)
        {
            const int detail =
                g_Settings.IsSetUp() ? g_Settings.GetInt(Settings::Index::CalculateCheckSumDetail) : 2;
            // Detail 0 turns the sum off. Otherwise it begins with the seed of the deterministic
            // stream, and details 2 and 3 add the galaxy's own sum: a seed of 100 and a galaxy sum
            // of 25 give 125 at detail 2 and 100 at detail 1.
            if (detail == 0)
            {
                return 0;
            }
            uint32_t sum = uint32_t(g_Core.GetDeterministicRandomStream().GetSeed());
            if ((detail == 2 || detail == 3) && galaxy != nullptr)
            {
                sum += galaxy->GetGalaxyCheckSum();
            }
            // The sum wraps as an unsigned number and becomes an int last, so the log may show a
            // negative value.
            return int(sum);
        }

        bool IsOnFrigatePage(const IPlayer* player, const EntityDefName& type, int page)
        {
            const IPlayerDef* race = player != nullptr ? player->GetDefinition() : nullptr;
            // The definition from GetDefinition goes first, and GetPlayerDef is asked when there
            // is none.
            if (race == nullptr)
            {
                race = player != nullptr ? player->GetPlayerDef() : nullptr;
            }
            // A page outside the race's list holds nothing, so the answer is false and the pages
            // are not read past their end.
            if (race == nullptr || page < 0 || page >= race->entities.frigateInfo.pages.Size())
            {
                return false;
            }
            const PlayerDefEntities::Group& group = race->entities.frigateInfo.pages[page];
            for (int i = 0; i < group.Size(); ++i)
            {
                if (group[i] == type)
                {
                    return true;
                }
            }
            return false;
        }
    }

    // Records.

    template <class IO>
    void IShipBuilder::ShipRequest::Transfer(IO& io)
    {
        io.SingleLine(u"capitalShipType", capitalShipType);
        io.SingleLine(u"frigateType", frigateType);
        // The archive call takes an unsigned value, so the index makes a round trip through one:
        // -1 is written as 4294967295 and comes back as -1. The assignment afterwards matters when
        // reading and changes nothing when writing.
        unsigned int player = static_cast<unsigned int>(requestingPlayerIndex);
        io.UnsignedInt(u"requestingPlayerIndex", player);
        requestingPlayerIndex = static_cast<int>(player);
        io.Float(u"ConstructionPercentage", ConstructionPercentage);
    }

    void IShipBuilder::ShipRequest::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IShipBuilder::ShipRequest::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void IShipBuilder::RallyPointInfo::Transfer(IO& io)
    {
        io.Bool(u"useRallyOffset", useRallyOffset);
        // Reading needs a pointer that can be filled in, while writing passes the address of a
        // const target, so saving cannot change it. Both branches use the same keys and stand
        // between the flag and the offset; the archive order depends on that.
        if constexpr (IO::IS_READING)
        {
            ArchivableEntityPtr target(u"entityID", &rallyTarget);
            io.Object(u"rallyTarget", target);
        }
        else
        {
            ArchivableEntityPtr target(u"entityID", &std::as_const(rallyTarget));
            io.Object(u"rallyTarget", target);
        }
        io.Vector3(u"rallyOffset", rallyOffset);
    }

    void IShipBuilder::RallyPointInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IShipBuilder::RallyPointInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Drops the pointer when the effect it holds is released, so that Stop and ShowRallyEffect do
    // not go on using it. The release of another effect leaves it alone, for instance that of an
    // earlier one after a new one was shown.
    void IShipBuilder::ReferenceToRallyEffect::OnEffectReleased(EffectWithReference* released)
    {
        if (effect != nullptr && static_cast<EffectWithReference*>(effect) == released)
        {
            effect = nullptr;
        }
    }

    void IShipBuilder::ReferenceToRallyEffect::Stop()
    {
        // With no effect running there is nothing to do, so SetRallyPoint and SetRallyTarget can
        // call this without a test.
        if (effect == nullptr)
        {
            return;
        }
        AttachedEffect* stopping = effect;
        // The member is cleared before Stop runs, so an OnEffectReleased raised from inside Stop
        // finds nothing to do. The local pointer is still needed afterwards, to check that the
        // effect refers back to this record and to detach it.
        effect = nullptr;
        stopping->Stop();
        VerifyText(stopping->GetReference() == this, u"this->reference == _reference");
        stopping->Detach(this);
    }

    // The builder.

    float IShipBuilder::GetSlotCount(const EntityDefName& type, int playerIndex, bool isCapitalShip)
    {
        return SlotCountOf(type, playerIndex, isCapitalShip);
    }

    IShipBuilder::IShipBuilder(Entity* owner) : m_pThisEntity(owner) {}

    IShipBuilder::~IShipBuilder() = default;

    // Both directions run the same calls, so keys and order cannot drift apart. The slot sums are
    // saved beside the requests they are derived from, while fake requests are not part of the
    // saved state.
    template <class IO>
    void IShipBuilder::Transfer(IO& io)
    {
        if constexpr (IO::IS_READING)
        {
            // A load replaces the queue, so requests from before it are dropped first.
            m_Requests.Clear();
        }
        io.Counted(u"shipRequestCount", u"shipRequest", m_Requests);
        io.Object(u"slotsUsedByCapitalShips", m_SlotsUsedByCapitalShips);
        io.Object(u"slotsUsedByFrigates", m_SlotsUsedByFrigates);
        io.Counted(u"rallyPointInfoCount", u"rallyPointInfo", m_RallyPoints);
    }

    void IShipBuilder::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IShipBuilder::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // An entity that names no galaxy falls back to the running one. That can be missing too, so
    // the callers test the result.
    Galaxy* IShipBuilder::GetOwnGalaxy() const
    {
        Galaxy* galaxy = m_pThisEntity != nullptr ? m_pThisEntity->GetGalaxy() : nullptr;
        return galaxy != nullptr ? galaxy : Galaxy::GetRunningGalaxy();
    }

    // A negative index gives null here, and so does a player entity without a player part; callers
    // have to expect both.
    IPlayer* IShipBuilder::PlayerAt(int playerIndex) const
    {
        const Galaxy* galaxy = GetOwnGalaxy();
        Entity* player = galaxy != nullptr && playerIndex >= 0 ? galaxy->GetPlayer(playerIndex) : nullptr;
        return player != nullptr ? player->GetIPlayerPtr() : nullptr;
    }

    // Factories.

    void IShipBuilder::CollectFactories(EntityList& factories, int playerIndex, bool isCapitalShip,
                                        bool includeUnfinished) const
    {
        // Emptied first, so that a null owner or a negative player leaves an empty list and not
        // the caller's old entries.
        factories.Clear();
        if (m_pThisEntity == nullptr || playerIndex < 0)
        {
            return;
        }
        // Star bases in the same gravity well build frigates but no capital ships. They count by
        // their own owner, so a player can have a frigate factory at a planet that belongs to
        // somebody else.
        if (!isCapitalShip)
        {
            const Entity* well = GetEntityOrbitBody(m_pThisEntity);
            const IParent* parent = well != nullptr ? well->GetIParentPtr() : nullptr;
            if (parent != nullptr)
            {
                for (Entity* starBase : parent->GetStarBases())
                {
                    const IShipBuilderFactory* factory = starBase->GetIShipBuilderFactoryPtr();
                    // A star base has to be alive and give a build rate above 0. The flag for
                    // unfinished factories is handed on to GetFrigateBuildRate, as the rate
                    // depends on it.
                    if (factory != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(starBase) == playerIndex &&
                        !IDamage::IsEntityDead(starBase) && factory->GetFrigateBuildRate(includeUnfinished) > 0.0f)
                    {
                        factories.PushBack(starBase);
                    }
                }
            }
        }
        const IPlanet* planet = m_pThisEntity->GetIPlanetPtr();
        // The planet's modules count for the planet's owner alone and are added after the star
        // bases. Update hands out requests in this order, so star bases are served first.
        if (planet == nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(m_pThisEntity) != playerIndex)
        {
            return;
        }
        const PlanetModuleRoleType::Enum role =
            isCapitalShip ? PlanetModuleRoleType::CAPITALSHIPFACTORY : PlanetModuleRoleType::FRIGATEFACTORY;
        for (Entity* module : planet->GetPlanetModules())
        {
            const IPlanetModule* part = module->GetIPlanetModulePtr();
            const IPlanetModuleDefinition* def = part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
            if (def == nullptr || def->planetModuleRoleType != role || IDamage::IsEntityDead(module) ||
                module->GetIShipBuilderFactoryPtr() == nullptr)
            {
                continue;
            }
            const IBuildOverTime* build = module->GetIBuildOverTimePtr();
            // A module without a build-over-time part counts as finished.
            if (!includeUnfinished && build != nullptr && !build->IsConstructionFinished())
            {
                continue;
            }
            factories.PushBack(module);
        }
    }

    // A holder keeps a pointer to a request in the queue, so this has to run before that request
    // is erased, or the holder would point at a removed entry. A factory without a holder is
    // passed over.
    void IShipBuilder::ForgetShownRequest(Entity& factory)
    {
        if (IBuildEffectHolder* holder = factory.GetIBuildEffectHolderPtr())
        {
            holder->SetCurrentRequest(nullptr);
            holder->StopBuildEffects();
        }
    }

    // Checks.

    int IShipBuilder::CountFakeChanges(const EntityDefName* type, int playerIndex, bool isCapitalShip) const
    {
        // The net number of ships the waiting fakes stand for, below zero when removals outweigh
        // additions: two additions and one removal give 1. A null type counts all types of the
        // given kind.
        int change = 0;
        for (const FakeRequest& fake : m_fakeBuildRequests)
        {
            if (fake.playerIndex == playerIndex && fake.isCapitalShip == isCapitalShip &&
                (type == nullptr || fake.type == *type))
            {
                change += fake.isAdd ? 1 : -1;
            }
        }
        return change;
    }

    float IShipBuilder::GetPendingSlotChange(int playerIndex) const
    {
        // Both kinds go into one sum because they share the supply slots: adding a frigate of 5
        // slots and removing a capital ship of 50 gives -45.
        float change = 0.0f;
        for (const FakeRequest& fake : m_fakeBuildRequests)
        {
            if (fake.playerIndex == playerIndex)
            {
                const float slots = SlotCountOf(fake.type, playerIndex, fake.isCapitalShip);
                change += fake.isAdd ? slots : -slots;
            }
        }
        return change;
    }

    // Tests in a fixed order and answers with the first failure: factories, ownership of the well,
    // research, supply slots, capital ship slots, then money. A request already in the queue has
    // been paid for, so money is not looked at again, and it is measured against the limits for
    // building instead of those for queueing.
    int IShipBuilder::CheckRequest(const RequestCheck& check) const
    {
        const Galaxy* galaxy = GetOwnGalaxy();
        const bool ui = check.context == UISimulationContext::UserInterface;
        EntityList factories;
        // A new request may be queued while the factory is still under construction; one that is
        // in the queue needs a finished factory before work on it can start.
        CollectFactories(factories, check.playerIndex, check.isCapitalShip, !check.alreadyQueued);
        if (factories.IsEmpty())
        {
            if (check.showMessage)
            {
                if (check.isCapitalShip)
                {
                    PostMessage(galaxy, GameEventType::BuyNoCapitalShipFactory, u"IDS_GAMEMESSAGE_NOCAPITALSHIPFACTORY");
                }
                else
                {
                    PostMessage(galaxy, GameEventType::BuyNoFrigateFactory, u"IDS_GAMEMESSAGE_NOFRIGATEFACTORY");
                }
            }
            return check.isCapitalShip ? CanRequestShipStatus::NoCapitalShipFactories
                                       : CanRequestShipStatus::NoFrigateFactories;
        }
        // At another player's planet the list can hold star bases alone, since modules are
        // collected for the planet's owner. One star base that does not need an owned well is
        // enough to go on. If all of them need it the request is refused, without a message.
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(m_pThisEntity) != check.playerIndex)
        {
            bool everyNeedsOwnedWell = true;
            for (const Entity* factory : factories)
            {
                const IShipBuilderFactory* part = factory->GetIShipBuilderFactoryPtr();
                everyNeedsOwnedWell = everyNeedsOwnedWell && part != nullptr && part->NeedsOwnedWell();
            }
            if (everyNeedsOwnedWell)
            {
                return CanRequestShipStatus::NoPlayerOwner;
            }
        }
        const IPlayer* player = PlayerAt(check.playerIndex);
        if (check.prerequisites != nullptr)
        {
            // A missing player is reported and refused. This half has to come first, as
            // ArePrerequisitesMet is called through the same pointer.
            if (!VerifyText(player != nullptr, u"requestingPlayer != 0") ||
                !player->ArePrerequisitesMet(*check.prerequisites, !check.alreadyQueued, check.showMessage))
            {
                return CanRequestShipStatus::ResearchNeeded;
            }
        }
        const bool slotsOff = galaxy != nullptr && galaxy->GetDebugSwitches().AreSlotRestrictionsOff();
        const PlayerShipSlots slots = player != nullptr ? player->GetShipSlots() : PlayerShipSlots();
        if (!slotsOff)
        {
            // Frigates and capital ships draw on one supply. The user interface adds what its
            // fakes would change, so a second order is judged as if the first had already gone
            // through.
            float used = slots.usedSupplySlotsByFrigates + slots.usedSupplySlotsByCapitalShips;
            if (ui)
            {
                used += GetPendingSlotChange(check.playerIndex);
            }
            const float capacity = check.alreadyQueued ? slots.maxSupplySlots : slots.maxQueuedSupplySlots;
            // Filling the limit exactly is allowed: with a limit of 120 and 114 used, a ship of 6
            // slots fits, while with 115 used it is refused, as 6 is more than 5.
            if (check.slotCount > capacity - used)
            {
                if (check.showMessage)
                {
                    PostMessage(galaxy, GameEventType::BuyNoAvailableShipSlots, u"IDS_GAMEMESSAGE_NOAVAILABLESHIPSLOTS");
                }
                return CanRequestShipStatus::NotEnoughShipSlots;
            }
            if (check.isCapitalShip)
            {
                // A new capital ship asks for one slot, so with 4 of 4 used it is refused, as 1 >
                // 0. A queued one asks for no further slot but must not find the limit overrun:
                // with 5 used of 4 it is refused, as 0 > -1.
                const float need = check.alreadyQueued ? 0.0f : 1.0f;
                float usedCapital = slots.usedCapitalShipSlots;
                if (ui)
                {
                    usedCapital += float(CountFakeChanges(nullptr, check.playerIndex, true));
                }
                const float capacityCapital =
                    check.alreadyQueued ? slots.maxCapitalShipSlots : slots.maxQueuedCapitalShipSlots;
                if (need > capacityCapital - usedCapital)
                {
                    if (check.showMessage)
                    {
                        PostMessage(galaxy, GameEventType::BuyNoAvailableCapitalShipSlots,
                                    u"IDS_GAMEMESSAGE_NOAVAILABLECAPITALSHIPSLOTS");
                    }
                    return CanRequestShipStatus::NotEnoughCapitalShipSlots;
                }
            }
        }
        if (!check.alreadyQueued)
        {
            if (!VerifyText(player != nullptr, u"requestingPlayer != 0"))
            {
                return CanRequestShipStatus::NotEnoughCredits;
            }
            // This test decides. The comparisons after it just find which resource to name, in the
            // order credits, metal, crystal when several are short.
            if (player->CanMakePurchase(check.price, check.showMessage, check.context))
            {
                return CanRequestShipStatus::Ok;
            }
            if (check.price.m_Credits > player->GetResourceAmount(Resource::Credits))
            {
                return CanRequestShipStatus::NotEnoughCredits;
            }
            if (check.price.m_Metal > player->GetResourceAmount(Resource::Metal))
            {
                return CanRequestShipStatus::NotEnoughMetal;
            }
            if (check.price.m_Crystal > player->GetResourceAmount(Resource::Crystal))
            {
                return CanRequestShipStatus::NotEnoughCrystal;
            }
            Verify(false);
        }
        return CanRequestShipStatus::Ok;
    }

    int IShipBuilder::GetStatusFor(const EntityDefName& type, int playerIndex, bool isCapitalShip, bool alreadyQueued,
                                   bool showMessage, bool ignoreSlots, UISimulationContext::Enum context) const
    {
        RequestCheck check;
        check.playerIndex = playerIndex;
        check.isCapitalShip = isCapitalShip;
        check.alreadyQueued = alreadyQueued;
        check.showMessage = showMessage;
        check.context = context;
        const EntityDefName none;
        if (isCapitalShip)
        {
            const ICapitalShipDefinition* def = CapitalShipDefOf(type, playerIndex);
            check.prerequisites = def != nullptr ? &def->prerequisites : nullptr;
            // ignoreSlots sets the need to 0 but does not skip the test in CheckRequest, which
            // still refuses when more slots are used than the limit allows.
            check.slotCount = def != nullptr && !ignoreSlots ? def->slotCount : 0.0f;
            // Priced as a new ship whatever alreadyQueued says, because CheckRequest reads the
            // price just for requests that are not queued yet.
            check.price = GetShipPrice(playerIndex, type, none, false, context);
        }
        else
        {
            const IFrigateDefinition* def = FrigateDefOf(type, playerIndex);
            check.prerequisites = def != nullptr ? &def->prerequisites : nullptr;
            check.slotCount = def != nullptr && !ignoreSlots ? def->slotCount : 0.0f;
            check.price = GetShipPrice(playerIndex, none, type, false, context);
        }
        return CheckRequest(check);
    }

    // The context decides whether waiting fakes count: with Simulation they are ignored, with
    // UserInterface they change both the slots in use and the price.
    int IShipBuilder::GetCanRequestShipStatusForCapitalShip(const EntityDefName& type, int playerIndex,
                                                            bool alreadyQueued, bool showMessage, bool ignoreSlots,
                                                            UISimulationContext::Enum context) const
    {
        return GetStatusFor(type, playerIndex, true, alreadyQueued, showMessage, ignoreSlots, context);
    }

    // Differs from the capital ship form in the flag it hands on: star bases count as factories,
    // and no capital ship slot is asked for.
    int IShipBuilder::GetCanRequestShipStatusForFrigate(const EntityDefName& type, int playerIndex,
                                                        bool alreadyQueued, bool showMessage, bool ignoreSlots,
                                                        UISimulationContext::Enum context) const
    {
        return GetStatusFor(type, playerIndex, false, alreadyQueued, showMessage, ignoreSlots, context);
    }

    int IShipBuilder::GetCanRequestShipStatus(int playerIndex, const EntityDefName& capitalShipType,
                                              const EntityDefName& frigateType) const
    {
        // Judged as a new request for the simulation, without messages and with slots counted. A
        // valid capital ship type wins if both names are set.
        if (capitalShipType.IsValid())
        {
            return GetCanRequestShipStatusForCapitalShip(capitalShipType, playerIndex, false, false, false,
                                                         UISimulationContext::Simulation);
        }
        if (frigateType.IsValid())
        {
            return GetCanRequestShipStatusForFrigate(frigateType, playerIndex, false, false, false,
                                                     UISimulationContext::Simulation);
        }
        Verify(false);
        return CanRequestShipStatus::Ok;
    }

    // Counts and prices.

    int IShipBuilder::CountRequestsOf(const EntityDefName& capitalShip, const EntityDefName& frigate,
                                      int playerIndex) const
    {
        // Counts the queue as it stands, without fakes; the callers add those for the user
        // interface.
        int count = 0;
        for (const ShipRequest& request : m_Requests)
        {
            if (request.requestingPlayerIndex == playerIndex && request.Matches(capitalShip, frigate))
            {
                ++count;
            }
        }
        return count;
    }

    // With Simulation the result is what the queue holds. The user interface sees the fakes
    // applied, so 3 queued ships with one removal waiting show as 2.
    int IShipBuilder::GetNumCapitalShipRequests(const EntityDefName& type, int playerIndex,
                                                UISimulationContext::Enum context) const
    {
        int count = CountRequestsOf(type, EntityDefName(), playerIndex);
        if (context == UISimulationContext::UserInterface)
        {
            count += CountFakeChanges(&type, playerIndex, true);
        }
        return count;
    }

    int IShipBuilder::GetNumFrigateRequests(const EntityDefName& type, int playerIndex,
                                            UISimulationContext::Enum context) const
    {
        int count = CountRequestsOf(EntityDefName(), type, playerIndex);
        if (context == UISimulationContext::UserInterface)
        {
            count += CountFakeChanges(&type, playerIndex, false);
        }
        return count;
    }

    // Answers for the earliest matching request, which Update comes to first. The value is a share
    // that grows from 0 towards 1. Asking when there is no such request is reported and gives 0.
    float IShipBuilder::GetCapitalShipRequestProgress(const EntityDefName& type, int playerIndex) const
    {
        VerifyText(GetNumCapitalShipRequests(type, playerIndex, UISimulationContext::Simulation) > 0,
                   u"GetNumCapitalShipRequests(capitalShipType, requestingPlayerIndex, "
                   u"UISimulationContext::Simulation) > 0");
        for (const ShipRequest& request : m_Requests)
        {
            if (request.requestingPlayerIndex == playerIndex && request.Matches(type, EntityDefName()))
            {
                return request.ConstructionPercentage;
            }
        }
        return 0.0f;
    }

    // Follows the same rule as for capital ships: with two requests of the type at 0.6 and 0.0, in
    // that order, the answer is 0.6 and not a mean.
    float IShipBuilder::GetFrigateRequestProgress(const EntityDefName& type, int playerIndex) const
    {
        VerifyText(GetNumFrigateRequests(type, playerIndex, UISimulationContext::Simulation) > 0,
                   u"GetNumFrigateRequests(frigateType, requestingPlayerIndex, UISimulationContext::Simulation) > 0");
        for (const ShipRequest& request : m_Requests)
        {
            if (request.requestingPlayerIndex == playerIndex && request.Matches(EntityDefName(), type))
            {
                return request.ConstructionPercentage;
            }
        }
        return 0.0f;
    }

    // The page matters for frigates alone: a frigate counts when its type stands on that page of
    // the player's race. For capital ships it is ignored, which is why GetShipPrice can pass 0.
    int IShipBuilder::CountRequests(bool isCapitalShip, int playerIndex, int page,
                                    UISimulationContext::Enum context) const
    {
        const IPlayer* player = isCapitalShip ? nullptr : PlayerAt(playerIndex);
        if (!isCapitalShip)
        {
            // A page of -1 is reported but not refused. No page has that index, so no frigate is
            // counted for it.
            VerifyText(page != -1, u"page != -1");
        }
        int count = 0;
        for (const ShipRequest& request : m_Requests)
        {
            if (request.requestingPlayerIndex != playerIndex || request.IsCapitalShip() != isCapitalShip)
            {
                continue;
            }
            if (isCapitalShip || IsOnFrigatePage(player, request.frigateType, page))
            {
                ++count;
            }
        }
        if (context == UISimulationContext::UserInterface)
        {
            for (const FakeRequest& fake : m_fakeBuildRequests)
            {
                if (fake.playerIndex == playerIndex && fake.isCapitalShip == isCapitalShip &&
                    (isCapitalShip || IsOnFrigatePage(player, fake.type, page)))
                {
                    count += fake.isAdd ? 1 : -1;
                }
            }
        }
        return count;
    }

    Price IShipBuilder::ApplyPriceModifiers(const Price& price) const
    {
        // The research that counts is that of the builder's owner, not of the player who asks. A
        // builder without an owner leaves the price as it is.
        const IPlayerOwned* owned = m_pThisEntity != nullptr ? m_pThisEntity->GetIPlayerOwnedPtr() : nullptr;
        const Entity* ownerEntity = owned != nullptr ? owned->GetPlayer() : nullptr;
        const IPlayer* owner = ownerEntity != nullptr ? ownerEntity->GetIPlayerPtr() : nullptr;
        if (owner == nullptr)
        {
            return price;
        }
        // Scale turns a positive adjustment into a divisor: 0.25 makes 1000 credits into 1000 /
        // 1.25 = 800, and -0.25 makes them 1250. Metal and crystal share the resource adjustment.
        const float credits = Scale(owner->GetResearchFloatModifier(ResearchFloatModifierType::CreditCostAdjustment));
        const float resources =
            Scale(owner->GetResearchFloatModifier(ResearchFloatModifierType::ResourceCostAdjustment));
        return Price(price.m_Credits * credits, price.m_Metal * resources, price.m_Crystal * resources);
    }

    Price IShipBuilder::GetShipPrice(int playerIndex, const EntityDefName& capitalShipType,
                                     const EntityDefName& frigateType, bool alreadyQueued,
                                     UISimulationContext::Enum context) const
    {
        if (capitalShipType.IsValid())
        {
            const ICapitalShipDefinition* def = CapitalShipDefOf(capitalShipType, playerIndex);
            const IPlayer* player = PlayerAt(playerIndex);
            // A player's first capital ship is free. Before it is queued there must be no capital
            // ship request of his here, and once it is queued there must be one, itself. With two
            // in the queue the count is 2, so cancelling one is priced in full and cancelling the
            // last at zero, which fits the single ship that was paid for.
            if (player != nullptr && !player->HasHadCapitalShip() &&
                CountRequests(true, playerIndex, 0, context) == (alreadyQueued ? 1 : 0))
            {
                return Price();
            }
            return ApplyPriceModifiers(def != nullptr ? def->basePrice : Price());
        }
        if (frigateType.IsValid())
        {
            const IFrigateDefinition* def = FrigateDefOf(frigateType, playerIndex);
            return ApplyPriceModifiers(def != nullptr ? def->basePrice : Price());
        }
        return Price();
    }

    float IShipBuilder::GetBuildTime(int playerIndex, const EntityDefName& capitalShipType,
                                     const EntityDefName& frigateType) const
    {
        float base = 0.0f;
        if (capitalShipType.IsValid())
        {
            const ICapitalShipDefinition* def = CapitalShipDefOf(capitalShipType, playerIndex);
            base = def != nullptr ? def->BuildTime : 0.0f;
        }
        else if (frigateType.IsValid())
        {
            const IFrigateDefinition* def = FrigateDefOf(frigateType, playerIndex);
            base = def != nullptr ? def->BuildTime : 0.0f;
        }
        const Galaxy* galaxy = GetOwnGalaxy();
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Missing constants count as 0, and Scale(0) is 1, so they leave the time unchanged.
        // Missing buffs and a missing player are given a factor of 1 for the same reason.
        const float speed = Scale(constants != nullptr ? constants->GetShipBuildRateGameSpeedScalar(*galaxy) : 0.0f);
        const IBuffContainer* buffs = m_pThisEntity != nullptr ? m_pThisEntity->GetIBuffContainerPtr() : nullptr;
        const float buff = buffs != nullptr ? buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::ShipBuildTime)
                                            : 1.0f;
        const IPlayer* player = PlayerAt(playerIndex);
        const float research =
            player != nullptr
                ? Scale(player->GetResearchFloatModifier(ResearchFloatModifierType::ShipBuildRateAdjustment))
                : 1.0f;
        // The factors multiply: a base of 40 seconds, research of 0.25 (a factor of 0.8), a buff
        // factor of 0.5 and the rest at 1 give 16 seconds. The factory's own multiplier is applied
        // in Update, since it depends on which factory takes the request.
        return GetBuildTimeMultiplier() * research * buff * base * speed;
    }

    float IShipBuilder::GetCapitalShipBuildTime(int playerIndex, const EntityDefName& type) const
    {
        return GetBuildTime(playerIndex, type, EntityDefName());
    }

    float IShipBuilder::GetFrigateBuildTime(int playerIndex, const EntityDefName& type) const
    {
        return GetBuildTime(playerIndex, EntityDefName(), type);
    }

    // Requests.

    void IShipBuilder::WriteForcedCheckSum(const char16_t* after) const
    {
        const Galaxy* galaxy = GetOwnGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        // Without an open sync log no checksum is worked out, so the calls cost little then.
        if (log == nullptr || !log->IsSyncLogOpen())
        {
            return;
        }
        // Taken once and used in both lines, so they show the same state: first the forced
        // checksum, then the step it was taken after.
        const int sum = ForcedCheckSum(galaxy);
        FixedString<256> line;
        String::Format(line, u"CheckSumCached: %d. (WasForced=%d)\n", sum, 1);
        log->WriteSyncLog(line.Get());
        String::Format(line, u"%s: %d\n", after, sum);
        log->WriteSyncLog(line.Get());
    }

    bool IShipBuilder::AddRequest(const EntityDefName& capitalShipType, const EntityDefName& frigateType,
                                  int playerIndex)
    {
        IPlayer* player = PlayerAt(playerIndex);
        if (!VerifyText(player != nullptr, u"requestingPlayer != 0"))
        {
            return false;
        }
        // The price has to be worked out before the request enters the queue. GetShipPrice gives
        // the first capital ship free while no other is queued; with this one already in the list
        // the count would be 1 instead of 0, and the free ship would be charged.
        player->MakePurchase(GetShipPrice(playerIndex, capitalShipType, frigateType, false,
                                          UISimulationContext::Simulation),
                             ResourceChangeContext::LostToShipPurchase);
        // One entry follows the payment and another the slot recount, so logs from two machines
        // can be compared at both steps.
        WriteForcedCheckSum(u"After MakePurchase");
        ShipRequest& request = m_Requests.PushBack();
        request.capitalShipType = capitalShipType;
        request.frigateType = frigateType;
        request.requestingPlayerIndex = playerIndex;
        request.ConstructionPercentage = 0.0f;
        // Runs once the request is in the queue, because the sums are taken from the queue.
        UpdateSlotsUsed(playerIndex);
        WriteForcedCheckSum(u"After UpdateSlotsUsed");
        return true;
    }

    // False means that nothing was charged or queued. The check runs silently in the simulation
    // context, so fakes waiting on one machine cannot change the outcome there.
    bool IShipBuilder::RequestCapitalShip(const EntityDefName& type, int playerIndex, int actingPlayerIndex)
    {
        // A command for another player than its sender, or one whose check
        // fails, would buy a ship without money, slots or factory.
        if (playerIndex != actingPlayerIndex || !IsNormalPlayer(playerIndex) || !type.IsValid() ||
            GetCanRequestShipStatusForCapitalShip(type, playerIndex, false, false, false,
                                                  UISimulationContext::Simulation) != CanRequestShipStatus::Ok)
        {
            return false;
        }
        return AddRequest(type, EntityDefName(), playerIndex);
    }

    // Held to the same tests as a capital ship request, so a frigate ordered in another player's
    // name is dropped here as well.
    bool IShipBuilder::RequestFrigate(const EntityDefName& type, int playerIndex, int actingPlayerIndex)
    {
        if (playerIndex != actingPlayerIndex || !IsNormalPlayer(playerIndex) || !type.IsValid() ||
            GetCanRequestShipStatusForFrigate(type, playerIndex, false, false, false,
                                              UISimulationContext::Simulation) != CanRequestShipStatus::Ok)
        {
            return false;
        }
        return AddRequest(EntityDefName(), type, playerIndex);
    }

    bool IShipBuilder::RemoveLastRequest(const EntityDefName& capitalShipType, const EntityDefName& frigateType,
                                         int playerIndex, int actingPlayerIndex)
    {
        if (playerIndex != actingPlayerIndex || !IsNormalPlayer(playerIndex) || m_Requests.IsEmpty())
        {
            return false;
        }
        // The latest match is taken, so that the earlier ones, which Update works on first, keep
        // their progress: of three at 0.7, 0.2 and 0.0 the one at 0.0 goes. End() stands for no
        // match.
        RequestList::Iterator last = m_Requests.End();
        for (RequestList::Iterator it = m_Requests.Begin(); it != m_Requests.End(); ++it)
        {
            if (it->requestingPlayerIndex == playerIndex && it->Matches(capitalShipType, frigateType))
            {
                last = it;
            }
        }
        if (last == m_Requests.End())
        {
            return false;
        }
        CancelRequest(last);
        // CancelRequest leaves the slot sums alone, so they are redone here.
        UpdateSlotsUsed(playerIndex);
        return true;
    }

    bool IShipBuilder::RemoveCapitalShipRequest(const EntityDefName& type, int playerIndex, int actingPlayerIndex)
    {
        return RemoveLastRequest(type, EntityDefName(), playerIndex, actingPlayerIndex);
    }

    bool IShipBuilder::RemoveFrigateRequest(const EntityDefName& type, int playerIndex, int actingPlayerIndex)
    {
        return RemoveLastRequest(EntityDefName(), type, playerIndex, actingPlayerIndex);
    }

    // Adds a change that the user interface counts although the queue does not hold it. It has to
    // be taken off by RemoveFakeRequest with the same four values, or the shown counts and slots
    // stay shifted.
    void IShipBuilder::AddFakeRequest(const EntityDefName& type, int playerIndex, bool isAdd, bool isCapitalShip)
    {
        FakeRequest fake;
        fake.type = type;
        fake.playerIndex = playerIndex;
        fake.isAdd = isAdd;
        fake.isCapitalShip = isCapitalShip;
        m_fakeBuildRequests.Add(fake);
    }

    // Takes off one fake that is equal in all four values. Equal ones are interchangeable, so the
    // first will do. Calling it without such a fake is reported and changes nothing.
    void IShipBuilder::RemoveFakeRequest(const EntityDefName& type, int playerIndex, bool isAdd, bool isCapitalShip)
    {
        for (int i = 0; i < m_fakeBuildRequests.Size(); ++i)
        {
            const FakeRequest& fake = m_fakeBuildRequests[i];
            if (fake.type == type && fake.playerIndex == playerIndex && fake.isAdd == isAdd &&
                fake.isCapitalShip == isCapitalShip)
            {
                m_fakeBuildRequests.Erase(m_fakeBuildRequests.begin() + i);
                return;
            }
        }
        VerifyText(false, u"found != m_fakeBuildRequests.End()");
    }

    // Refunds and erases one request and returns the entry after it, for callers that walk the
    // queue. The slot sums are left to the caller, who can then recount once for several
    // cancellations.
    IShipBuilder::RequestList::Iterator IShipBuilder::CancelRequest(RequestList::Iterator request)
    {
        const int playerIndex = request->requestingPlayerIndex;
        VerifyText(playerIndex != -1, u"requestingPlayerIndex != -1");
        EntityList factories;
        // Unfinished factories are collected too, so that one of them does not keep showing the
        // request.
        CollectFactories(factories, playerIndex, request->IsCapitalShip(), true);
        for (Entity* factory : factories)
        {
            const IBuildEffectHolder* holder = factory->GetIBuildEffectHolderPtr();
            // Compared by address, since two requests for the same type may be equal in content
            // without being the same entry.
            if (holder != nullptr && holder->GetCurrentRequest() == &*request)
            {
                ForgetShownRequest(*factory);
            }
        }
        // Priced as queued: the free first capital ship refunds nothing.
        const Price price = GetShipPrice(playerIndex, request->capitalShipType, request->frigateType, true,
                                         UISimulationContext::Simulation);
        if (IPlayer* player = PlayerAt(playerIndex))
        {
            // The share built so far goes along with the price, so the refund can take the
            // progress into account.
            player->RefundPurchase(nullptr, price, request->ConstructionPercentage);
        }
        // Erased last: the price above counts this request among the queued ones, and the refund
        // reads its share.
        return m_Requests.Erase(request);
    }

    // Walks on with the iterator CancelRequest returns, as the cancelled entry is gone. If a
    // player without a capital ship so far has a free one and one of 3000 credits queued, the
    // first cancelled is priced at 3000 and the second at 0, together what was charged while
    // research stays the same. Slot sums are the caller's task.
    void IShipBuilder::CancelRequestsOfKind(bool isCapitalShip, int playerIndex)
    {
        for (RequestList::Iterator it = m_Requests.Begin(); it != m_Requests.End();)
        {
            if (it->requestingPlayerIndex == playerIndex && it->IsCapitalShip() == isCapitalShip)
            {
                it = CancelRequest(it);
            }
            else
            {
                ++it;
            }
        }
    }

    void IShipBuilder::UpdateSlotsUsed(int playerIndex)
    {
        // Players past the normal range have no entry in the arrays, so they are left out before
        // an index is used.
        if (!VerifyText(playerIndex != -1, u"playerIndex != -1") || !IsNormalPlayer(playerIndex))
        {
            return;
        }
        // Counted afresh from the queue instead of adjusted, so a repeated call gives the same
        // result and a player without requests ends at 0.
        m_SlotsUsedByCapitalShips[playerIndex] = 0.0f;
        m_SlotsUsedByFrigates[playerIndex] = 0.0f;
        for (const ShipRequest& request : m_Requests)
        {
            if (request.requestingPlayerIndex != playerIndex)
            {
                continue;
            }
            if (request.IsCapitalShip())
            {
                m_SlotsUsedByCapitalShips[playerIndex] += SlotCountOf(request.capitalShipType, playerIndex, true);
            }
            else
            {
                m_SlotsUsedByFrigates[playerIndex] += SlotCountOf(request.frigateType, playerIndex, false);
            }
        }
        if (IPlayer* player = PlayerAt(playerIndex))
        {
            // The player's total follows once the new sums are in place, so a recount that reads
            // them does not see the old ones.
            player->RecountUsedShipSlots();
        }
    }

    float IShipBuilder::GetSlotsUsedByCapitalShips(int playerIndex) const
    {
        // Players outside the normal range have no entry and get 0.
        return IsNormalPlayer(playerIndex) ? m_SlotsUsedByCapitalShips[playerIndex] : 0.0f;
    }

    float IShipBuilder::GetSlotsUsedByFrigates(int playerIndex) const
    {
        return IsNormalPlayer(playerIndex) ? m_SlotsUsedByFrigates[playerIndex] : 0.0f;
    }

    // Brings the queue, the requests shown at the modules and the rally points into line with the
    // factories that are left. Shown requests are dropped without asking which are still good, as
    // Update sets them again for the factories it gives work to.
    void IShipBuilder::RevalidateRequests()
    {
        for (int player = 0; player < MAX_NORMAL_PLAYERS; ++player)
        {
            bool cancelled = false;
            bool hasAnyFactory = false;
            for (const bool isCapitalShip : {true, false})
            {
                EntityList factories;
                CollectFactories(factories, player, isCapitalShip, true);
                hasAnyFactory = hasAnyFactory || !factories.IsEmpty();
                // A factory under construction still counts, so its requests wait. They are
                // cancelled once no factory of the kind remains.
                if (factories.IsEmpty())
                {
                    // Comparing the size before and after tells whether something was cancelled,
                    // as CancelRequestsOfKind returns nothing.
                    const int before = m_Requests.Size();
                    CancelRequestsOfKind(isCapitalShip, player);
                    cancelled = cancelled || m_Requests.Size() != before;
                }
            }
            if (const IPlanet* planet = m_pThisEntity != nullptr ? m_pThisEntity->GetIPlanetPtr() : nullptr)
            {
                for (Entity* module : planet->GetPlanetModules())
                {
                    const IPlanetModule* part = module->GetIPlanetModulePtr();
                    const IPlanetModuleDefinition* def = part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
                    // CancelRequest resets the factories it can collect, and for a cancelled kind
                    // there were none. So the planet's factory modules are picked by role alone,
                    // dead ones included, and do not keep a pointer to an erased request.
                    if (def != nullptr && (def->planetModuleRoleType == PlanetModuleRoleType::FRIGATEFACTORY ||
                                           def->planetModuleRoleType == PlanetModuleRoleType::CAPITALSHIPFACTORY))
                    {
                        ForgetShownRequest(*module);
                    }
                }
            }
            if (cancelled)
            {
                UpdateSlotsUsed(player);
            }
            // The rally point goes when neither kind of factory is left. The player is passed as
            // the acting one too, so that IsRallyCommandAllowed lets the change through.
            if (!hasAnyFactory && m_RallyPoints[player].rallyTarget != nullptr)
            {
                SetRallyTarget(player, nullptr, player);
            }
        }
    }

    bool IShipBuilder::CanBeBuiltNow(const ShipRequest& request) const
    {
        if (!request.capitalShipType.IsValid() && !request.frigateType.IsValid())
        {
            return false;
        }
        // A ship once started is built on, even if research or slots would refuse it now; the
        // check below guards the start alone.
        if (request.ConstructionPercentage > 0.0f)
        {
            return true;
        }
        // Checked as queued and with a slot need of 0, because UpdateSlotsUsed has already counted
        // it. With a supply limit of 100 it may start at 100 used, as 0 > 0 is false, but not at
        // 104, as 0 > -4 is true.
        return GetStatusFor(request.GetType(), request.requestingPlayerIndex, request.IsCapitalShip(), true, false,
                            true, UISimulationContext::Simulation) == CanRequestShipStatus::Ok;
    }

    // A cheap test that may say yes too often but must not say no where CollectFactories would
    // find something, since Update cancels the requests of a player it says no for. That is why it
    // looks at owners and not at build rates or whether a star base is dead.
    bool IShipBuilder::MayHaveFactories(const IParent* wellParent, int playerIndex, bool isCapitalShip) const
    {
        if (m_pThisEntity == nullptr || playerIndex < 0)
        {
            return false;
        }
        if (!isCapitalShip && wellParent != nullptr)
        {
            for (const Entity* starBase : wellParent->GetStarBases())
            {
                if (IPlayerOwned::GetEntityPlayerOwnerIndex(starBase) == playerIndex)
                {
                    return true;
                }
            }
        }
        // Owning the planet is enough for a yes, even if it has no factory module.
        return m_pThisEntity->GetIPlanetPtr() != nullptr &&
               IPlayerOwned::GetEntityPlayerOwnerIndex(m_pThisEntity) == playerIndex;
    }

    // Advances one kind of ship for the normal players in turn. Requests go to factories in queue
    // order, one to a factory: with two factories and three requests the first two grow and the
    // third waits. A request that may not start yet is passed over without taking up a factory.
    void IShipBuilder::Update(float timeStep, bool isCapitalShip, GameEventType::Enum eventType,
                              const char16_t* textKey)
    {
        const Galaxy* galaxy = GetOwnGalaxy();
        const bool instant = galaxy != nullptr && galaxy->GetDebugSwitches().AreBuildTimesInstant();
        // Most players own nothing at a given planet: for them both
        // collections would come back empty, and are not made.
        const Entity* well = m_pThisEntity != nullptr && !isCapitalShip ? GetEntityOrbitBody(m_pThisEntity) : nullptr;
        const IParent* wellParent = well != nullptr ? well->GetIParentPtr() : nullptr;
        for (int player = 0; player < MAX_NORMAL_PLAYERS; ++player)
        {
            EntityList factories;
            const bool mayHaveFactories = MayHaveFactories(wellParent, player, isCapitalShip);
            if (mayHaveFactories)
            {
                CollectFactories(factories, player, isCapitalShip, false);
            }
            // No finished factory can mean two things: if one is still under construction the
            // requests wait untouched, and if there is none at all they are cancelled and
            // refunded.
            if (factories.IsEmpty())
            {
                if (mayHaveFactories)
                {
                    CollectFactories(factories, player, isCapitalShip, true);
                }
                if (factories.IsEmpty())
                {
                    const int before = m_Requests.Size();
                    CancelRequestsOfKind(isCapitalShip, player);
                    if (m_Requests.Size() != before)
                    {
                        UpdateSlotsUsed(player);
                    }
                }
                continue;
            }
            bool completed = false;
            EntityList::Iterator factory = factories.Begin();
            // The walk ends when either the queue or the factories run out. The request iterator
            // is moved in the body, since a finished request is erased there.
            for (RequestList::Iterator it = m_Requests.Begin(); it != m_Requests.End() && factory != factories.End();)
            {
                if (it->requestingPlayerIndex != player || it->IsCapitalShip() != isCapitalShip ||
                    !CanBeBuiltNow(*it))
                {
                    ++it;
                    continue;
                }
                Entity* builder = *factory;
                IBuildEffectHolder* holder = builder->GetIBuildEffectHolderPtr();
                if (holder != nullptr)
                {
                    holder->SetCurrentRequest(&*it);
                }
                const IShipBuilderFactory* part = builder->GetIShipBuilderFactoryPtr();
                const float time = GetBuildTime(player, it->capitalShipType, it->frigateType) *
                                   (part != nullptr ? part->GetBuildTimeMultiplier() : 1.0f);
                // Adds this step's share: 40 seconds at a factory multiplier of 0.5 make 20, and a
                // step of 0.1 seconds adds 0.005, so the ship takes about 200 steps. A time of 0
                // or the instant switch adds a whole 1, which also avoids a division by zero.
                it->ConstructionPercentage += time > 0.0f && !instant ? timeStep / time : 1.0f;
                if (it->ConstructionPercentage >= 1.0f)
                {
                    // Has to come before the erase below, as the factory still holds the request's
                    // address.
                    ForgetShownRequest(*builder);
                    // The ship is made from a copy: the request leaves the list first.
                    const ShipRequest done = *it;
                    it = m_Requests.Erase(it);
                    CompleteRequest(done, builder, eventType, textKey);
                    completed = true;
                }
                else
                {
                    ++it;
                }
                // The factory is used up for this step even if its ship was finished, so it
                // completes at most one ship per call, and progress beyond 1 is not carried over
                // to the next request.
                ++factory;
            }
            // One recount after the walk covers all ships finished in it.
            if (completed)
            {
                UpdateSlotsUsed(player);
            }
            // Factories that were given no request in this step stop showing one.
            for (; factory != factories.End(); ++factory)
            {
                ForgetShownRequest(**factory);
            }
        }
    }

    // Makes the ship and then tells the local player. The caller has already taken the request out
    // of the queue and passes a copy; the count of remaining frigates below relies on that.
    void IShipBuilder::CompleteRequest(const ShipRequest& request, Entity* factory, GameEventType::Enum eventType,
                                       const char16_t* textKey)
    {
        if (!request.capitalShipType.IsValid() && !request.frigateType.IsValid())
        {
            Verify(false);
            return;
        }
        const EntityDefName& type = request.GetType();
        IPlayer* player = PlayerAt(request.requestingPlayerIndex);
        if (!VerifyText(player != nullptr, u"requestingPlayer != 0") || m_pThisEntity == nullptr)
        {
            return;
        }
        // The cached index read next belongs to the resolved name, so this comes first.
        type.Resolve();
        player->AddBuiltShipType(type.GetCachedIndex());
        Entity* ship = CreateShip(type, request.requestingPlayerIndex, *m_pThisEntity, factory, false);
        const Galaxy* galaxy = GetOwnGalaxy();
        // The ship is made before this test, whoever it belongs to. What follows is a notice for
        // this machine's player and must not change the game's state.
        if (galaxy == nullptr || request.requestingPlayerIndex != galaxy->GetGame().GetLocalPlayerIndex())
        {
            return;
        }
        FixedString<256> text;
        if (request.IsCapitalShip())
        {
            const ICapitalShipDefinition* def = CapitalShipDefOf(type, request.requestingPlayerIndex);
            String::Format(text, g_StringSystem.GetString(textKey),
                           g_StringSystem.GetString(def != nullptr ? def->NameStringID.Get() : u""));
        }
        else
        {
            // Only the last frigate of a batch is told.
            if (CountRequests(false, request.requestingPlayerIndex, 0, UISimulationContext::Simulation) +
                    CountRequests(false, request.requestingPlayerIndex, 1, UISimulationContext::Simulation) !=
                0)
            {
                // The finished request has left the queue, so the sum over pages 0 and 1 is 0 for
                // the last frigate: in a batch of five the first four return here.
                return;
            }
            // The frigate text names the entity the batch was built at, while the capital ship
            // text names the ship's type.
            String::Format(text, g_StringSystem.GetString(textKey), NameOf(m_pThisEntity));
        }
        PostEvent(galaxy, eventType, text.Get(), ship);
    }

    // Creation.

    Entity* IShipBuilder::CreateShipEntity(Galaxy& galaxy, const EntityDefName& type, int playerIndex)
    {
        // What follows gives the ship its owner, name, steering and empty orders, but neither
        // parent nor place, which CreateShip adds. An empty type or a failed creation gives null.
        if (!type.IsValid())
        {
            return nullptr;
        }
        VerifyText(playerIndex >= 0, u"i >= 0");
        VerifyText(playerIndex < galaxy.GetPlayerCount(), u"i < size");
        Entity* ship = galaxy.CreateEntity(type);
        if (ship == nullptr)
        {
            return nullptr;
        }
        Entity* playerEntity = galaxy.GetPlayer(playerIndex);
        IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        if (ICapitalShip* capitalShip = ship->GetICapitalShipPtr())
        {
            if (player != nullptr)
            {
                const int nameIndex = player->GetNextCapitalShipName();
                IName* name = ship->GetINamePtr();
                // An index below 0 means that the player has no name to give, and the ship keeps
                // the one it was created with.
                if (nameIndex >= 0 && name != nullptr)
                {
                    const char16_t* text = g_StringSystem.GetStringAt(nameIndex);
                    // The name is set and the change announced just when the text differs, so an
                    // equal name raises no needless notice.
                    if (text != nullptr && String::Compare(name->GetName().Get(), text) != 0)
                    {
                        name->SetName(text);
                        name->OnNameChanged();
                    }
                }
            }
            capitalShip->InitializeNewShip(playerIndex);
        }
        else if (IFrigate* frigate = ship->GetIFrigatePtr())
        {
            frigate->InitializeNewShip(playerIndex);
            ShipBuilderOrders::TellTutorialOfNewFrigate(*ship);
        }
        // Catches a ship whose owner is still a different one after its initialisation, and avoids
        // setting the same owner twice.
        if (ship->GetIPlayerOwnedPtr() != nullptr && ship->GetIPlayerOwnedPtr()->GetPlayerIndex() != playerIndex)
        {
            ship->GetIPlayerOwnedPtr()->SetPlayerIndex(playerIndex, 0);
        }
        ShipBuilderOrders::PrepareNewShipSteering(*ship);
        // The ship starts without orders or formation. SendToRallyPoint depends on it later: it
        // pushes the rally move and leaves a ship alone that is already in a formation.
        ShipBuilderOrders::ClearOrdersAndLeaveFormation(*ship);
        if (player != nullptr)
        {
            // Counted last, when the ship already has its owner.
            player->CountEntity(*ship);
        }

        return ship;
    }

    // Makes a ship for a player in the builder's well. The steps build on one another: the parent
    // is set before the rally step compares wells, and the place before that step measures the way
    // to the target. Null is returned when no ship could be made, and nothing else has happened
    // then.
    Entity* IShipBuilder::CreateShip(const EntityDefName& type, int playerIndex, Entity& builderEntity,
                                     Entity* factory, bool placeAtOnce)
    {
        Galaxy* galaxy = builderEntity.GetGalaxy() != nullptr ? builderEntity.GetGalaxy() : Galaxy::GetRunningGalaxy();
        Entity* ship = galaxy != nullptr ? CreateShipEntity(*galaxy, type, playerIndex) : nullptr;
        if (ship == nullptr)
        {
            return nullptr;
        }
        Entity* playerEntity = galaxy->GetPlayer(playerIndex);
        IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;

        if (IShipBuilder* builder = builderEntity.GetIShipBuilderPtr())
        {
            // The builder hears of the ship before it has been given its place, so the position
            // cannot be relied on there.
            builder->OnShipCreated(*ship);
        }
        Entity* well = GetEntityOrbitBody(&builderEntity);
        IChild* child = ship->GetIChildPtr();
        // A ship that already has this parent is left as it is, and one without a child part
        // cannot be given a parent.
        if (well != nullptr && child != nullptr && child->GetParent() != well)
        {
            child->SetParent(well);
        }
        if (ICapitalShip* capitalShip = ship->GetICapitalShipPtr(); capitalShip != nullptr && player != nullptr)
        {
            // Read before SetHasHadCapitalShip changes the answer, or no ship would become the
            // king. The same flag ends the free first ship in GetShipPrice.
            capitalShip->SetIsKing(!player->HasHadCapitalShip());
            player->SetHasHadCapitalShip();
        }

        Entity* placedAt = factory;
        // Without a given factory the place is chosen among the player's factories here,
        // unfinished ones included: first those of the ship's own kind, then those of the other.
        // If there are none, the ship is put near the well.
        if (placedAt == nullptr)
        {
            const bool isCapitalShip = ship->GetICapitalShipPtr() != nullptr;
            EntityList factories;
            if (const IShipBuilder* builder = builderEntity.GetIShipBuilderPtr())
            {
                builder->CollectFactories(factories, playerIndex, isCapitalShip, true);
                if (factories.IsEmpty())
                {
                    builder->CollectFactories(factories, playerIndex, !isCapitalShip, true);
                }
            }
            if (!factories.IsEmpty())
            {
                // Drawn from the deterministic stream, so that all machines pick the same factory.
                // The draw is made even for a list of one; leaving it out would shift the draws
                // that come later.
                const int drawn = g_Core.GetDeterministicRandomStream().RandomIndex(factories.Size());
                placedAt = *factories.GetIterator(drawn);
            }
        }
        if (placedAt != nullptr)
        {
            PlaceAtFactory(*ship, *placedAt);
        }
        else
        {
            PlaceNearWell(*ship, builderEntity, well);
        }

        // The given factory is handed on, not placedAt: a factory that was merely drawn provides
        // the place but no formation to join.
        SendToRallyPoint(builderEntity, *ship, factory, placeAtOnce);

        // Sound and pinning are for this machine's player. Nothing the simulation depends on
        // belongs in this branch, as the other machines skip it.
        if (playerIndex == galaxy->GetGame().GetLocalPlayerIndex())
        {
            // Ships a saved game or a scenario sets up before the start stay silent.
            IUnitSound* sound = ship->GetIUnitSoundPtr();
            if (sound != nullptr && galaxy->GetGame().IsSimulationRunning())
            {
                sound->PickSoundIndex(UnitSoundType::ONCREATION);
            }
            const bool isCapitalShip = ship->GetICapitalShipPtr() != nullptr;
            const IFrigate* frigate = ship->GetIFrigatePtr();
            const IFrigateDefinition* def = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
            // Cargo ships, module constructors and scouts can be frigates too, but are not pinned
            // under the frigate setting. A frigate without a definition counts as plain.
            const bool isPlainFrigate = frigate != nullptr && !IsCargoShip(*ship) &&
                                        !IsModuleConstructor(ship) &&
                                        (def == nullptr || !def->HasRole(FrigateRoleType::Scout));
            if ((isCapitalShip && IsSettingOn(Settings::Index::AutoPinCapitalShips)) ||
                (isPlainFrigate && IsSettingOn(Settings::Index::AutoPinFrigates)))
            {
                galaxy->GetHudNotices().PinInEmpireWindow(*ship);
            }
        }
        return ship;
    }

    // The first outcome that fits is taken: join a fleet, go to the rally point, stay in a
    // formation, form up with the factory, or else note the current orbit body. The result tells
    // which one it was.
    IShipBuilder::RallyResult IShipBuilder::SendToRallyPoint(Entity& builderEntity, Entity& ship, Entity* factory,
                                                             bool placeAtOnce)
    {
        const IShipBuilder* builder = builderEntity.GetIShipBuilderPtr();
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&ship);
        const RallyPointInfo* rally = builder != nullptr ? builder->GetRallyPoint(owner) : nullptr;
        Entity* target = rally != nullptr ? rally->rallyTarget : nullptr;
        // A ship that cannot take orders or cannot move is left where it was placed. The calls
        // further down use the move part without testing it again.
        if (ship.GetIOrderPtr() == nullptr || ship.GetIMovePtr() == nullptr)
        {
            return RallyResult::LeftAlone;
        }
        // A fleet is tried when no rally point leads out of this well; a ship whose target lies
        // elsewhere is sent there instead.
        if (target == nullptr || GetEntityOrbitBody(target) == GetEntityOrbitBody(&ship))
        {
            if (ShipBuilderOrders::TryAutoJoinFleet(ship))
            {
                return RallyResult::JoinedFleet;
            }
        }
        // Constructors and cargo ships do not follow the rally point, but they may still form up
        // with the factory below.
        if (target != nullptr && !IsModuleConstructor(&ship) && !IsCargoShip(ship))
        {
            if (rally->useRallyOffset)
            {
                ShipBuilderOrders::PushRallyMoveToOffset(ship, *target, rally->rallyOffset);
                return RallyResult::MovedToOffset;
            }
            // With no stored offset the ship aims beside the target: the direction between the two
            // is brought to length 1 and stretched to the arrival distance, so a distance of 500
            // gives an offset 500 long.
            const float arrival = ship.GetIMovePtr()->GetArrivalDistance(target);
            Vector3 away = GetEntityOffset(*target, ship);
            away.Normalize();
            ShipBuilderOrders::PushRallyMoveWithTolerance(ship, *target, arrival, away * arrival);
            return RallyResult::MovedWithTolerance;
        }
        if (ShipBuilderOrders::IsInFormation(ship))
        {
            return RallyResult::LeftAlone;
        }
        // Reached by ships that got no fleet, no rally move and no formation. The factory must be
        // able to belong to a formation itself.
        if (factory != nullptr && factory->GetIFormationMemberPtr() != nullptr)
        {
            ShipBuilderOrders::FormUpWithFactory(*factory, ship, placeAtOnce);
            return RallyResult::FormedUp;
        }
        ShipBuilderOrders::CacheCurrentOrbitBody(ship);
        return RallyResult::CachedOrbitBody;
    }

    // Rally points.

    bool IShipBuilder::IsRallyCommandAllowed(int playerIndex, int actingPlayerIndex) const
    {
        // An index out of range is reported here and then refused by the return below, so the
        // callers do not index their array with it. A player can set no rally point but their own.
        VerifyText(playerIndex >= 0, u"i >= 0");
        VerifyText(playerIndex < MAX_NORMAL_PLAYERS, u"i < MAX_SIZE");
        return IsNormalPlayer(playerIndex) && playerIndex == actingPlayerIndex;
    }

    // The stored point and the note to the planet system are set for whichever player gave the
    // command; the effect and the icon mark are handled for the local player alone.
    void IShipBuilder::SetRallyPoint(int playerIndex, Entity* target, const Vector3& offset, int actingPlayerIndex)
    {
        if (!IsRallyCommandAllowed(playerIndex, actingPlayerIndex))
        {
            return;
        }
        RallyPointInfo& info = m_RallyPoints[playerIndex];
        info.rallyTarget = target;
        info.rallyOffset = offset;
        info.useRallyOffset = true;
        if (m_pThisEntity != nullptr)
        {
            PlanetSystem::NoteRallyTarget(*m_pThisEntity, target);
        }
        const Galaxy* galaxy = GetOwnGalaxy();
        if (galaxy != nullptr && playerIndex == galaxy->GetGame().GetLocalPlayerIndex())
        {
            // ShowRallyEffect does nothing while an effect is held, so the old one has to go
            // first, or it would stay at the old target.
            StopRallyEffect();
            m_RallyEffect.offset = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, offset);
            m_RallyEffect.isOffsetValid = true;
        }
        ShowRallyEffect(playerIndex);
        NoteRallyTargetSet(galaxy, playerIndex, target);
        if (galaxy != nullptr)
        {
            galaxy->GetTutorialNotices().RaiseTutorialEvent(GalaxyTutorialEventType::RallyPointSet);
        }
    }

    // Rallies to the entity itself, and with a null target clears the rally point: no effect is
    // started then and no icon marked. RevalidateRequests and ClearRallyPointsTo use it that way.
    void IShipBuilder::SetRallyTarget(int playerIndex, Entity* target, int actingPlayerIndex)
    {
        if (!IsRallyCommandAllowed(playerIndex, actingPlayerIndex))
        {
            return;
        }
        RallyPointInfo& info = m_RallyPoints[playerIndex];
        info.rallyTarget = target;
        // GetCheckSum adds the offset even while it is not in use, so it is set to zero and no old
        // value lingers in the sum.
        info.rallyOffset = Vector3();
        info.useRallyOffset = false;
        if (m_pThisEntity != nullptr)
        {
            PlanetSystem::NoteRallyTarget(*m_pThisEntity, target);
        }
        const Galaxy* galaxy = GetOwnGalaxy();
        if (galaxy != nullptr && playerIndex == galaxy->GetGame().GetLocalPlayerIndex())
        {
            StopRallyEffect();
            // None of the eight points a buff container attaches at is a
            // rally point, so the effect sits at the target itself.
            m_RallyEffect.offset = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3());
            m_RallyEffect.isOffsetValid = true;
        }
        ShowRallyEffect(playerIndex);
        NoteRallyTargetSet(galaxy, playerIndex, target);
    }

    // Each rally point that leads to this entity is cleared in its own player's name, as
    // SetRallyTarget refuses a command from anyone else. Afterwards none of them points to the
    // entity.
    void IShipBuilder::ClearRallyPointsTo(const Entity& entity)
    {
        for (int player = 0; player < MAX_NORMAL_PLAYERS; ++player)
        {
            if (m_RallyPoints[player].rallyTarget == &entity)
            {
                SetRallyTarget(player, nullptr, player);
            }
        }
    }

    void IShipBuilder::ShowRallyEffect(int playerIndex)
    {
        const Galaxy* galaxy = GetOwnGalaxy();
        if (galaxy == nullptr || !IsNormalPlayer(playerIndex) || playerIndex != galaxy->GetGame().GetLocalPlayerIndex())
        {
            return;
        }
        Entity* target = m_RallyPoints[playerIndex].rallyTarget;
        // One effect at a time, and none on an entity that is being released, since the effect
        // would be attached to something about to go.
        if (target == nullptr || m_RallyEffect.effect != nullptr || galaxy->IsEntityBeingReleased(*target))
        {
            return;
        }
        const GameplayConstants* constants = galaxy->GetGameOptions().GetGameplayConstants();
        const ParticleSimulationDefinitionRef* definition =
            constants != nullptr ? constants->GetRallyPointEffect() : nullptr;
        if (definition == nullptr)
        {
            return;
        }
        AttachedEffectSpawnInfo spawnInfo;
        spawnInfo.Init(m_RallyEffect.offset, 0, definition, target,
                       GalaxyOrientation{GalaxyOrientation::LOCAL_SPACE, Matrix33()}, u"");
        AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, spawnInfo);
        // The links go both ways: the effect can report its release to m_RallyEffect, and Stop can
        // check that it refers back. If no effect was made, nothing is held and a later call may
        // try again.
        if (effect != nullptr)
        {
            effect->SetReference(&m_RallyEffect);
            m_RallyEffect.effect = effect;
        }
        // Comes after all the returns, so clearing a rally point or finding an effect already
        // running makes no sound.
        g_SoundSystem.PlayStereo(u"UI_COMMON_SHOWRALLY");
    }

    void IShipBuilder::StopRallyEffect() { m_RallyEffect.Stop(); }

    // The pointer leads into this builder's own array, so it shows later changes as well. A null
    // target inside means that no rally point is set, while a null result means that the player
    // cannot have one.
    const IShipBuilder::RallyPointInfo* IShipBuilder::GetRallyPoint(int playerIndex) const
    {
        return IsNormalPlayer(playerIndex) ? &m_RallyPoints[playerIndex] : nullptr;
    }

    // State.

    uint32_t IShipBuilder::GetCheckSum() const
    {
        // Adds up the queue, the slot sums and the rally points in unsigned numbers that wrap on
        // overflow. Fakes are left out, because they belong to the user interface and need not be
        // the same on all machines.
        uint32_t sum = 0;
        for (const ShipRequest& request : m_Requests)
        {
            uint32_t capitalShipName = 0;
            uint32_t frigateName = 0;
            sum += CalculateStringCheckSum(capitalShipName, request.capitalShipType.GetText()) +
                   CalculateStringCheckSum(frigateName, request.frigateType.GetText()) +
                   CalculateCheckSum(request.ConstructionPercentage) + uint32_t(request.requestingPlayerIndex);
        }
        for (int i = 0; i < MAX_NORMAL_PLAYERS; ++i)
        {
            sum += CalculateCheckSum(m_SlotsUsedByCapitalShips[i]) + CalculateCheckSum(m_SlotsUsedByFrigates[i]);
        }
        for (const RallyPointInfo& rally : m_RallyPoints)
        {
            // The entity's ID goes in and not its address, as addresses differ between machines. A
            // missing target counts 0.
            sum += rally.rallyTarget != nullptr ? uint32_t(rally.rallyTarget->GetEntityID()) : 0u;
            // The 1 for the flag tells a target set with a zero offset by SetRallyPoint from one
            // set by SetRallyTarget.
            sum += CalculateVector3CheckSum(rally.rallyOffset) + (rally.useRallyOffset ? 1u : 0u);
        }
        return sum;
    }

    void IShipBuilder::PrintRequestDebugText(std::vector<std::u16string>& lines) const
    {
        FixedString<256> line;
        String::Format(line, u"numRequests:%d", m_Requests.Size());
        lines.emplace_back(line.Get());
        for (const ShipRequest& request : m_Requests)
        {
            // Shows the share and not a percentage: a half-built ship reads 0.50.
            String::Format(line, u"p%d %s %.2f", request.requestingPlayerIndex, request.GetType().GetText(),
                           double(request.ConstructionPercentage));
            lines.emplace_back(line.Get());
        }
        for (int player = 0; player < MAX_NORMAL_PLAYERS; ++player)
        {
            EntityList capitalFactories;
            EntityList frigateFactories;
            // Unfinished factories count in both numbers, so a factory can show up here while
            // Update is still waiting for it.
            CollectFactories(capitalFactories, player, true, true);
            CollectFactories(frigateFactories, player, false, true);
            String::Format(line, u"p%d CF: %d   FF: %d", player, capitalFactories.Size(), frigateFactories.Size());
            lines.emplace_back(line.Get());
            // Star bases are listed before modules, in the order in which Update gives them
            // requests.
            for (const Entity* factory : frigateFactories)
            {
                const EntityDef* def = factory->GetDef();
                String::Format(line, u"    %s %d", def != nullptr ? def->name.GetText() : u"", factory->GetEntityID());
                lines.emplace_back(line.Get());
            }
        }
    }
}
