// Address header values (From, To, Cc, ...) encoded for readers that follow
// RFC 2047 and RFC 5322, written from the scan that reads them: the list
// splitter gives the entries and groups, the mailbox scanner the display
// name, address and comments of each mailbox, exactly as parseAddressHeader()
// reads them, so that reading the result back gives the same mailboxes.
//
// - Display names and group names are phrases: only the words that need it
//   become encoded words (RFC 2047 section 5 (3)); a name with one of RFC
//   5322's specials is quoted when it needs no encoding, and goes whole into
//   encoded words when it does, so that no special is left outside them.
// - An address is never encoded (section 5 forbids it). A domain outside
//   ASCII is written in its ACE form (RFC 5890); a local part outside ASCII
//   has no ASCII form and is written as UTF-8, which only readers of RFC 6532
//   (mail sent with SMTPUTF8, RFC 6531) take.
// - Comments keep their text and nesting as written. A word of a comment
//   that is not ASCII becomes an encoded word, which RFC 2047 section 5 (2)
//   allows inside a comment; parentheses and quoted-pairs stay outside the
//   encoded words, so the nesting reads back. Comments within a display name
//   are written behind the name, those within an address behind the address:
//   a reader joins the parts of a name around a comment, and would drop the
//   blank between two encoded words that the comment separated.
// - The text is unfolded first, as the reader unfolds it. A header carries
//   no line break but those of folding: written as it stands, a CR or LF
//   would end the header field and start another ("<a\nBcc: b@c>"), or
//   fold. One in a comment goes into an encoded word, also where a
//   quoted-pair escapes it (obs-qp, RFC 5322 section 4.1); one in an
//   address is written as a space where it is white space that the reader
//   drops (around a '.' or '@'), and where it is part of what the reader
//   shows, the mailbox, which has no other form, is left out.
// - Each mailbox is written as "name <address>", mailboxes joined with ", ";
//   a missing comma between two angle addresses, or a ';' between two
//   mailboxes, gives two mailboxes. A group is "name: members;".

#include "common/headerchars_p.h"
#include "email/addressparser_p.h"
#include "email/mailboxscanner_p.h"
#include "headerwords/headerencoder_p.h"

#include <tarsin/headerwords.h>
#include <tarsin/velemailaddress.h>

#include <algorithm>

namespace Tarsin {

namespace {

using VelEmailAddress::MailboxScanner;
using VelEmailAddress::MailboxSpan;

const QByteArray space = QByteArrayLiteral(" ");

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Makes the CRs and LFs of an address spaces when it reads the same with
// them (they are white space around a '.' or '@'); false when it does not.
bool spaceLineBreaks(QByteArray &addrSpec)
{
    const auto lineBreak = [](char c) { return isLineBreak(QLatin1Char(c)); };
    if (std::none_of(addrSpec.cbegin(), addrSpec.cend(), lineBreak))
        return true;
    QByteArray spaced = addrSpec;
    std::replace_if(spaced.begin(), spaced.end(), lineBreak, ' ');
    if (VelEmailAddress::readableAddress(spaced) != VelEmailAddress::readableAddress(addrSpec))
        return false;
    addrSpec = spaced;
    return true;
}

// Pieces are kept only while a later one may still be glued to them (a
// ',' or ';' behind the last); the rest go to the value writer at once.
class AddressWriter
{
public:
    explicit AddressWriter(HeaderValueWriter &out) : mOut(out) {}

    // Hands the pieces to the value writer, all or all but the last.
    void flush(bool all = false)
    {
        const qsizetype count = all ? mPieces.size() : mPieces.size() - 1;
        if (count <= 0)
            return;
        for (qsizetype i = 0; i < count; ++i)
            mOut.write(mPieces.at(i));
        mPieces.remove(0, count);
        mWritten = true;
    }

    // Bytes written as they are, glued to the piece before when there is
    // no white space in front of them.
    void appendPlain(const QByteArray &whitespace, const QByteArray &bytes)
    {
        if (whitespace.isEmpty() && !mPieces.isEmpty() && !mPieces.constLast().encode)
            mPieces.last().bytes += bytes;
        else
            mPieces.append({whitespace, bytes, QString(), false});
    }

    // "," or ";" behind what came before.
    void appendPunctuation(char c) { appendPlain(QByteArray(), QByteArray(1, c)); }

    // A display name or group name as a phrase, written so that a reader
    // shows the text that it shows for the name as written; returns false
    // when the name is blank and nothing was written.
    bool appendPhrase(QByteArrayView name, const QByteArray &whitespace)
    {
        const QString text = QString::fromUtf8(VelEmailAddress::phraseText(name));
        if (text.isEmpty())
            return false;
        const bool encode = headerWordNeedsEncoding(text);
        const bool specials = hasHeaderSpecials(text);
        // Blanks that a reader would not collapse: from a quoted string.
        const bool keptBlanks = isBlank(text.front()) || isBlank(text.back())
            || text.contains(QLatin1String("  ")) || text.contains(QLatin1Char('\t'));
        if (!encode && (specials || keptBlanks))
            appendPlain(whitespace, quotedString(text.toLatin1()));
        else if (encode && (specials || keptBlanks))
            mPieces.append({whitespace, QByteArray(), text, true}); // all of it in encoded words
        else
            appendHeaderText(mPieces, text, whitespace, false);
        return true;
    }

    // A comment: "(", its text, ")". The text between parentheses and
    // quoted-pairs goes through the phrase rules word by word; those stay
    // plain, so that the comment's nesting survives. A quoted-pair of a CR
    // or LF is the character alone, in the text around it, so that it goes
    // into an encoded word with the word it is part of (an encoded word next
    // to ctext would not read as one, RFC 2047 section 5 (2)).
    void appendComment(QStringView text, const QByteArray &whitespace)
    {
        appendPlain(whitespace, QByteArrayLiteral("("));
        qsizetype stretch = 0;
        QString unescaped; // the stretch so far when it had an escaped line break
        const auto flushStretch = [&](qsizetype upto) {
            const QStringView rest = text.sliced(stretch, upto - stretch);
            if (!unescaped.isEmpty()) {
                unescaped += rest;
                appendHeaderText(mPieces, unescaped, QByteArray(), false);
                unescaped.clear();
            } else if (!rest.isEmpty()) {
                appendHeaderText(mPieces, rest, QByteArray(), false);
            }
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('\\') && i + 1 < text.size() && isLineBreak(text[i + 1])) {
                unescaped += text.sliced(stretch, i - stretch);
                stretch = ++i; // the CR or LF, without its backslash
            } else if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                flushStretch(i);
                appendPlain(QByteArray(), text.sliced(i, 2).toUtf8());
                stretch = ++i + 1;
            } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
                flushStretch(i);
                appendPlain(QByteArray(), QByteArray(1, char(c.unicode())));
                stretch = i + 1;
            }
        }
        flushStretch(text.size());
        appendPlain(QByteArray(), QByteArrayLiteral(")"));
    }

    // One mailbox from its scan and its parts.
    void appendMailbox(const MailboxScanner &scan, QByteArrayView displayName,
                       const QByteArray &addrSpec, QByteArray whitespace)
    {
        // Comments before the '<' go behind the name, the others behind
        // the address.
        QStringList nameComments;
        QStringList addressComments;
        for (const MailboxSpan &span : scan.spans()) {
            if (!span.isComment())
                continue;
            const bool inName = scan.hasAngleAddress() && span.begin < scan.angleAddressStart();
            (inName ? nameComments : addressComments).append(QString::fromUtf8(scan.text(span)));
        }

        if (scan.hasAngleAddress()) {
            if (appendPhrase(displayName, whitespace))
                whitespace = space;
            for (QStringView c : nameComments) {
                appendComment(c, whitespace);
                whitespace = space;
            }
            appendPlain(whitespace, '<' + writtenAddress(addrSpec) + '>');
        } else if (addrSpec.contains(':') && !addrSpec.contains('>')) {
            // Written bare, a ':' would make a group name of what is before
            // it. (With a '>' too, it is no address, and has no form that
            // reads back.)
            appendPlain(whitespace, '<' + writtenAddress(addrSpec) + '>');
        } else {
            appendPlain(whitespace, writtenAddress(addrSpec));
        }
        for (QStringView c : addressComments)
            appendComment(c, space);
    }

    bool isEmpty() const { return mPieces.isEmpty() && !mWritten; }

private:
    // The address as written, its domain in ACE form when it is not ASCII.
    static QByteArray writtenAddress(const QByteArray &addrSpec)
    {
        const qsizetype at = addrSpec.lastIndexOf('@');
        const QByteArrayView domain = at < 0 ? QByteArrayView() : QByteArrayView(addrSpec).sliced(at + 1);
        if (std::all_of(domain.begin(), domain.end(), [](char c) { return uchar(c) < 0x80; }))
            return addrSpec;
        return VelEmailAddress::toIdn(QString::fromUtf8(addrSpec)).toUtf8();
    }

    HeaderValueWriter &mOut;
    QList<HeaderPiece> mPieces;
    bool mWritten = false; // pieces went to mOut
};

} // namespace

QByteArray encodeRFC2047AddressHeader(QStringView text, QByteArrayView headerName,
                                      const QByteArray &charset, Codec::NewlineType newline)
{
    // Unfolded first, as the reader unfolds it: a line break before a
    // blank is a fold, not part of a mailbox.
    QString unfolded;
    QStringView addresses = text;
    if (text.contains(u'\n')) {
        unfolded = unfoldHeaderValue(text);
        addresses = unfolded;
    }
    HeaderValueWriter out(headerName, charset, addresses, newline);
    AddressWriter writer(out);
    // What goes in front of the next mailbox or group: nothing at the
    // start, ", " behind a mailbox or group, " " behind a group's ':'.
    bool separate = false;
    bool groupOpen = false;
    bool groupEmpty = false;
    const auto startItem = [&]() -> QByteArray {
        if (!separate)
            return writer.isEmpty() ? QByteArray("") : space;
        writer.appendPunctuation(',');
        return space;
    };
    VelEmailAddress::forEachListEntry(
        addresses,
        [&](QStringView entry) {
            VelEmailAddress::forEachMailboxScan(entry.toUtf8(), [&](const MailboxScanner &scan) {
                QByteArray displayName, addrSpec, comment;
                (void)scan.parts(displayName, addrSpec, comment);
                if (!spaceLineBreaks(addrSpec))
                    return; // no header can carry it
                writer.appendMailbox(scan, displayName, addrSpec, startItem());
                writer.flush();
                separate = true;
                groupEmpty = false;
            });
            return true;
        },
        [&](QStringView name) {
            const QByteArray written = name.toUtf8();
            if (VelEmailAddress::phraseText(written).isEmpty())
                return; // no name, no group: the members stand alone
            writer.appendPhrase(written, startItem());
            writer.appendPunctuation(':');
            separate = false;
            groupOpen = true;
            groupEmpty = true;
        },
        [&] {
            if (!groupOpen)
                return;
            if (groupEmpty)
                writer.appendPlain(space, QByteArrayLiteral(";"));
            else
                writer.appendPunctuation(';');
            separate = true;
            groupOpen = false;
        });
    writer.flush(true);
    return out.result();
}

} // namespace Tarsin
