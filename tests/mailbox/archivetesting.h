// What the archive tests and the mbox fuzz target share: reading every
// message of a reader, and a device that hands out at most a few bytes per
// read, as a pipe may.
#ifndef TARSIN_TESTS_MAILBOX_ARCHIVETESTING_H
#define TARSIN_TESTS_MAILBOX_ARCHIVETESTING_H

#include <tarsin/mailbox.h>

#include <QtCore/QByteArrayView>
#include <QtCore/QIODevice>
#include <QtCore/QList>

#include <algorithm>
#include <cstring>

namespace TarsinTest {

inline QList<Tarsin::ArchiveMessage> readAll(Tarsin::ArchiveReader &reader)
{
    QList<Tarsin::ArchiveMessage> messages;
    Tarsin::ArchiveMessage message;
    while (reader.readNext(&message))
        messages.append(message);
    return messages;
}

// Reads data, which must outlive the device, step bytes at a time.
class TrickleDevice : public QIODevice
{
public:
    TrickleDevice(QByteArrayView data, qint64 step) : m_data(data), m_step(step) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>({maxSize, m_step, m_data.size() - m_pos});
        if (n > 0) // the view of an empty array may hold no pointer at all
            std::memcpy(data, m_data.data() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArrayView m_data;
    qint64 m_step;
    qint64 m_pos = 0;
};

} // namespace TarsinTest

#endif // TARSIN_TESTS_MAILBOX_ARCHIVETESTING_H
