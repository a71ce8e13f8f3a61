// Comparing two streaming objects call by call: the fast loops of a codec
// against its byte loop, which defines the output. A run feeds a streaming
// object its input in pieces, with a given room for each call, and records
// what every call returned, how far it moved both cursors and what it
// wrote; two runs on the same feeding must agree call by call. A run also
// notes whether any call wrote beyond its new destination cursor: the
// streaming contract says a call's only effect on the buffers is between the
// old and new cursors, so the rest of its room is filled with canary bytes
// before the call and checked after it.

#ifndef TARSIN_TESTS_STREAMCOMPARE_H
#define TARSIN_TESTS_STREAMCOMPARE_H

#include "../randombytes.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <initializer_list>
#include <random>

namespace StreamCompare {

constexpr char canary = '\xa5';

// How a run feeds its streaming object: the input cut at `cuts` (offsets,
// ascending) and, for each call, the room drawn from a generator seeded
// with roomSeed (1 to maxRoom bytes), or always `room` when maxRoom is 0.
struct Feeding {
    QList<qsizetype> cuts;
    int room = 0;
    int maxRoom = 0;
    quint32 roomSeed = 0;
};

// Everything a run shows from outside, call by call: each call's result,
// how far it moved the cursors and what it wrote; and whether a call wrote
// anything beyond its new destination cursor (the rest of its room is
// filled with canary bytes before the call).
struct Run {
    QList<qsizetype> calls;
    QByteArray out;
    bool wroteBeyondCursor = false;

    bool operator==(const Run &other) const { return calls == other.calls && out == other.out; }
};

// Feeds streamer through its member step (encode, decode or a byte loop)
// and then finish() until it returns true.
template<typename Streamer, typename Step>
Run feed(Streamer &streamer, Step step, const QByteArray &input, const Feeding &feeding)
{
    Run run;
    std::mt19937 rooms(feeding.roomSeed);
    const auto nextRoom = [&] {
        return feeding.maxRoom ? 1 + int(rooms() % quint32(feeding.maxRoom)) : feeding.room;
    };
    QByteArray buffer;
    const auto call = [&](const auto &action) {
        const int room = nextRoom();
        buffer.fill(canary, room);
        char *d = buffer.data();
        const bool done = action(d, buffer.constData() + room);
        const qsizetype written = d - buffer.data();
        run.out.append(buffer.constData(), written);
        if (buffer.mid(written) != QByteArray(room - written, canary))
            run.wroteBeyondCursor = true;
        run.calls << qsizetype(done) << written;
        return done;
    };

    qsizetype pos = 0;
    QList<qsizetype> ends = feeding.cuts;
    ends.append(input.size());
    for (const qsizetype end : ends) {
        const char *s = input.constData() + pos;
        const char *const send = input.constData() + end;
        for (;;) {
            const char *const before = s;
            const bool done = call([&](char *&d, const char *dend) {
                return (streamer.*step)(s, send, d, dend);
            });
            run.calls << (s - before);
            if (done || s == send)
                break;
        }
        pos = end;
    }
    while (!call([&](char *&d, const char *dend) { return streamer.finish(d, dend); })) {
    }
    return run;
}

// Every cut of an input of inputSize bytes into two pieces, each with every
// room in `rooms`; then every room from 1 to maxRoom, each with every cut in
// `cuts` (those inside the input).
inline QList<Feeding> everyCutAndRoom(qsizetype inputSize, int maxRoom,
                                      std::initializer_list<int> rooms,
                                      std::initializer_list<qsizetype> cuts)
{
    QList<Feeding> feedings;
    for (qsizetype cut = 0; cut <= inputSize; ++cut)
        for (int room : rooms)
            feedings.append(Feeding{{cut}, room});
    for (int room = 1; room <= maxRoom; ++room)
        for (qsizetype cut : cuts)
            if (cut <= inputSize)
                feedings.append(Feeding{{cut}, room});
    return feedings;
}

// Random pieces (short ones in odd rounds, one piece in every fourth) and a
// random room for each call of up to maxRoom bytes.
inline Feeding randomFeeding(std::mt19937 &random, qsizetype inputSize, int round, int maxRoom)
{
    Feeding feeding;
    for (qsizetype pos = 0; inputSize > 0 && round % 4 != 0;) {
        pos += 1 + qsizetype(random() % (round % 2 ? 40 : 900));
        if (pos >= inputSize)
            break;
        feeding.cuts << pos;
    }
    feeding.maxRoom = maxRoom;
    feeding.roomSeed = quint32(round);
    return feeding;
}

// A line for a failure message: what went wrong and with which feeding.
inline QByteArray describe(const QByteArray &what, const Feeding &feeding, qsizetype inputSize)
{
    QByteArray text = what + " (input " + QByteArray::number(inputSize) + " bytes, cuts";
    for (qsizetype cut : feeding.cuts)
        text += ' ' + QByteArray::number(cut);
    text += feeding.maxRoom ? ", random room up to " + QByteArray::number(feeding.maxRoom)
                            : ", room " + QByteArray::number(feeding.room);
    return text + ')';
}

using TarsinTest::randomBytes;

} // namespace StreamCompare

#endif // TARSIN_TESTS_STREAMCOMPARE_H
