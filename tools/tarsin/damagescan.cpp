/*
 * Checks encoded input byte by byte and records where it breaks the rules of its encoding.
 * forCodec() picks the state machine for a codec; feed() passes it each byte, and finish() lets it
 * judge what only the end of the input can show. The machines keep their state between bytes, so a
 * chunk may end anywhere, but one object serves one input, because nothing starts it afresh.
 * report() folds the damage into a count and a first offset per kind, which findings() sorts and
 * reportDamage() prints. Read the findings after finish(), or damage at the end is left out.
 */
#include "damagescan.h"

#include "cliutil.h"

#include <QtCore/QtGlobal>

#include <algorithm>

namespace TarsinCli {

namespace {

// Lower-case digits count too, so "=3d" is a whole escape just as "=3D" is.
bool isHexDigit(uchar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Base64, RFC 2045 section 6.8 (also the "B" encoding of RFC 2047): the
// alphabet, blanks and line ends between the characters, "=" padding only
// in the last group, and nothing but blanks after it.
class Base64Scan : public DamageScan
{
public:
    // QT_TRANSLATE_NOOP only marks the sentences for the translation tools; reportDamage()
    // translates them when it prints them.
    Base64Scan()
        : DamageScan({
            {QT_TRANSLATE_NOOP("tarsin", "character outside the base64 alphabet")},
            {QT_TRANSLATE_NOOP("tarsin", "padding \"=\" inside a group of four")},
            {QT_TRANSLATE_NOOP("tarsin", "text after the padding")},
            {QT_TRANSLATE_NOOP("tarsin", "the last group of four is cut off")},
            {QT_TRANSLATE_NOOP("tarsin", "the padding \"=\" is missing")},
        })
    {
    }

private:
    // The values index the list given to the constructor, through m_kinds[kind] in report(), so
    // both must keep the same order.
    enum { Invalid, MisplacedPadding, AfterEnd, CutOff, MissingPadding };

    static bool isAlphabet(uchar c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '+' || c == '/';
    }

    void scan(uchar c) override
    {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            return;
        // m_quantum stays as it was at the first "=", which tells "QQ==" (two characters, a second
        // "=" is due) from "QUI=" (three characters, complete). In "QUI==" the last "=" is
        // therefore text after the padding.
        if (m_padding > 0) {
            // "==" after two characters completes the group; anything else
            // follows the end of the data.
            if (c == '=' && m_quantum == 2 && m_padding == 1) {
                m_padding = 2;
                return;
            }
            report(AfterEnd, offset());
            return;
        }
        if (isAlphabet(c)) {
            m_quantum = (m_quantum + 1) % 4;
        } else if (c == '=') {
            // Fewer than two characters hold less than one byte, so no padding can complete the
            // group. The "=" is reported and then skipped: the group goes on with the next
            // character.
            if (m_quantum < 2)
                report(MisplacedPadding, offset());
            else
                m_padding = 1;
        } else {
            report(Invalid, offset());
        }
    }

    void scanEnd() override
    {
        // At the end offset() is the length of the input, so these findings point just past the
        // last byte. "QQ=" lacks its second "=". A lone character carries 6 bits, too few for a
        // byte, so its group is cut off, while two or three characters lack only the padding.
        if (m_padding == 1 && m_quantum == 2)
            report(MissingPadding, offset());
        else if (m_padding == 0 && m_quantum == 1)
            report(CutOff, offset());
        else if (m_padding == 0 && m_quantum > 1)
            report(MissingPadding, offset());
    }

    int m_quantum = 0; // characters of the current group of four
    int m_padding = 0; // "=" seen at the end of the data
};

// The hex escapes: "=XX" of quoted-printable (RFC 2045 section 6.7, where
// "=" right before a line end is a soft line break) and of
// the "Q" encoding (RFC 2047 section 4.2, no line ends), "%XX" of RFC 2231.
class EscapeScan : public DamageScan
{
public:
    EscapeScan(char escape, bool softBreaks)
        : DamageScan({{QT_TRANSLATE_NOOP("tarsin", "broken escape")}})
        , m_escape(uchar(escape))
        , m_softBreaks(softBreaks)
    {
    }

private:
    enum State { Text, AfterEscape, AfterFirstDigit, SoftBreakCr };

    void scan(uchar c) override
    {
        switch (m_state) {
        case Text:
            break;
        case AfterEscape:
            if (isHexDigit(c)) {
                m_state = AfterFirstDigit;
                return;
            }
            // A bare LF completes the soft break at once, while a CR still has to be followed by
            // LF. Without m_softBreaks a line end here is a broken escape.
            if (m_softBreaks && (c == '\r' || c == '\n')) {
                m_state = c == '\n' ? Text : SoftBreakCr;
                return;
            }
            // Leaves the switch instead of returning, so that the same byte is looked at again as
            // text. In "==41" the second "=" breaks the escape at offset 0 and opens a new one at
            // offset 1, which "41" completes.
            broken();
            break;
        case AfterFirstDigit:
            if (isHexDigit(c)) {
                m_state = Text;
                return;
            }
            broken();
            break;
        case SoftBreakCr:
            if (c == '\n') {
                m_state = Text;
                return;
            }
            broken();
            break;
        }
        // The byte after a broken escape is text again, or a new escape.
        if (c == m_escape) {
            m_state = AfterEscape;
            m_escapeOffset = offset();
        }
    }

    void broken()
    {
        // The damage is placed at the escape character, not at the byte that revealed it.
        report(0, m_escapeOffset);
        m_state = Text;
    }

    void scanEnd() override
    {
        // Input that stops inside an escape, such as a final "=" or "=4", is broken too.
        if (m_state != Text)
            broken();
    }

    const uchar m_escape;
    const bool m_softBreaks;
    State m_state = Text;
    qint64 m_escapeOffset = 0;
};

// Uuencoded data: "begin" somewhere, then lines of a length character and
// groups of four characters from " " to "`", up to a line "end".
class UuScan : public DamageScan
{
public:
    UuScan()
        : DamageScan({
            {QT_TRANSLATE_NOOP("tarsin", "no \"begin\" line")},
            {QT_TRANSLATE_NOOP("tarsin", "character outside the uuencode range")},
            {QT_TRANSLATE_NOOP("tarsin", "line shorter than its length character says")},
            {QT_TRANSLATE_NOOP("tarsin", "no \"end\" line")},
        })
    {
    }

private:
    enum { NoBegin, Invalid, ShortLine, NoEnd };
    enum Phase { SeekBegin, BeginLine, Data, Ended };

    void scan(uchar c) override
    {
        static constexpr char begin[] = "begin";
        switch (m_phase) {
        case SeekBegin:
            // After a mismatch only a "b" can start a new match, since "begin" has no other "b";
            // so "bbegin" is still found.
            m_matched = c == uchar(begin[m_matched]) ? m_matched + 1 : c == 'b' ? 1 : 0;
            if (m_matched == 5)
                m_phase = BeginLine;
            return;
        case BeginLine:
            // The rest of the "begin" line is skipped unchecked; data starts after its LF.
            if (c == '\n')
                startLine();
            return;
        case Data:
            break;
        case Ended:
            return;
        }
        if (c == '\r')
            return;
        if (c == '\n') {
            endLine();
            if (m_phase == Data)
                startLine();
            return;
        }
        // The counters are equal as long as the line spells "end" so far. The first byte that
        // departs from it releases the letters held back: in "enX" both "e" and "n" become
        // Invalid. This happens before the range check below, so the lowest offset is reported
        // first, as report() needs.
        const bool endSoFar = m_endPrefix == m_column;
        if (m_column < 3 && endSoFar && c == uchar("end"[m_column]))
            ++m_endPrefix;
        else if (endSoFar)
            flushDeferred();
        if (m_column == 0) {
            // The mask maps both " " and "`" to 0. "M" gives 45 bytes, hence 60 characters; "$"
            // gives 4 bytes, which take two groups, hence 8 characters.
            const int length = (c - 0x20) & 0x3f;
            m_needed = (length + 2) / 3 * 4;
            m_lineOffset = offset();
        }
        if (c < 0x20 || c > 0x60) {
            // The letters of "end" are outside the range: wait until the line
            // is known not to be the end line.
            if (m_endPrefix > m_column) {
                if (m_deferred++ == 0)
                    m_deferredOffset = offset();
            } else {
                report(Invalid, offset());
            }
        } else if (m_column > 0) {
            ++m_groupCharacters;
        }
        ++m_column;
    }

    void flushDeferred()
    {
        // Every letter held back is counted, but with the offset of the first, because report()
        // keeps no other.
        for (; m_deferred > 0; --m_deferred)
            report(Invalid, m_deferredOffset);
    }

    void startLine()
    {
        m_phase = Data;
        m_column = 0;
        m_endPrefix = 0;
        m_groupCharacters = 0;
        m_needed = 0;
        m_deferred = 0;
    }

    void endLine()
    {
        // Must come before the length check: read as a length character, the "e" of "end" would
        // ask for 8 characters.
        if (m_endPrefix == 3) {
            m_phase = Ended;
            return;
        }
        flushDeferred();
        if (m_groupCharacters < m_needed)
            report(ShortLine, m_lineOffset);
    }

    void scanEnd() override
    {
        if (m_phase == SeekBegin) {
            report(NoBegin, 0);
            return;
        }
        // The last line may lack its LF. It is judged here, so an unterminated "end" still closes
        // the data.
        if (m_phase == Data && m_column > 0)
            endLine();
        if (m_phase != Ended)
            report(NoEnd, offset());
    }

    Phase m_phase = SeekBegin;
    int m_matched = 0;      // characters of "begin" matched
    qint64 m_column = 0;    // characters of the line so far, CR not counted
    int m_endPrefix = 0;    // characters of "end" that start the line
    qint64 m_groupCharacters = 0;
    qint64 m_needed = 0;    // characters the length character asks for
    qint64 m_lineOffset = 0;
    int m_deferred = 0;     // characters out of range among the first three
    qint64 m_deferredOffset = 0;
};

// Base45, RFC 9285 section 4: groups of three characters from the
// 45-character alphabet worth at most 65535, a final pair worth at most 255.
class Base45Scan : public DamageScan
{
public:
    Base45Scan()
        : DamageScan({
            {QT_TRANSLATE_NOOP("tarsin", "character outside the base45 alphabet")},
            {QT_TRANSLATE_NOOP("tarsin", "group of base45 characters out of range")},
            {QT_TRANSLATE_NOOP("tarsin", "a single character left at the end")},
        })
    {
    }

private:
    enum { Invalid, OutOfRange, Dangling };

    static int value(uchar c)
    {
        static constexpr char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
        // The end pointer leaves out the terminating NUL of the literal, so a zero byte is not
        // taken for a member of the alphabet.
        const char *end = alphabet + 45;
        const char *found = std::find(alphabet, end, char(c));
        return found == end ? -1 : int(found - alphabet);
    }

    void scan(uchar c) override
    {
        if (m_count == 0)
            m_groupOffset = offset();
        int v = value(c);
        // A bad character keeps its place in the group with value 0, so the groups after it stay
        // aligned. Line ends are outside the alphabet and are reported as well.
        if (v < 0) {
            report(Invalid, offset());
            v = 0;
        }
        // The first character weighs least. "00W" is 32 * 2025 = 64800 and passes; "00X" is 33 *
        // 2025 = 66825 and is out of range.
        static constexpr quint32 weight[3] = {1, 45, 2025};
        m_value += quint32(v) * weight[m_count];
        if (++m_count == 3) {
            if (m_value > 65535)
                report(OutOfRange, m_groupOffset);
            m_count = 0;
            m_value = 0;
        }
    }

    void scanEnd() override
    {
        // A final pair stands for one byte: "U5" is 30 + 5 * 45 = 255 and passes, "V5" is 256 and
        // does not.
        if (m_count == 1)
            report(Dangling, m_groupOffset);
        else if (m_count == 2 && m_value > 255)
            report(OutOfRange, m_groupOffset);
    }

    int m_count = 0;
    quint32 m_value = 0;
    qint64 m_groupOffset = 0;
};

} // namespace

// Names must match exactly, case included. For any other codec the result is null, so callers must
// test it before use.
std::unique_ptr<DamageScan> DamageScan::forCodec(const char *name)
{
    const QByteArrayView codec(name);
    if (codec == "base64" || codec == "b")
        return std::make_unique<Base64Scan>();
    if (codec == "quoted-printable")
        return std::make_unique<EscapeScan>('=', true);
    if (codec == "q")
        return std::make_unique<EscapeScan>('=', false);
    if (codec == "x-mesk-rfc2231")
        return std::make_unique<EscapeScan>('%', false);
    if (codec == "x-uuencode")
        return std::make_unique<UuScan>();
    if (codec == "base45")
        return std::make_unique<Base45Scan>();
    return nullptr;
}

void DamageScan::feed(QByteArrayView chunk)
{
    for (const char c : chunk) {
        scan(uchar(c));
        // Advances after scan(), so that a scanner sees the offset of its own byte, counted over
        // all chunks.
        ++m_offset;
    }
}

void DamageScan::finish()
{
    // Call it once only: Base64Scan and Base45Scan keep their state here, so a second call would
    // count the same damage again.
    scanEnd();
}

void DamageScan::report(int kind, qint64 offset)
{
    Finding &finding = m_kinds[kind];
    // Keeps the offset of the first report of a kind, not the smallest, so scanners must report
    // each kind in input order.
    if (finding.count++ == 0)
        finding.firstOffset = offset;
}

QList<DamageScan::Finding> DamageScan::findings() const
{
    QList<Finding> found;
    for (const Finding &finding : m_kinds) {
        if (finding.count > 0)
            found.append(finding);
    }
    // Stable, so kinds at the same offset stay in the order of the enum. In base45 "a:X" the bad
    // "a" and the group out of range both lie at offset 0, and the bad character comes first.
    std::stable_sort(found.begin(), found.end(), [](const Finding &a, const Finding &b) {
        return a.firstOffset < b.firstOffset;
    });
    return found;
}

qint64 DamageScan::firstOffset() const
{
    // -1 means no damage, since 0 is a real offset.
    qint64 first = -1;
    for (const Finding &finding : m_kinds) {
        if (finding.count > 0 && (first < 0 || finding.firstOffset < first))
            first = finding.firstOffset;
    }
    return first;
}

QCommandLineOption strictOption()
{
    return QCommandLineOption(
        QStringLiteral("strict"),
        Tool::tr("Fail (exit status 1) at the first damage in the input, naming its byte "
                 "offset (from 0); nothing is written after it. Without it, each kind of "
                 "damage gives one warning line on standard error."));
}

int reportDamage(const DamageScan &scan, const QString &input, bool strict)
{
    const QList<DamageScan::Finding> found = scan.findings();
    if (found.isEmpty())
        return ExitOk;
    // The findings are sorted, so the first is the earliest damage. Without strict each kind gets
    // one line with its total, and the status stays ExitOk.
    if (strict) {
        const DamageScan::Finding &first = found.constFirst();
        return failure(Tool::tr("%1: at byte %2: %3")
                           .arg(input)
                           .arg(first.firstOffset)
                           .arg(Tool::tr(first.sentence)));
    }
    for (const DamageScan::Finding &finding : found) {
        printError(Tool::tr("%1: warning: at byte %2: %3 (%4 in all)")
                       .arg(input)
                       .arg(finding.firstOffset)
                       .arg(Tool::tr(finding.sentence))
                       .arg(finding.count));
    }
    return ExitOk;
}

} // namespace TarsinCli
