/*
 * Holds a planet's one artifact and turns reaching it into ownership counts on the players'
 * research subjects. DiscoverArtifact adds a count when the artifact is found, and
 * OnPlayerOwnerChanged takes it from the old owner and gives it to the new one. Both go through
 * SetArtifactOwnership, which ignores a player who has not reached the artifact's level, and both
 * recalculate the player's modifiers afterwards.
 */
#include "Game/Entity/Support/PlanetArtifacts.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        constexpr int ARTIFACTS_FOUND_STAT = 32;

        // An index of -1 stands for nobody and gives null, as does a planet without a galaxy, so
        // callers need to test only the result.
        IPlayer* PlayerAt(const Entity* planet, int playerIndex)
        {
            const Galaxy* galaxy = GalaxyOf(planet);
            return galaxy != nullptr && playerIndex != -1 ? PlayerOf(galaxy->GetPlayer(playerIndex)) : nullptr;
        }

        // Accepts null, so that PlayerAt's result can be passed straight in.
        void RecalculateModifiers(IPlayer* player)
        {
            if (player != nullptr)
            {
                player->RecalculateModifiers(false);
                player->RecalculateModifiers(true);
            }
        }

        // Falls back to empty text, so the message formatting always has a string to work with.
        const char16_t* PlanetName(const Entity* planet)
        {
            const IName* name = planet != nullptr ? planet->GetINamePtr() : nullptr;
            return name != nullptr ? name->GetName().Get() : u"";
        }
    }

    void PlanetArtifacts::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetArtifacts::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // One body serves reading and writing, which keeps the keys and their order the same in both.
    // The planet pointer is not saved; it comes from the constructor.
    template <class IO>
    void PlanetArtifacts::Transfer(IO& io)
    {
        io.SingleLine(u"artifactDefName", artifactDefName);
        io.Int(u"artifactLevel", artifactLevel);
        io.Bool(u"hasArtifactBeenDiscoveredByAnyPlayer", hasArtifactBeenDiscoveredByAnyPlayer);
    }

    void PlanetArtifacts::SetArtifact(int level, const EntityDefName& name)
    {
        // Whether the place is taken is read from the definition name alone; the level plays no
        // part.
        if (HasArtifact())
        {
            KVAR_DEBUG_PRINT(u"*** Multiple artifacts added to the same planet. Extra artifacts will be ignored.\n");
            return;
        }
        artifactDefName = name;
        artifactDefName.Resolve();
        artifactLevel = level;
    }

    const EntityDefName& PlanetArtifacts::GetArtifactDefName() const
    {
        // Asking without an artifact is reported, but the stored name is returned all the same, so
        // callers should ask HasArtifact first.
        VerifyText(HasArtifact(), u"HasArtifact()");
        return artifactDefName;
    }

    int PlanetArtifacts::GetLevelReached(int playerIndex) const
    {
        const IPlanet* planet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr;
        return planet != nullptr
                   ? planet->GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::ArtifactLevel).GetHighestLevelReached(
                         playerIndex)
                   : -1;
    }

    bool PlanetArtifacts::HasPlayerReachedArtifact(int playerIndex) const
    {
        // HasArtifact is needed beside the level test: an unset artifactLevel is -1, and the -1
        // that GetLevelReached gives without a planet interface would pass the comparison.
        return playerIndex != -1 && HasArtifact() && GetLevelReached(playerIndex) >= artifactLevel;
    }

    void PlanetArtifacts::SetArtifactOwnership(int playerIndex, bool add)
    {
        // The same test guards adding and removing. For an artifact at level 3, a player whose
        // highest level is 2 neither gains nor loses a count, while one at 3 or 5 does.
        if (!HasPlayerReachedArtifact(playerIndex))
        {
            return;
        }
        IPlayer* player = PlayerAt(m_pPlanet, playerIndex);
        Entity* subject = player != nullptr ? player->GetResearchSubject(artifactDefName) : nullptr;
        if (IResearchSubject* research = subject != nullptr ? subject->GetIResearchSubjectPtr() : nullptr)
        {
            research->ChangeArtifactOwnershipCount(add);
        }
    }

    bool PlanetArtifacts::DiscoverArtifact(int playerIndex, bool force)
    {
        if (!HasArtifact())
        {
            return false;
        }
        // For an artifact at level 3, a call at level 2 finds nothing, at 3 finds it, and at 4
        // finds nothing again, so going on up the path does not repeat the discovery.
        if (!force && GetLevelReached(playerIndex) != artifactLevel)
        {
            return false;
        }
        // A forced discovery may come before the player has reached the level. No count changes
        // then, but the messages, the stat and the flag below still follow.
        SetArtifactOwnership(playerIndex, true);
        RecalculateModifiers(PlayerAt(m_pPlanet, playerIndex));

        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        Entity* reference = g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRef(artifactDefName) : nullptr;
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        // A missing definition entity or event system costs only the message.
        if (reference != nullptr && events != nullptr)
        {
            FixedString<256> text;
            // The local player is told the artifact's name each time he discovers it. Discoveries
            // by others name only the planet, and only the first one is announced.
            if (playerIndex != -1 && playerIndex == galaxy->GetGame().GetLocalPlayerIndex())
            {
                const IResearchSubject* subject = reference->GetIResearchSubjectPtr();
                const IResearchSubjectDefinition* def = subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
                const char16_t* subjectName = def != nullptr ? g_StringSystem.GetString(def->nameStringID.Get()) : u"";
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_ARTIFACTDISCOVERED"), subjectName,
                               PlanetName(m_pPlanet));
                events->AddGameEvent(GameEvent(GameEventType::ArtifactDiscovered, text.Get(), m_pPlanet));
            }
            else if (!hasArtifactBeenDiscoveredByAnyPlayer)
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_ARTIFACTDISCOVEREDOTHER"),
                               PlanetName(m_pPlanet));
                events->AddGameEvent(GameEvent(GameEventType::ArtifactDiscoveredOther, text.Get(), m_pPlanet));
            }
        }
        // The stat goes to the planet's current owner, not to playerIndex; without an owner nobody
        // gets it.
        if (IPlayer* owner = PlayerAt(m_pPlanet, IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet)))
        {
            owner->AddMiscStat(ARTIFACTS_FOUND_STAT, 1.0f);
        }
        // Set last, because the message choice above needs the value from before this discovery.
        hasArtifactBeenDiscoveredByAnyPlayer = true;
        return true;
    }

    // Each side is judged by its own level. If a planet with an artifact at level 3 passes from
    // player 2, who reached 3, to player 5, who reached 1, the first loses a count and the second
    // gains none. An index of -1 means no owner on that side.
    void PlanetArtifacts::OnPlayerOwnerChanged(int oldOwnerIndex, int newOwnerIndex)
    {
        if (oldOwnerIndex != -1)
        {
            SetArtifactOwnership(oldOwnerIndex, false);
            RecalculateModifiers(PlayerAt(m_pPlanet, oldOwnerIndex));
        }
        if (newOwnerIndex != -1)
        {
            SetArtifactOwnership(newOwnerIndex, true);
            RecalculateModifiers(PlayerAt(m_pPlanet, newOwnerIndex));
        }
    }

    uint32_t PlanetArtifacts::GetCheckSum() const
    {
        uint32_t name = 0;
        CalculateStringCheckSum(name, artifactDefName.GetText());
        // The sum is unsigned and may wrap: an unset level of -1 adds 4294967295, which lowers the
        // total by one.
        return name + uint32_t(artifactLevel) + (hasArtifactBeenDiscoveredByAnyPlayer ? 1u : 0u);
    }
}
