// The charset-name cache behind the used-charset result of RFC 2047 decoding.
//
// Header words spell one charset in many ways ("iso-8859-1", "ISO-8859-1").
// The cache maps every spelling, without regard to ASCII case, to one
// canonical byte string: the upper-cased form of the spelling met first. Two
// words then agree on their charset exactly when their canonical names are
// equal byte for byte.
//
// Charset names come from untrusted mail, so the cache is bounded: it stores
// at most `capacity` names of at most `maxNameLength` bytes. A name that finds
// no entry once the cache is full, or that is longer, is answered with its
// upper-cased form and not stored; canonical names stay comparable byte for
// byte either way.
#ifndef TARSIN_HEADERWORDS_CHARSETNAMECACHE_P_H
#define TARSIN_HEADERWORDS_CHARSETNAMECACHE_P_H

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <atomic>
#include <mutex>

namespace Tarsin {

// Safe for any number of threads at once. Lookups of stored names take no
// lock: entries are published once, through an atomic slot, and never change
// or go away until the cache is destroyed. Storing a new name takes a mutex.
class CharsetNameCache
{
public:
    static constexpr int capacity = 128;
    static constexpr qsizetype maxNameLength = 64;

    constexpr CharsetNameCache() = default;
    ~CharsetNameCache();
    CharsetNameCache(const CharsetNameCache &) = delete;
    CharsetNameCache &operator=(const CharsetNameCache &) = delete;

    // The canonical name for name. Names compare as qstricmp() compares them:
    // ASCII letters without regard to case, up to the first NUL byte.
    QByteArray canonicalName(QByteArrayView name);

    // Number of stored names.
    int size() const { return m_count.load(std::memory_order_acquire); }

private:
    // Open addressing with linear probing. Twice as many slots as entries, so
    // a probe always ends at an empty slot.
    static constexpr int slotCount = 2 * capacity;
    static_assert((slotCount & (slotCount - 1)) == 0, "slotCount must be a power of two");

    const QByteArray *find(QByteArrayView name, size_t hash) const;

    std::atomic<const QByteArray *> m_slots[slotCount] = {};
    std::atomic<int> m_count{0};
    std::mutex m_insertMutex;
};

// The process-wide cache that decodeRFC2047String() uses.
QByteArray cachedCharsetName(QByteArrayView name);

// Combines the used-charset result so far with the canonical name of one more
// charset: an empty side yields the other, equal names stay, different names
// give "UTF-8" (the charset that can hold text of both).
QByteArray mergeUsedCharset(const QByteArray &current, const QByteArray &next);

} // namespace Tarsin

#endif
