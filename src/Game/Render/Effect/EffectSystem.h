#pragma once
// EffectSystem<T, CAPACITY, TAG>: the fixed-size pool of one effect kind and
// the list of its live effects in creation order; effects are created only
// through it. It never grows: once CAPACITY effects live, a new one first
// destroys the oldest ("Deleted" in the statistics). Every kind's pool is a
// global object that the tool builds on every run, so neither the element
// pool nor the list (its nodes come from a static pool of CAPACITY nodes per
// TAG) touches memory before the first effect.
//
// The kind T supplies, besides the effect bases:
//   using SpawnInfo;                              the caller's record
//   static bool IsAcceptedByCulling(const SpawnInfo&);   see EffectCulling
//   void Start(EffectParent* parent, const SpawnInfo&, float startDelay);
//   void Update(float dt);     a started effect's frame step
//   bool IsFinished() const;   the end condition, asked once started or stopped
//   void Render();             drawing of a live effect
//   bool RefersTo(const Entity&) const;  the entities whose release ends it
//
// Per frame: UpdateEffects counts the delays of top-level effects down and
// steps the started ones; RenderEffects starts the top-level effects whose
// delay ran out and destroys the finished ones. An effect that its owner
// stopped before it ever started is destroyed there as well, when its kind
// counts it finished.

#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/Pool.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Verify.h"
#include "Game/Render/Effect/EffectCulling.h"

#include <cstdint>
#include <optional>

namespace Kvar
{
    class EffectParent;
    class Entity;

    template <class T, int CAPACITY, class TAG>
    class EffectSystem
    {
    public:
        using Effect = T;
        using SpawnInfo = typename T::SpawnInfo;
        using EffectList = List<T*, ListNodeFactory_Pool<T*, CAPACITY, TAG, 1>>;
        static constexpr int MAX_NUM_EFFECTS = CAPACITY;

        explicit EffectSystem(const char16_t* statisticsLabel)
            : m_Pool(sizeof(T), CAPACITY)
            , m_StatisticsLabel(statisticsLabel)
        {
            m_Pool.SetCanExceedMaxNumElements(true);
            // The node pool is built now, without its block, so that it is
            // destroyed after this system at exit.
            EffectList::Factory::GetPool();
        }

        ~EffectSystem()
        {
            VerifyText(GetNumEffects() == 0, u"m_Effects.Size() == 0");
            ReleaseAllEffects();
            m_Effects.reset();
        }

        EffectSystem(const EffectSystem&) = delete;
        EffectSystem& operator=(const EffectSystem&) = delete;

        // NULL when the culling test refuses (nothing is counted then).
        T* CreateEffect(float startDelay, const SpawnInfo& spawnInfo, EffectParent* parent = nullptr)
        {
            if (!EffectCulling::HasActiveCamera() || !T::IsAcceptedByCulling(spawnInfo))
            {
                return nullptr;
            }
            EffectList& effects = GetList();
            if (effects.Size() >= CAPACITY)
            {
                DestroyAt(effects.Begin());
                ++m_NumDeleted;
            }
            T* effect = m_Pool.New<T>();
            effects.PushBack(effect);
            effect->Start(parent, spawnInfo, startDelay);
            if (effects.Size() > m_MaxCount)
            {
                m_MaxCount = effects.Size();
            }
            return effect;
        }

        void UpdateEffects(float dt)
        {
            if (!m_Effects)
            {
                return;
            }
            for (T* effect : *m_Effects)
            {
                if (effect->GetParent() != nullptr)
                {
                    continue;
                }
                effect->m_StartDelay -= dt;
                if (effect->m_IsStarted)
                {
                    effect->Update(dt);
                }
            }
        }

        void RenderEffects()
        {
            if (!m_Effects)
            {
                return;
            }
            for (auto i = m_Effects->Begin(); i != m_Effects->End();)
            {
                T* effect = *i;
                if (effect->GetParent() == nullptr && effect->IsDueToStart())
                {
                    effect->OnStart();
                    effect->m_IsStarted = true;
                }
                if ((effect->m_IsStarted || effect->m_IsStopped) && effect->IsFinished())
                {
                    i = DestroyAt(i);
                    continue;
                }
                effect->Render();
                ++i;
            }
        }

        void ReleaseAllEffects()
        {
            if (!m_Effects)
            {
                return;
            }
            while (!m_Effects->IsEmpty())
            {
                DestroyAt(m_Effects->Begin());
            }
        }

        void ReleaseEffectsOfEntity(const Entity& entity)
        {
            if (!m_Effects)
            {
                return;
            }
            for (auto i = m_Effects->Begin(); i != m_Effects->End();)
            {
                if ((*i)->RefersTo(entity))
                {
                    i = DestroyAt(i);
                }
                else
                {
                    ++i;
                }
            }
        }

        // "# <label>: size Max: m Deleted: d Mem: bytes mb(mb)".
        void AddStatisticsLine(DebugTextRender::StringList& lines) const
        {
            const uint32_t memory = GetMemorySize();
            DebugTextRender::PrintWithColors(lines, u"# %s: %d Max: %d Deleted: %d Mem: %u %u(mb)",
                                             m_StatisticsLabel, GetNumEffects(), m_MaxCount, m_NumDeleted,
                                             memory, memory >> 20);
        }

        int GetNumEffects() const { return m_Effects ? m_Effects->Size() : 0; }
        int GetMaxCount() const { return m_MaxCount; }
        int GetNumDeleted() const { return m_NumDeleted; }
        // The element size times the capacity, and the system itself.
        uint32_t GetMemorySize() const { return m_Pool.GetElementSize() * uint32_t(CAPACITY) + sizeof(*this); }
        const char16_t* GetStatisticsLabel() const { return m_StatisticsLabel; }
        const Pool& GetPool() const { return m_Pool; }
        // The live effects, oldest first; NULL before the first effect.
        const EffectList* GetEffects() const { return m_Effects ? &*m_Effects : nullptr; }

    private:
        EffectList& GetList()
        {
            if (!m_Effects)
            {
                m_Effects.emplace();
            }
            return *m_Effects;
        }

        // The node goes before the effect, so that nothing its destruction
        // tells finds it listed.
        typename EffectList::Iterator DestroyAt(typename EffectList::Iterator where)
        {
            T* effect = *where;
            const auto next = m_Effects->Erase(where);
            m_Pool.Delete(effect);
            return next;
        }

        Pool m_Pool;
        // Made by the first effect.
        std::optional<EffectList> m_Effects;
        const char16_t* m_StatisticsLabel;
        int m_NumDeleted = 0;
        int m_MaxCount = 0;
    };
}
