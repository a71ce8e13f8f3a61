// The mbox reader on any bytes, both variants, with a small message limit
// and a device that hands out a few bytes per read: the messages' offsets
// and sizes (with the skipped empty lines at the start) cover the input
// exactly and in order, each problem lies inside its message, and offsets,
// sizes, From lines and bytes are those of the line-by-line reading. The
// index line of each message is one line of JSON in well-formed UTF-8.

#include "../fuzzsupport.h"

#include "archivetesting.h"
#include "referencesplit.h"

#include <tarsin/mailbox.h>

#include <QtCore/QBuffer>
#include <QtCore/QJsonDocument>
#include <QtCore/QStringDecoder>

#include <algorithm>

using TarsinTest::TrickleDevice;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input input(data, size);
    const bool mboxrd = input.take(0, 1);
    const qint64 step = input.take(0, 8);  // 0: the whole input at once
    const qint64 limit = input.take(0, 1) ? input.take(1, 64) : qint64(1) << 30;
    const QByteArray archive = QByteArray(input.rest().data(), input.rest().size());

    TrickleDevice device(archive, step == 0 ? archive.size() + 1 : step);
    device.open(QIODevice::ReadOnly);
    Tarsin::MboxReader reader(&device, QString(), mboxrd ? Tarsin::MboxReader::Mboxrd : Tarsin::MboxReader::Mboxo);
    reader.setMaximumMessageSize(limit);

    const TarsinTest::ReferenceSplit expected = TarsinTest::referenceSplit(archive, mboxrd);
    qint64 covered = 0;
    qsizetype count = 0;
    Tarsin::ArchiveMessage message;
    while (reader.readNext(&message)) {
        if (count == 0) {
            for (const Tarsin::ArchiveProblem &p : reader.problems()) {
                if (p.kind == Tarsin::ArchiveProblem::SkippedBytes)
                    covered += p.size;
            }
        }
        TARSIN_FUZZ_CHECK(count < expected.messages.size());
        const TarsinTest::ReferenceMessage &e = expected.messages[count];
        TARSIN_FUZZ_CHECK(message.number == count);
        TARSIN_FUZZ_CHECK(message.offset == covered);
        TARSIN_FUZZ_CHECK(message.offset == e.offset);
        TARSIN_FUZZ_CHECK(message.size == e.size);
        TARSIN_FUZZ_CHECK(message.data.size() <= limit);
        TARSIN_FUZZ_CHECK(e.data.startsWith(message.data));
        TARSIN_FUZZ_CHECK(message.data.size() == std::min<qint64>(limit, e.data.size()));
        TARSIN_FUZZ_CHECK(e.fromLine.startsWith(message.fromLine));
        for (const Tarsin::ArchiveProblem &p : message.problems)
            TARSIN_FUZZ_CHECK(p.offset >= message.offset && p.offset <= message.offset + message.size);
        const QByteArray line = Tarsin::messageIndexToJson(Tarsin::indexMessage(message));
        TARSIN_FUZZ_CHECK(line.endsWith('\n') && line.count('\n') == 1);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(line);
        TARSIN_FUZZ_CHECK(!utf8.hasError() && text.toUtf8() == line);
        TARSIN_FUZZ_CHECK(QJsonDocument::fromJson(line).isObject());
        covered += message.size;
        ++count;
    }
    if (count == 0) {
        for (const Tarsin::ArchiveProblem &p : reader.problems()) {
            if (p.kind == Tarsin::ArchiveProblem::SkippedBytes)
                covered += p.size;
        }
    }
    TARSIN_FUZZ_CHECK(count == expected.messages.size());
    TARSIN_FUZZ_CHECK(covered == archive.size());
    return 0;
}
