#pragma once
// Objects that store themselves in an Archive.
//
// Archivable: a record stored as a labelled sub-object. Read and Write are
// the two entry points; a record keeps its key list once, in a private
// member template that the two adapters run:
//
//     class Weapon : public Archivable
//     {
//     public:
//         void Read(Archive& a) override { ArchiveReader io{a}; Transfer(io); }
//         void Write(Archive& a) override { ArchiveWriter io{a}; Transfer(io); }
//     private:
//         template <class IO> void Transfer(IO& io)
//         {
//             io.Int(u"damage", m_Damage);
//             io.Float(u"range", m_Range);
//             io.Object(u"effect", m_Effect);
//         }
//     };
//
// Where reading and writing really differ (a value worked out on write, a
// version branch) the record keeps hand-written Read and Write side by side.
//
// SingleLineArchivable: a value stored as one labelled item (an enumeration
// name, a definition name, a typed setting); it calls the archive's scalar
// operations itself, usually with the label it is given.

namespace Kvar
{
    class Archive;

    class Archivable
    {
    public:
        virtual void Read(Archive& archive) = 0;
        virtual void Write(Archive& archive) = 0;

    protected:
        // Never deleted through this interface; owners add their own virtual
        // destructor where they need one.
        ~Archivable() = default;
    };

    class SingleLineArchivable
    {
    public:
        virtual void Read(const char16_t* label, Archive& archive) = 0;
        virtual void Write(const char16_t* label, Archive& archive) = 0;

    protected:
        ~SingleLineArchivable() = default;
    };
}
