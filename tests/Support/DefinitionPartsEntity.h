/*
 * Turns a record of a type known at compile time into an entity whose interface accessors answer
 * at run time. The public constructor inspects the record's members and collects pointers to the
 * definitions it finds; the private constructor passes them to the interface bases and keeps a
 * copy. From then on each accessor looks only at that copy, so the answers stay the same for the
 * entity's life. The pointers lead into the record, which must therefore outlive the entity.
 */
#pragma once
// Stands in for the entity class of any record type, answering only what
// the post-load tables and checks ask of its definition parts.
//
// A stand-in entity made from a game definition record, answering the
// interface accessors of the parts the record has: a capital ship record
// gives ICapitalShip, IAbilityContainer and ISquadOwner; a planet module
// record IPlanetModule; an ability record
// IAbility; a star record IStar; a player record IPlayer; an "EmpireWindowNode" record
// IEmpireWindowNode... Each part hands out the record's definition part.
//
//     definitions.Register<DefinitionPartsEntity, CapitalShipDef>(EntityType::CapitalShip);
//
// What the entity classes add of their own (state, behaviour) is not here:
// these answer what the post-load tables and checks ask.

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Player/IPlayer.h"

#include <type_traits>

namespace Kvar::Test
{
    // Inherits each interface whatever the record is, since the bases of a class are fixed at
    // compile time. Having a base therefore says nothing about the record: a dynamic_cast to
    // IPlanet would succeed on a ship's entity, while GetIPlanetPtr gives null there. Callers must
    // go through the accessors.
    class DefinitionPartsEntity final : public Entity,
                                        public IAbility,
                                        public IAbilityContainer,
                                        public IBuff,
                                        public ICapitalShip,
                                        public IEmpireWindowNode,
                                        public IFrigate,
                                        public IPipCloud,
                                        public IPlanet,
                                        public IPlanetBonus,
                                        public IPlanetModule,
                                        public IPlayer,
                                        public IQuest,
                                        public IResearchSubject,
                                        public ISquad,
                                        public ISquadOwner,
                                        public IStar,
                                        public IStarBase,
                                        public IStarBaseUpgrade
    {
    public:
        // What was found in one record. A null pointer or a false flag means the record has no
        // such part, and the defaults describe a record with none. Nothing here is owned.
        struct Parts
        {
            const IAbilityDef* ability = nullptr;
            const IAbilityContainerDef* abilityContainer = nullptr;
            const IBuffDef* buff = nullptr;
            const ICapitalShipDefinition* capitalShip = nullptr;
            const IFrigateDefinition* frigate = nullptr;
            const IPipCloudDef* pipCloud = nullptr;
            const IPlanetDefinition* planet = nullptr;
            const IPlanetBonusDefinition* planetBonus = nullptr;
            const IPlanetModuleDefinition* planetModule = nullptr;
            // Not const, unlike most of its neighbours, because GetPlayerDef hands out a mutable
            // definition.
            IPlayerDef* player = nullptr;
            // A flag is enough for these two: no accessor here hands out their definition, so only
            // the presence of the part matters.
            bool isQuest = false;
            bool isEmpireWindowNode = false;
            IResearchSubjectDefinition* researchSubject = nullptr;
            const ISquadDef* squad = nullptr;
            const ISquadOwnerDef* squadOwner = nullptr;
            // Stays null for a record without a star, even though the IStar base is then built
            // over an empty definition. GetIStarPtr tests this pointer, so the substitute never
            // makes the entity look like a star.
            const IStarDefinition* star = nullptr;
            const IStarBaseDef* starBase = nullptr;
            const IStarBaseUpgradeDef* starBaseUpgrade = nullptr;
        };

        // The record's own type is known only here, so the parts must be found before delegating:
        // the private constructor sees a plain EntityDef. Record is deduced from the argument, so
        // pass the record as its concrete type; through an EntityDef reference the members that a
        // derived record adds would not be found.
        template <class Record>
        explicit DefinitionPartsEntity(Record& record)
            : DefinitionPartsEntity(record, FindParts(record))
        {
        }
        ~DefinitionPartsEntity() override;

// Defines the mutable and the const accessor of one interface. Returning this converts it to the
// interface's base subobject, so the address may differ from the entity's own. The name is pasted
// together: IQuest gives GetIQuestPtr. A new interface needs a base, a field in Parts, a line in
// FindParts and a line below.
#define KVAR_PARTS_ACCESSORS(Interface, condition)                                        \
    Interface* Get##Interface##Ptr() override { return (condition) ? this : nullptr; }   \
    const Interface* Get##Interface##Ptr() const override { return (condition) ? this : nullptr; }
        // For a record with an abilityDef member, m_Parts.ability holds that member's address and
        // GetIAbilityPtr returns this entity; for any other record it returns null.
        KVAR_PARTS_ACCESSORS(IAbility, m_Parts.ability != nullptr)
        KVAR_PARTS_ACCESSORS(IAbilityContainer, m_Parts.abilityContainer != nullptr)
        KVAR_PARTS_ACCESSORS(IBuff, m_Parts.buff != nullptr)
        KVAR_PARTS_ACCESSORS(ICapitalShip, m_Parts.capitalShip != nullptr)
        KVAR_PARTS_ACCESSORS(IEmpireWindowNode, m_Parts.isEmpireWindowNode)
        KVAR_PARTS_ACCESSORS(IFrigate, m_Parts.frigate != nullptr)
        KVAR_PARTS_ACCESSORS(IPipCloud, m_Parts.pipCloud != nullptr)
        KVAR_PARTS_ACCESSORS(IPlanet, m_Parts.planet != nullptr)
        KVAR_PARTS_ACCESSORS(IPlanetBonus, m_Parts.planetBonus != nullptr)
        KVAR_PARTS_ACCESSORS(IPlanetModule, m_Parts.planetModule != nullptr)
        KVAR_PARTS_ACCESSORS(IPlayer, m_Parts.player != nullptr)
        KVAR_PARTS_ACCESSORS(IQuest, m_Parts.isQuest)
        KVAR_PARTS_ACCESSORS(IResearchSubject, m_Parts.researchSubject != nullptr)
        KVAR_PARTS_ACCESSORS(ISquad, m_Parts.squad != nullptr)
        KVAR_PARTS_ACCESSORS(ISquadOwner, m_Parts.squadOwner != nullptr)
        KVAR_PARTS_ACCESSORS(IStar, m_Parts.star != nullptr)
        KVAR_PARTS_ACCESSORS(IStarBase, m_Parts.starBase != nullptr)
        KVAR_PARTS_ACCESSORS(IStarBaseUpgrade, m_Parts.starBaseUpgrade != nullptr)
#undef KVAR_PARTS_ACCESSORS

        const ICapitalShipDefinition* GetCapitalShipDef() const override { return m_Parts.capitalShip; }
        // The constructor passes no definition to this base, so the definition is handed out from
        // the stored parts, null when the record has none. The same holds for the other definition
        // getters here.
        const IFrigateDefinition* GetFrigateDef() const override { return m_Parts.frigate; }
        const IPlanetModuleDefinition* GetPlanetModuleDefinition() const override { return m_Parts.planetModule; }
        IPlayerDef* GetPlayerDef() const override { return m_Parts.player; }
        const ISquadDef* GetSquadDef() const override { return m_Parts.squad; }
        const ISquadOwnerDef* GetSquadOwnerDef() const override { return m_Parts.squadOwner; }
        const IStarBaseDef* GetStarBaseDef() const override { return m_Parts.starBase; }

    private:
        // Takes the parts as a parameter because the bases are built before m_Parts: reading the
        // member in their initialisers would read it before its construction.
        DefinitionPartsEntity(EntityDef& record, const Parts& parts);

        // Detects the parts by member name. In a template, a requires expression naming a missing
        // member is false, and if constexpr then drops the statement without instantiating it, so
        // a record lacking the member still compiles. A renamed record member therefore causes no
        // compile error here: the part silently becomes absent.
        template <class Record>
        static Parts FindParts(Record& record)
        {
            Parts parts;
            if constexpr (requires { record.abilityDef; }) parts.ability = &record.abilityDef;
            if constexpr (requires { record.abilityContainerDef; }) parts.abilityContainer = &record.abilityContainerDef;
            if constexpr (requires { record.buffDef; }) parts.buff = &record.buffDef;
            if constexpr (requires { record.capitalShipDef; }) parts.capitalShip = &record.capitalShipDef;
            if constexpr (requires { record.frigateDef; }) parts.frigate = &record.frigateDef;
            if constexpr (requires { record.pipCloudDef; }) parts.pipCloud = &record.pipCloudDef;
            if constexpr (requires { record.planetDef; }) parts.planet = &record.planetDef;
            if constexpr (requires { record.planetBonusDef; }) parts.planetBonus = &record.planetBonusDef;
            if constexpr (requires { record.planetModuleDef; }) parts.planetModule = &record.planetModuleDef;
            if constexpr (requires { record.playerDef; }) parts.player = &record.playerDef;
            // The member is only tested for, and its address is not taken.
            if constexpr (requires { record.questDef; }) parts.isQuest = true;
            // Recognised by type instead of by member, and the match is exact: a record class
            // derived from EmpireWindowNodeDef would not count.
            if constexpr (std::is_same_v<Record, EmpireWindowNodeDef>) parts.isEmpireWindowNode = true;
            if constexpr (requires { record.researchSubjectDef; }) parts.researchSubject = &record.researchSubjectDef;
            if constexpr (requires { record.squadDef; }) parts.squad = &record.squadDef;
            if constexpr (requires { record.squadOwnerDef; }) parts.squadOwner = &record.squadOwnerDef;
            if constexpr (requires { record.starDef; }) parts.star = &record.starDef;
            if constexpr (requires { record.starBaseDef; }) parts.starBase = &record.starBaseDef;
            if constexpr (requires { record.starBaseUpgradeDef; }) parts.starBaseUpgrade = &record.starBaseUpgradeDef;
            return parts;
        }

        // A copy of the pointers and flags, not of the definitions: a later change to the record's
        // definitions shows through the entity.
        Parts m_Parts;
    };
}
