// tarsin detect: guesses the encoding of files with VelEncodingProber.
//
//   tarsin detect [--kind NAME] [--chunk-size N] [--verbose] [FILE...]
//   tarsin detect --decode [--kind NAME] [--chunk-size N] [-o OUT] [FILE]
//   tarsin detect --list-kinds
//
// Each file (standard input when none is given, or for "-") is fed in chunks
// until the prober is no longer Searching or the file ends. One line per file
// gives the verdict, as file(1) does: "notes.txt: KOI8-R", "empty" for an
// empty file, "binary" for data that is plainly not text or that no encoding
// the detector knows reads; --verbose adds the prober's confidence and state,
// "notes.txt: KOI8-R (confidence 0.93, Found)". The verdict line is for
// scripts: its words are the same in every language.
//
// --decode prints the text converted to UTF-8 from the detected encoding
// instead, in constant memory: a regular file is read twice, once to detect
// and once to convert; other input (standard input, a pipe) is copied to a
// temporary file while it is probed, and converted from there. Binary input
// is refused before anything is written.

#include "cliutil.h"
#include "command.h"

#include <tarsin/velencodingprober.h>

#include <QtCore/QFileInfo>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtCore/QTemporaryFile>

#include <memory>

namespace TarsinCli {

namespace {

constexpr qsizetype defaultChunkSize = 4096;
constexpr qsizetype convertChunkSize = 64 * 1024;

// The enumerator's name: part of the verdict, never translated.
QString stateName(VelEncodingProber::ProberState state)
{
    switch (state) {
    case VelEncodingProber::Found:
        return QStringLiteral("Found");
    case VelEncodingProber::Rejected:
        return QStringLiteral("Rejected");
    case VelEncodingProber::Searching:
        break;
    }
    return QStringLiteral("Searching");
}

// A prober kind with the name that is accepted whatever the language.
struct Kind {
    VelEncodingProber::ProberType type;
    QString untranslatedName;
};

// The kinds that have a display name, in the order of their values. Made
// during static initialisation, before the application object exists: the
// library installs its catalogues when that object is made, so here
// nameForProberType() still gives the untranslated names.
const QList<Kind> kinds = [] {
    QList<Kind> list;
    for (int i = VelEncodingProber::Disabled; i <= VelEncodingProber::WesternEuropean; ++i) {
        const auto type = VelEncodingProber::ProberType(i);
        const QString name = VelEncodingProber::nameForProberType(type);
        if (!name.isEmpty())
            list.append({type, name});
    }
    return list;
}();

// The kind for a name in any letter case, untranslated ("Cyrillic") or in
// the user's language ("Kyrillisch"). proberTypeForName() maps every
// unknown name to Universal; here an unknown name is a mistake to report.
bool kindForName(const QString &name, VelEncodingProber::ProberType *type)
{
    if (name.isEmpty())
        return false;
    for (const Kind &kind : kinds) {
        if (name.compare(kind.untranslatedName, Qt::CaseInsensitive) == 0
            || name.compare(VelEncodingProber::nameForProberType(kind.type), Qt::CaseInsensitive) == 0) {
            *type = kind.type;
            return true;
        }
    }
    return false;
}

QString displayName(const QString &fileName)
{
    return fileName.isEmpty() ? QStringLiteral("-") : fileName;
}

// Tells text from data that is plainly not text. Text holds no NUL and none
// of the C0 controls other than BEL, BS, TAB, LF, VT, FF, CR, SO, SI (ISO
// 2022 shifts) and ESC; such bytes are still text when the data reads as
// UTF-16 or UTF-32 without a NUL or control code unit, in either byte order.
// Like file(1) it judges by the start of the data (screenSize bytes). It
// also tells whether that start is valid UTF-8, so that the detector's
// answer "UTF-8" for bytes that are not is not taken for a verdict.
class TextScreen
{
public:
    static constexpr qint64 screenSize = 1024 * 1024;

    bool wantsMore() const { return m_size < screenSize; }
    bool isEmpty() const { return m_size == 0; }
    // atEnd as for isBinary(): a character broken off at the end counts.
    bool isValidUtf8(bool atEnd) const
    {
        return m_utf8Valid && (!atEnd || m_utf8Pending == 0);
    }

    void feed(QByteArrayView chunk)
    {
        const qsizetype n = qMin<qint64>(chunk.size(), screenSize - m_size);
        for (qsizetype i = 0; i < n; ++i) {
            const uchar c = uchar(chunk[i]);
            m_controlSeen |= isControl(c);
            checkUtf8(c);
            const int p2 = int(m_size & 1), p4 = int(m_size & 3);
            m_unit[Utf16LE] |= quint32(c) << (8 * p2);
            m_unit[Utf16BE] = (m_unit[Utf16BE] << 8) | c;
            m_unit[Utf32LE] |= quint32(c) << (8 * p4);
            m_unit[Utf32BE] = (m_unit[Utf32BE] << 8) | c;
            if (p2 == 1) {
                checkUnit(Utf16LE, 0xffff);
                checkUnit(Utf16BE, 0xffff);
            }
            if (p4 == 3) {
                checkUnit(Utf32LE, 0x10ffff);
                checkUnit(Utf32BE, 0x10ffff);
            }
            ++m_size;
        }
    }

    // atEnd: the whole data went through feed(), so a broken last code unit
    // counts against UTF-16 and UTF-32.
    bool isBinary(bool atEnd) const
    {
        if (!m_controlSeen)
            return false;
        const bool utf16 = !atEnd || m_size % 2 == 0;
        const bool utf32 = !atEnd || m_size % 4 == 0;
        return !((utf16 && (m_plausible[Utf16LE] || m_plausible[Utf16BE]))
                 || (utf32 && (m_plausible[Utf32LE] || m_plausible[Utf32BE])));
    }

private:
    enum Reading { Utf16LE, Utf16BE, Utf32LE, Utf32BE };

    static bool isControl(quint32 c)
    {
        // BEL 07, BS 08, TAB 09, LF 0A, VT 0B, FF 0C, CR 0D, SO 0E, SI 0F, ESC 1B
        constexpr quint32 textControls = 0x0800ff80;
        return c < 0x20 && !(textControls & (1u << c));
    }

    // RFC 3629 section 4: the lead byte gives the count of continuation
    // bytes and narrows the range of the first one (no overlong forms, no
    // surrogates, nothing above U+10FFFF).
    void checkUtf8(uchar c)
    {
        if (!m_utf8Valid)
            return;
        if (m_utf8Pending > 0) {
            if (c < m_utf8Low || c > m_utf8High) {
                m_utf8Valid = false;
                return;
            }
            m_utf8Low = 0x80;
            m_utf8High = 0xbf;
            --m_utf8Pending;
            return;
        }
        if (c < 0x80)
            return;
        m_utf8Low = 0x80;
        m_utf8High = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            m_utf8Pending = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            m_utf8Pending = 2;
            if (c == 0xe0)
                m_utf8Low = 0xa0;
            else if (c == 0xed)
                m_utf8High = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            m_utf8Pending = 3;
            if (c == 0xf0)
                m_utf8Low = 0x90;
            else if (c == 0xf4)
                m_utf8High = 0x8f;
        } else {
            m_utf8Valid = false;
        }
    }

    void checkUnit(Reading reading, quint32 max)
    {
        const quint32 unit = m_unit[reading];
        if (isControl(unit) || unit > max || (max > 0xffff && unit >= 0xd800 && unit <= 0xdfff))
            m_plausible[reading] = false;
        m_unit[reading] = 0;
    }

    qint64 m_size = 0;
    bool m_controlSeen = false;
    bool m_utf8Valid = true;
    int m_utf8Pending = 0; // continuation bytes still expected
    uchar m_utf8Low = 0x80, m_utf8High = 0xbf; // range of the next one
    quint32 m_unit[4] = {};
    bool m_plausible[4] = {true, true, true, true};
};

// True when the input is binary: plainly not text, bytes that the detector
// reads as no text (random data), or bytes it could only answer with
// "UTF-8" although they are not UTF-8. A prober that
// rejected its kind's encodings says so in its state; its answer stands.
bool isBinary(const TextScreen &screen, bool ended, const VelEncodingProber &prober)
{
    if (screen.isBinary(ended) || prober.isBinary())
        return true;
    if (prober.state() == VelEncodingProber::Rejected)
        return false;
    const QByteArray encoding = prober.encoding();
    return encoding.isEmpty()
        || (encoding.compare("UTF-8", Qt::CaseInsensitive) == 0 && !screen.isValidUtf8(ended));
}

// What one pass over an input learnt.
struct Probe {
    bool ok = false;    // false after a failure message
    bool ended = false; // the whole input was read
};

// Reads the input in chunks of chunkSize and feeds the prober until it
// decides, and the screen, if any, until it has seen enough. With spool,
// every byte read is also copied there, and reading goes on to the end.
Probe probeInput(QFile &input, const QString &fileName, qsizetype chunkSize,
                 VelEncodingProber &prober, TextScreen *screen, QFile *spool)
{
    Probe probe;
    // Not zeroed: --chunk-size may ask for a gigabyte.
    const std::unique_ptr<char[]> buffer(new char[size_t(chunkSize)]);
    bool probing = true;
    for (;;) {
        const qint64 n = readChunk(input, fileName, buffer.get(), chunkSize);
        if (n < 0)
            return probe;
        if (n == 0) {
            probe.ended = true;
            break;
        }
        const QByteArrayView chunk(buffer.get(), n);
        if (probing)
            probing = prober.feed(chunk) == VelEncodingProber::Searching;
        if (screen)
            screen->feed(chunk);
        if (spool && spool->write(chunk.data(), chunk.size()) != chunk.size()) {
            failure(Tool::tr("cannot write a temporary copy of %1: %2")
                        .arg(inputName(fileName), spool->errorString()));
            return probe;
        }
        if (!spool && !probing && !(screen && screen->wantsMore()))
            break;
    }
    probe.ok = true;
    return probe;
}

// Converts the text of input, from its start, to UTF-8 on the output chunk
// by chunk; buffers are made once.
int convertInput(QFile &input, const QString &fileName, const QByteArray &encoding)
{
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid())
        return failure(Tool::tr("cannot decode %1: no converter for %2")
                           .arg(displayName(fileName), QString::fromLatin1(encoding)));
    QStringEncoder utf8(QStringEncoder::Utf8);
    const auto in = std::make_unique<char[]>(convertChunkSize);
    const auto text = std::make_unique<QChar[]>(size_t(decoder.requiredSpace(convertChunkSize)));
    const auto out = std::make_unique<char[]>(size_t(utf8.requiredSpace(decoder.requiredSpace(convertChunkSize))));
    for (bool last = false; !last;) {
        const qint64 n = readChunk(input, fileName, in.get(), convertChunkSize);
        if (n < 0)
            return ExitFailure;
        last = n == 0;
        // An empty chunk at the end lets the decoder flag a character that
        // the input broke off.
        const QChar *textEnd = decoder.appendToBuffer(text.get(), QByteArrayView(in.get(), n));
        const char *outEnd = utf8.appendToBuffer(out.get(), QStringView(text.get(), textEnd));
        if (!writeOutput(out.get(), outEnd - out.get()))
            return ExitFailure;
    }
    if (decoder.hasError()) {
        return failure(Tool::tr("%1: bytes that are not valid %2 were replaced by U+FFFD")
                           .arg(displayName(fileName), QString::fromLatin1(encoding)));
    }
    return ExitOk;
}

// The refusal of --decode for binary input, before anything is written.
int refuseBinary(const QString &fileName)
{
    return failure(Tool::tr("%1: binary data, not text in an encoding: nothing decoded")
                       .arg(displayName(fileName)));
}

int decodeFile(const QString &fileName, qsizetype chunkSize, VelEncodingProber &prober)
{
    const std::unique_ptr<QFile> input = openInput(fileName);
    if (!input)
        return ExitFailure;
    const bool named = !fileName.isEmpty() && fileName != QLatin1String("-");
    TextScreen screen;
    if (named && QFileInfo(fileName).isFile()) {
        const Probe probe = probeInput(*input, fileName, chunkSize, prober, &screen, nullptr);
        if (!probe.ok)
            return ExitFailure;
        if (!screen.isEmpty() && isBinary(screen, probe.ended, prober))
            return refuseBinary(fileName);
        if (!input->seek(0))
            return failure(Tool::tr("cannot read %1: %2").arg(fileName, input->errorString()));
        return convertInput(*input, fileName, prober.encoding());
    }
    // Input that can be read only once.
    QTemporaryFile spool;
    if (!spool.open())
        return failure(Tool::tr("cannot make a temporary copy of %1: %2")
                           .arg(inputName(fileName), spool.errorString()));
    const Probe probe = probeInput(*input, fileName, chunkSize, prober, &screen, &spool);
    if (!probe.ok)
        return ExitFailure;
    if (!screen.isEmpty() && isBinary(screen, probe.ended, prober))
        return refuseBinary(fileName);
    if (!spool.flush() || !spool.seek(0))
        return failure(Tool::tr("cannot write a temporary copy of %1: %2")
                           .arg(inputName(fileName), spool.errorString()));
    return convertInput(spool, fileName, prober.encoding());
}

// The verdict line for one file; empty after a failure message.
QString detectFile(const QString &fileName, qsizetype chunkSize, VelEncodingProber &prober,
                   bool verbose)
{
    const std::unique_ptr<QFile> input = openInput(fileName);
    if (!input)
        return QString();
    TextScreen screen;
    const Probe probe = probeInput(*input, fileName, chunkSize, prober, &screen, nullptr);
    if (!probe.ok)
        return QString();
    // The verdicts are words that scripts compare: never translated.
    QString verdict;
    if (screen.isEmpty() && probe.ended)
        verdict = QStringLiteral("empty");
    else if (isBinary(screen, probe.ended, prober))
        verdict = QStringLiteral("binary");
    else if (verbose)
        verdict = QStringLiteral("%1 (confidence %2, %3)")
                      .arg(QString::fromLatin1(prober.encoding()),
                           QString::number(double(prober.confidence()), 'f', 2),
                           stateName(prober.state()));
    else
        verdict = QString::fromLatin1(prober.encoding());
    return displayName(fileName) + QStringLiteral(": ") + verdict;
}

int runDetect(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Guesses the encoding of each FILE (standard input if none) and prints\n"
        "\"FILE: ENCODING\", \"FILE: empty\" or \"FILE: binary\" (data that is plainly\n"
        "not text, or that no encoding the detector knows reads). With --verbose the\n"
        "encoding is followed by the confidence and the prober's state: Found, Rejected\n"
        "or Searching (the input ended before the prober was sure). These words are the\n"
        "same in every language.\n"
        "With --decode, prints the text of one FILE converted to UTF-8 instead\n"
        "(exit status 1, and nothing written, for binary input; exit status 1 if some\n"
        "bytes did not fit the detected encoding)."));
    const QCommandLineOption kindOption(
        QStringLiteral("kind"),
        Tool::tr("Prober kind NAME, as --list-kinds prints it, in any letter case "
                 "(default Universal)."),
        QStringLiteral("NAME"));
    const QCommandLineOption chunkOption(
        QStringLiteral("chunk-size"),
        Tool::tr("Feed the input in chunks of N bytes (default 4096)."), QStringLiteral("N"));
    const QCommandLineOption listOption(
        QStringLiteral("list-kinds"),
        Tool::tr("List the prober kinds and exit: the name, and after a tab the name in the "
                 "user's language where it differs."));
    const QCommandLineOption decodeOption(QStringLiteral("decode"),
                                          Tool::tr("Print the text converted to UTF-8."));
    const QCommandLineOption verboseOption(
        QStringLiteral("verbose"), Tool::tr("Add the confidence and the prober's state."));
    parser.addOptions({kindOption, chunkOption, listOption, decodeOption, verboseOption});
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"), Tool::tr("Files to examine."),
                                 QStringLiteral("[FILE...]"));
    int exitCode = ExitOk;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    if (parser.isSet(listOption)) {
        for (const Kind &kind : kinds) {
            const QString translated = VelEncodingProber::nameForProberType(kind.type);
            if (!writeLine(translated == kind.untranslatedName
                               ? translated
                               : kind.untranslatedName + u'\t' + translated))
                return ExitFailure;
        }
        return ExitOk;
    }

    VelEncodingProber::ProberType kind = VelEncodingProber::Universal;
    if (parser.isSet(kindOption) && !kindForName(parser.value(kindOption), &kind)) {
        return usageError(Tool::tr("unknown prober kind '%1'; run 'tarsin detect --list-kinds'")
                              .arg(parser.value(kindOption)));
    }

    qsizetype chunkSize = defaultChunkSize;
    if (parser.isSet(chunkOption)) {
        bool ok = false;
        const qlonglong n = parser.value(chunkOption).toLongLong(&ok);
        if (!ok || n < 1 || n > (qlonglong(1) << 30)) {
            return usageError(Tool::tr("invalid chunk size '%1': give a number of bytes from 1 "
                                       "to 1073741824")
                                  .arg(parser.value(chunkOption)));
        }
        chunkSize = qsizetype(n);
    }

    QStringList files = parser.positionalArguments();
    if (parser.isSet(decodeOption)) {
        QString fileName;
        if (!oneInputFile(files, args.value(0) + QStringLiteral(" --decode"), &fileName))
            return ExitUsage;
        VelEncodingProber prober(kind);
        return decodeFile(fileName, chunkSize, prober);
    }

    if (files.isEmpty())
        files << QString();
    int status = ExitOk;
    for (const QString &fileName : std::as_const(files)) {
        VelEncodingProber prober(kind);
        const QString line = detectFile(fileName, chunkSize, prober, parser.isSet(verboseOption));
        if (line.isEmpty()) {
            status = ExitFailure;
            continue;
        }
        if (!writeLine(line))
            return ExitFailure;
    }
    return status;
}

} // namespace

QList<Command> detectCommands()
{
    return {{"detect", QT_TRANSLATE_NOOP("tarsin", "guess the encoding of files"), runDetect}};
}

} // namespace TarsinCli
