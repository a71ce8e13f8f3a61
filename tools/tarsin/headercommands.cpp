// tarsin header: RFC 2047 encoded words in header values.
//
//   tarsin header decode [--default-charset NAME] [--default-only] [--show-charset] [TEXT...]
//   tarsin header encode [--name NAME] [--charset NAME] [--crlf] [--addresses] [TEXT...]
//   tarsin header encode --one-word [--charset NAME] [TEXT...]
//
// Both read each TEXT, or else each value of standard input (folded lines
// joined), one value at a time, so that memory follows the longest value,
// not the input. decode prints each value decoded to UTF-8; with
// --show-charset the line starts with the used charset ("-" for none) and a
// tab. encode prints each value as a whole header value that conformant
// readers take: only the words that need it encoded, encoded words of at
// most 75 characters, lines folded at 78 (RFC 2047 sections 2 and 5); with
// --one-word, as header bytes with at most one encoded word of any length.
// The charset of encoded words is written by its preferred MIME name.

#include "cliutil.h"
#include "command.h"

#include <tarsin/codecs.h>

#include <QtCore/QStringConverter>

#include <utility>

namespace TarsinCli {

namespace {

// The help texts' note on folded values (RFC 5322 section 2.2.3).
QString foldedLinesNote()
{
    return Tool::tr("On standard input a line that begins with a space or tab continues the "
                    "value before it (a folded header).");
}

// Where a long header value may be cut so that decoding the pieces one by
// one gives the text that decoding it whole does: after pieceSize bytes or
// more, after a run of blanks between two tokens that hold no "=?" or "?="
// (so no encoded word, whose text may hold blanks, is near and no blanks
// between two words are cut apart). Only for values that are valid UTF-8:
// the decoder reads the plain text of a value that is not with the system
// charset, as a whole. Returns the end of the next piece from start.
qsizetype nextValueCut(QByteArrayView value, qsizetype start)
{
    constexpr qsizetype pieceSize = 1024 * 1024;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const auto plainToken = [&](qsizetype from, qsizetype to) {
        const QByteArrayView token = value.sliced(from, to - from);
        return !token.contains("=?") && !token.contains("?=");
    };
    qsizetype tokenStart = start;
    for (qsizetype i = start; i < value.size(); ++i) {
        if (!isBlank(value[i]))
            continue;
        qsizetype blanksEnd = i;
        while (blanksEnd < value.size() && isBlank(value[blanksEnd]))
            ++blanksEnd;
        qsizetype nextEnd = blanksEnd;
        while (nextEnd < value.size() && !isBlank(value[nextEnd]))
            ++nextEnd;
        if (blanksEnd - start >= pieceSize && blanksEnd < value.size()
            && plainToken(tokenStart, i) && plainToken(blanksEnd, nextEnd))
            return blanksEnd;
        tokenStart = blanksEnd;
        i = blanksEnd - 1;
    }
    return value.size();
}

bool knownCharset(const QString &name)
{
    return QStringDecoder(name.toLatin1().constData()).isValid();
}

// The charset of --charset as encoded words name it, its preferred MIME
// name; empty after a usage error. A name with characters that RFC 2978
// does not allow in a charset name ("cp 1252") would give encoded words
// that no reader parses, and one that Qt cannot convert to would fall back
// to UTF-8 behind the user's back.
QByteArray mimeCharset(const QString &name)
{
    bool notMime = false;
    const QByteArray charset = acceptedMimeCharset(name, &notMime);
    if (charset.isEmpty() && notMime) {
        usageError(Tool::tr("'%1' is not a MIME charset name: use letters, digits and "
                            "!#$%&'+-^_`{}~, such as ISO-8859-1 or windows-1252")
                       .arg(name));
    } else if (charset.isEmpty()) {
        usageError(Tool::tr("unknown charset '%1'").arg(name));
    }
    return charset;
}

int runDecode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Decodes the RFC 2047 encoded words in each TEXT, or in each line of standard input,\n"
        "and prints the text in UTF-8. With --show-charset each line starts with the charset\n"
        "the words used (\"-\" for none) and a tab.") + u'\n' + foldedLinesNote());
    const QCommandLineOption defaultCharset(
        QStringLiteral("default-charset"),
        Tool::tr("Charset for words whose own charset is unknown (default UTF-8), and for raw "
                 "8-bit text that is not UTF-8 (default: detected, else windows-1252)."),
        QStringLiteral("NAME"), QStringLiteral("UTF-8"));
    const QCommandLineOption defaultOnly(
        QStringLiteral("default-only"),
        Tool::tr("Convert every word with the default charset, whatever it names."));
    const QCommandLineOption showCharset(QStringLiteral("show-charset"),
                                         Tool::tr("Print the used charset before the text."));
    parser.addOptions({defaultCharset, defaultOnly, showCharset});
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 Tool::tr("Header values (default: lines of standard input)."),
                                 QStringLiteral("[TEXT...]"));
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    const QString charsetName = parser.value(defaultCharset);
    if (!knownCharset(charsetName))
        return usageError(Tool::tr("unknown charset '%1'").arg(charsetName));
    const QByteArray charset = charsetName.toLatin1();
    const Tarsin::CharsetOption option =
        parser.isSet(defaultOnly) ? Tarsin::DefaultCharsetOnly : Tarsin::WordCharsetFirst;

    // The one place that turns header bytes into text. Raw 8-bit text that
    // is not UTF-8 is read in the default charset when one is given, else as
    // detected; --show-charset then names that charset when no word named one.
    const QByteArrayList rawCharsets =
        parser.isSet(defaultCharset) ? QByteArrayList{charset} : QByteArrayList{};
    const auto decode = [&](QByteArrayView bytes, QByteArray *used) {
        if (bytes.isValidUtf8())
            return Tarsin::decodeRFC2047String(bytes, used, charset, option);
        QByteArray rawUsed;
        const QByteArray utf8 = Tarsin::decodeRawHeaderBytes(bytes, rawCharsets, &rawUsed);
        const QString text = Tarsin::decodeRFC2047String(utf8, used, charset, option);
        if (used && used->isEmpty() && rawUsed != "UTF-8")
            *used = rawUsed;
        return text;
    };
    const bool withCharset = parser.isSet(showCharset);
    return forEachValue(parser.positionalArguments(), [&](QByteArray value) {
        QByteArray used;
        if (value.size() <= 1024 * 1024 || !value.isValidUtf8()) {
            QString text = decode(value, &used);
            // A long value is held once as bytes and once as text at most.
            value = QByteArray();
            if (withCharset) {
                text.prepend((used.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(used))
                             + QLatin1Char('\t'));
            }
            return writeLongLine(text);
        }
        // Piece by piece. The charset of the words comes first on the line,
        // so with --show-charset the text waits, as UTF-8, until all is read.
        QByteArray held;
        for (qsizetype start = 0; start < value.size();) {
            const qsizetype end = nextValueCut(value, start);
            QByteArray pieceCharset;
            const QByteArray text =
                decode(QByteArrayView(value).sliced(start, end - start), &pieceCharset).toUtf8();
            // As for one call: the charset the words used, "UTF-8" when they differ.
            if (used.isEmpty())
                used = pieceCharset;
            else if (!pieceCharset.isEmpty() && pieceCharset != used)
                used = QByteArrayLiteral("UTF-8");
            if (withCharset)
                held += text;
            else if (!writeOutput(text))
                return false;
            start = end;
        }
        value = QByteArray();
        if (withCharset)
            held.prepend((used.isEmpty() ? QByteArray("-") : used) + '\t');
        return writeOutput(held + '\n');
    });
}

int runEncode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Encodes each TEXT, or each line of standard input, as a whole header value as\n"
        "RFC 2047 sections 2 and 5 ask: only the words that need it are encoded,\n"
        "neighbouring ones together, in encoded words of at most 75 characters (\"B\" or\n"
        "\"Q\", whichever is shorter), and the lines are folded so that none is longer\n"
        "than 78 characters, the header name and \": \" counted on the first. The value\n"
        "is printed without the name.\n\n"
        "With --one-word, the stretch holding non-ASCII characters becomes one RFC 2047\n"
        "encoded word of any length (\"Q\" for ISO 8859 charsets, else \"B\"), unfolded.\n"
        "Text the charset cannot represent is encoded in UTF-8. The charset is written\n"
        "by its preferred MIME name (cp1252 as windows-1252).") + u'\n' + foldedLinesNote());
    const QCommandLineOption charsetOption(QStringLiteral("charset"),
                                           Tool::tr("Charset of the encoded words (default UTF-8)."),
                                           QStringLiteral("NAME"), QStringLiteral("UTF-8"));
    const QCommandLineOption oneWord(QStringLiteral("one-word"),
                                     Tool::tr("Write one encoded word, of any length, unfolded."));
    const QCommandLineOption fold(QStringLiteral("fold"),
                                  Tool::tr("Encode and fold a whole header value (the default)."));
    const QCommandLineOption headerName(
        QStringLiteral("name"),
        Tool::tr("The header the value is for, counted on the first line."),
        QStringLiteral("NAME"));
    const QCommandLineOption crlf(QStringLiteral("crlf"),
                                  Tool::tr("Fold with CR LF instead of LF."));
    const QCommandLineOption addresses(
        QStringLiteral("addresses"),
        Tool::tr("TEXT is an address list; encode display names and comments, never "
                 "addresses (domains in ACE form)."));
    parser.addOptions({charsetOption, oneWord, fold, headerName, crlf, addresses});
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 Tool::tr("Header texts (default: lines of standard input)."),
                                 QStringLiteral("[TEXT...]"));
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    const QByteArray charset = mimeCharset(parser.value(charsetOption));
    if (charset.isEmpty())
        return ExitUsage;
    if (parser.isSet(oneWord)) {
        for (const QCommandLineOption &option : {fold, headerName, crlf, addresses}) {
            if (parser.isSet(option))
                return usageError(Tool::tr("--%1 is not for --one-word").arg(option.names().constFirst())
                                  + seeHelp(args.value(0)));
        }
        return forEachValue(parser.positionalArguments(), [&](const QByteArray &text) {
            return writeOutput(Tarsin::encodeRFC2047String(QString::fromUtf8(text), charset) + '\n');
        });
    }

    const QByteArray name = parser.value(headerName).toUtf8();
    const auto newline = parser.isSet(crlf) ? Tarsin::Codec::NewlineCRLF : Tarsin::Codec::NewlineLF;
    return forEachValue(parser.positionalArguments(), [&](const QByteArray &bytes) {
        const QString text = QString::fromUtf8(bytes);
        const QByteArray value = parser.isSet(addresses)
            ? Tarsin::encodeRFC2047AddressHeader(text, name, charset, newline)
            : Tarsin::encodeRFC2047Header(text, name, charset, newline);
        return writeOutput(value + (parser.isSet(crlf) ? "\r\n" : "\n"));
    });
}

int runHeader(const QStringList &args)
{
    return runActions(args, Tool::tr("RFC 2047 encoded words in mail and news header values."),
                      {
                          {"decode", QT_TRANSLATE_NOOP("tarsin", "decode the encoded words of header values"), runDecode},
                          {"encode", QT_TRANSLATE_NOOP("tarsin", "encode header text as a folded header value"), runEncode},
                      });
}

} // namespace

QList<Command> headerCommands()
{
    return {
        {"header", QT_TRANSLATE_NOOP("tarsin", "decode or encode RFC 2047 encoded words in header values"), runHeader},
    };
}

} // namespace TarsinCli
