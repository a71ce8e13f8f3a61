/// \file
/// VelCharsets: the catalogue of text encodings offered in encoding menus, and
/// conversion between HTML/SGML character entities and characters.
///
/// The entity functions are static and use no state. The catalogue is a fixed
/// list of 46 encodings, each with the script or region it serves; its texts
/// are translated through QCoreApplication::translate() under the context
/// "VelCharsets", and the untranslated English texts come back when no
/// catalogue is installed. Applications use the one shared instance from
/// charsets().
#ifndef TARSIN_VELCHARSETS_H
#define TARSIN_VELCHARSETS_H

#include <tarsin/tarsin_export.h>

#include <QtCore/QChar>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <memory>

class VelCharsetsPrivate;

/// Character entities (static functions) and the encoding catalogue (use
/// the shared instance from charsets()).
class TARSIN_EXPORT VelCharsets
{
public:
    /// An object with its own, still empty by-script cache.
    VelCharsets();
    ~VelCharsets();
    VelCharsets(const VelCharsets &) = delete;
    VelCharsets &operator=(const VelCharsets &) = delete;

    /// The process-wide instance, created on the first call (safely when
    /// several threads make it at once) and destroyed at process exit; the
    /// caller never owns it. Returns null once it has been destroyed.
    static VelCharsets *charsets();

    // Entities. A named entity is given bare ("amp", "eacute"), a numeric one
    // as "#233", "#xE9" or with a leading "&" ("&#233"). The null character
    // means "not an entity"; so does a numeric value above U+FFFF, which one
    // QChar cannot hold.

    /// The character named by the whole of str, or the null character.
    static QChar fromEntity(QStringView str);
    /// The character of the longest entity, at most 8 characters, that starts
    /// str. len receives the prefix limit that matched, tried from 8 down:
    /// when the whole of a shorter str is the entity that is still 8 ("nbsp"
    /// gives 8, "nbsp;" gives 4). Gives the null character and 0 when no
    /// prefix is an entity, or when a numeric one is above U+FFFF (its digits
    /// are not cut short to name another character).
    static QChar fromEntity(QStringView str, int &len);
    /// The hexadecimal character reference of ch: "&#x41;" for "A".
    static QString toEntity(const QChar &ch);
    /// text with every "&name;", "&#decimal;" and "&#xhex;" that names a
    /// character replaced by it; numeric references above U+FFFF become a
    /// surrogate pair. Anything else is left as it stands.
    static QString resolveEntities(const QString &text);

    // Catalogue.

    /// The 46 encoding names ("ISO 8859-1", "cp 1252", "UTF-8", ...), sorted
    /// by UTF-16 code units.
    QStringList availableEncodingNames() const;
    /// The 46 descriptive names, "SCRIPT ( ENCODING )" with the script
    /// translated, sorted by UTF-16 code units.
    QStringList descriptiveEncodingNames() const;
    /// The descriptive name of encoding, which must match a catalogue name
    /// exactly ("Western European ( ISO 8859-1 )"); any other text gives
    /// "Other encoding (TEXT)", translated.
    QString descriptionForEncoding(QStringView encoding) const;
    /// The encoding name inside a descriptive name: the trimmed text within
    /// the last parentheses, or the whole text trimmed when it has no "(".
    /// The result is not checked against the catalogue.
    QString encodingForName(const QString &descriptiveName) const;
    /// The encodings grouped by script in catalogue order: each list is the
    /// translated script name followed by its encodings. Built on the first
    /// call with the translations then in force and kept for the object's
    /// lifetime; safe to call from several threads at once.
    QList<QStringList> encodingsByScript() const;

private:
    const std::unique_ptr<VelCharsetsPrivate> d;
};

#endif
