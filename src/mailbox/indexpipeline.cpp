// The threaded index: one thread reads and splits the archive, a pool of
// workers index the messages, and the calling thread hands the entries on
// in archive order.
//
// Messages live in a ring of threads * messagesPerThread slots, numbered by
// their place in the archive: the reader fills the slot of the next number
// when the oldest entry not yet handed on is less than a ring behind, the
// workers take the slots in number order, and the caller empties the slot
// of the oldest number once its entry is done. So at most one ring of
// messages is in memory whatever the speed of the parts, and the output
// order is the archive order without sorting. The reader also waits while
// the messages in the ring hold more bytes than the budget (one message
// is always let in), so that a run of large messages cannot fill memory.

#include <tarsin/mailbox.h>

#include <QtCore/QThread>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Tarsin {

namespace {

struct Slot {
    ArchiveMessage message;
    MessageIndex entry;
    QByteArray json;
    qint64 bytes = 0; // the message's size in memory, counted until handed on
    bool done = false;
};

void indexOne(Slot &slot, bool json)
{
    slot.entry = indexMessage(slot.message);
    if (json)
        slot.json = messageIndexToJson(slot.entry);
    slot.message = ArchiveMessage();
}

} // namespace

bool indexArchive(ArchiveReader &reader,
                  const std::function<bool(const MessageIndex &entry, const QByteArray &json)> &handle,
                  const IndexOptions &options)
{
    const int threads = options.threads > 0 ? options.threads : qMax(1, QThread::idealThreadCount());
    if (threads == 1) {
        Slot slot;
        while (reader.readNext(&slot.message)) {
            indexOne(slot, options.json);
            if (!handle(slot.entry, slot.json))
                return false;
        }
        return true;
    }

    const qint64 window = qint64(threads) * qMax(1, options.messagesPerThread);
    const qint64 budget = qint64(threads) * qMax<qint64>(1, options.bytesPerThread);
    std::vector<Slot> ring(static_cast<size_t>(window));
    std::mutex mutex;
    std::condition_variable canRead;   // a slot became free, or stop
    std::condition_variable hasWork;   // a message was read, or the reader ended, or stop
    std::condition_variable hasResult; // the oldest entry is done, or the reader ended
    qint64 readCount = 0;   // messages read into the ring
    qint64 taken = 0;       // messages taken by a worker
    qint64 delivered = 0;   // entries handed on
    qint64 bytesInRing = 0; // message bytes read and not yet handed on
    bool readerDone = false;
    bool stop = false;

    std::thread readerThread([&] {
        ArchiveMessage message;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                canRead.wait(lock, [&] {
                    return stop
                           || (readCount - delivered < window
                               && (bytesInRing < budget || readCount == delivered));
                });
                if (stop)
                    break;
            }
            if (!reader.readNext(&message))
                break;
            std::lock_guard<std::mutex> lock(mutex);
            Slot &slot = ring[size_t(readCount % window)];
            slot.bytes = message.data.size();
            bytesInRing += slot.bytes;
            slot.message = std::move(message);
            message = ArchiveMessage();
            slot.done = false;
            ++readCount;
            hasWork.notify_one();
        }
        std::lock_guard<std::mutex> lock(mutex);
        readerDone = true;
        hasWork.notify_all();
        hasResult.notify_all();
    });

    std::vector<std::thread> workers;
    workers.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            for (;;) {
                qint64 number;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    hasWork.wait(lock, [&] { return stop || taken < readCount || readerDone; });
                    if (stop || taken == readCount)
                        return;
                    number = taken++;
                }
                Slot &slot = ring[size_t(number % window)];
                indexOne(slot, options.json);
                std::lock_guard<std::mutex> lock(mutex);
                slot.done = true;
                if (number == delivered)
                    hasResult.notify_one();
            }
        });
    }

    bool complete = true;
    MessageIndex entry;
    QByteArray json;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            hasResult.wait(lock, [&] {
                return delivered < readCount ? ring[size_t(delivered % window)].done : readerDone;
            });
            if (delivered == readCount)
                break;
            Slot &slot = ring[size_t(delivered % window)];
            entry = std::move(slot.entry);
            json = std::move(slot.json);
            slot.entry = MessageIndex();
            slot.json = QByteArray();
            bytesInRing -= slot.bytes;
        }
        const bool goOn = handle(entry, json);
        std::lock_guard<std::mutex> lock(mutex);
        ++delivered;
        canRead.notify_one();
        if (!goOn) {
            complete = false;
            stop = true;
            canRead.notify_all();
            hasWork.notify_all();
            break;
        }
    }
    readerThread.join();
    for (std::thread &worker : workers)
        worker.join();
    return complete;
}

} // namespace Tarsin
