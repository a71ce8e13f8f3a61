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
//
// Memory is freed by the thread that allocated it: the reader frees the
// messages it read once they are handed on, and each worker the entries it
// made, which the caller gives back to it. The allocator's per-thread
// arenas then never lock against each other, which on many threads costs
// more than the parsing.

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
    int worker = 0;   // the worker that made entry and json
    bool done = false;
};

// An entry and its line that the caller handed on, back to the worker
// that made them.
struct Spent {
    MessageIndex entry;
    QByteArray json;
};

} // namespace

bool indexArchive(ArchiveReader &reader,
                  const std::function<bool(const MessageIndex &entry, const QByteArray &json)> &handle,
                  const IndexOptions &options)
{
    const int threads = options.threads > 0 ? options.threads : qMax(1, QThread::idealThreadCount());
    if (threads == 1) {
        ArchiveMessage message;
        while (reader.readNext(&message)) {
            const MessageIndex entry = indexMessage(message);
            if (!handle(entry, options.json ? messageIndexToJson(entry) : QByteArray()))
                return false;
        }
        return true;
    }

    const qint64 window = qint64(threads) * qMax(1, options.messagesPerThread);
    const qint64 budget = qint64(threads) * qMax<qint64>(1, options.bytesPerThread);
    std::vector<Slot> ring(static_cast<size_t>(window));
    std::vector<std::vector<Spent>> spent(static_cast<size_t>(threads));
    std::mutex mutex;
    std::condition_variable canRead;   // half the ring became free, or stop
    std::condition_variable hasWork;   // a message was read, or the reader ended, or stop
    std::condition_variable hasResult; // the oldest entry is done, or the reader ended
    qint64 readCount = 0;   // messages read into the ring
    qint64 taken = 0;       // messages taken by a worker
    qint64 delivered = 0;   // entries handed on
    qint64 bytesInRing = 0; // message bytes read and not yet handed on
    bool readerDone = false;
    bool readerWaiting = false;
    bool stop = false;
    const auto halfFree = [&] {
        return readCount - delivered <= window / 2 && (bytesInRing <= budget / 2 || readCount == delivered);
    };

    std::thread readerThread([&] {
        ArchiveMessage message;
        qint64 freed = 0; // slots before this one hold no message of the reader's
        for (;;) {
            qint64 handedOn;
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (!stop && !(readCount - delivered < window && (bytesInRing < budget || readCount == delivered))) {
                    // Full: wait until half of the ring is free, so that the
                    // reader wakes once per half ring, not once per message.
                    readerWaiting = true;
                    canRead.wait(lock, [&] { return stop || halfFree(); });
                    readerWaiting = false;
                }
                if (stop)
                    break;
                handedOn = delivered;
            }
            // Slots handed on are no one else's until the reader fills them.
            for (; freed < handedOn; ++freed)
                ring[size_t(freed % window)].message = ArchiveMessage();
            if (!reader.readNext(&message))
                break;
            std::lock_guard<std::mutex> lock(mutex);
            Slot &slot = ring[size_t(readCount % window)];
            slot.bytes = message.data.size();
            bytesInRing += slot.bytes;
            std::swap(slot.message, message);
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
        workers.emplace_back([&, i] {
            std::vector<Spent> trash;
            for (;;) {
                qint64 number;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    trash.swap(spent[size_t(i)]);
                    if (trash.empty())
                        hasWork.wait(lock, [&] { return stop || taken < readCount || readerDone; });
                    if (stop || (trash.empty() && taken == readCount))
                        return;
                    number = taken < readCount ? taken++ : -1;
                }
                trash.clear(); // freed here, where it was made
                if (number < 0)
                    continue;
                Slot &slot = ring[size_t(number % window)];
                slot.entry = indexMessage(slot.message);
                if (options.json)
                    slot.json = messageIndexToJson(slot.entry);
                slot.worker = i;
                std::lock_guard<std::mutex> lock(mutex);
                slot.done = true;
                if (number == delivered)
                    hasResult.notify_one();
            }
        });
    }

    bool complete = true;
    Spent current;
    int madeBy = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (delivered > 0)
                spent[size_t(madeBy)].push_back(std::move(current));
            current = Spent();
            hasResult.wait(lock, [&] {
                return delivered < readCount ? ring[size_t(delivered % window)].done : readerDone;
            });
            if (delivered == readCount)
                break;
            Slot &slot = ring[size_t(delivered % window)];
            current.entry = std::move(slot.entry);
            current.json = std::move(slot.json);
            madeBy = slot.worker;
            slot.entry = MessageIndex();
            slot.json = QByteArray();
            bytesInRing -= slot.bytes;
        }
        const bool goOn = handle(current.entry, current.json);
        std::lock_guard<std::mutex> lock(mutex);
        ++delivered;
        if (readerWaiting && halfFree())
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
