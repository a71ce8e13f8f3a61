// Header blocks (RFC 5322 section 2.2) and what an entity's header says
// about its content (RFC 2045, RFC 2183). Not installed.
#ifndef TARSIN_MESSAGE_HEADERBLOCK_P_H
#define TARSIN_MESSAGE_HEADERBLOCK_P_H

#include <tarsin/mimemessage.h>

namespace Tarsin {

// Reads a header block: the bytes from its first line up to (not including)
// the empty line that ends it. offset is the block's place in the input,
// for the problems, which are appended to part.problems. With skipMboxFrom
// a first line "From " (an mbox separator) is not a field.
void readHeaderBlock(MimePart &part, QByteArrayView block, qint64 offset,
                     const QByteArrayList &charsets, bool skipMboxFrom);

// Fills the content fields of part (content type, charset, transfer
// encoding, disposition, file name, Content-ID, description) from its
// header. inDigest: the parent is multipart/digest, where the default type
// is message/rfc822.
void describeEntity(MimePart &part, bool inDigest);

// The path of the n-th child (from 1) of the entity at parent.
QString childPath(const QString &parent, int n);

// Records a problem on part.
void addProblem(MimePart &part, MimeProblem::Kind kind, qint64 offset, const QString &detail = {});

} // namespace Tarsin

#endif
