/*
 * Turns the editor's file actions into calls on the scenario file system and picks or checks the
 * names they use. Create and Copy look for a free name by asking whether each candidate exists in
 * the user's location. Copy and Rename write through Save, which first puts the planet counts in
 * order in the caller's own scenario, while Create saves its loaded template directly. The only
 * state is the counter for new names.
 */
#include "Game/Window/Screens/GalaxyRandomizerFiles.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/PlainFileName.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"

#include <utility>

namespace Kvar
{
    namespace
    {
        constexpr int USER_LOCATION = GalaxyScenarioFileLocation::UserGenerated;

        bool Exists(const char16_t* name) { return GalaxyScenarioFileSystem::DoesScenarioExist(USER_LOCATION, name); }
    }

    bool GalaxyRandomizerFiles::Create(const char16_t* templateName, Name& createdName)
    {
        createdName.Clear();
        // Each try moves the counter on, so with New-0 and New-1 on disk a fresh editor settles on
        // New-2, and its next Create starts at New-3.
        for (int i = 0; i < MAX_NAME_TRIES; ++i)
        {
            Name name;
            String::Format(name, u"New-%d", m_NewNameCounter++);
            if (!Exists(name.Get()))
            {
                createdName = name;
                break;
            }
        }
        if (!VerifyText(!createdName.IsEmpty(), u"a free new scenario name"))
        {
            return false;
        }
        GalaxyScenario scenario;
        if (!GalaxyScenarioFileSystem::LoadScenario(templateName, GalaxyScenarioFileLocation::BuiltInSmall, scenario))
        {
            return false;
        }
        scenario.isBrowsable = true;
        return GalaxyScenarioFileSystem::SaveScenario(createdName.Get(), scenario);
    }

    bool GalaxyRandomizerFiles::Copy(const char16_t* name, GalaxyScenario& edited, Name& copyName)
    {
        copyName.Clear();
        // Numbering starts at 0 for each copy, so gaps are filled: with A-Copy-0 and A-Copy-2
        // present the next is A-Copy-1.
        for (int n = 0; n < MAX_NAME_TRIES; ++n)
        {
            Name candidate;
            String::Format(candidate, u"%s-Copy-%d", name, n);
            if (!Exists(candidate.Get()))
            {
                copyName = candidate;
                break;
            }
        }
        return VerifyText(!copyName.IsEmpty(), u"a free copy name") && Save(copyName.Get(), edited);
    }

    bool GalaxyRandomizerFiles::IsAcceptableNewName(const char16_t* name)
    {
        // Null is ruled out before the name is read, and the disk is asked last.
        return name != nullptr && IsPlainFileName(name) && String::GetLength(name) <= MAX_NAME_LENGTH && !Exists(name);
    }

    bool GalaxyRandomizerFiles::Rename(const char16_t* oldName, const char16_t* newName, GalaxyScenario& edited)
    {
        // An existing file's own name fails here, so the delete below cannot remove what was just
        // saved.
        if (!IsAcceptableNewName(newName) || !Save(newName, edited))
        {
            return false;
        }
        return Delete(oldName);
    }

    void GalaxyRandomizerFiles::OrderPlanetCounts(GalaxyScenario& edited)
    {
        for (auto& star : edited.randomizerParams.stars)
        {
            for (auto& ring : star.rings)
            {
                for (auto& group : ring.planetGroups)
                {
                    if (group.minCount > group.maxCount)
                    {
                        std::swap(group.minCount, group.maxCount);
                    }
                }
            }
        }
    }

    bool GalaxyRandomizerFiles::Save(const char16_t* name, GalaxyScenario& edited)
    {
        OrderPlanetCounts(edited);
        return GalaxyScenarioFileSystem::SaveScenario(name, edited);
    }

    bool GalaxyRandomizerFiles::Delete(const char16_t* name) { return GalaxyScenarioFileSystem::DeleteScenario(name); }
}
