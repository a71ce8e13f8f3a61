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
// lock and write nothing: an entry is written once, inside the cache object,
// published through an atomic slot and never changed, so callers keep views
// of entries rather than copies. (A shared QByteArray would not do: every
// copy updates its reference count, and its bytes lie on the heap beside
// whatever the storing thread writes next, so the cache line holding a name
// that all decoding threads read would be written all the time.)
// Storing a new name takes a mutex.
class CharsetNameCache
{
public:
    static constexpr int capacity = 128;
    static constexpr qsizetype maxNameLength = 64;

    constexpr CharsetNameCache() = default;
    CharsetNameCache(const CharsetNameCache &) = delete;
    CharsetNameCache &operator=(const CharsetNameCache &) = delete;

    // The stored canonical name for name, stored now if there is none yet;
    // valid as long as the cache. A null view when the name cannot be
    // stored (too long, or the cache is full). Names compare as qstricmp()
    // compares them: ASCII letters without regard to case, up to the first
    // NUL byte.
    QByteArrayView entry(QByteArrayView name);

    // The canonical name for name: a copy of its entry, or the name
    // upper-cased when it cannot be stored.
    QByteArray canonicalName(QByteArrayView name);

    // Number of stored names.
    int size() const { return mCount.load(std::memory_order_acquire); }

private:
    // Open addressing with linear probing. Twice as many slots as entries, so
    // a probe always ends at an empty slot.
    static constexpr int slotCount = 2 * capacity;
    static_assert((slotCount & (slotCount - 1)) == 0, "slotCount must be a power of two");

    struct Entry {
        qsizetype size = 0;
        char bytes[maxNameLength + 1] = {}; // NUL-terminated
        QByteArrayView view() const { return QByteArrayView(bytes, size); }
    };

    const Entry *find(QByteArrayView name, size_t hash) const;

    std::atomic<const Entry *> mSlots[slotCount] = {};
    Entry mEntries[capacity] = {};
    // Written by inserts only; kept off the cache lines that lookups read.
    alignas(64) std::atomic<int> mCount{0};
    std::mutex mInsertMutex;
};

// The entry of the process-wide cache that decodeRFC2047String() uses.
QByteArrayView cachedCharsetEntry(QByteArrayView name);

// Combines the used-charset result so far with the canonical name of one more
// charset: an empty side yields the other, equal names stay, different names
// give "UTF-8" (the charset that can hold text of both). The result is one
// of the two views or a view of static data.
QByteArrayView mergeUsedCharset(QByteArrayView current, QByteArrayView next);

} // namespace Tarsin

#endif
