// A second reading of the mbox rules, line by line and without any of the
// reader's buffering, for tests and the fuzz target to compare against: a
// line that begins "From " starts a message when it is the first line or the
// line before it is empty ("\n" or "\r\n"); the empty line before a From line
// (and an empty last line of the archive) is no message's; ">From " lines
// lose one ">" (mboxrd: so do ">>From " and so on).
#ifndef TARSIN_TESTS_MAILBOX_REFERENCESPLIT_H
#define TARSIN_TESTS_MAILBOX_REFERENCESPLIT_H

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace TarsinTest {

struct ReferenceMessage {
    qint64 offset = 0;
    qint64 size = 0;
    QByteArray fromLine; // without its line end; empty for none
    QByteArray data;
    bool hasFromLine = true;
};

struct ReferenceSplit {
    QList<ReferenceMessage> messages;
    qint64 skipped = 0; // leading empty lines
};

inline bool isEmptyLine(const QByteArray &line)
{
    return line == "\n" || line == "\r\n";
}

inline ReferenceSplit referenceSplit(const QByteArray &archive, bool mboxrd)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (from < archive.size()) {
        const qsizetype eol = archive.indexOf('\n', from);
        const qsizetype end = eol < 0 ? archive.size() : eol + 1;
        lines.append(archive.mid(from, end - from));
        from = end;
    }
    // Message starts: indices of lines.
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith("From ") && (i == 0 || isEmptyLine(lines[i - 1])))
            starts.append(i);
    }
    ReferenceSplit split;
    auto build = [&](qsizetype first, qsizetype last, bool hasFrom, qint64 offset) {
        ReferenceMessage m;
        m.offset = offset;
        m.hasFromLine = hasFrom;
        qsizetype i = first;
        for (qsizetype j = first; j < last; ++j)
            m.size += lines[j].size();
        if (hasFrom) {
            QByteArray line = lines[i++];
            if (line.endsWith('\n'))
                line.chop(1);
            if (line.endsWith('\r'))
                line.chop(1);
            m.fromLine = line;
        }
        qsizetype end = last;
        if (end > i && isEmptyLine(lines[end - 1]))
            --end;
        for (qsizetype j = i; j < end; ++j) {
            QByteArray line = lines[j];
            qsizetype quotes = 0;
            while (quotes < line.size() && line[quotes] == '>')
                ++quotes;
            if (quotes > 0 && line.mid(quotes).startsWith("From ") && (quotes == 1 || mboxrd))
                line.remove(0, 1);
            m.data += line;
        }
        return m;
    };
    qint64 offset = 0;
    const qsizetype firstStart = starts.isEmpty() ? lines.size() : starts.first();
    if (firstStart > 0) {
        ReferenceMessage m = build(0, firstStart, false, 0);
        bool blank = true;
        for (const char c : m.data)
            blank = blank && (c == '\n' || c == '\r');
        if (blank)
            split.skipped = m.size;
        else
            split.messages.append(m);
        offset = m.size;
    }
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const qsizetype last = k + 1 < starts.size() ? starts[k + 1] : lines.size();
        ReferenceMessage m = build(starts[k], last, true, offset);
        offset += m.size;
        split.messages.append(m);
    }
    return split;
}

} // namespace TarsinTest

#endif
