// Pulling the address out of a header value such as From or Reply-To, and
// comparing two header values by their addresses.
//
// extractEmailAddress and firstEmailAddress use the lexical parser of
// addressparser.cpp and fail with its result. extractEmailAddressAndName has
// a scanner of its own that never fails: it starts at the first '@' outside
// quoted strings and comments and walks outwards, taking quoted strings and
// comments as the name (without quotes and backslashes) and everything else
// as the address, up to a ',' or the ':' and ';' around the members of a
// group. It is meant for display and comparison of header values
// seen in real mail, which are often malformed.

#include "email/addressparser_p.h"

#include "common/logging_p.h"

#include <algorithm>

namespace VelEmailAddress {

namespace {

QByteArray extractAddrSpec(const QByteArray &address, QString &errorMessage, bool stopAtComma)
{
    QByteArray displayName, addrSpec, comment;
    const EmailParseResult result =
        parseAddressParts(address, displayName, addrSpec, comment, stopAtComma);
    if (result == Valid) {
        if (!errorMessage.isNull())
            errorMessage = QString();
        return addrSpec;
    }
    // Empty input is no error worth a message: the field was left blank.
    if (result != EmptyInput) {
        errorMessage = emailParseResultToString(result);
        qCDebug(Tarsin::codecsLog) << "Input:" << address << "\nError:" << errorMessage;
    }
    return QByteArray();
}

} // namespace

QByteArray extractEmailAddress(const QByteArray &address, QString &errorMessage)
{
    return extractAddrSpec(address, errorMessage, false);
}

QByteArray extractEmailAddress(const QByteArray &address)
{
    QString errorMessage;
    return extractEmailAddress(address, errorMessage);
}

QString extractEmailAddress(const QString &address, QString &errorMessage)
{
    return QString::fromUtf8(extractEmailAddress(address.toUtf8(), errorMessage));
}

QString extractEmailAddress(const QString &address)
{
    QString errorMessage;
    return extractEmailAddress(address, errorMessage);
}

QByteArray firstEmailAddress(const QByteArray &addresses, QString &errorMessage)
{
    return extractAddrSpec(addresses, errorMessage, true);
}

QByteArray firstEmailAddress(const QByteArray &addresses)
{
    QString errorMessage;
    return firstEmailAddress(addresses, errorMessage);
}

QString firstEmailAddress(const QString &addresses, QString &errorMessage)
{
    return QString::fromUtf8(firstEmailAddress(addresses.toUtf8(), errorMessage));
}

QString firstEmailAddress(const QString &addresses)
{
    QString errorMessage;
    return firstEmailAddress(addresses, errorMessage);
}

bool extractEmailAddressAndName(const QString &text, QString &mail, QString &name)
{
    mail = QString();
    name = QString();
    const QChar *const data = text.constData();
    const qsizetype size = text.size();

    // The separating '@': the first one outside quoted strings and comments.
    // Parentheses count inside quotes as well, and the depth may go negative.
    qsizetype separator = -1;
    {
        int depth = 0;
        bool inQuotes = false;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = data[i].unicode();
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                --depth;
            } else if (c == u'"') {
                if (depth == 0)
                    inQuotes = !inQuotes;
            } else if (c == u'@' && depth == 0 && !inQuotes) {
                separator = i;
                break;
            }
        }
    }

    if (separator > 0) {
        // Backward from the '@' to the start, a ',' or a ':'. Text is
        // collected in reverse and turned round afterwards. Before the '<'
        // is passed, everything but spaces and comments belongs to the local
        // part; behind it (that is, in front of it in the text) is the
        // display name.
        QString reversedName, reversedMail;
        bool inComment = false;
        bool inQuotes = false;
        bool anglePassed = false;
        for (qsizetype i = separator - 1; i >= 0; --i) {
            const QChar ch = data[i];
            const char16_t c = ch.unicode();
            if (inComment) {
                // Nesting is not tracked in this direction.
                if (c == u'(') {
                    inComment = false;
                    if (!reversedName.isEmpty())
                        reversedName += u' ';
                } else {
                    reversedName += ch;
                }
            } else if (inQuotes) {
                if (c == u'"')
                    inQuotes = false;
                else if (c != u'\\')
                    reversedName += ch;
            } else if (c == u',' || c == u':') {
                // A ':' ends the name of an RFC 5322 group, which is no
                // part of its first member.
                break;
            } else if (anglePassed) {
                if (c == u'"')
                    inQuotes = true;
                else
                    reversedName += ch;
            } else if (c == u')') {
                inComment = true;
                if (!reversedName.isEmpty())
                    reversedName += u' ';
            } else if (c == u'<') {
                anglePassed = true;
            } else if (c != u' ') {
                reversedMail += ch;
            }
        }
        // Simplified in place: the collected text is not copied again.
        std::reverse(reversedName.begin(), reversedName.end());
        std::reverse(reversedMail.begin(), reversedMail.end());
        name = std::move(reversedName).simplified();
        mail = std::move(reversedMail).simplified();
        if (mail.isEmpty())
            return false;
        mail += u'@';

        // Forward from the '@' to the end, a ',' or a ';'.
        inComment = false;
        inQuotes = false;
        anglePassed = false;
        int depth = 0;
        for (qsizetype i = separator + 1; i < size; ++i) {
            const QChar ch = data[i];
            const char16_t c = ch.unicode();
            if (inComment) {
                if (c == u')') {
                    if (--depth == 0) {
                        inComment = false;
                        if (!name.isEmpty())
                            name += u' ';
                    } else {
                        name += ch;
                    }
                } else {
                    if (c == u'(')
                        ++depth;
                    name += ch;
                }
            } else if (inQuotes) {
                if (c == u'"')
                    inQuotes = false;
                else if (c != u'\\')
                    name += ch;
            } else if (c == u',' || c == u';') {
                // A ';' ends a group.
                break;
            } else if (anglePassed) {
                if (c == u'"')
                    inQuotes = true;
                else
                    name += ch;
            } else if (c == u'(') {
                if (!name.isEmpty())
                    name += u' ';
                inComment = true;
                depth = 1;
            } else if (c == u'>') {
                anglePassed = true;
            } else if (c != u' ') {
                mail += ch;
            }
        }
    } else if (!text.isEmpty()) {
        // No usable '@': "Name <mail>" is split at the first '<'.
        if (text.startsWith(u'<')) {
            mail = text.sliced(1);
        } else {
            const qsizetype angle = text.indexOf(u'<');
            if (angle < 0) {
                name = text;
            } else {
                name = text.first(angle);
                mail = text.sliced(angle + 1);
            }
        }
        if (mail.endsWith(u'>'))
            mail.chop(1);
    }

    name = std::move(name).simplified();
    mail = std::move(mail).simplified();
    // Collecting character by character left room to spare.
    name.squeeze();
    mail.squeeze();
    return !name.isEmpty() && !mail.isEmpty();
}

bool compareEmail(const QString &email1, const QString &email2, bool matchName)
{
    QString mail1, name1, mail2, name2;
    extractEmailAddressAndName(email1, mail1, name1);
    extractEmailAddressAndName(email2, mail2, name2);
    return mail1 == mail2 && (!matchName || name1 == name2);
}

} // namespace VelEmailAddress
