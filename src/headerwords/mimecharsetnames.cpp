// Preferred MIME names of charsets, from the IANA "Character Sets" registry
// (https://www.iana.org/assignments/character-sets): the name marked
// "preferred MIME name", or else the registered name, for the registry's
// aliases and for the spellings that mailers and Qt's converters use
// ("latin1", "cp1252", "sjis", "utf8").
//
// RFC 2978 section 2.3 gives the characters a charset name may hold in MIME
// (mime-charset-chars); a name with any other character, a blank for one,
// is no MIME name, whatever a converter makes of it.

#include <tarsin/headerwords.h>

#include "common/ascii_p.h"
#include "common/headerchars_p.h"

#include <algorithm>
#include <iterator>

namespace Tarsin {

namespace {

// Normalises charset names by table lookup. A name is checked for permitted characters, reduced to
// a key in a stack buffer, and searched for by bisection among constant rows sorted by that key; a
// hit gives the row's second string. The rows' keys and the key built from the input must follow
// the same reduction, or a spelling silently stops matching. The table is constexpr and the
// function keeps no state between calls, so there is nothing to set up first.
struct Alias {
    // A capital, "-" or "_" here would make the row unreachable, since the searched key holds none
    // of them.
    const char *key;       // lower case, without "-" and "_"
    // Returned byte for byte. Each spelling used here also reduces to a key of its own row, so
    // normalising a result again leaves it unchanged.
    const char *preferred; // as the registry spells it
};

// Sorted by key (checked by the test of preferredMimeCharsetName()).
constexpr Alias aliases[] = {
    {"850", "IBM850"},
    {"866", "IBM866"},
    {"arabic", "ISO-8859-6"},
    {"ascii", "US-ASCII"},
    {"asmo708", "ISO-8859-6"},
    {"big5", "Big5"},
    {"big5hkscs", "Big5-HKSCS"},
    {"cnbig5", "Big5"},
    {"cp1250", "windows-1250"},
    {"cp1251", "windows-1251"},
    {"cp1252", "windows-1252"},
    {"cp1253", "windows-1253"},
    {"cp1254", "windows-1254"},
    {"cp1255", "windows-1255"},
    {"cp1256", "windows-1256"},
    {"cp1257", "windows-1257"},
    {"cp1258", "windows-1258"},
    {"cp367", "US-ASCII"},
    {"cp819", "ISO-8859-1"},
    {"cp850", "IBM850"},
    {"cp866", "IBM866"},
    {"cp874", "windows-874"},
    {"cp932", "Windows-31J"},
    {"cp936", "GBK"},
    {"cp949", "CP949"},
    {"csascii", "US-ASCII"},
    {"csbig5", "Big5"},
    {"cseuckr", "EUC-KR"},
    {"cseucpkdfmtjapanese", "EUC-JP"},
    {"csgb2312", "GB2312"},
    {"csibm866", "IBM866"},
    {"csiso2022jp", "ISO-2022-JP"},
    {"csiso2022kr", "ISO-2022-KR"},
    {"csisolatin1", "ISO-8859-1"},
    {"csisolatin2", "ISO-8859-2"},
    {"csisolatin3", "ISO-8859-3"},
    {"csisolatin4", "ISO-8859-4"},
    {"csisolatin5", "ISO-8859-9"},
    {"csisolatin6", "ISO-8859-10"},
    {"csisolatinarabic", "ISO-8859-6"},
    {"csisolatincyrillic", "ISO-8859-5"},
    {"csisolatingreek", "ISO-8859-7"},
    {"csisolatinhebrew", "ISO-8859-8"},
    {"cskoi8r", "KOI8-R"},
    {"cspc850multilingual", "IBM850"},
    {"csshiftjis", "Shift_JIS"},
    {"csunicode", "ISO-10646-UCS-2"},
    {"cswindows31j", "Windows-31J"},
    {"cyrillic", "ISO-8859-5"},
    {"ecma114", "ISO-8859-6"},
    {"ecma118", "ISO-8859-7"},
    {"elot928", "ISO-8859-7"},
    {"euccn", "GB2312"},
    {"eucjp", "EUC-JP"},
    {"euckr", "EUC-KR"},
    {"gb18030", "GB18030"},
    {"gb2312", "GB2312"},
    {"gbk", "GBK"},
    {"greek", "ISO-8859-7"},
    {"greek8", "ISO-8859-7"},
    {"hebrew", "ISO-8859-8"},
    {"ibm367", "US-ASCII"},
    {"ibm819", "ISO-8859-1"},
    {"ibm850", "IBM850"},
    {"ibm866", "IBM866"},
    {"ibm874", "windows-874"},
    {"iso10646ucs2", "ISO-10646-UCS-2"},
    {"iso2022jp", "ISO-2022-JP"},
    {"iso2022kr", "ISO-2022-KR"},
    {"iso646us", "US-ASCII"},
    {"iso88591", "ISO-8859-1"},
    {"iso885910", "ISO-8859-10"},
    {"iso885911", "ISO-8859-11"},
    {"iso885913", "ISO-8859-13"},
    {"iso885914", "ISO-8859-14"},
    {"iso885915", "ISO-8859-15"},
    {"iso885916", "ISO-8859-16"},
    {"iso88592", "ISO-8859-2"},
    {"iso88593", "ISO-8859-3"},
    {"iso88594", "ISO-8859-4"},
    {"iso88595", "ISO-8859-5"},
    {"iso88596", "ISO-8859-6"},
    {"iso88597", "ISO-8859-7"},
    {"iso88598", "ISO-8859-8"},
    {"iso88598i", "ISO-8859-8-I"},
    {"iso88599", "ISO-8859-9"},
    {"isoceltic", "ISO-8859-14"},
    {"isoir100", "ISO-8859-1"},
    {"isoir101", "ISO-8859-2"},
    {"isoir109", "ISO-8859-3"},
    {"isoir110", "ISO-8859-4"},
    {"isoir126", "ISO-8859-7"},
    {"isoir127", "ISO-8859-6"},
    {"isoir138", "ISO-8859-8"},
    {"isoir144", "ISO-8859-5"},
    {"isoir148", "ISO-8859-9"},
    {"isoir157", "ISO-8859-10"},
    {"isoir199", "ISO-8859-14"},
    {"isoir226", "ISO-8859-16"},
    {"isoir6", "US-ASCII"},
    {"koi8r", "KOI8-R"},
    {"koi8u", "KOI8-U"},
    {"l1", "ISO-8859-1"},
    {"l10", "ISO-8859-16"},
    {"l2", "ISO-8859-2"},
    {"l3", "ISO-8859-3"},
    {"l4", "ISO-8859-4"},
    {"l5", "ISO-8859-9"},
    {"l6", "ISO-8859-10"},
    {"l8", "ISO-8859-14"},
    {"latin1", "ISO-8859-1"},
    {"latin10", "ISO-8859-16"},
    {"latin2", "ISO-8859-2"},
    {"latin3", "ISO-8859-3"},
    {"latin4", "ISO-8859-4"},
    {"latin5", "ISO-8859-9"},
    {"latin6", "ISO-8859-10"},
    {"latin8", "ISO-8859-14"},
    {"latin9", "ISO-8859-15"},
    {"ms936", "GBK"},
    {"ms949", "CP949"},
    {"mskanji", "Shift_JIS"},
    {"shiftjis", "Shift_JIS"},
    {"sjis", "Shift_JIS"},
    {"tis620", "TIS-620"},
    {"ucs2", "ISO-10646-UCS-2"},
    {"uhc", "CP949"},
    {"us", "US-ASCII"},
    {"usascii", "US-ASCII"},
    {"utf16", "UTF-16"},
    {"utf16be", "UTF-16BE"},
    {"utf16le", "UTF-16LE"},
    {"utf32", "UTF-32"},
    {"utf32be", "UTF-32BE"},
    {"utf32le", "UTF-32LE"},
    {"utf7", "UTF-7"},
    {"utf8", "UTF-8"},
    {"windows1250", "windows-1250"},
    {"windows1251", "windows-1251"},
    {"windows1252", "windows-1252"},
    {"windows1253", "windows-1253"},
    {"windows1254", "windows-1254"},
    {"windows1255", "windows-1255"},
    {"windows1256", "windows-1256"},
    {"windows1257", "windows-1257"},
    {"windows1258", "windows-1258"},
    {"windows31j", "Windows-31J"},
    {"windows874", "windows-874"},
    {"windows936", "GBK"},
    {"windows949", "CP949"},
    {"xcp1250", "windows-1250"},
    {"xcp1251", "windows-1251"},
    {"xcp1252", "windows-1252"},
    {"xcp1253", "windows-1253"},
    {"xcp1254", "windows-1254"},
    {"xcp1255", "windows-1255"},
    {"xcp1256", "windows-1256"},
    {"xcp1257", "windows-1257"},
    {"xcp1258", "windows-1258"},
    {"xsjis", "Shift_JIS"},
};

// An upper bound on the keys above, the longest of which have 19 characters. A longer key added to
// the table must still fit, or names that reduce to it are returned before the search.
constexpr qsizetype maxKeyLength = 24;

} // namespace

// Three outcomes: a null array for an empty name or one with a forbidden character, the table's
// spelling for a known alias, and the name unchanged for a permitted but unknown one. A caller
// therefore cannot tell from a non-empty result that the charset is known.
QByteArray preferredMimeCharsetName(QByteArrayView name)
{
    // The empty test is needed because all_of is true for an empty range.
    if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isMimeCharsetChar<char>))
        return QByteArray();
    // The key: lower case, "-" and "_" dropped ("ISO_8859-1" is "iso88591").
    char key[maxKeyLength + 1];
    // Counts only the characters kept, so separators use up no room in the buffer.
    qsizetype length = 0;
    for (const char c : name) {
        if (c == '-' || c == '_')
            continue;
        // Tested before storing, so at most 24 characters are written and index 24 stays free for
        // the terminator. A 25th kept character means that no row can match, and the name goes
        // back as it came.
        if (length == maxKeyLength)
            return name.toByteArray();
        // The cast keeps a char with its high bit set from reaching the helper as a negative
        // number.
        key[length++] = char(toAsciiLower(uchar(c)));
    }
    key[length] = '\0';
    const QByteArrayView wanted(key, length);
    // Bisection relies on byte order, where digits come before letters and a prefix before its
    // extensions: "iso88591", "iso885910", "iso88592". A row out of place can hide itself or
    // others from the search.
    const Alias *found = std::lower_bound(
        std::begin(aliases), std::end(aliases), wanted,
        [](const Alias &alias, QByteArrayView k) { return QByteArrayView(alias.key) < k; });
    // The search gives the first key not less than the wanted one, which need not be equal:
    // "iso8859" lands on "iso88591" and is rejected here. The end test comes first because a key
    // after "xsjis" leaves no row to read. "Latin-1" becomes "latin1" and gives "ISO-8859-1".
    if (found != std::end(aliases) && QByteArrayView(found->key) == wanted)
        return QByteArray(found->preferred);
    // The caller's own case and separators are kept, not the reduced key.
    return name.toByteArray();
}

} // namespace Tarsin
