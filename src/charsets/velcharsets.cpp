// The encoding catalogue behind encoding menus: 46 encodings, each with the
// script or region it serves. The names are labels for people and for Qt's
// converters alike; nothing here asks Qt whether it can convert them, and the
// catalogue never changes at run time.
//
// Texts are translated under the context "VelCharsets". Script names carry
// the disambiguation "@item Text character set"; the two "%1 ( %2 )" formats
// are separate translation units because their disambiguations differ.

#include <tarsin/velcharsets.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>

namespace {

// Both strings have to match the literals in the table's QT_TRANSLATE_NOOP3 entries letter for
// letter. Qt looks a translation up by context, source and disambiguation together, so a
// difference in either one would leave the script names untranslated.
constexpr char context[] = "VelCharsets";
constexpr char scriptComment[] = "@item Text character set";

// QT_TRANSLATE_NOOP3 expands to a brace pair of source and comment, which is why those two sit in
// a nested struct. The table thus holds only pointers to untranslated literals, and translation
// waits until a caller asks for it.
struct CatalogueRow {
    const char *encoding;
    struct {
        const char *source;
        const char *comment;
    } script;
};

// Menu order: Western scripts first, then by region.
const CatalogueRow catalogue[] = {
    {"ISO 8859-1", QT_TRANSLATE_NOOP3("VelCharsets", "Western European", "@item Text character set")},
    {"ISO 8859-15", QT_TRANSLATE_NOOP3("VelCharsets", "Western European", "@item Text character set")},
    {"ISO 8859-14", QT_TRANSLATE_NOOP3("VelCharsets", "Western European", "@item Text character set")},
    {"cp 1252", QT_TRANSLATE_NOOP3("VelCharsets", "Western European", "@item Text character set")},
    {"IBM850", QT_TRANSLATE_NOOP3("VelCharsets", "Western European", "@item Text character set")},
    {"ISO 8859-2", QT_TRANSLATE_NOOP3("VelCharsets", "Central European", "@item Text character set")},
    {"ISO 8859-3", QT_TRANSLATE_NOOP3("VelCharsets", "Central European", "@item Text character set")},
    {"ISO 8859-4", QT_TRANSLATE_NOOP3("VelCharsets", "Baltic", "@item Text character set")},
    {"ISO 8859-13", QT_TRANSLATE_NOOP3("VelCharsets", "Baltic", "@item Text character set")},
    {"ISO 8859-16", QT_TRANSLATE_NOOP3("VelCharsets", "South-Eastern Europe", "@item Text character set")},
    {"cp 1250", QT_TRANSLATE_NOOP3("VelCharsets", "Central European", "@item Text character set")},
    {"cp 1254", QT_TRANSLATE_NOOP3("VelCharsets", "Turkish", "@item Text character set")},
    {"cp 1257", QT_TRANSLATE_NOOP3("VelCharsets", "Baltic", "@item Text character set")},
    {"KOI8-R", QT_TRANSLATE_NOOP3("VelCharsets", "Cyrillic", "@item Text character set")},
    {"ISO 8859-5", QT_TRANSLATE_NOOP3("VelCharsets", "Cyrillic", "@item Text character set")},
    {"cp 1251", QT_TRANSLATE_NOOP3("VelCharsets", "Cyrillic", "@item Text character set")},
    {"KOI8-U", QT_TRANSLATE_NOOP3("VelCharsets", "Cyrillic", "@item Text character set")},
    {"IBM866", QT_TRANSLATE_NOOP3("VelCharsets", "Cyrillic", "@item Text character set")},
    {"Big5", QT_TRANSLATE_NOOP3("VelCharsets", "Chinese Traditional", "@item Text character set")},
    {"Big5-HKSCS", QT_TRANSLATE_NOOP3("VelCharsets", "Chinese Traditional", "@item Text character set")},
    {"GB18030", QT_TRANSLATE_NOOP3("VelCharsets", "Chinese Simplified", "@item Text character set")},
    {"GBK", QT_TRANSLATE_NOOP3("VelCharsets", "Chinese Simplified", "@item Text character set")},
    {"GB2312", QT_TRANSLATE_NOOP3("VelCharsets", "Chinese Simplified", "@item Text character set")},
    {"EUC-KR", QT_TRANSLATE_NOOP3("VelCharsets", "Korean", "@item Text character set")},
    {"windows-949", QT_TRANSLATE_NOOP3("VelCharsets", "Korean", "@item Text character set")},
    {"sjis", QT_TRANSLATE_NOOP3("VelCharsets", "Japanese", "@item Text character set")},
    {"ISO-2022-JP", QT_TRANSLATE_NOOP3("VelCharsets", "Japanese", "@item Text character set")},
    {"EUC-JP", QT_TRANSLATE_NOOP3("VelCharsets", "Japanese", "@item Text character set")},
    {"ISO 8859-7", QT_TRANSLATE_NOOP3("VelCharsets", "Greek", "@item Text character set")},
    {"cp 1253", QT_TRANSLATE_NOOP3("VelCharsets", "Greek", "@item Text character set")},
    {"ISO 8859-6", QT_TRANSLATE_NOOP3("VelCharsets", "Arabic", "@item Text character set")},
    {"cp 1256", QT_TRANSLATE_NOOP3("VelCharsets", "Arabic", "@item Text character set")},
    {"ISO 8859-8", QT_TRANSLATE_NOOP3("VelCharsets", "Hebrew", "@item Text character set")},
    {"ISO 8859-8-I", QT_TRANSLATE_NOOP3("VelCharsets", "Hebrew", "@item Text character set")},
    {"cp 1255", QT_TRANSLATE_NOOP3("VelCharsets", "Hebrew", "@item Text character set")},
    {"ISO 8859-9", QT_TRANSLATE_NOOP3("VelCharsets", "Turkish", "@item Text character set")},
    {"TIS620", QT_TRANSLATE_NOOP3("VelCharsets", "Thai", "@item Text character set")},
    {"ISO 8859-11", QT_TRANSLATE_NOOP3("VelCharsets", "Thai", "@item Text character set")},
    {"UTF-8", QT_TRANSLATE_NOOP3("VelCharsets", "Unicode", "@item Text character set")},
    {"UTF-16", QT_TRANSLATE_NOOP3("VelCharsets", "Unicode", "@item Text character set")},
    {"utf7", QT_TRANSLATE_NOOP3("VelCharsets", "Unicode", "@item Text character set")},
    {"ucs2", QT_TRANSLATE_NOOP3("VelCharsets", "Unicode", "@item Text character set")},
    {"ISO 10646-UCS-2", QT_TRANSLATE_NOOP3("VelCharsets", "Unicode", "@item Text character set")},
    {"windows-1258", QT_TRANSLATE_NOOP3("VelCharsets", "Other", "@item Text character set")},
    {"IBM874", QT_TRANSLATE_NOOP3("VelCharsets", "Other", "@item Text character set")},
    {"TSCII", QT_TRANSLATE_NOOP3("VelCharsets", "Other", "@item Text character set")},
};

// Adding or removing a row stops the build until this number is changed too. The loops and
// reserve() calls below take their size from the table itself.
static_assert(std::size(catalogue) == 46, "the catalogue has 46 encodings");

// The lookup runs anew on each call, so the result follows the translators installed at that
// moment. With none that knows the text, translate() hands back the English source.
QString translatedScript(const CatalogueRow &row)
{
    return QCoreApplication::translate(context, row.script.source, scriptComment);
}

} // namespace

// Holds only the lazily built grouping; the other lookups read the constant table directly and
// need no state here.
class VelCharsetsPrivate
{
public:
    // Filled once, on the first encodingsByScript() call, and read-only after
    // that: std::call_once makes the fill happen once even when threads race
    // for it, and lets every later reader see the finished list.
    std::once_flag byScriptOnce;
    // Each inner list starts with the translated script name, followed by its encodings, as in
    // "Greek", "ISO 8859-7", "cp 1253". Read it only after call_once has returned.
    QList<QStringList> byScript;
};

VelCharsets::VelCharsets()
    : d(new VelCharsetsPrivate)
{
}

// Defaulted here rather than where VelCharsetsPrivate is only declared, because code that deletes
// one has to see the complete type.
VelCharsets::~VelCharsets() = default;

namespace {

// Constant-initialised and trivially destructible, so it is still readable
// while and after the static objects are destroyed at exit.
std::atomic<bool> sharedInstanceDestroyed{false};

// A destructor body runs before the members are destroyed, so the flag is already set when
// charsets begins to go away. Moving the store into a later step would let charsets() hand out an
// object under destruction.
struct SharedInstance {
    VelCharsets charsets;
    ~SharedInstance() { sharedInstanceDestroyed.store(true, std::memory_order_release); }
};

} // namespace

// The instance belongs to the function-local static, so callers must not delete it. Code that can
// run during exit, such as destructors of other static objects, must be ready for a null result.
VelCharsets *VelCharsets::charsets()
{
    // This test has to come before the static: once destroyed, the static still counts as
    // initialised, and the function would return the address of a dead object.
    if (sharedInstanceDestroyed.load(std::memory_order_acquire))
        return nullptr;
    // A function-local static: constructed once even when threads race for
    // it, destroyed at exit in reverse order of construction.
    static SharedInstance shared;
    return &shared.charsets;
}

QStringList VelCharsets::availableEncodingNames() const
{
    QStringList names;
    names.reserve(qsizetype(std::size(catalogue)));
    for (const CatalogueRow &row : catalogue)
        names.append(QString::fromUtf8(row.encoding));
    // Sorting goes by code unit, not by number or language: "ISO 8859-11" comes before "ISO
    // 8859-2", and lower-case names such as "cp 1250" and "utf7" follow all the upper-case ones.
    names.sort(Qt::CaseSensitive);
    return names;
}

// Builds entries such as "Greek ( ISO 8859-7 )", the form encodingForName() takes apart again.
QStringList VelCharsets::descriptiveEncodingNames() const
{
    const QString format = QCoreApplication::translate(
        "VelCharsets", "%1 ( %2 )", "@item Text encoding: %1 character set, %2 encoding");
    QStringList names;
    names.reserve(qsizetype(std::size(catalogue)));
    // Passing both texts to one arg() call fills the two places in a single pass, so a "%"
    // sequence inside a translated script name is not taken for a placeholder.
    for (const CatalogueRow &row : catalogue)
        names.append(format.arg(translatedScript(row), QString::fromUtf8(row.encoding)));
    // Sorts the finished, translated strings, so the order depends on the user's language; entries
    // of one script stay together because they share their beginning.
    names.sort(Qt::CaseSensitive);
    return names;
}

// An unknown name is not an error: "iso 8859-1", differing only in case, gives "Other encoding
// (iso 8859-1)".
QString VelCharsets::descriptionForEncoding(QStringView encoding) const
{
    // Catalogue names are compared as C strings, exactly and case-sensitively.
    const QByteArray key = encoding.toUtf8();
    for (const CatalogueRow &row : catalogue) {
        if (qstrcmp(key.constData(), row.encoding) == 0) {
            const QString format = QCoreApplication::translate(
                "VelCharsets", "%1 ( %2 )", "@item %1 character set, %2 encoding");
            return format.arg(translatedScript(row), encoding);
        }
    }
    return QCoreApplication::translate("VelCharsets", "Other encoding (%1)", "@item").arg(encoding);
}

QString VelCharsets::encodingForName(const QString &descriptiveName) const
{
    // The last "(" is the one that counts, since a translated script name may contain parentheses
    // of its own. For "Greek ( cp 1253 )" the rest is " cp 1253 )", which is cut at its last ")"
    // and trimmed to "cp 1253". Text without "(" is taken as a bare encoding name.
    const qsizetype open = descriptiveName.lastIndexOf(u'(');
    if (open < 0)
        return descriptiveName.trimmed();
    const QString inside = descriptiveName.mid(open + 1);
    const qsizetype close = inside.lastIndexOf(u')');
    if (close < 0)
        return inside;
    return inside.left(close).trimmed();
}

QList<QStringList> VelCharsets::encodingsByScript() const
{
    // The script names keep the language in force at the first call, unlike the other methods,
    // which translate each time.
    std::call_once(d->byScriptOnce, [this] {
        QList<QStringList> groups;
        for (const CatalogueRow &row : catalogue) {
            const QString script = translatedScript(row);
            const QString encoding = QString::fromUtf8(row.encoding);
            // Groups are matched by translated name and stand in order of first appearance: "ISO
            // 8859-9" joins the Turkish group that "cp 1254" opened much earlier. constFirst() is
            // valid because a group is created with two elements.
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const QStringList &g) { return g.constFirst() == script; });
            if (group != groups.end())
                group->append(encoding);
            else
                groups.append(QStringList{script, encoding});
        }
        // Stored only when complete: if building throws, byScript stays empty, call_once does not
        // count the attempt, and the next call tries again.
        d->byScript = groups;
    });
    // Returns an implicitly shared copy, so a caller who changes it detaches and leaves the cached
    // list alone.
    return d->byScript;
}
