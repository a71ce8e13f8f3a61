// Random bytes for tests and benchmarks, one definition for all of them:
// from a generator the caller keeps, or from a fixed seed, so that a test
// or a benchmark sees the same bytes in every run and program.
#ifndef TARSIN_TESTS_RANDOMBYTES_H
#define TARSIN_TESTS_RANDOMBYTES_H

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <random>

namespace TarsinTest {

// size bytes from random: any byte value, or only bytes of alphabet.
inline QByteArray randomBytes(std::mt19937 &random, qsizetype size, QByteArrayView alphabet = {})
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes) {
        const quint32 r = random();
        c = alphabet.isEmpty() ? char(r & 0xFF) : alphabet[qsizetype(r % quint32(alphabet.size()))];
    }
    return bytes;
}

inline constexpr quint32 fixedSeed = 20240601;

// size bytes of any value from seed.
inline QByteArray randomBytes(qsizetype size, quint32 seed = fixedSeed)
{
    std::mt19937 random(seed);
    return randomBytes(random, size);
}

// size bytes of alphabet from the fixed seed.
inline QByteArray randomBytes(qsizetype size, QByteArrayView alphabet)
{
    std::mt19937 random(fixedSeed);
    return randomBytes(random, size, alphabet);
}

} // namespace TarsinTest

#endif
