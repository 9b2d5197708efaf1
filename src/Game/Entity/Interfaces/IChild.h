#pragma once
// An entity's link to its parent in the gravity-well tree (stars hold
// planets, planets hold what is in their well, some ships hold squads), and
// the ancestor searches through which everything finds its star, planet and
// gravity well. The parent is written only by IParent::AddChild and
// RemoveChild; SetParent goes through them. A detached entity (one in
// hyperspace) has no parent.

namespace Kvar
{
    class Archive;
    class Entity;

    class IChild
    {
    public:
        explicit IChild(Entity* owner) : m_pOwnerEntity(owner) {}
        virtual ~IChild() = default;
        IChild(const IChild&) = delete;
        IChild& operator=(const IChild&) = delete;

        Entity* GetParent() const { return m_pParent; }
        // Nothing for the current parent; NULL only removes.
        void SetParent(Entity* newParent);

        // The owner itself when includeSelf and it is of the kind, else the
        // nearest ancestor of the kind, or NULL.
        Entity* FindAncestorOfType(int kind, bool includeSelf) const;
        Entity* GetStar() const;
        Entity* GetPlanet() const;
        // The gravity well the entity counts as being in.
        Entity* GetOrbitBody() const;
        // The orbit body whose well the entity is in by the tree alone (no
        // hyperspace destination): the entity itself when it is one, also
        // without a place in the tree; NULL for none or no entity.
        static Entity* OrbitBodyOf(const Entity* entity);

        // Kind 0: the entity died and is filed anew by its parent (into the
        // dead children, or out of every list). Kind 1: it is released and
        // leaves its parent.
        void OnEntityDetached(int kind);

        void Load(Archive& archive);
        void Save(Archive& archive) const;

    private:
        friend class IParent;

        Entity* m_pOwnerEntity;
        Entity* m_pParent = nullptr;
    };
}
