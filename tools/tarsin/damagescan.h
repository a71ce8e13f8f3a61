// Finds the damage in encoded input that the decoders read leniently, so
// that "tarsin decode" can say what it met: with --strict the first damage
// ends the command, otherwise one warning line per kind of damage follows
// the output.
//
// The decoders never fail: a character outside the base64 alphabet is
// skipped, a broken quoted-printable escape is copied as it stood, a
// uuencoded body without "end" gives what it holds. A scan reads the same
// bytes beside the decoder, chunk by chunk in constant memory, and keeps
// for each kind of damage the 0-based byte offset where it first showed and
// how often it did.
#ifndef TARSIN_CLI_DAMAGESCAN_H
#define TARSIN_CLI_DAMAGESCAN_H

#include <QtCore/QByteArrayView>
#include <QtCore/QCommandLineOption>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace TarsinCli {

class DamageScan
{
public:
    // One kind of damage; the sentence is shown translated.
    struct Finding {
        const char *sentence; // QT_TRANSLATE_NOOP("tarsin", ...)
        qint64 firstOffset = -1;
        qint64 count = 0;
    };

    // The scan for a codec's registry name ("base64", "b", "quoted-printable",
    // "q", "x-mesk-rfc2231", "x-uuencode") or "base45"; null for a codec that
    // checks its own input (yEnc).
    static std::unique_ptr<DamageScan> forCodec(const char *name);

    virtual ~DamageScan() = default;
    // Reads the next chunk of the input.
    void feed(QByteArrayView chunk);
    // The input ended: damage that shows only at the end (a cut-off group, a
    // missing end line) is counted now.
    void finish();

    // The findings with a count, in the order of their first offsets.
    QList<Finding> findings() const;
    // The first offset of any damage; -1 when there is none so far.
    qint64 firstOffset() const;

protected:
    explicit DamageScan(QList<Finding> kinds) : m_kinds(std::move(kinds)) {}
    // Scans one byte at offset().
    virtual void scan(uchar c) = 0;
    virtual void scanEnd() {}
    // Counts damage of kind (an index into the kinds given) at offset.
    void report(int kind, qint64 offset);
    qint64 offset() const { return m_offset; }

private:
    QList<Finding> m_kinds;
    qint64 m_offset = 0;
};

// The "--strict" option of the decoding commands.
QCommandLineOption strictOption();

// Reports what scan found in the input named input (inputName()). strict:
// the first damage as a failure, "NAME: at byte N: SENTENCE", and
// ExitFailure; otherwise one warning line per kind, "NAME: warning: at byte
// N: SENTENCE (K in all)", and ExitOk. ExitOk without a word when nothing was found.
int reportDamage(const DamageScan &scan, const QString &input, bool strict);

} // namespace TarsinCli

#endif
