// What the white-box prober tests share: the sample texts of data/, feeding
// a prober whole or in chunks, the single-byte group's input filter, and
// reproducible random bytes.
#ifndef TARSIN_TESTS_PROBERFIXTURES_H
#define TARSIN_TESTS_PROBERFIXTURES_H

#include "../randombytes.h"
#include "encodingprober/charsetprober_p.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>

#include <cstdlib>

namespace proberfixtures {

// The sample data/<name>; a missing sample stops the test program.
inline QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TARSIN_TEST_DATA "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return f.readAll();
}

inline QByteArray fixture(const QString &name)
{
    return fixture(qPrintable(name));
}

// Hands data to the prober in chunks of chunk bytes, or in one call when
// chunk is 0 (an empty chunk included), and returns the last state.
inline velencodingprober::ProbingState feed(velencodingprober::dxCharSetProber &prober,
                                            const QByteArray &data, int chunk = 0)
{
    if (chunk <= 0)
        return prober.handleData(data.constData(), unsigned(data.size()));
    velencodingprober::ProbingState st = prober.state();
    for (int i = 0; i < data.size(); i += chunk)
        st = prober.handleData(data.constData() + i, unsigned(qMin(chunk, int(data.size()) - i)));
    return st;
}

// What the single-byte group hands its members: the words holding a high byte.
inline QByteArray highByteWords(const QByteArray &input)
{
    char *out = nullptr;
    unsigned int length = 0;
    if (!velencodingprober::dxCharSetProber::filterHighByteWords(input.constData(), input.size(),
                                                                 &out, &length))
        qFatal("filter allocation failed");
    const QByteArray result(out, length);
    std::free(out);
    return result;
}

using TarsinTest::randomBytes;

} // namespace proberfixtures

#endif
