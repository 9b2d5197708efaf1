/*
 * Looks through a loaded galaxy for references and counts that play could not have left, and mends
 * one kind of them. FindImpossible counts the entities, then checks each until one yields a
 * finding, and hands back that finding's label and text. Settle works on members whose mission is
 * no mission, giving them the mission whose roster lists them. CheckReferences reports that same
 * fault, so Settle can only spare a galaxy the report if it runs before FindImpossible.
 */
#include "Game/Galaxy/SavedGalaxyFacts.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Support/PlanetArtifacts.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyEntityWalk.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchField.h"

#include <unordered_map>

namespace Kvar
{
    namespace
    {
        // An absent reference passes here and in IsOrbitBody: only an entity that is present and
        // lacks the interface is of the wrong kind.
        bool HasPlace(const Entity* entity) { return entity == nullptr || entity->GetISpatialPtr() != nullptr; }
        bool IsOrbitBody(const Entity* entity) { return entity == nullptr || entity->GetIOrbitBodyPtr() != nullptr; }

        // Keeps the first problem set and ignores later ones, so the label and the text always
        // belong together. A null label means that nothing was found.
        struct Finding
        {
            const char16_t* label = nullptr;
            const char16_t* text = nullptr;

            void Set(const char16_t* key, const char16_t* words)
            {
                if (label == nullptr)
                {
                    label = key;
                    text = words;
                }
            }
        };

        void CheckReferences(const Entity& entity, Finding& finding)
        {
            if (const IMove* move = entity.GetIMovePtr())
            {
                for (const IMove::MoveSegment& segment : move->GetMoveSegments())
                {
                    // A segment may name no owner, but never another entity than the one whose
                    // move it is. Move and collision targets need a position; both hyperspace ends
                    // must be orbit bodies.
                    if ((segment.m_owner != nullptr && segment.m_owner != &entity) || !HasPlace(segment.m_target) ||
                        !IsOrbitBody(segment.m_hyperspaceTarget) || !IsOrbitBody(segment.m_hyperspaceSource) ||
                        !HasPlace(segment.m_collisionTarget))
                    {
                        finding.Set(u"entityID", u"A saved move refers to an entity of the wrong kind.");
                    }
                }
            }
            if (const IOrder* order = entity.GetIOrderPtr(); order != nullptr && !HasPlace(order->GetPreAutoActionTarget()))
            {
                finding.Set(u"preAutoActionTarget", u"A saved order refers to an entity of the wrong kind.");
            }
            if (const IMissionRosterMember* member = entity.GetIMissionRosterMemberPtr())
            {
                const Entity* mission = member->GetMission();
                if (mission != nullptr && mission->GetIMissionPtr() == nullptr)
                {
                    finding.Set(u"entityID", u"A saved ship's mission is no mission.");
                }
            }
        }

        // Labs of the field's roles among the player's modules, finished or
        // not, as the player counts them after every change of its modules.
        int CountLabs(const IPlayer& player, int field)
        {
            // The modules are walked once for each role and the matches added up: three modules of
            // one role and one of another make 4. A module without a definition adds nothing.
            int count = 0;
            for (PlanetModuleRoleType::Enum role : ResearchField::GetLabModuleRoles(field))
            {
                for (const Entity* module : player.GetOwnedPlanetModules())
                {
                    const IPlanetModule* planetModule = module->GetIPlanetModulePtr();
                    const IPlanetModuleDefinition* def =
                        planetModule != nullptr ? planetModule->GetPlanetModuleDefinition() : nullptr;
                    count += def != nullptr && def->planetModuleRoleType == role ? 1 : 0;
                }
            }
            return count;
        }

        // Whether the loaded definitions hold artifacts at all: a world of
        // its own records (a test's) may name artifacts it never loaded.
        bool AreArtifactsLoaded()
        {
            // This answer also guards CheckArtifact, which uses g_EntitySystem without a test of
            // its own and runs only when the result here is true.
            if (g_EntitySystem == nullptr)
            {
                return false;
            }
            for (int i = 0; i < g_EntitySystem->GetManifestCount(); ++i)
            {
                const Entity* ref = g_EntitySystem->GetManifest(i).ref;
                const IResearchSubject* subject = ref != nullptr ? ref->GetIResearchSubjectPtr() : nullptr;
                const IResearchSubjectDefinition* def = subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
                // One artifact subject among the manifests is enough to make the names worth
                // checking.
                if (def != nullptr && def->researchField == ResearchField::Artifact)
                {
                    return true;
                }
            }
            return false;
        }

        void CheckArtifact(Entity& entity, Finding& finding)
        {
            IPlanet* planet = entity.GetIPlanetPtr();
            const PlanetArtifacts* artifacts = planet != nullptr ? planet->GetPlanetArtifacts() : nullptr;
            // An index of -1 means that no manifest has the name.
            if (artifacts != nullptr && artifacts->HasArtifact() &&
                g_EntitySystem->FindManifestIndex(artifacts->GetArtifactDefName().GetText()) == -1)
            {
                finding.Set(u"artifactDefName", u"A planet's artifact names no loaded definition.");
            }
        }

        void CheckCounts(const Entity& entity, int entityCount, Finding& finding)
        {
            if (const IPlayer* player = entity.GetIPlayerPtr())
            {
                for (int field = 0; field < PlayerResearch::FIELD_COUNT; ++field)
                {
                    // The counts must be equal, so a stored count fails whether it is above or
                    // below the number of labs found.
                    if (player->GetBuiltAndQueuedLabCount(field) != CountLabs(*player, field))
                    {
                        finding.Set(u"builtAndQueuedModuleCount",
                                    u"A player's count of labs built and queued is not its labs'.");
                    }
                }
            }
            const IOrbitBody* body = entity.GetIOrbitBodyPtr();
            const AllPlayerOrbitBodyInfo* knowledge = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr;
            if (knowledge != nullptr)
            {
                for (int i = 0; i < knowledge->Size(); ++i)
                {
                    // This is only an upper bound, as the true number is not worked out here. In a
                    // galaxy of 500 entities a count of 500 passes and 501 fails. The entity count
                    // starts at zero and only rises, so the cast to unsigned keeps its value.
                    if (knowledge->Get(i).GetStarShipCount() > unsigned(entityCount))
                    {
                        finding.Set(u"starShipCount", u"A star's count of ships is more than the galaxy holds.");
                    }
                }
            }
        }
    }

    bool SavedGalaxyFacts::FindImpossible(const Galaxy& galaxy, const char16_t*& label, const char16_t*& text)
    {
        int entityCount = 0;
        // The total needs a walk of its own, since the bound must be complete before the first
        // entity is held against it.
        ForEachListedEntity(galaxy, [&entityCount](Entity&) { ++entityCount; });
        // Asked once ahead of the walk: the answer is the same for every entity, and finding it
        // may take a pass over all the manifests.
        const bool areArtifactsLoaded = AreArtifactsLoaded();
        Finding finding;
        ForEachListedEntity(galaxy, [&](Entity& entity) {
            // The walk runs on after a finding, but the entities left are skipped. Within one
            // entity all the checks run, and a wrong reference is reported ahead of a wrong count.
            if (finding.label == nullptr)
            {
                CheckReferences(entity, finding);
                CheckCounts(entity, entityCount, finding);
                if (areArtifactsLoaded)
                {
                    CheckArtifact(entity, finding);
                }
            }
        });
        // Both are written on every call, as null when nothing was found. Otherwise they point at
        // string literals, so they stay valid after the finding is gone.
        label = finding.label;
        text = finding.text;
        return finding.label != nullptr;
    }

    void SavedGalaxyFacts::Settle(const Galaxy& galaxy)
    {
        // Maps each unit to the mission entity whose roster lists it. It is filled in a full walk
        // before any member is changed, because a mission may come later in the walk than its
        // units.
        std::unordered_map<const Entity*, Entity*> listedBy;
        ForEachListedEntity(galaxy, [&listedBy](Entity& entity) {
            if (const IMission* mission = entity.GetIMissionPtr())
            {
                for (const Entity* unit : mission->GetRoster())
                {
                    // The first entry stays, so a unit listed by two missions goes to the one
                    // walked first.
                    listedBy.emplace(unit, &entity);
                }
            }
        });
        ForEachListedEntity(galaxy, [&listedBy](Entity& entity) {
            IMissionRosterMember* member = entity.GetIMissionRosterMemberPtr();
            Entity* named = member != nullptr ? member->GetMission() : nullptr;
            // A member that names no mission, or names a real one, is left as it is, even when
            // another mission's roster lists it.
            if (named == nullptr || named->GetIMissionPtr() != nullptr)
            {
                return;
            }
            // The wrong reference is cleared whether or not a roster lists the unit; one that no
            // roster lists is given no new mission.
            member->ClearMission(named, &entity);
            if (const auto listed = listedBy.find(&entity); listed != listedBy.end())
            {
                member->SetMission(listed->second, &entity);
            }
        });
    }
}
