#pragma once
// The ten hot-key groups of the user-interface hub: lists of entities the
// player stores from the selection and selects again with one key, saved
// with the game as the "userInterface" part. A group keeps insertion order
// and holds only orbit bodies and entities the active player owned when
// they were added. Groups start empty and change only by mapping, by ships
// joining a fleet a group holds, by releases and by loading.
//
// Selecting a group is a click selection without priorities, which the hub
// does (ClickSelector); without one nothing is selected.
//
// A saved game is read in two steps: Read records the IDs, and after the
// entity archive has resolved them DropUnresolved takes out the IDs that
// found no entity. A group whose count the input cannot hold is refused
// (reported) and read empty.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityList.h"
#include "Game/HUD/HotKeyGroups.h"

namespace Kvar
{
    class Entity;
    class Selection;

    class HotKeyGroupSet : public HotKeyGroups, public Archivable
    {
    public:
        // Selects a list the way a click does.
        class ClickSelector
        {
        public:
            virtual void SelectByClick(const EntityList& entities, bool usePriorities) = 0;

        protected:
            ~ClickSelector() = default;
        };

        // The selection is the one mapped from; it must outlive the set.
        explicit HotKeyGroupSet(const Selection& selection);
        // Uninstalls itself.
        ~HotKeyGroupSet() override;
        HotKeyGroupSet(const HotKeyGroupSet&) = delete;
        HotKeyGroupSet& operator=(const HotKeyGroupSet&) = delete;

        void SetClickSelector(ClickSelector* selector) { m_pSelector = selector; }

        // An index outside 0 to 9 fails the array's checks.
        void MapHotKeyGroup(int groupIndex) override;
        void SelectHotKeyGroup(int groupIndex) override;
        void AddEntityToControlGroup(Entity& ship, const EntityList& fleetShips) override;
        // Appended when absent and eligible.
        void AddEntityToHotKeyGroup(int groupIndex, Entity* entity);
        const EntityList& GetGroup(int groupIndex) const;
        const EntityList* GetHotKeyGroup(int groupIndex) const override { return &GetGroup(groupIndex); }
        // As the groups the user actions, the fleet code and the tutorial
        // reach; Uninstall puts back what was there.
        void Install();
        void Uninstall();

        // Every occurrence in every group leaves.
        void OnEntityReleased(const Entity& entity);
        // Ending a game leaves the groups as they are; this empties them
        // (the hub's shut-down).
        void Clear();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void DropUnresolved();

        // An orbit body, or an entity whose owner is the active player.
        static bool IsEligible(const Entity* entity);

    private:
        template <class IO>
        void Transfer(IO& io);

        const Selection& m_Selection;
        ClickSelector* m_pSelector = nullptr;
        HotKeyGroups* m_pPrevious = nullptr;
        bool m_IsInstalled = false;
        FixedArray<EntityList, GROUP_COUNT> m_Groups;
    };
}
